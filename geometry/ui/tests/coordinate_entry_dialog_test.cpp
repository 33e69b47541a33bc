// The coordinate dialog on screen: the callers' rows shown and restored, the
// expression fields, OK by Enter, Cancel by the close box and Esc, Help.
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
#include "geometry/core/construction_commands.h"
#include "geometry/core/ecoords.h"
#include "geometry/core/tables.h"
#include "geometry/ui/dialog_groups.h"
#include "geometry/ui/dialog_presenters.h"
#include "geometry/ui/tests/window_test_support.h"
#include "geometry/ui/coordinate_entry_dialog.h"
#include "shell/ui/prompter.h"

namespace qbx::geometry {
namespace {

// Shows the dialog without a GeomWindow: window_ stands in as the dialog's host, with a scripted
// prompter and a help service that records topics.
class CoordinateEntryDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::ResetProgramState();
    TheChoices() = GeometryChoices{};
    ResetEcoordsModel();
    RegisterGeometryDialogs();
    override_ = std::make_unique<shell::PrompterOverride>(prompter_);
    // The service is kept by address, so TearDown must take it away again before help_ is
    // destroyed.
    shell::SetHelpService(&help_);
    drawing_ = std::make_unique<Drawing>();
    ResetForWindowLoad(*drawing_);
  }
  void TearDown() override {
    shell::SetHelpService(nullptr);
    override_.reset();
    ResetEcoordsModel();
  }

  static CoordinateEntryDialog* Dialog() { return CoordinateEntryDialog::Instance(); }
  // The name must be that of a child of type W: findChild gives null otherwise, and the callers
  // use the result without a test.
  template <typename W>
  static W* Child(const char* name) {
    return Dialog()->findChild<W*>(QString::fromLatin1(name));
  }

  // Runs call while user acts on the shown dialog; fails instead of hanging.
  void WithDialog(const std::function<void()>& call, const std::function<void(CoordinateEntryDialog*)>& user) {
    bool acted = false;
    // Queued before call runs, so it fires inside the event loop of the modal dialog that call
    // opens. Run in plain sequence, user would get its turn only after the dialog had closed.
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<CoordinateEntryDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      EXPECT_TRUE(QTest::qWaitForWindowActive(d));
      acted = true;
      user(d);
      // A dialog left open would keep call from returning, so it is reported and cancelled here.
      if (d->isVisible()) {
        ADD_FAILURE() << "the dialog was left open";
        d->Cancel();
      }
    });
    call();
    // Catches a call that returned without showing a dialog at all.
    EXPECT_TRUE(acted);
  }

  // Types into a field and leaves it by Tab.
  static void TypeAndLeave(const char* field, const QString& text) {
    QLineEdit* edit = Child<QLineEdit>(field);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // Leaving the field is what evaluates it, so the typed text must be followed by a loss of
    // focus.
    QTest::keyClick(edit, Qt::Key_Tab);
  }

  shell::ScriptedPrompter prompter_;
  std::unique_ptr<shell::PrompterOverride> override_;
  shell::RecordingHelpService help_;
  std::unique_ptr<Drawing> drawing_;
  // Built from prompter_, so it must be declared after it.
  DialogWindow window_{prompter_};
};

TEST_F(CoordinateEntryDialogTest, ShowsTheCallersRowAndPutsItBackAfterOkAndCancel) {
  // OK runs first, because the second pass checks the choice that the first one left behind.
  for (bool ok : {true, false}) {
    // Starts as the opposite of the expected answer, so a result that is not written fails the
    // test.
    bool accepted = !ok;
    WithDialog([&] { accepted = ShowEcoords(window_, ecoords_rows::kMoveEntities, {std::string("1.5"), std::string("0.0")}); },
               [&](CoordinateEntryDialog* d) {
                 EXPECT_EQ(d->windowTitle(), "Enter Coordinates");
                 EXPECT_EQ(Child<QGroupBox>("Frame3D1")->title(), "-X- Offset");
                 EXPECT_EQ(Child<QGroupBox>("Frame3D5")->title(), "Entity Selection");
                 EXPECT_EQ(Child<QRadioButton>("Babs")->text(), "All Entities");
                 // Absolute at first; later the choice of the last use.
                 EXPECT_EQ(Child<QRadioButton>("Babs")->isChecked(), ok);
                 EXPECT_FALSE(Child<QGroupBox>("Frame3D3")->isEnabled());
                 EXPECT_FALSE(Child<QGroupBox>("Frame3D6")->isEnabled());
                 EXPECT_EQ(Child<QLineEdit>("Text1")->text(), "1.5");
                 EXPECT_TRUE(Child<QLineEdit>("Text1")->hasFocus());
                 QTest::mouseClick(Child<QRadioButton>("Binc"), Qt::LeftButton);
                 QTest::mouseClick(Child<QPushButton>(ok ? "Bok" : "Bcancel"), Qt::LeftButton);
               });
    EXPECT_EQ(accepted, ok);
    // The caller's captions were only lent to the rows: after either button the model has its
    // standard ones again.
    const DialogModel& m = EcoordsModel();
    EXPECT_EQ(m.At("Frame3D5").caption, "Coordinate Mode");
    EXPECT_EQ(m.At("Babs").caption, "Absolute");
    EXPECT_EQ(m.At("Binc").caption, "Incremental");
    EXPECT_TRUE(m.At("Binc").checked);  // the choice carries to the next use
  }
  // An arc edit shows the angle fields in place of the options, then hides them.
  EcoordsTexts angles;
  // The texts are counted from 0 and the fields from 1, so index 4 fills Text5 and index 5 fills
  // Text6.
  angles[4] = "0.0";
  angles[5] = "90.0";
  WithDialog([&] { ShowEcoords(window_, ecoords_rows::kEditArc, angles); }, [&](CoordinateEntryDialog*) {
    EXPECT_TRUE(Child<QLineEdit>("Text5")->isVisible());
    EXPECT_FALSE(Child<QRadioButton>("Babs")->isVisible());
    EXPECT_EQ(Child<QGroupBox>("Frame3D6")->title(), "End Angle");
    QTest::mouseClick(Child<QPushButton>("Bok"), Qt::LeftButton);
  });
  // Checked on the model after closing: the angle field is hidden again and the options are back,
  // ready for a caller with other rows.
  EXPECT_FALSE(EcoordsModel().At("Text5").visible);
  EXPECT_TRUE(EcoordsModel().At("Babs").visible);
  EXPECT_EQ(EcoordsModel().At("Frame3D6").caption, "Machining Mode");
}

TEST_F(CoordinateEntryDialogTest, FieldsTakeExpressionsAndEnterIsOkAfterEvaluating) {
  bool accepted = false;
  WithDialog([&] { accepted = ShowEcoords(window_, ecoords_rows::kLineCoordinates, {}); },
             [&](CoordinateEntryDialog* d) {
    // Leaving the field replaces the expression by its value, so 2*3 becomes 6.0.
    TypeAndLeave("Text1", "2*3");
    EXPECT_EQ(Child<QLineEdit>("Text1")->text(), "6.0");
    // An unfinished expression gives one message and brings the focus back, and the dialog stays
    // open.
    TypeAndLeave("Text2", "2*");
    EXPECT_TRUE(Child<QLineEdit>("Text2")->hasFocus());
    EXPECT_EQ(prompter_.CallsOf(shell::ScriptedPrompter::Kind::Message).size(), 1u);
    EXPECT_TRUE(d->isVisible());
    // Return in a field is OK, after the field is evaluated.
    QLineEdit* t2 = Child<QLineEdit>("Text2");
    // Selected so that the new expression replaces the refused one instead of being added to it.
    t2->selectAll();
    QTest::keyClicks(t2, "1+1");
    // The field still has the focus, so OK itself must bring 1+1 to 2.0 before the dialog closes.
    QTest::keyClick(t2, Qt::Key_Return);
  });
  EXPECT_TRUE(accepted);
  EXPECT_EQ(EcoordsModel().At("Text2").text, "2.0");
  // EcoordsValue counts fields from 1, unlike the texts handed to ShowEcoords, so this reads
  // Text1.
  EXPECT_FLOAT_EQ(EcoordsValue(1), 6.0f);
}

TEST_F(CoordinateEntryDialogTest, CloseBoxAndEscCountAsCancelAndKeepTheTexts) {
  // An earlier showing closed by OK does not carry over.
  WithDialog([&] { EXPECT_TRUE(ShowEcoords(window_, ecoords_rows::kPointCoordinates, {})); },
             [&](CoordinateEntryDialog*) {
               // Ends by OK on purpose: were its answer kept, the two showings below would wrongly
               // count as accepted.
               TypeAndLeave("Text1", "1");
               QTest::mouseClick(Child<QPushButton>("Bok"), Qt::LeftButton);
             });
  WithDialog([&] { EXPECT_FALSE(ShowEcoords(window_, ecoords_rows::kPointCoordinates, {})); },
             [&](CoordinateEntryDialog* d) {
               // Tab turns 7 into 7.0 before the dialog closes. Cancel changes the answer, not the
               // text already entered.
               TypeAndLeave("Text1", "7");
               d->close();
             });
  EXPECT_EQ(EcoordsModel().At("Text1").text, "7.0");
  WithDialog([&] { EXPECT_FALSE(ShowEcoords(window_, ecoords_rows::kPointCoordinates, {})); },
             [&](CoordinateEntryDialog* d) {
               // The caller passes no texts, so the field shows what the cancelled showing left in
               // it.
               EXPECT_EQ(Child<QLineEdit>("Text1")->text(), "7.0");
               QTest::keyClick(d, Qt::Key_Escape);
             });
}

// The command itself opens the dialog here, so the test covers the way from the typed texts to the
// entity in the table.
TEST_F(CoordinateEntryDialogTest, HelpOpensTopic71AndACommandRunsThroughTheDialog) {
  WithDialog([&] { PointCoordinates(*drawing_, window_); }, [&](CoordinateEntryDialog*) {
    // Help leaves the dialog open, so the fields can still be filled afterwards.
    QTest::mouseClick(Child<QPushButton>("SSCommand1"), Qt::LeftButton);
    TypeAndLeave("Text1", "1.25");
    TypeAndLeave("Text2", "-2");
    QTest::mouseClick(Child<QPushButton>("Bok"), Qt::LeftButton);
  });
  // Exactly one request, so help is not opened twice for one click.
  EXPECT_EQ(help_.topics, std::vector<int>{71});
  const Entity& e = drawing_->Entities[drawing_->State.LastEntitySlot];
  EXPECT_EQ(e.Kind, 1);
  // 1.25 and -2 are exact as floats, so they can be compared for equality.
  EXPECT_EQ(e.X1, 1.25f);
  EXPECT_EQ(e.Y1, -2.0f);
}

}  // namespace
}  // namespace qbx::geometry
