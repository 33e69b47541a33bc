// The Qt prompter shows real boxes with the program's title when no caption is
// given; the scripted prompter answers as documented when its queue is empty.
#include "shell/ui/prompter.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "shell/ui/printer_service.h"
#include "shell/ui/text_printing.h"
#include "shell/ui/title_width.h"
#include "shell/ui/tests/window_test_support.h"

namespace qbx::shell {
namespace {

using testing::WhenModal;

// One row holds a box to ask for, the way it is closed, and what must come of it. The buttons,
// icon and caption go into Message; the answer, title and icon kind are compared after the box has
// closed. A press of 0 can stand for Esc because 0 is QMessageBox::NoButton, so no real button has
// that value.
struct MessageCase {
  MessageButtons buttons;
  MessageIcon icon;
  const char* caption;
  int press;  // a QMessageBox::StandardButton, or 0 for the Esc key
  MessageAnswer answer;
  const char* shownTitle;
  QMessageBox::Icon shownIcon;
};

class QtMessageBoxTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(QtMessageBoxTest, ShowsTitleIconTextAndReturnsThePressedButton) {
  const MessageCase c = GetParam();
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // The handler is set up before Message is called, because Message returns only when its box is
  // closed. The locals captured by reference are filled while the box is up and checked
  // afterwards, when the box itself can no longer be asked.
  WhenModal([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    // A failed ASSERT leaves only this lambda, not the test body, so the lines below it can rely
    // on a non-null box. ASSERT also needs a function returning void, which is why the handler
    // gives its results through captured variables.
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    if (c.press == 0) {
      // Esc answers with the box's escape button. The rows expect that to be Ok where Ok is the
      // only button, No in a Yes/No box, and Cancel where there is a Cancel.
      QTest::keyClick(box, Qt::Key_Escape);
    } else {
      box->button(static_cast<QMessageBox::StandardButton>(c.press))->click();
    }
  });
  QtPrompter prompter;
  const MessageAnswer answer =
      prompter.Message(QStringLiteral("first\r\nsecond"), c.buttons, c.icon,
                       QString::fromLatin1(c.caption));
  EXPECT_EQ(answer, c.answer);
  EXPECT_EQ(title, QString::fromLatin1(c.shownTitle));
  // The message went in with CR LF and must stand in the box with a plain LF, since Qt breaks
  // lines at LF.
  EXPECT_EQ(text, QStringLiteral("first\nsecond"));
  EXPECT_EQ(icon, c.shownIcon);
}

// An empty caption must give the program's title, while "Post" must come through unchanged. Each
// button set occurs at least once, and three rows close their box with Esc, so that the answer
// without a click is pinned for one, two and three buttons.
INSTANTIATE_TEST_SUITE_P(
    Boxes, QtMessageBoxTest,
    ::testing::Values(
        MessageCase{MessageButtons::Ok, MessageIcon::Exclamation, "", QMessageBox::Ok,
                    MessageAnswer::Ok, "QUILLBEX 2018", QMessageBox::Warning},
        MessageCase{MessageButtons::Ok, MessageIcon::None, "", 0, MessageAnswer::Ok,
                    "QUILLBEX 2018", QMessageBox::NoIcon},
        MessageCase{MessageButtons::OkCancel, MessageIcon::Information, "Post",
                    QMessageBox::Cancel, MessageAnswer::Cancel, "Post", QMessageBox::Information},
        MessageCase{MessageButtons::YesNo, MessageIcon::Question, "", 0, MessageAnswer::No,
                    "QUILLBEX 2018", QMessageBox::Question},
        MessageCase{MessageButtons::YesNoCancel, MessageIcon::Critical, "", QMessageBox::Yes,
                    MessageAnswer::Yes, "QUILLBEX 2018", QMessageBox::Critical},
        MessageCase{MessageButtons::YesNoCancel, MessageIcon::None, "", 0,
                    MessageAnswer::Cancel, "QUILLBEX 2018", QMessageBox::NoIcon}));

// A box without an icon starts its text where the icon would stand, with no
// empty gap; a box with one keeps the icon before the text.
TEST(QtPrompterTest, BoxWithoutIconHasNoGapBeforeTheText) {
  QtPrompter prompter;
  for (const MessageIcon icon : {MessageIcon::None, MessageIcon::Information}) {
    // -1 means not measured. iconRight keeps it when the icon's label is hidden, and that is what
    // the branch without an icon checks below.
    int textLeft = -1, margin = -1, iconRight = -1;
    WhenModal([&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      ASSERT_NE(box, nullptr);
      // Positions are valid only after the layout has run, so pending events are handled before
      // anything is measured.
      QApplication::processEvents();
      // These are the object names Qt itself gives the two labels inside a QMessageBox. Should a
      // Qt release rename them, the ASSERTs below fail rather than a null pointer being used.
      auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      auto* place = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
      ASSERT_NE(text, nullptr);
      ASSERT_NE(place, nullptr);
      // Both labels are mapped to the box's own coordinates, so that their positions can be
      // compared with each other and with the layout's margin.
      textLeft = text->mapTo(box, QPoint(0, 0)).x();
      margin = box->layout()->contentsMargins().left();
      if (place->isVisible()) iconRight = place->mapTo(box, QPoint(place->width(), 0)).x();
      box->button(QMessageBox::Ok)->click();
    });
    prompter.Message(QStringLiteral("Overwrite existing file?"), MessageButtons::Ok, icon);
    if (icon == MessageIcon::None) {
      EXPECT_LE(textLeft, margin + 6);  // at most the layout's spacing; was an icon's indent
      EXPECT_EQ(iconRight, -1);
    } else {
      // With an icon, its right edge lies beyond the margin and the text starts at that edge or to
      // the right of it, so the two cannot overlap.
      EXPECT_GT(iconRight, margin);
      EXPECT_GE(textLeft, iconRight);
    }
  }
}

// While another program has the focus (a second copy of this one, say), or
// no window is active yet after a box closed, a box asked for by a window
// stands over the window of this program that was active last, not over the
// screen's middle.
TEST(QtPrompterTest, BoxStandsOverTheWindowActiveLastWhenNoneIsActive) {
  // The two windows do not overlap: one covers x 0 to 300 and y 0 to 200, the other starts at x
  // 420 and y 520. A box centre inside the second therefore cannot also lie in the first.
  QWidget frame, asking;
  frame.setGeometry(0, 0, 300, 200);
  asking.setGeometry(420, 520, 360, 240);
  // The order matters: the second window is activated last, so it is the one the boxes must
  // choose. Each activation is waited for, because the window system grants it some time after the
  // call.
  for (QWidget* w : {&frame, &asking}) {
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  }
  QtPrompter prompter;
  // The second round runs straight after the first box has closed, so it also covers a message
  // that follows another one.
  for (const char* text : {"Commit Changes before Closing?", "Nothing was saved."}) {
    QApplication::setActiveWindow(nullptr);  // another program's window, or none yet
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    QWidget* parent = nullptr;
    QPoint centre;
    WhenModal([&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      ASSERT_NE(box, nullptr);
      // The parent and the centre are read before the click, while the box still has its place on
      // the screen.
      parent = box->parentWidget();
      centre = box->geometry().center();
      box->button(QMessageBox::Ok)->click();
    });
    prompter.Message(QString::fromLatin1(text));
    EXPECT_EQ(parent, &asking) << text;
    EXPECT_TRUE(asking.geometry().contains(centre)) << text << " " << centre.x() << "," << centre.y();
  }
}

TEST(QtPrompterTest, InputBoxGivesTheTypedTextOrNothingOnCancel) {
  QtPrompter prompter;
  QString title;
  WhenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QInputDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    title = dialog->windowTitle();
    auto* edit = dialog->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    // The third argument of Input is already in the edit field when the dialog opens. The handler
    // then replaces it, so the 0.002 returned can only be the edited text and not the default.
    EXPECT_EQ(edit->text(), QStringLiteral("0.001"));
    edit->setText(QStringLiteral("0.002"));
    dialog->accept();
  });
  // The second argument is the caption. Empty, it gives the program's title, as it does for
  // messages.
  EXPECT_EQ(prompter.Input(QStringLiteral("Arc tolerance"), QString(), QStringLiteral("0.001")),
            std::optional<QString>(QStringLiteral("0.002")));
  EXPECT_EQ(title, QStringLiteral("QUILLBEX 2018"));

  // Esc must give nullopt and not the default "7", so that a caller can tell a cancelled dialog
  // from one accepted unchanged.
  WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
  EXPECT_EQ(prompter.Input(QStringLiteral("Value"), QStringLiteral("Macro"), QStringLiteral("7")),
            std::nullopt);
}

// A box with a short text is still as wide as its whole caption, so the
// window system never cuts the caption.
TEST(QtPrompterTest, BoxesAreWideEnoughForTheirWholeCaption) {
  QtPrompter prompter;
  for (const char* caption : {"QUILLBEX 2009 Spread Sheet", "Point to Point Machining",
                              "Select Machine", "NC-Code Macros"}) {
    SCOPED_TRACE(caption);
    for (bool input : {false, true}) {
      // Both start at 0, and with both at 0 the first comparison below would hold by itself. The
      // last check, that more than 150 pixels are needed, makes sure a caption really was
      // measured.
      int width = 0, needed = 0;
      WhenModal([&](QWidget* w) {
        // The frame belongs to frameGeometry only once the window is up and laid out, so events
        // are handled before the width is read.
        QApplication::processEvents();
        width = w->frameGeometry().width();
        needed = TitleBarWidth(w);
        // Closing works for both kinds of dialog, and the answer does not matter here. A message
        // box with Ok alone can be closed this way because its one button also serves as the
        // escape button.
        w->close();
      });
      if (input) {
        prompter.Input(QStringLiteral("N"), QString::fromLatin1(caption), QString());
      } else {
        prompter.Message(QStringLiteral("Ok"), MessageButtons::Ok, MessageIcon::None,
                         QString::fromLatin1(caption));
      }
      EXPECT_GE(width, needed) << (input ? "input box" : "message box");
      // The upper limit shows that the box is widened for its caption and not simply made large:
      // if the caption needs 300 pixels, widths from 300 to 419 pass.
      EXPECT_LT(width, needed + 120) << (input ? "input box" : "message box");
      EXPECT_GT(needed, 150);
    }
  }
}

// On a machine without a printer the printer dialog offers a PDF file, chosen
// already; the job then lands in that file, and the dialog offers it again.
TEST(QtPrompterTest, PrintDialogWithoutPrinterPrintsToAPdfFile) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed here";
  // The folder and the PDF in it are removed when dir goes out of scope, so the test leaves
  // nothing behind.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString pdf = dir.filePath(QStringLiteral("program.pdf"));
  QtPrompter prompter;
  QString chosen, offeredAgain;
  WhenModal([&](QWidget* w) {
    // The printer list and the file field are found by their object names inside the dialog. Both
    // are asserted before use, since a dialog built differently would give null here.
    auto* printers = w->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* file = w->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_NE(printers, nullptr);
    ASSERT_NE(file, nullptr);
    // The choice is read before anything is changed, so it shows what the dialog offers by itself.
    chosen = printers->currentText();
    EXPECT_TRUE(file->isEnabled());
    file->setText(pdf);
    qobject_cast<QDialog*>(w)->accept();
  });
  const std::optional<PrintRequest> request = prompter.PrintDialog();
  ASSERT_TRUE(request.has_value());
  EXPECT_TRUE(chosen.contains(QStringLiteral("PDF"))) << chosen.toStdString();
  EXPECT_EQ(request->outputFile, pdf);

  SystemPrinterService system;
  std::unique_ptr<QPrinter> printer = system.MakePrinter(*request);
  const TextPrintResult result =
      PrintText(*printer, QStringLiteral("%\r\nN10 G00 X1.0 Y2.0\r\nN20 M30\r\n"), QFont(), 1);
  // The printer is destroyed before the file is opened, so that the PDF is complete when its first
  // bytes are read.
  printer.reset();
  EXPECT_EQ(result.status, TextPrintResult::Status::Printed);
  QFile written(pdf);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // A PDF file begins with the five characters "%PDF-", so reading them shows that a real PDF was
  // written and not just an empty file.
  EXPECT_TRUE(written.read(5).startsWith("%PDF-"));

  // The same prompter is asked a second time, since the path must be remembered between two
  // dialogs. The field is read before the dialog is rejected, and the rejection must give nullopt
  // even though a path was on offer.
  WhenModal([&](QWidget* w) {
    offeredAgain = w->findChild<QLineEdit*>(QStringLiteral("filename"))->text();
    qobject_cast<QDialog*>(w)->reject();
  });
  EXPECT_EQ(prompter.PrintDialog(), std::nullopt);
  EXPECT_EQ(offeredAgain, pdf);
}

// A job that cannot start says the program's message and the system's reason.
TEST(PrinterServiceTest, FailureMessageNamesTheSystemsReason) {
  QTemporaryDir dir;
  PrintRequest request;
  // The temporary folder is new and empty, so "no/such/folder" cannot exist in it and opening the
  // file must fail.
  request.outputFile = dir.filePath(QStringLiteral("no/such/folder/out.pdf"));
  SystemPrinterService system;
  std::unique_ptr<QPrinter> printer = system.MakePrinter(request);
  const TextPrintResult result = PrintText(*printer, QStringLiteral("N10 M30"), QFont(), 1);
  // This is an ASSERT because the error number used next has a meaning only after a failure.
  ASSERT_EQ(result.status, TextPrintResult::Status::Failed);
  // The text has two parts: the number taken from the result, then a sentence built from the
  // printer, with its output path and the system's reason.
  EXPECT_EQ(PrinterErrorMessage(result.errorNumber, *printer),
            QStringLiteral("Printer Error 482 occurred.\r\nThe PDF file ") + request.outputFile +
                QStringLiteral(" cannot be written: No such file or directory."));
  // The second wording can be checked only where no printer is installed. The printer made here
  // has no output file, so the reason must speak of the missing printer and not of a path.
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    QPrinter none(QPrinter::HighResolution);
    EXPECT_EQ(PrinterErrorMessage(482, none),
              QStringLiteral("Printer Error 482 occurred.\r\nNo printer is installed: print to a PDF file "
                             "instead."));
  }
}

TEST(ScriptedPrompterTest, AnswersFromItsQueuesThenAsEnterWould) {
  ScriptedPrompter p;
  p.QueueMessage(MessageAnswer::No);
  // A queued nullopt is an answer in its own right, a cancelled box. It is not the same as an
  // empty queue, for which Input gives back its default: of the two Input calls below, the first
  // gets nullopt and the second "def".
  p.QueueInput(std::nullopt);
  p.QueuePrintDialog(PrintRequest{3, QPageLayout::Landscape, QString(), QPageSize(), false, QString()});

  // The one queued No goes to the first question. The other two find the queue empty and get the
  // first button of their box, Yes and then Ok.
  EXPECT_EQ(p.Message("a", MessageButtons::YesNo, MessageIcon::Question, "Own"), MessageAnswer::No);
  EXPECT_EQ(p.Message("b", MessageButtons::YesNo, MessageIcon::None, QString()), MessageAnswer::Yes);
  EXPECT_EQ(p.Message("c", MessageButtons::OkCancel, MessageIcon::None, QString()),
            MessageAnswer::Ok);
  EXPECT_EQ(p.Input("n", QString(), "def"), std::nullopt);
  EXPECT_EQ(p.Input("n", QString(), "def"), std::optional<QString>("def"));
  // The queued request is used up by this call, so the next one finds nothing and answers as if
  // cancelled. OpenFile had nothing queued from the start and does the same.
  ASSERT_TRUE(p.PrintDialog().has_value());
  EXPECT_EQ(p.PrintDialog(), std::nullopt);
  EXPECT_EQ(p.OpenFile("Open", {"*.nc"}, "/tmp"), std::nullopt);

  const auto messages = p.CallsOf(ScriptedPrompter::Kind::Message);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].caption, QStringLiteral("Own"));
  // The call was made with an empty caption, but the record holds the title that a user would have
  // seen.
  EXPECT_EQ(messages[1].caption, QStringLiteral("QUILLBEX 2018"));
  EXPECT_EQ(messages[0].icon, MessageIcon::Question);
  // Each request counts, whether its answer was queued or not: 3 messages, 2 inputs, 2 printer
  // dialogs and 1 file dialog make 8.
  EXPECT_EQ(p.Calls().size(), 8u);
}

// A question nobody answers: the real box's Enter, the scripted prompter of
// the windows and the scripted answers of the headless code give one answer,
// the default button's (else the first), so a test headless and a test of a
// window agree with what the user's Enter does.
TEST(ScriptedPrompterTest, AnUnansweredQuestionTakesWhatEnterPressesInTheRealBox) {
  struct Case {
    MessageButtons buttons;
    std::optional<MessageAnswer> defaultAnswer;
  };
  // The first four rows name no default, so the first button must answer. The last three name a
  // button other than the first, which shows that the default is really obeyed: Yes/No with
  // default No must give No.
  const Case cases[] = {
      {MessageButtons::Ok, std::nullopt},          {MessageButtons::OkCancel, std::nullopt},
      {MessageButtons::YesNo, std::nullopt},       {MessageButtons::YesNoCancel, std::nullopt},
      {MessageButtons::YesNo, MessageAnswer::No},  {MessageButtons::YesNoCancel, MessageAnswer::No},
      {MessageButtons::OkCancel, MessageAnswer::Cancel},
  };
  for (const Case& c : cases) {
    WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
    QtPrompter real;
    // The real box sets the measure. Both scripted answers are compared with what Enter gave here
    // and not with a value written down, so the three cannot drift apart unnoticed.
    const MessageAnswer entered =
        real.Message("Delete?", c.buttons, MessageIcon::Critical, "", c.defaultAnswer);
    ScriptedPrompter scripted;
    ScriptedAnswers headless;
    // A scoped enum cannot be streamed, so its number is used to tell the rows apart in a failure
    // message.
    const auto shown = static_cast<int>(c.buttons);
    EXPECT_EQ(scripted.Message("Delete?", c.buttons, MessageIcon::Critical, "", c.defaultAnswer),
              entered)
        << shown;
    EXPECT_EQ(headless.Message("Delete?", c.buttons, MessageIcon::Critical, "", c.defaultAnswer),
              entered)
        << shown;
  }
}

// Qt code asks with QString, headless code with std::string: both reach the
// one installed prompter, and text outside ASCII comes back as it went in.
TEST(PrompterTest, QtStringsAndPlainStringsReachTheSamePrompter) {
  ScriptedPrompter scripted;
  PrompterOverride use(scripted);
  // The en dash lies outside Latin-1 as well as ASCII, so a detour through Latin-1 would lose it.
  // The diameter and degree signs exist in Latin-1 but take two bytes each in UTF-8.
  const QString diameter = QStringLiteral("\u00D8 12 \u2013 45\u00B0");
  scripted.QueueInput(diameter);
  scripted.QueueOpenFile(QStringLiteral("/tmp/\u00E9bauche.QBG"));
  // This is the same object seen as a Prompter. The calls through it pass std::string, those made
  // on Prompt() pass QString.
  Prompter& plain = Prompt();

  EXPECT_EQ(Prompt().Message(diameter, MessageButtons::YesNo), MessageAnswer::Yes);
  EXPECT_EQ(plain.Message(diameter.toStdString(), MessageButtons::Ok), MessageAnswer::Ok);
  // The text travels both ways in this call: it goes in as the caption, checked in the record
  // below, and comes back as the queued answer.
  EXPECT_EQ(Prompt().Input(QStringLiteral("Size"), diameter), diameter);
  EXPECT_EQ(plain.OpenFile("Open", {"Geometry Files (*.QBG *.qbg)", "All (*)"}),
            QStringLiteral("/tmp/\u00E9bauche.QBG").toStdString());

  const auto messages = scripted.CallsOf(ScriptedPrompter::Kind::Message);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, diameter);
  EXPECT_EQ(messages[1].text, diameter);
  EXPECT_EQ(scripted.CallsOf(ScriptedPrompter::Kind::Input).at(0).caption, diameter);
  EXPECT_EQ(scripted.CallsOf(ScriptedPrompter::Kind::OpenFile).at(0).filters,
            (QStringList{QStringLiteral("Geometry Files (*.QBG *.qbg)"), QStringLiteral("All (*)")}));
}

TEST(PrompterTest, OverrideInstallsForTheScopeOnly) {
  Prompter* before = &Prompt();
  ScriptedPrompter scripted;
  {
    // The inner braces end the override before the last check. The scripted prompter is declared
    // outside them, so it is still alive while it is being taken out again.
    PrompterOverride use(scripted);
    EXPECT_EQ(&Prompt(), &scripted);
  }
  EXPECT_EQ(&Prompt(), before);
}

}  // namespace
}  // namespace qbx::shell

namespace qbx::shell {
namespace {

// Beeps have a count of their own and do not enter the list of calls, so a test that counts boxes
// is not upset by a beep.
TEST(ScriptedPrompterBeep, CountsBeepsWithoutACall) {
  ScriptedPrompter prompter;
  PrompterOverride use(prompter);
  Prompt().Beep();
  Prompt().Beep();
  EXPECT_EQ(prompter.Beeps(), 2);
  EXPECT_TRUE(prompter.Calls().empty());
}

}  // namespace
}  // namespace qbx::shell

#include "platform/dbf/ui/data_messages.h"
#include "shell/ui/data_messages_route.h"

namespace qbx::shell {
namespace {

TEST(DataMessagesRoute, DataControlMessagesAndBeepsReachThePrompter) {
  ScriptedPrompter prompter;
  PrompterOverride use(prompter);
  RouteDataMessagesToPrompter();
  dbf::ui::ShowDataMessage(QStringLiteral("The table \"APPT.DBF\" cannot be found."));
  dbf::ui::DataBeep();
  // The hook is cleared before the checks, because a failing ASSERT leaves the test at once and
  // would otherwise leave the route in place for later tests.
  dbf::ui::SetDataMessageHook({});
  // One message and one beep were sent, yet only one call is expected, since the beep is counted
  // apart.
  ASSERT_EQ(prompter.Calls().size(), 1u);
  EXPECT_EQ(prompter.Calls()[0].text, QStringLiteral("The table \"APPT.DBF\" cannot be found."));
  EXPECT_EQ(prompter.Beeps(), 1);
}

}  // namespace
}  // namespace qbx::shell
