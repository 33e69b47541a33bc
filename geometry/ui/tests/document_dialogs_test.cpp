// The text, box, DXF import and engraving dialogs offscreen, shown by the
// window's commands and driven as a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "shell/core/program_state.h"
#include "geometry/core/document_commands.h"
#include "geometry/core/dxf_import.h"
#include "geometry/core/tables.h"
#include "geometry/core/text_box_dialogs.h"
#include "geometry/core/text_engraving.h"
#include "geometry/ui/dialog_groups.h"
#include "geometry/ui/dialog_presenters.h"
#include "geometry/ui/geom_window.h"
#include "platform/testing/temp_folder.h"
#include "geometry/ui/tests/window_test_support.h"
#include "shell/ui/prompter.h"
#include "shell/ui/title_width.h"
#include "shell/ui/wait_box.h"

namespace qbx::geometry {
namespace {

using shell::MessageAnswer;
using PKind = shell::ScriptedPrompter::Kind;

// Each test gets a folder of its own that serves as program folder, Windows folder and current
// directory. Dialogs are answered by a queue of steps run from timers while Trigger or ShowDialog
// blocks.
class DocumentDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder_ / "program");
    for (const char* name : {"libQbxlib32.so", "SIMP.CHR"}) {
      // Links instead of copies: the library and the character file are found under the test's own
      // program folder, while the files stay where the build has them.
      std::filesystem::create_symlink(std::filesystem::path(QBX_TEST_PROGRAM_DIR) / name,
                                      folder_ / "program" / name);
    }
    ::setenv("QBX_PROGRAM_DIR", (folder_ / "program").c_str(), 1);
    ::setenv("QBX_WINDOWS_DIR", folder_.c_str(), 1);
    // Kept so that TearDown can leave the temporary folder before temp_ is destroyed.
    oldCurrent_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    shell::ResetProgramState();
    TheChoices() = GeometryChoices{};
    // These models keep their values from one showing to the next, so each test starts with new
    // ones; otherwise the defaults it checks would depend on the tests before it.
    DxfInfoModel() = NewDxfInfoModel();
    IngformModel() = NewIngformModel();
    ResetTextBoxDialogs();
    RegisterGeometryDialogs();
    override_ = std::make_unique<shell::PrompterOverride>(prompter_);
    drawing_ = std::make_unique<Drawing>();
    window_ = std::make_unique<GeomWindow>(*drawing_);
    ASSERT_TRUE(ShowLoadedWindow(*window_));
  }
  // The window is destroyed while its drawing and the prompter override still exist.
  void TearDown() override {
    window_.reset();
    override_.reset();
    std::filesystem::current_path(oldCurrent_);
    ::unsetenv("QBX_WINDOWS_DIR");
  }

  // Runs steps, one after the other, on the modal dialogs that come up; a
  // step sees the dialog that is open when its turn comes.
  void OnDialogs(std::vector<std::function<void(QDialog*)>> steps) {
    // Call it before the command that opens the dialog, since that command blocks until the dialog
    // is answered.
    steps_ = std::move(steps);
    Next();
  }
  void Next() {
    // Asks again every 20 ms until a modal dialog is visible. The delay also lets a dialog that
    // the previous step closed go away before the next step looks.
    QTimer::singleShot(20, [this] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (d == nullptr || !d->isVisible()) {
        // Gives up after 200 empty polls in a row, about 4 seconds, so a dialog that does not come
        // up leaves no timer running for ever.
        if (++idle_ < 200) Next();
        return;
      }
      idle_ = 0;
      if (steps_.empty()) return;
      auto step = steps_.front();
      // Copied and removed before it runs, so the queue already holds only what is still to do.
      steps_.erase(steps_.begin());
      step(d);
      // The next poll is armed only after the step returns, so a step must not itself wait for a
      // dialog that a later step should answer.
      if (!steps_.empty()) Next();
    });
  }
  // Sets the text directly, without keys or a change of focus. A field is therefore not evaluated
  // by leaving it; that is up to the button pressed next.
  static void Type(QDialog* d, const char* field, const QString& text) {
    auto* e = d->findChild<QLineEdit*>(field);
    ASSERT_NE(e, nullptr) << field;
    e->setText(text);
  }
  // Looks for the common button base, so it works for push buttons, check boxes and radio buttons
  // alike. A disabled button ignores the click.
  static void Click(QDialog* d, const char* name) {
    auto* b = d->findChild<QAbstractButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    b->click();
  }
  // Slots count from 1 to kTableSlots inclusive. The const view makes the count use the table's
  // read-only access.
  int UsedEntities() const {
    int n = 0;
    for (int s = 1; s <= kTableSlots; ++s) n += std::as_const(drawing_->Entities)[s].Used() ? 1 : 0;
    return n;
  }

  qbx::tests::TempFolder temp_{"qbx-geomdlg"};
  // Initialised from temp_, so it must be declared after it.
  std::filesystem::path folder_ = temp_.Path();
  std::filesystem::path oldCurrent_;
  std::vector<std::function<void(QDialog*)>> steps_;
  int idle_ = 0;
  shell::ScriptedPrompter prompter_;
  std::unique_ptr<shell::PrompterOverride> override_;
  std::unique_ptr<Drawing> drawing_;
  std::unique_ptr<GeomWindow> window_;
};

TEST_F(DocumentDialogsTest, DxfSettingsRefuseZeroKeepValuesAndEscCancels) {
  const std::string dxf = (folder_ / "a.dxf").string();
  // A minimal DXF file with one LINE from (0, 0) to (1, 1): codes 10 and 20 hold the start, 11 and
  // 21 the end.
  std::ofstream(dxf) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n"
                        "0\nENDSEC\n0\nEOF\n";
  prompter_.QueueOpenFile(QString::fromStdString(dxf));
  QString shownTolerance;
  Qt::WindowFlags flags;
  int width = 0, titleWidth = 0;
  OnDialogs({[&](QDialog* d) {
               flags = d->windowFlags();
               width = d->width();
               titleWidth = shell::TitleBarWidth(d);
               shownTolerance = d->findChild<QLineEdit*>("CTOL_TEXT")->text();
               EXPECT_EQ(d->findChild<QPushButton*>("SSCommand1"), nullptr);
               // A tolerance of zero must be refused. The second step then finds the same dialog
               // still open and corrects the value.
               Type(d, "CTOL_TEXT", "0");
               Click(d, "Barcfit");
               Click(d, "Bok");  // refused: stays open
             },
             [&](QDialog* d) {
               Type(d, "CTOL_TEXT", "0.002");
               Click(d, "Bok");
             }});
  // Returns after both steps have run, so the values noted in them can be checked from here on.
  window_->Trigger("inpdxf");
  EXPECT_EQ(shownTolerance, "0.005");
  EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_GE(width, titleWidth) << "the caption is cut in the title bar";
  ASSERT_FALSE(prompter_.CallsOf(PKind::Message).empty());
  EXPECT_EQ(prompter_.CallsOf(PKind::Message)[0].text, kToleranceNotPositive);
  // The file's single line, imported once although OK was pressed twice.
  EXPECT_EQ(UsedEntities(), 1);
  EXPECT_EQ(window_->windowTitle().toStdString(), "QUILLBEX 2018 GEOMETRY [" + dxf + "]");

  // Shown again: the last values; Esc is Cancel and the drawing stays, with
  // a point an import would replace.
  drawing_->State.Modified = false;
  // The last slot is far from the imported line in slot order, and an import would clear it. The
  // count then tells the cases apart: 2 if the drawing stayed, 1 if it was replaced.
  drawing_->Entities[kTableSlots].Kind = entity_kind::kPoint;
  prompter_.QueueOpenFile(QString::fromStdString(dxf));
  bool ticked = false;
  OnDialogs({[&](QDialog* d) {
    shownTolerance = d->findChild<QLineEdit*>("CTOL_TEXT")->text();
    ticked = d->findChild<QCheckBox*>("Barcfit")->isChecked();
    QTest::keyClick(d, Qt::Key_Escape);
  }});

  window_->Trigger("inpdxf");
  // Both the corrected tolerance and the tick set before the refused OK have been kept.
  EXPECT_EQ(shownTolerance, "0.002");
  EXPECT_TRUE(ticked);
  EXPECT_EQ(UsedEntities(), 2);
}

// Converting a large DXF file takes seconds with nothing drawn yet: the
// wait box is up while the import works, and gone when the drawing shows;
// a cancelled import shows none.
TEST_F(DocumentDialogsTest, DxfImportShowsTheWaitBoxWhileItWorks) {
  const std::string dxf = (folder_ / "a.dxf").string();
  std::ofstream(dxf) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n"
                        "0\nENDSEC\n0\nEOF\n";
  // Counts show events, because the box is already hidden again when Trigger returns. It returns
  // false so that each event still reaches the box.
  struct ShowCount : QObject {
    int shows = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Show) ++shows;
      return false;
    }
  } box;
  // The wait box is one shared object that outlives this test, so the filter, a local, is removed
  // at the end.
  shell::WaitBox::Instance().installEventFilter(&box);
  const struct {
    const char* name;
    std::function<void(QDialog*)> answer;
    bool shown;
  } cases[] = {
      {"imported", [](QDialog* d) { Click(d, "Bok"); }, true},
      {"cancelled", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set back for each case, so that the second does not see the first one's count.
    box.shows = 0;
    drawing_->State.Modified = false;
    prompter_.QueueOpenFile(QString::fromStdString(dxf));
    OnDialogs({c.answer});
    window_->Trigger("inpdxf");
    EXPECT_EQ(box.shows > 0, c.shown);
    EXPECT_FALSE(shell::WaitBox::Instance().isVisible());
    // One in both cases: the first import brings the line, and the cancelled one leaves it alone.
    EXPECT_EQ(UsedEntities(), 1);
  }

  // More entities than the table holds: the message that says so is not
  // shown over the wait box.
  {
    // The inner block closes the stream, so the whole file is written before the import reads it.
    std::ofstream big(dxf);
    big << "0\nSECTION\n2\nENTITIES\n";
    // Counts from 0 up to and including kTableSlots, which makes one point more than the table has
    // slots.
    for (int i = 0; i <= kTableSlots; ++i) big << "0\nPOINT\n8\n0\n10\n" << i << "\n20\n0\n";
    big << "0\nENDSEC\n0\nEOF\n";
  }
  // Notes whether the wait box was visible at any message, then answers as the base does. The
  // using line keeps the base's other Message overloads callable, which the override would hide.
  struct WatchingPrompter : shell::ScriptedPrompter {
    bool boxUp = false;
    using ScriptedPrompter::Message;
    MessageAnswer Message(const std::string& text, shell::MessageButtons buttons,
                          shell::MessageIcon icon, const std::string& caption,
                          std::optional<MessageAnswer> defaultAnswer) override {
      boxUp = boxUp || shell::WaitBox::Instance().isVisible();
      return ScriptedPrompter::Message(text, buttons, icon, caption, defaultAnswer);
    }
  } watching;
  // Declared after watching, so it is destroyed first and the prompter is not left pointing at a
  // dead object.
  const shell::PrompterOverride use(watching);
  box.shows = 0;
  drawing_->State.Modified = false;
  watching.QueueOpenFile(QString::fromStdString(dxf));
  OnDialogs({[](QDialog* d) { Click(d, "Bok"); }});
  window_->Trigger("inpdxf");
  // Without this the check on boxUp would also pass if the box had not come up at all.
  EXPECT_GT(box.shows, 0);
  ASSERT_FALSE(watching.CallsOf(PKind::Message).empty());
  // The message goes on to say what was left out.
  EXPECT_TRUE(watching.CallsOf(PKind::Message)[0].text.startsWith(kTooManyEntities));
  EXPECT_FALSE(watching.boxUp);
  shell::WaitBox::Instance().removeEventFilter(&box);
}

TEST_F(DocumentDialogsTest, EngravingRelabelsForArcsAndAppendsStrokes) {
  QString xCaption;
  bool radiusEnabled = false;
  OnDialogs({[&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Text Engraving");
    EXPECT_EQ(d->findChild<QGroupBox*>("AradFrame")->title(), "Arc Raduis");
    // The radius has no use for straight text, so its field opens only once an arc direction is
    // chosen.
    EXPECT_FALSE(d->findChild<QLineEdit*>("Arad")->isEnabled());
    // Choosing the arc relabels the position field at once, while the dialog is open, so both
    // effects are read before OK.
    Click(d, "Bccw");
    xCaption = d->findChild<QGroupBox*>("xboxFrame")->title();
    radiusEnabled = d->findChild<QLineEdit*>("Arad")->isEnabled();
    Type(d, "ingText", "AB");
    Click(d, "Bok");
  }});
  window_->Trigger("mnueng");
  EXPECT_EQ(xCaption, "Arc Center -X-");
  EXPECT_TRUE(radiusEnabled);
  // Two letters take more than three strokes; the exact number is left open, as it depends on the
  // character file.
  EXPECT_GT(UsedEntities(), 3);
  EXPECT_TRUE(drawing_->State.Modified);
  // The accepted direction stays in the model for the next showing.
  EXPECT_TRUE(IngformModel().At("Bccw").checked);

  // The close box is Cancel: nothing more is appended.
  const int before = UsedEntities();
  // Compared with the count from before, since the first engraving is still in the drawing.
  OnDialogs({[&](QDialog* d) { d->close(); }});
  window_->Trigger("mnueng");
  EXPECT_EQ(UsedEntities(), before);
}

TEST_F(DocumentDialogsTest, TextDialogFontAndWording) {
  DialogModel& model = TextDialogModel();
  // The answers are used in order: the first font dialog is cancelled and the second one chooses
  // Courier New.
  prompter_.QueueFontDialog(std::nullopt);
  prompter_.QueueFontDialog(QFont(QStringLiteral("Courier New")));
  QString firstFont, afterCancel, afterChoice;
  int pointSize = 0;
  OnDialogs({[&](QDialog* d) {
               firstFont = d->findChild<QLabel*>("TFontname")->text();
               pointSize = d->findChild<QLineEdit*>("edittext")->font().pointSize();
               // A cancelled font dialog must leave the name as it was, so the label is read after
               // each of the two clicks.
               Click(d, "Command4");
               afterCancel = d->findChild<QLabel*>("TFontname")->text();
               Click(d, "Command4");
               afterChoice = d->findChild<QLabel*>("TFontname")->text();
               Type(d, "Xpos", "1");
               Type(d, "Ypos", "2");
               // These three bytes are the euro sign in UTF-8. OK is refused and the dialog stays
               // open for the second step.
               Type(d, "edittext", QString::fromUtf8("2*3 \xE2\x82\xAC"));
               Click(d, "Command1");  // refused: the euro sign has no 8-bit code
             },
             [&](QDialog* d) {
               // The degree sign is two bytes in UTF-8 but the single byte B0 in the model, so
               // this text is accepted.
               Type(d, "edittext", QString::fromUtf8("2*3 \xC2\xB0"));
               Click(d, "Command1");
             }});
  const DialogResult r = window_->ShowDialog(model);
  EXPECT_EQ(r.button, "Command1");
  EXPECT_EQ(firstFont, "Arial");
  EXPECT_EQ(pointSize, 12);
  EXPECT_EQ(afterCancel, "Arial");
  EXPECT_EQ(afterChoice, "Courier New");
  EXPECT_EQ(TheChoices().TextFontName, "Courier New");
  // This field is text and not a number: 2*3 stays as typed, where a coordinate field would make
  // 6.0 of it.
  EXPECT_EQ(model.At("edittext").text, "2*3 \xB0");  // unevaluated, 8-bit
  EXPECT_EQ(model.At("TFontname").caption, "Courier New");
  const auto messages = prompter_.CallsOf(PKind::Message);
  // One message only, for the refused euro sign, and it shows the character at fault.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].text.contains(QString::fromUtf8("\xE2\x82\xAC")));
}

// A small clicked position reaches the text dialog as plain digits and
// comes back as the same number: an exponent form would read back as 1.
TEST_F(DocumentDialogsTest, DrawTextWritesSmallNumbersWithoutAnExponent) {
  // A window only 0.00004 wide brings the click to about 0.00001, a size that common number
  // formats write as 1E-05.
  window_->View().ViewWindow = {0.00004f, 0, 0.00003f, 0, 0, 0};
  window_->FitAndRedraw();
  // Taken after the redraw, because the new window changes where a world point lies on the
  // picture.
  const QPointF at = window_->Picture()->DeviceAt(0.00001, 0.00002);
  QString xText;
  OnDialogs({[&](QDialog* d) {
    xText = d->findChild<QLineEdit*>("Xpos")->text();
    Type(d, "edittext", "NOTE");
    Click(d, "Command1");
  }});
  // The command waits for this click before it shows its dialog. The step queue polls in vain
  // until then, which its idle count allows for.
  QTimer::singleShot(50, [&] {
    QTest::mouseClick(window_->Picture(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
  });
  window_->Trigger("menuDrawtext");
  EXPECT_FALSE(xText.contains('E') || xText.contains('e')) << xText.toStdString();
  // World units per pixel. The click lands on a whole pixel, so the position is checked to within
  // two pixels instead of a fixed amount.
  const double pixel = window_->Picture()->Scale().width / window_->Picture()->width();
  int found = 0;
  for (int s = 1; s <= kTableSlots; ++s) {
    const Entity& e = std::as_const(drawing_->Entities)[s];
    if (e.Kind != entity_kind::kText) continue;
    ++found;
    EXPECT_NEAR(e.X1, 0.00001, 2 * pixel);
    EXPECT_NEAR(e.Y1, 0.00002, 2 * pixel);
    EXPECT_EQ(e.Text, "NOTE");
  }
  // Exactly one text, so the checks in the loop did run and the command did not add it twice.
  EXPECT_EQ(found, 1);
}

TEST_F(DocumentDialogsTest, BoxDialogShowsDefaultsThenTheLastAcceptedValues) {
  DialogModel& model = BoxDialogModel();
  QStringList first, second, third;
  // Adds the four fields in a fixed order, so a whole showing is compared as one list.
  auto read = [](QDialog* d, QStringList& into) {
    for (const char* f : {"Bwidth", "Bheight", "Bradius", "Bangle"}) into << d->findChild<QLineEdit*>(f)->text();
  };
  OnDialogs({[&](QDialog* d) {
    read(d, first);
    EXPECT_NE(d->findChild<QWidget*>("BoxPicture"), nullptr);
    // Typed as an expression: OK evaluates it, and the next showing has 6.0.
    Type(d, "Bwidth", "2*3");
    Click(d, "Bok");
  }});
  window_->ShowDialog(model);
  OnDialogs({[&](QDialog* d) {
    read(d, second);
    // Changed and then cancelled, so the 9 must not turn up in the third showing.
    Type(d, "Bheight", "9");
    Click(d, "Bcancel");
  }});
  window_->ShowDialog(model);
  OnDialogs({[&](QDialog* d) {
    read(d, third);
    d->close();
  }});
  // The close box gives the same answer as the Cancel button.
  EXPECT_EQ(window_->ShowDialog(model).button, "Bcancel");
  EXPECT_EQ(first, (QStringList{"4.0", "2.0", "0.0", "0.0"}));
  EXPECT_EQ(second, (QStringList{"6.0", "2.0", "0.0", "0.0"}));
  // The height is still 2.0: only accepted values reach the model.
  EXPECT_EQ(third, second);
}

}  // namespace
}  // namespace qbx::geometry
