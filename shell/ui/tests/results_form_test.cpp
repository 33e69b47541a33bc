// The results window: its controls, the text it is given, copying, printing
// and help.
#include "shell/ui/results_form.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

#include "shell/core/help_service.h"
#include "shell/core/program_state.h"
#include "shell/ui/plain_text_box.h"
#include "shell/ui/printer_service.h"
#include "shell/ui/prompter.h"
#include "shell/ui/twips.h"
#include "shell/ui/wait_box.h"
#include "shell/ui/tests/window_test_support.h"

namespace qbx::shell {
namespace {

using testing::PdfPages;
using testing::PdfText;
using testing::WhenModal;

// The controls are found by object name, so renaming one in the form breaks these helpers at run
// time and not at compile time. Both give null when no such child exists.
PlainTextBox* Text1(QWidget* form) { return form->findChild<PlainTextBox*>("Text1"); }
QPushButton* Button(QWidget* form, const char* name) {
  return form->findChild<QPushButton*>(name);
}

// Some tests change the editor font in the program's state, which outlives a single form.
// Resetting it before and after each test keeps such a change from reaching the next one, also
// when a test ends early.
class ResultsFormTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
};

TEST_F(ResultsFormTest, HasItsCaptionFrameButtonsAndSize) {
  ResultsForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Results"));
  auto* frame = form.findChild<QGroupBox*>();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->title(),
            QStringLiteral("Select The Text to Copy and Press Copy,  or Press Copy All"));
  ASSERT_NE(Text1(&form), nullptr);
  EXPECT_EQ(Text1(&form)->parentWidget(), frame);
  // The rows stand in the order of the buttons from left to right, which is not the order of their
  // numbers: Command3D4 comes before Command3D3.
  const std::pair<const char*, const char*> buttons[] = {
      {"Command3D1", "&Copy"},  {"Command3D2", "Copy &All"}, {"Command3D4", "&Print"},
      {"Command3D3", "Cancel"}, {"SSCommand1", "&Help"}};
  // Starting at -1 lets a first button at x 0 pass. After that each button must lie strictly to
  // the right of the one before.
  int lastX = -1;
  for (const auto& [name, caption] : buttons) {
    QPushButton* b = Button(&form, name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->text(), QString::fromLatin1(caption));
    EXPECT_GT(b->x(), lastX) << name << " is not in its place in the row";
    lastX = b->x();
  }
  // A twip is 1/1440 inch, so at 96 dots per inch 7635 by 5250 twips come to 509 by 350 pixels.
  // Where the controls need more, expandedTo raises the width or the height to the minimum hint.
  EXPECT_EQ(form.size(), TwipsToPixels(7635, 5250, &form).expandedTo(form.minimumSizeHint()));
  // Equal minimum and maximum sizes mean that the user cannot resize the window.
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
}

TEST_F(ResultsFormTest, FontFollowsTheSettingsAtEachLoad) {
  {
    ResultsForm form;  // "SYSTEM", 10
    // QFontInfo tells which font is really used, not the one asked for. That matters here, since a
    // requested family may be missing and replaced by another.
    const QFontInfo info(Text1(&form)->font());
    EXPECT_TRUE(info.fixedPitch()) << info.family().toStdString();
    EXPECT_EQ(info.pointSize(), 10);
  }
  // The settings are changed after the first form is gone and before the second is made, so only a
  // form that reads them at its own loading can pass. The family must be installed for the name to
  // match.
  Program().EditorFontName = "DejaVu Serif";
  Program().EditorFontSize = 14;
  ResultsForm form;
  const QFontInfo info(Text1(&form)->font());
  EXPECT_EQ(info.family(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(info.pointSize(), 14);
}

TEST_F(ResultsFormTest, ShowPutsTheTextUpToTheFirstNulAndReturnsWhenHidden) {
  // Wrapping each call in a function lets every row choose its own argument type: QString,
  // std::string or a plain literal.
  struct Case {
    std::function<void()> show;
    QString expected;
  };
  // The explicit lengths carry the NUL into the strings, which would otherwise end in front of it.
  // In the std::string row the byte B0 is meant as Latin-1 and must appear as the degree sign,
  // written as C2 B0 in the expected UTF-8. Everything from the NUL on must be missing, so "Y\0Z"
  // leaves "Y".
  const Case cases[] = {
      {[] { ResultsForm::Show(QString::fromLatin1("A\r\nB\0C", 7)); }, "A\nB"},
      {[] { ResultsForm::Show(std::string("X = 1\xB0\r\nY\0Z", 11)); },
       QString::fromUtf8("X = 1\xC2\xB0\nY")},
      {[] { ResultsForm::Show("plain"); }, "plain"},
      // The organizer's lists carry dashes and prices.
      {[] { ResultsForm::Show(QStringLiteral("9:00 \u2013 9:30\r\n12.50 \u20AC")); },
       QStringLiteral("9:00 \u2013 9:30\n12.50 \u20AC")},
  };
  for (const Case& c : cases) {
    QString shown;
    QString title;
    WhenModal([&](QWidget* w) {
      title = w->windowTitle();
      shown = qobject_cast<ResultsForm*>(w)->Text();
      // Show returns only when the window is hidden, so the handler must close it or the test
      // would wait here.
      QTest::mouseClick(Button(w, "Command3D3"), Qt::LeftButton);
    });
    c.show();
    EXPECT_EQ(title, QStringLiteral("Results"));
    EXPECT_EQ(shown, c.expected);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
  // Show makes a window of its own for each call. After four calls none may be left among the
  // top-level widgets, not even a hidden one.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    EXPECT_EQ(qobject_cast<ResultsForm*>(w), nullptr) << "a results window was not deleted";
  }
}

// A posted program of some hundred thousand blocks takes a moment to go in:
// the wait box is up meanwhile, and gone when the window shows.
TEST_F(ResultsFormTest, AVeryLongTextShowsTheWaitBoxWhileItLoads) {
  // The box is made once and then kept. If it exists already, finding it later would not prove
  // that this text brought it up.
  if (WaitBox::Existing() != nullptr) GTEST_SKIP() << "the wait box was made by an earlier test";
  // Each line has 25 characters with its line break, so the text comes to 10 million characters.
  const QString text = QStringLiteral("N1 G01 X1.0000 Y-1.2500\r\n").repeated(400000);
  bool waitHiddenWhenShown = false;
  WhenModal([&](QWidget* w) {
    // Both halves are needed: that the box exists shows it came up during loading, and that it is
    // not visible shows it was gone before the results window took over.
    waitHiddenWhenShown = WaitBox::Existing() != nullptr && !WaitBox::Existing()->isVisible();
    QTest::mouseClick(Button(w, "Command3D3"), Qt::LeftButton);
  });
  ResultsForm::Show(text);
  // The box is made at its first use: here, while the text loaded.
  EXPECT_TRUE(waitHiddenWhenShown);
}

// A text handed in pieces (a post writing as it reads) ends up as the same
// text given whole: line breaks cut between CR and LF, lone CRs, Latin-1
// bytes, the text cut at its first NUL, a line put in front at the end.
TEST_F(ResultsFormTest, ATextAppendedInPiecesIsTheTextGivenWhole) {
  // The lengths are given because the second part contains a NUL: 28 and 9 bytes, 37 together.
  // With pieces of 7 the first one is "N10G90" and its CR, and the LF opens the second, so that
  // line break is cut in two.
  const std::string text = std::string("N10G90\r\nN20G00X1.0\rY\xB0\xE9\r\n\r\nZ\n", 28) +
                           std::string("N30\0after", 9);
  ResultsForm whole;
  // The whole text has the warning and its line break in front from the start. The pieces get it
  // through PrependLine at the very end, without a line break in the argument, and must still come
  // out the same.
  whole.SetText(QStringLiteral("*** warning ***\r\n") +
                QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
  for (std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}}) {
    ResultsForm pieces;
    // The last piece may be short, as substr stops at the end of the text. Pieces that follow the
    // NUL at index 31 are still handed over and must add nothing.
    for (std::size_t at = 0; at < text.size(); at += size) {
      pieces.AppendLatin1(std::string_view(text).substr(at, size));
    }
    pieces.PrependLine(QStringLiteral("*** warning ***"));
    EXPECT_EQ(pieces.Text(), whole.Text()) << size;
    EXPECT_EQ(Text1(&pieces)->Bytes(), Text1(&whole)->Bytes()) << size;
  }
}

TEST_F(ResultsFormTest, CopyTakesTheSelectionAndCopyAllTheWholeText) {
  ResultsForm form;
  form.SetText("G0 X1\r\nG1 Y2\r\nM30");
  QClipboard* clipboard = QGuiApplication::clipboard();

  // The old content makes the next check meaningful: Copy with nothing selected must empty the
  // clipboard and not leave it alone.
  clipboard->setText("old");
  QTest::mouseClick(Button(&form, "Command3D1"), Qt::LeftButton);
  EXPECT_EQ(clipboard->text(), QString()) << "nothing selected";

  // The positions count from 0 and the end is not included. As the box holds LF alone, 3 to 9
  // covers "X1", the line break and "G1 " with its blank. With CR LF kept, the same range would
  // stop before the blank.
  Text1(&form)->SendScintilla(QsciScintillaBase::SCI_SETSEL, 3UL, 9L);
  QTest::mouseClick(Button(&form, "Command3D1"), Qt::LeftButton);
  EXPECT_EQ(clipboard->text(), QStringLiteral("X1\nG1 "));

  QTest::mouseClick(Button(&form, "Command3D2"), Qt::LeftButton);
  EXPECT_EQ(clipboard->text(), QStringLiteral("G0 X1\nG1 Y2\nM30"));
}

TEST_F(ResultsFormTest, HelpOpensTopicSix) {
  RecordingHelpService help;
  SetHelpService(&help);
  ResultsForm form;
  QTest::mouseClick(Button(&form, "SSCommand1"), Qt::LeftButton);
  // The service is taken out before the check and before help goes out of scope, so that no
  // pointer to a dead object stays installed.
  SetHelpService(nullptr);
  EXPECT_EQ(help.topics, std::vector<int>{6});
}

TEST_F(ResultsFormTest, CancelTheCloseBoxAndEscHideTheWindow) {
  // Lambdas without captures turn into plain function pointers, so the table needs no
  // std::function. The form is opened with show and not modally, which lets the loop act on it
  // directly.
  const std::pair<const char*, void (*)(ResultsForm&)> ways[] = {
      {"Cancel", [](ResultsForm& f) { QTest::mouseClick(Button(&f, "Command3D3"), Qt::LeftButton); }},
      {"close box", [](ResultsForm& f) { f.close(); }},
      // The text box has the focus: Esc there must still reach the window.
      {"Esc in the text",
       [](ResultsForm& f) { QTest::keyClick(f.findChild<QWidget*>("Text1"), Qt::Key_Escape); }},
  };
  for (const auto& [what, closeIt] : ways) {
    ResultsForm form;
    form.SetText(QStringLiteral("N10 G00 X0"));
    form.show();
    closeIt(form);
    EXPECT_FALSE(form.isVisible()) << what;
  }
}

// Printing with a scripted printer dialog into a PDF.
class ResultsPrintTest : public ResultsFormTest {
 protected:
  // The form is never shown; the click alone starts the job. An answer for the printer dialog has
  // to be queued beforehand, because an empty queue counts as a cancelled dialog.
  void Print(const QString& text) {
    ResultsForm form;
    form.SetText(text);
    QTest::mouseClick(Button(&form, "Command3D4"), Qt::LeftButton);
  }
  void QueueCopies(int copies) {
    PrintRequest request;
    request.copies = copies;
    prompter.QueuePrintDialog(request);
  }

  // The order of these members matters. The path needs the folder, the service needs the path, and
  // each override needs the object it installs. Members are destroyed in reverse, so each override
  // is taken out before its object goes.
  QTemporaryDir dir;
  QString pdf = dir.filePath("results.pdf");
  ScriptedPrompter prompter;
  PrompterOverride usePrompter{prompter};
  PdfPrinterService service{pdf};
  PrinterServiceOverride useService{service};
};

TEST_F(ResultsPrintTest, PrintsEachCopyOnItsOwnPage) {
  // Zero and negative counts still print one copy. The text fits on one page, so the number of
  // pages equals the number of copies made.
  const std::pair<int, int> copiesAndPages[] = {{0, 1}, {1, 1}, {3, 3}, {-2, 1}};
  for (const auto& [copies, pages] : copiesAndPages) {
    QueueCopies(copies);
    Print("SHORT REPORT\r\nSECOND LINE");
    // Each round writes to the same path, so the count also shows that a new job replaces the last
    // one and does not add to it.
    EXPECT_EQ(PdfPages(pdf), pages) << "copies " << copies;
    const QString text = PdfText(pdf);
    EXPECT_EQ(text.count("SHORT REPORT"), pages) << "copies " << copies;
    EXPECT_EQ(text.count("SECOND LINE"), pages) << "copies " << copies;
  }
  EXPECT_TRUE(prompter.CallsOf(ScriptedPrompter::Kind::Message).empty());
}

TEST_F(ResultsPrintTest, ALongTextIsShownAndPrintedWhole) {
  QString text;
  for (int i = 1; i <= 5000; ++i) text += QStringLiteral("N%1 G01 X%2.0000 Y-1.2500\r\n").arg(i).arg(i % 97);
  QElapsedTimer clock;
  clock.start();
  ResultsForm form;
  form.SetText(text);
  EXPECT_EQ(Text1(&form)->lines(), 5001);  // the last line break starts an empty line
  EXPECT_LT(clock.elapsed(), 2000) << "showing the text";

  QueueCopies(1);
  clock.restart();
  QTest::mouseClick(Button(&form, "Command3D4"), Qt::LeftButton);
  EXPECT_LT(clock.elapsed(), 20000) << "printing the text";
  const QString printed = PdfText(pdf);
  // Finding the first and the last line shows that the text was not cut at either end. More than
  // 50 pages for 5000 lines means fewer than 100 lines on an average page.
  EXPECT_TRUE(printed.contains("N1 G01 X1.0000 Y-1.2500"));
  EXPECT_TRUE(printed.contains("N5000 G01 X53.0000 Y-1.2500"));
  EXPECT_GT(PdfPages(pdf), 50);
}

TEST_F(ResultsPrintTest, CancelledPrinterDialogPrintsNothingAndSaysNothing) {
  // Here nullopt is the user's Cancel. The dialog must still have been asked once, but no job, no
  // file and no message may follow.
  prompter.QueuePrintDialog(std::nullopt);
  Print("TEXT");
  EXPECT_EQ(service.Jobs(), 0);
  EXPECT_FALSE(QFileInfo::exists(pdf));
  EXPECT_TRUE(prompter.CallsOf(ScriptedPrompter::Kind::Message).empty());
  EXPECT_EQ(prompter.CallsOf(ScriptedPrompter::Kind::PrintDialog).size(), 1u);
}

TEST_F(ResultsPrintTest, APrinterFailureIsReportedWithItsNumber) {
  // The folder does not exist, so the job fails when it opens its file and not at the dialog,
  // which is answered normally.
  service.SetOutputPath(dir.filePath("missing/folder/results.pdf"));
  QueueCopies(1);
  Print("TEXT");
  const auto messages = prompter.CallsOf(ScriptedPrompter::Kind::Message);
  ASSERT_EQ(messages.size(), 1u);
  // The program's message, then the system's reason.
  EXPECT_EQ(messages[0].text, QStringLiteral("Printer Error 482 occurred.\r\nThe PDF file ") +
                                  dir.filePath("missing/folder/results.pdf") +
                                  QStringLiteral(" cannot be written: No such file or directory."));
  EXPECT_EQ(messages[0].caption, QStringLiteral("QUILLBEX 2018"));
  EXPECT_EQ(messages[0].buttons, MessageButtons::Ok);
}

TEST_F(ResultsPrintTest, PrintsInTheEditorFontOfThatMoment) {
  // The form has to exist before the settings change. Its text box keeps the font it was loaded
  // with, so DejaVu Serif in the PDF shows that the settings are read when printing starts.
  ResultsForm form;  // loaded with the fixed font
  form.SetText("FONT CHECK");
  Program().EditorFontName = "DejaVu Serif";
  Program().EditorFontSize = 12;
  QueueCopies(1);
  QTest::mouseClick(Button(&form, "Command3D4"), Qt::LeftButton);
  const QString fonts = testing::RunTool("pdffonts", {pdf});
  // PDF font names have no blanks, and an embedded subset carries a prefix in front of its name,
  // so the name is searched for and not compared whole.
  EXPECT_TRUE(fonts.contains("DejaVuSerif")) << fonts.toStdString();
}

}  // namespace
}  // namespace qbx::shell
