// The Tool Path dialogs on screen: the settings in lathe mode through the
// command, the buttons that close a dialog with their own name, the Help
// buttons, and the modeless drilling dialog whose close box unloads it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "shell/core/help_service.h"
#include "shell/core/program_state.h"
#include "geometry/core/tables.h"
#include "geometry/core/toolpath_commands.h"
#include "geometry/core/toolpath_dialogs.h"
#include "geometry/ui/dialog_groups.h"
#include "geometry/ui/dialog_presenters.h"
#include "geometry/ui/tests/window_test_support.h"
#include "shell/ui/prompter.h"

namespace qbx::geometry {
namespace {

// Opens the tool path dialogs as real widgets and plays the user on them, then checks the returned
// button, the dialog model, the drawing state and the help topics asked for. WithDialog ties this
// together: it schedules the user's part, runs the call that shows the form, and finds that form
// by its object name among the visible top-level windows. Some dialog models outlive a single
// showing, so the fixture resets them before and after each test.
QWidget* Shown(const char* form) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && w->objectName() == form) return w;
  }
  return nullptr;
}

class ToolPathDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::ResetProgramState();
    TheChoices() = GeometryChoices{};
    ResetToolPathDialogs();
    RegisterGeometryDialogs();
    override_ = std::make_unique<shell::PrompterOverride>(prompter_);
    shell::SetHelpService(&help_);
    drawing_ = std::make_unique<Drawing>();
  }
  // The help service is a plain pointer to a member of this fixture, so it is cleared before that
  // member is destroyed. The last reset keeps options checked here from reaching the next test.
  void TearDown() override {
    shell::SetHelpService(nullptr);
    override_.reset();
    ResetToolPathDialogs();
  }

  // Runs call while user acts on the shown form; fails instead of hanging.
  void WithDialog(const char* form, const std::function<void()>& call,
                  const std::function<void(QWidget*)>& user) {
    bool acted = false;
    // The zero timer fires once call enters an event loop, by which time the form is up. The
    // lambda refers to locals of this function, so call has to run such a loop before it returns.
    QTimer::singleShot(0, [&] {
      QWidget* d = Shown(form);
      ASSERT_NE(d, nullptr) << form;
      acted = true;
      user(d);
      if (d->isVisible()) {
        ADD_FAILURE() << "the dialog was left open";
        // Hiding the form ends the wait inside call, so a user step that forgot to close it gives
        // a failure and not a hang.
        d->hide();
      }
    });
    call();
    EXPECT_TRUE(acted);
  }
  template <typename W>
  static W* Child(QWidget* d, const char* name) {
    // Gives null when either the name or the widget type does not match; the tests use the result
    // directly, so W must fit the real widget.
    return d->findChild<W*>(QString::fromLatin1(name));
  }

  shell::ScriptedPrompter prompter_;
  std::unique_ptr<shell::PrompterOverride> override_;
  shell::RecordingHelpService help_;
  std::unique_ptr<Drawing> drawing_;
  // Declared after prompter_, which it is built from, so it is also destroyed first.
  DialogWindow window_{prompter_};
};

TEST_F(ToolPathDialogsTest, LatheSettingsOnScreen) {
  // Set before the reset and the command, so both run with lathe mode on.
  TheChoices().LatheMode = true;
  ResetForWindowLoad(*drawing_);
  WithDialog("Tpathset", [&] { ToolPathSettingsCommand(*drawing_, window_); }, [&](QWidget* d) {
    EXPECT_EQ(d->windowTitle(), "Tool Path Settings");
    EXPECT_EQ(Child<QGroupBox>(d, "Frame3D1")->title(), "Tool Radius");
    EXPECT_FALSE(Child<QLineEdit>(d, "tzdepth")->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>(d, "Bod")->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>(d, "Bnone")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(d, "TTD")->text(), "0.03125");
    QTest::mouseClick(Child<QPushButton>(d, "SSCommand1"), Qt::LeftButton);
    QLineEdit* ttd = Child<QLineEdit>(d, "TTD");
    ttd->setFocus();
    ttd->selectAll();
    QTest::keyClicks(ttd, "0.05");
    // Tab leaves the field and so finishes the edit before the next control is used.
    QTest::keyClick(ttd, Qt::Key_Tab);
    Child<QRadioButton>(d, "Bod")->click();
    QTest::mouseClick(Child<QPushButton>(d, "BBok"), Qt::LeftButton);
  });
  // In lathe mode the field holds a radius while the state keeps a diameter, so 0.05 typed is
  // stored as 0.1.
  EXPECT_EQ(drawing_->State.ToolDiameter, 0.1f);
  EXPECT_EQ(drawing_->State.LatheComp, 1);
  // One Help press records one topic, and the dialog stayed open for the steps after it.
  EXPECT_EQ(help_.topics, std::vector<int>{69});
}

TEST_F(ToolPathDialogsTest, OkRunsTheModelsCheckWhichMayKeepTheDialogOpen) {
  DialogModel m = ToolPathSettingsDialog();
  const std::string before = m.At("TTD").text;
  std::vector<std::string> seen;
  // Refuses the first OK and accepts the second. The typed values arrive in entries, while m keeps
  // its old ones until an OK is accepted.
  m.acceptOk = [&](DialogModel& entries) {
    seen.push_back(entries.At("TTD").text);
    return seen.size() > 1;
  };
  DialogResult result;
  WithDialog("Tpathset", [&] { result = window_.ShowDialog(m); }, [&](QWidget* d) {
    QLineEdit* ttd = Child<QLineEdit>(d, "TTD");
    ttd->setFocus();
    ttd->selectAll();
    QTest::keyClicks(ttd, "0.75");
    QTest::keyClick(ttd, Qt::Key_Tab);
    QPushButton* ok = Child<QPushButton>(d, m.okButton.c_str());
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(d->isVisible());             // refused: still open
    EXPECT_EQ(m.At("TTD").text, before);     // and the model as it was
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  EXPECT_EQ(result.button, m.okButton);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0], before);
  // The second OK sees the same text without retyping, so the refusal left the user's entry in the
  // field.
  EXPECT_EQ(seen[1], seen[0]);
  EXPECT_EQ(m.At("TTD").text, seen[0]);
}

TEST_F(ToolPathDialogsTest, ButtonsCloseWithTheirNames) {
  struct Case {
    const char* form;
    // A function, so each model is built only when its turn comes, from the drawing state at that
    // moment.
    std::function<DialogModel()> model;
    const char* button;
  };
  const std::vector<Case> cases = {
      {"Zaxiscontrol", [this] { return ZAxisDialog(drawing_->State); }, "BspindleDown"},
      {"GetCmode", [] { return CuttingModeDialog(); }, "Bccw"},
      {"tanto1", [] { return TangentToOneDialog(); }, "Bcancel"},
  };
  for (const Case& c : cases) {
    // Names the form in any failure, since all cases share the same checks.
    SCOPED_TRACE(c.form);
    DialogModel m = c.model();
    DialogResult result;
    WithDialog(c.form, [&] { result = window_.ShowDialog(m); }, [&](QWidget* d) {
      QTest::mouseClick(Child<QPushButton>(d, c.button), Qt::LeftButton);
    });
    EXPECT_EQ(result.button, c.button);
  }
}

TEST_F(ToolPathDialogsTest, DrillingDialogIsModelessAndItsCloseBoxUnloadsIt) {
  DialogResult result;
  // Passes the kept model itself, so the option checked below is still there after the dialog is
  // gone. Although the form is not modal, ShowDialog returns only with the button that ended it.
  WithDialog("DrillSEL", [&] { result = window_.ShowDialog(DrillSelectedDialog().model); },
             [&](QWidget* d) {
               EXPECT_FALSE(d->isModal());
               EXPECT_EQ(Child<QLineEdit>(d, "Arad")->text(), "0.25");
               Child<QRadioButton>(d, "Bo2")->click();
               QTest::mouseClick(Child<QPushButton>(d, "Bcancel"), Qt::LeftButton);
             });
  EXPECT_EQ(result.button, "Bcancel");
  EXPECT_TRUE(DrillSelectedDialog().model.At("Bo2").checked);  // Cancel only hides

  // The second showing finds Bo2 still checked after Cancel, then uses the close box, which drops
  // the kept entries.
  WithDialog("DrillSEL", [&] { DrillSelectedCommand(*drawing_, window_); },
             [&](QWidget* d) {
               EXPECT_TRUE(Child<QRadioButton>(d, "Bo2")->isChecked());
               d->close();
             });
  WithDialog("DrillSEL", [&] { DrillSelectedCommand(*drawing_, window_); },
             [&](QWidget* d) {
               // Bo2 is back to unchecked, so this showing started from a fresh model.
               EXPECT_FALSE(Child<QRadioButton>(d, "Bo2")->isChecked());
               QTest::mouseClick(Child<QPushButton>(d, "SSCommand1"), Qt::LeftButton);
               QTest::mouseClick(Child<QPushButton>(d, "Bcancel"), Qt::LeftButton);
             });
  EXPECT_EQ(help_.topics, std::vector<int>{68});
}

}  // namespace
}  // namespace qbx::geometry
