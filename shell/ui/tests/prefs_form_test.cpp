// The preferences window: what it shows, what each setting changes and when.
#include "shell/ui/prefs_form.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <vector>

#include "shell/core/help_service.h"
#include "shell/core/palette.h"
#include "shell/core/program_state.h"
#include "shell/ui/editor_font_hook.h"
#include "shell/ui/program_font.h"
#include "shell/ui/prompter.h"
#include "shell/ui/stdcolors.h"
#include "shell/ui/tests/window_test_support.h"

namespace qbx::shell {
namespace {

using testing::Child;
using testing::WhenModal;

// Fixture that gives each test default program settings and no preferences window. Tests set
// values in Program(), call Open(), work the child widgets by object name, then read Program()
// back. Message boxes and font dialogs go to the scripted prompter, so none of them waits for a
// user.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    Unload();
  }

  // The window goes first and the settings are reset last, so whatever closing it does to them
  // cannot reach the next test.
  void TearDown() override {
    Unload();
    // Font tests install a hook that captures a local vector by reference. That vector is gone by
    // now, so the hook must not outlive the test.
    SetEditorFontHook({});
    ResetProgramState();
  }

  // The window as Options > Preferences shows it.
  static Prefs& Open() {
    // This may bring back a window that Ok has hidden rather than build a new one; call Unload()
    // first where a test needs the fields filled afresh.
    ShowPreferences();
    Prefs* prefs = Prefs::Existing();
    EXPECT_NE(prefs, nullptr);
    return *prefs;
  }

  static void Unload() {
    if (Prefs* prefs = Prefs::Existing()) {
      // Ok leaves the window hidden but alive. QDialog rejects on close only while visible, so it
      // is shown again to make the close take the same path as the close box.
      prefs->show();
      prefs->close();
    }
    // Deferred deletions normally wait for an event loop to turn, and a test body runs none, so
    // they are delivered here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Must stay declared before the scope below, which refers to it: members are destroyed in
  // reverse order, so the override ends while the prompter still exists.
  ScriptedPrompter prompter_;
  PrompterOverride prompterScope_{prompter_};

  // Empties the field and types the text key by key, so it passes through the line edit's own
  // input handling as a user's typing would. An empty text leaves the field empty.
  static void SetDigits(Prefs& prefs, const QString& text) {
    auto* digits = Child<QLineEdit>(&prefs, "geomdig");
    digits->selectAll();
    digits->del();
    QTest::keyClicks(digits, text);
  }

  // Reads the colour the label's palette holds, not what is painted; the swatch test grabs the
  // pixels as well.
  static QColor SampleColor(Prefs& prefs, const char* label) {
    return Child<QLabel>(&prefs, label)->palette().color(QPalette::WindowText);
  }

  static QColor Palette(int n) {
    const Rgb rgb = PaletteColor(n);
    return {rgb.red, rgb.green, rgb.blue};
  }
};

TEST_F(PrefsTest, ShowsTheProgramsSettings) {
  // Set before Open(), because a new window takes its values from the program as it is built.
  // Units, printing mode and digits all differ here from their reset values of false, false and 6.
  Program().EditorFontName = "Courier New";
  Program().EntityColor = 9;
  Program().MotionColor = 4;
  Program().ViewerColor = 14;
  Program().MetricUnits = true;
  Program().BWPrintMode = true;
  Program().GeomListDigits = 4;
  Prefs& prefs = Open();

  EXPECT_EQ(prefs.windowTitle(), QStringLiteral("Preferences"));
  EXPECT_EQ(prefs.HelpContext(), 49);
  EXPECT_TRUE(prefs.isVisible());
  EXPECT_FALSE(prefs.isModal());
  EXPECT_EQ(Child<QLabel>(&prefs, "Label1")->text(),
            QStringLiteral("Click On the Setting to be Changed"));
  QStringList frames;
  for (QGroupBox* frame : prefs.findChildren<QGroupBox*>()) frames << frame->title();
  EXPECT_EQ(frames, (QStringList{"Font", "Tool Motion Color", "Geometry Color", "NC-Viewer Color",
                                 "Printing Mode", "Units"}));
  // Qt takes a single ampersand as a shortcut mark, so the doubled one is what shows as "B & W
  // Only".
  EXPECT_EQ(Child<QRadioButton>(&prefs, "Bbw")->text(), QStringLiteral("B && W Only"));
  QStringList buttons;
  for (QPushButton* b : prefs.findChildren<QPushButton*>()) buttons << b->objectName();
  EXPECT_EQ(buttons, (QStringList{"Bok", "SSCommand1"})) << "no Cancel button";

  EXPECT_EQ(Child<QLabel>(&prefs, "Lfont")->text(), QStringLiteral("Courier New"));
  // Each colour shows as a swatch filled with it, with no text.
  const struct {
    const char* name;
    int colour;
  } swatches[] = {{"Lecolor", 9}, {"LMcolor", 4}, {"LVcolor", 14}};
  for (const auto& s : swatches) {
    auto* label = Child<QLabel>(&prefs, s.name);
    EXPECT_TRUE(label->text().isEmpty()) << s.name;
    const QImage image = label->grab().toImage();
    ASSERT_FALSE(image.isNull()) << s.name;
    // Sampled at the centre and again six pixels from the right edge, so a patch of colour that
    // stops short of the label's width fails.
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), Palette(s.colour)) << s.name;
    EXPECT_EQ(image.pixelColor(image.width() - 6, image.height() / 2), Palette(s.colour)) << s.name;
  }
  EXPECT_EQ(SampleColor(prefs, "Lecolor"), Palette(9));
  EXPECT_EQ(SampleColor(prefs, "LMcolor"), Palette(4));
  EXPECT_EQ(SampleColor(prefs, "LVcolor"), Palette(14));
  EXPECT_TRUE(Child<QRadioButton>(&prefs, "BTNmetric")->isChecked());
  EXPECT_FALSE(Child<QRadioButton>(&prefs, "Binch")->isChecked());
  EXPECT_TRUE(Child<QRadioButton>(&prefs, "Bbw")->isChecked());
  EXPECT_FALSE(Child<QRadioButton>(&prefs, "Bcolor")->isChecked());
  // A number loaded from the settings has a leading space; text typed by a user stays as typed.
  EXPECT_EQ(Child<QLineEdit>(&prefs, "geomdig")->text(), QStringLiteral(" 4"));

  // The clear flags select the other option of each pair.
  Unload();
  Program().MetricUnits = false;
  Program().BWPrintMode = false;
  Prefs& fresh = Open();
  EXPECT_TRUE(Child<QRadioButton>(&fresh, "Binch")->isChecked());
  EXPECT_TRUE(Child<QRadioButton>(&fresh, "Bcolor")->isChecked());
}

// One colour setting: the label that is clicked and, as a pointer to member, the setting it
// changes, so one loop can check all three.
struct ColourCase {
  const char* label;
  int16_t ProgramState::*variable;
};

TEST_F(PrefsTest, ColourPickTakesEffectAtOnceEvenWithoutOk) {
  const ColourCase cases[] = {{"Lecolor", &ProgramState::EntityColor},
                              {"LMcolor", &ProgramState::MotionColor},
                              {"LVcolor", &ProgramState::ViewerColor}};
  // Goes 2, 3, 4 over the three labels, so a colour left over from the round before cannot pass
  // for the new one.
  int16_t pick = 2;
  for (const ColourCase& c : cases) {
    ResetProgramState();
    const int16_t before = Program().*c.variable;
    Prefs& prefs = Open();
    // An option chosen but not yet confirmed survives the pick.
    testing::ClickChild(&prefs, "BTNmetric");

    // Arranged before the click, since the click opens the modal picker and does not return until
    // the picker closes.
    WhenModal([pick](QWidget* picker) {
      // The picker's options count from 0 and the colours from 1 here: colour 2 is Option3D1_1.
      testing::ClickChild(picker, QStringLiteral("Option3D1_%1").arg(pick - 1).toLatin1().constData());
      testing::ClickChild(picker, "Bok");
    });
    testing::ClickChild(&prefs, c.label);
    EXPECT_EQ(Program().*c.variable, pick) << c.label;
    EXPECT_EQ(SampleColor(prefs, c.label), Palette(pick)) << c.label;
    EXPECT_TRUE(Child<QRadioButton>(&prefs, "BTNmetric")->isChecked()) << c.label;

    // Cancel in the picker keeps the colour.
    WhenModal([](QWidget* picker) {
      // Option 6 would be colour 7, which no round picks, so a cancelled choice that got through
      // would show.
      testing::ClickChild(picker, "Option3D1_6");
      testing::ClickChild(picker, "Bcancel");
    });
    testing::ClickChild(&prefs, c.label);
    EXPECT_EQ(Program().*c.variable, pick) << c.label;

    prefs.close();  // the close box: no Ok
    EXPECT_EQ(Program().*c.variable, pick) << c.label;
    EXPECT_NE(before, pick);
    // The metric option was chosen in the same window but never confirmed, so it is dropped while
    // the colour stays.
    EXPECT_FALSE(Program().MetricUnits) << c.label;
    Unload();
    ++pick;
  }
  // The picker goes back to its first-use state for the tests after this one.
  WhenModal([](QWidget* picker) { picker->close(); });
  // Pick opens the modal picker itself; the handler set just above closes it, and without that the
  // call would wait.
  Stdcolors::Pick(0);
}

TEST_F(PrefsTest, CloseBoxAndEscDiscardUnitsPrintingAndDigits) {
  for (const bool esc : {false, true}) {
    ResetProgramState();
    Prefs& prefs = Open();
    // A new dialog's result already equals Rejected, so starting from Accepted makes the check
    // below prove that closing set it.
    prefs.setResult(QDialog::Accepted);  // as an earlier Ok left it
    testing::ClickChild(&prefs, "BTNmetric");
    testing::ClickChild(&prefs, "Bbw");
    SetDigits(prefs, "3");
    if (esc) {
      QTest::keyClick(&prefs, Qt::Key_Escape);
    } else {
      prefs.close();
    }
    EXPECT_FALSE(Program().MetricUnits) << esc;
    EXPECT_FALSE(Program().BWPrintMode) << esc;
    EXPECT_EQ(Program().GeomListDigits, 6) << esc;
    // The window is already unregistered but its deletion is only posted, so it can still be read
    // here, up to the delivery of deferred deletes below.
    EXPECT_EQ(prefs.result(), QDialog::Rejected) << esc;
    EXPECT_EQ(Prefs::Existing(), nullptr) << "unloaded";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The next showing starts from the program's values.
    Prefs& again = Open();
    EXPECT_TRUE(Child<QRadioButton>(&again, "Binch")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(&again, "Bcolor")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(&again, "geomdig")->text(), QStringLiteral(" 6"));
    Unload();
  }
}

TEST_F(PrefsTest, OkAppliesUnitsPrintingAndDigits) {
  struct DigitsCase {
    const char* text;
    int16_t digits;  // -1: refused
  };
  // Spaces around a digit are accepted. Trailing letters, fractions, signs and an empty field are
  // refused rather than read in part: "8abc" is not 8 and "7.9" is not 7. "40" is a whole number
  // but out of range.
  const DigitsCase cases[] = {{" 5", 5},   {"0", 0},   {"9 ", 9},  {"8abc", -1}, {"7.9", -1}, {"", -1},
                              {"abc", -1}, {"40", -1}, {"-3", -1}, {"x2", -1},   {"99999999", -1}};
  for (const DigitsCase& c : cases) {
    prompter_.ClearCalls();
    Program().GeomListDigits = 6;
    Prefs& prefs = Open();
    // The same window serves every round, so an Accepted left by the previous Ok is cleared first;
    // otherwise neither result check below would mean anything.
    prefs.setResult(QDialog::Rejected);
    SetDigits(prefs, QString::fromLatin1(c.text));
    testing::ClickChild(&prefs, "Bok");
    if (c.digits < 0) {
      // Refused, naming the field; nothing applied, the window stays with the field.
      const auto messages = prompter_.CallsOf(ScriptedPrompter::Kind::Message);
      ASSERT_EQ(messages.size(), 1u) << c.text;
      EXPECT_EQ(messages[0].text, QStringLiteral("Geometry Display Digits must be a whole number from 0 to 9."));
      EXPECT_EQ(messages[0].icon, MessageIcon::Exclamation);
      EXPECT_EQ(Program().GeomListDigits, 6) << c.text;
      EXPECT_EQ(prefs.result(), QDialog::Rejected) << c.text;
      EXPECT_TRUE(prefs.isVisible()) << c.text;
      EXPECT_EQ(prefs.focusWidget(), Child<QLineEdit>(&prefs, "geomdig")) << c.text;
      // A valid digit and a second Ok show that a refusal does not stick, and leave the window
      // hidden as after an accepted case.
      SetDigits(prefs, QStringLiteral("6"));
      testing::ClickChild(&prefs, "Bok");
      continue;
    }
    EXPECT_TRUE(prompter_.CallsOf(ScriptedPrompter::Kind::Message).empty()) << c.text;
    EXPECT_EQ(Program().GeomListDigits, c.digits) << '"' << c.text << '"';
    EXPECT_EQ(prefs.result(), QDialog::Accepted) << c.text;
    EXPECT_FALSE(prefs.isVisible()) << c.text;
    EXPECT_EQ(Prefs::Existing(), &prefs) << "Ok only hides the window";
  }

  // The digits field still holds the 6 typed after the last refused case, so the Return below
  // meets a valid value.
  Prefs& prefs = Open();
  testing::ClickChild(&prefs, "BTNmetric");
  testing::ClickChild(&prefs, "Bbw");
  QTest::keyClick(Child<QLineEdit>(&prefs, "geomdig"), Qt::Key_Return);  // the default button
  EXPECT_TRUE(Program().MetricUnits);
  EXPECT_TRUE(Program().BWPrintMode);
  EXPECT_FALSE(prefs.isVisible());

  // The returned reference is not needed: Ok only hid the window, so prefs still names the one
  // shown again.
  Open();
  testing::ClickChild(&prefs, "Binch");
  testing::ClickChild(&prefs, "Bcolor");
  testing::ClickChild(&prefs, "Bok");
  EXPECT_FALSE(Program().MetricUnits);
  EXPECT_FALSE(Program().BWPrintMode);
}

TEST_F(PrefsTest, ShownAgainAsLeft) {
  Prefs& prefs = Open();
  SetDigits(prefs, "3");
  testing::ClickChild(&prefs, "Bok");
  EXPECT_EQ(Program().GeomListDigits, 3);
  Program().GeomListDigits = 5;  // changed elsewhere: the field is not reloaded

  Prefs& again = Open();
  EXPECT_EQ(&again, &prefs);
  EXPECT_TRUE(again.isVisible());
  // A reload would have given " 5".
  EXPECT_EQ(Child<QLineEdit>(&again, "geomdig")->text(), QStringLiteral("3"));
}

TEST_F(PrefsTest, FontChoiceGoesToTheEditorsAndTheSettings) {
  std::vector<QFont> applied;
  SetEditorFontHook([&](const QFont& f) { applied.push_back(f); });
  Program().EditorFontName = "SYSTEM";
  Program().EditorFontSize = 12;
  // Takes over from the fixture's prompter, so the calls counted below are this test's own.
  ScriptedPrompter prompter;
  PrompterOverride use(prompter);

  struct FontCase {
    double size;
    int16_t stored;
  };
  // The setting holds whole points, rounded to nearest with halves going to the even number: 10.5
  // is stored as 10 but 11.5 as 12, while 13.25 gives 13 and 8.75 gives 9.
  const FontCase cases[] = {{10.5, 10}, {11.5, 12}, {9.0, 9}, {13.25, 13}, {8.75, 9}};
  Prefs& prefs = Open();
  for (const FontCase& c : cases) {
    applied.clear();
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSizeF(c.size);
    prompter.QueueFontDialog(chosen);
    testing::ClickChild(&prefs, "Lfont");
    ASSERT_EQ(applied.size(), 1u) << c.size;
    EXPECT_EQ(applied[0].family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(applied[0].pointSizeF(), c.size) << "the editors get the exact size";
    EXPECT_EQ(Program().EditorFontName, "DejaVu Serif");
    EXPECT_EQ(Program().EditorFontSize, c.stored) << c.size;
    EXPECT_EQ(Child<QLabel>(&prefs, "Lfont")->text(), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(prefs.isVisible());
  }

  // The dialog starts from the settings; Cancel changes nothing, silently.
  Program().EditorFontName = "DejaVu Sans";
  Program().EditorFontSize = 11;
  prompter.ClearCalls();
  applied.clear();
  // No font is queued this time, so the scripted dialog ends as if cancelled.
  testing::ClickChild(&prefs, "Lfont");
  ASSERT_EQ(prompter.Calls().size(), 1u) << "the font dialog and no message";
  EXPECT_EQ(prompter.Calls()[0].kind, ScriptedPrompter::Kind::FontDialog);
  EXPECT_EQ(prompter.Calls()[0].text, QStringLiteral("DejaVu Sans"));
  EXPECT_TRUE(applied.empty());
  EXPECT_EQ(Program().EditorFontName, "DejaVu Sans");
  EXPECT_EQ(Program().EditorFontSize, 11);
  EXPECT_TRUE(prefs.isVisible());
}

// A family chosen in an oblique style still gives every editor the same
// upright face, and the dialog starts from the upright face of the setting.
TEST_F(PrefsTest, FontChoiceIsTheSameUprightFaceForEveryEditor) {
  // Without the oblique face Qt would substitute another, and the checks on style names would say
  // nothing.
  if (!QFontDatabase::styles(QStringLiteral("DejaVu Sans Mono")).contains(QStringLiteral("Oblique"))) {
    GTEST_SKIP() << "DejaVu Sans Mono Oblique is not installed";
  }
  std::vector<QFont> applied;
  SetEditorFontHook([&](const QFont& f) { applied.push_back(f); });
  ScriptedPrompter prompter;
  PrompterOverride use(prompter);
  Program().EditorFontName = "DejaVu Sans Mono";
  Program().EditorFontSize = 10;
  Prefs& prefs = Open();

  QFont oblique(QStringLiteral("DejaVu Sans Mono"), 11);
  // The slant is asked for twice, by style name and by italic flag, and both have to be dropped
  // for the upright face to result.
  oblique.setStyleName(QStringLiteral("Oblique"));
  oblique.setItalic(true);
  prompter.QueueFontDialog(oblique);
  testing::ClickChild(&prefs, "Lfont");
  ASSERT_EQ(applied.size(), 1u);
  const QFont later = EditorFont();  // what a window opened afterwards gets
  for (const QFont& f : {applied[0], later}) {
    // QFontInfo reports the face Qt really found, where the QFont alone would only repeat what was
    // asked for.
    const QFontInfo shown(f);
    EXPECT_EQ(shown.family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_FALSE(shown.italic());
    EXPECT_EQ(shown.styleName(), QStringLiteral("Book"));
  }
  EXPECT_EQ(applied[0].pointSizeF(), 11.0);
  // The font the dialog was opened with, built from the setting and not from the oblique choice
  // queued above.
  const QFont start = prompter.CallsOf(ScriptedPrompter::Kind::FontDialog)[0].font;
  EXPECT_EQ(start.styleName(), QStringLiteral("Book"));
  EXPECT_FALSE(QFontInfo(start).italic());
}

TEST_F(PrefsTest, HelpOpensTopic49) {
  RecordingHelpService help;
  SetHelpService(&help);
  Prefs& prefs = Open();
  testing::ClickChild(&prefs, "SSCommand1");
  QTest::keyClick(&prefs, Qt::Key_F1);
  // The service is a local object, so it is unhooked before the checks; an assertion cannot then
  // leave a dangling pointer behind.
  SetHelpService(nullptr);
  // One entry from the Help button and one from F1, both with the window's own help context.
  EXPECT_EQ(help.topics, (std::vector<int>{49, 49}));
  EXPECT_TRUE(prefs.isVisible()) << "Help leaves the window up";
}

}  // namespace
}  // namespace qbx::shell
