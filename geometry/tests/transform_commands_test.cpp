// Move, Rotate, Mirror and Scale Entities: the geometry of each record, the
// dialog set-up and the two selection modes.
#include "geometry/core/transform_commands.h"

#include <cmath>

#include "geometry/core/pick.h"
#include "geometry/tests/modify_test_support.h"

namespace qbx::geometry::testing {
namespace {

using namespace entity_kind;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

class TransformTest : public ModifyTest {};

// One call of TransformRecord and the record it has to give. The meaning of v depends on mode: an
// offset for Move, the factor for Scale, two points of the line for Mirror, and for Rotate an
// angle in radians in third place.
struct RecordCase {
  const char* name;
  Entity in;
  TransformMode mode;
  TransformValues v;
  Entity expected;
};

TEST_F(TransformTest, RecordGeometryByMode) {
  const TransformValues mirrorX{0, 0, 1, 0};
  // Mirroring reverses the sense of an arc, so its ends also change places: 0 .. pi/2 becomes
  // -pi/2 .. 0, kept as 1.5 pi .. 2 pi. Full circles keep 0 .. 2 pi whether rotated, mirrored or
  // scaled, since folding 2 pi to 0 would leave no sweep. With two equal points the mirror line is
  // Y = 1, so Y 4 goes to 2 * 1 - 4 = -2.
  const RecordCase cases[] = {
      {"rotate a line 90", MakeEntity(kLine, 0, 0, 0, 1, 0), TransformMode::Rotate, {0, 0, kPi / 2},
       MakeEntity(kLine, 0, 0, 0, 0, 1)},
      {"rotate an arc -90", MakeEntity(kArc, 0, 0, 1, 0, 0, 0, kPi / 2), TransformMode::Rotate,
       {0, 0, -kPi / 2}, MakeEntity(kArc, 0, 0, 1, 0, 0, 1.5f * kPi, 0)},
      {"rotate a full circle", MakeEntity(kArc, 1, 0, 1, 0, 0, 0, kTwoPi), TransformMode::Rotate,
       {0, 0, kPi / 2}, MakeEntity(kArc, 0, 1, 1, 0, 0, 0, kTwoPi)},
      {"mirror a point", MakeEntity(kPoint, 1, 2), TransformMode::Mirror, mirrorX,
       MakeEntity(kPoint, 1, -2)},
      {"mirror an arc, 2pi stays", MakeEntity(kArc, 0, 0, 1, 0, 0, 0, kPi / 2),
       TransformMode::Mirror, mirrorX, MakeEntity(kArc, 0, 0, 1, 0, 0, 1.5f * kPi, kTwoPi)},
      {"mirror line entered right to left", MakeEntity(kArc, 0, 0, 1, 0, 0, 0, kPi / 2),
       TransformMode::Mirror, {1, 0, 0, 0}, MakeEntity(kArc, 0, 0, 1, 0, 0, 1.5f * kPi, kTwoPi)},
      {"mirror a full circle", MakeEntity(kArc, 1, 1, 1, 0, 0, 0, kTwoPi), TransformMode::Mirror,
       mirrorX, MakeEntity(kArc, 1, -1, 1, 0, 0, 0, kTwoPi)},
      {"mirror line of equal points is horizontal", MakeEntity(kPoint, 3, 4), TransformMode::Mirror,
       {2, 1, 2, 1}, MakeEntity(kPoint, 3, -2)},
      {"scale a circle", MakeEntity(kArc, 1, 1, 1, 0, 0, 0, kTwoPi), TransformMode::Scale, {2},
       MakeEntity(kArc, 2, 2, 2, 0, 0, 0, kTwoPi)},
      {"scale a text keeps its height", MakeEntity(kText, 1, 1, 0.25f), TransformMode::Scale, {2},
       MakeEntity(kText, 2, 2, 0.25f)},
      {"scale by -1 turns an arc half a turn", MakeEntity(kArc, 1, 1, 1, 0, 0, 0, kPi / 2),
       TransformMode::Scale, {-1}, MakeEntity(kArc, -1, -1, 1, 0, 0, kPi, 1.5f * kPi)},
      {"scale a full circle by -2", MakeEntity(kArc, 1, 0, 1, 0, 0, 0, kTwoPi), TransformMode::Scale,
       {-2}, MakeEntity(kArc, -2, 0, 2, 0, 0, 0, kTwoPi)},
      {"scale by 0 collapses", MakeEntity(kLine, 1, 2, 0, 3, 4), TransformMode::Scale, {0},
       MakeEntity(kLine, 0, 0, 0, 0, 0)},
      {"move a line", MakeEntity(kLine, 1, 2, 0, 3, 4), TransformMode::Move, {1, -1},
       MakeEntity(kLine, 2, 1, 0, 4, 3)},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    Entity out;
    ASSERT_TRUE(TransformRecord(c.in, c.mode, c.v, out));
    EXPECT_EQ(out.Kind, c.expected.Kind);
    // The comparison walks the seven floats from X1 on as one row, so it relies on the geometry
    // fields lying side by side; the index in the message counts from X1.
    const float* got = &out.X1;
    const float* want = &c.expected.X1;
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(got[i], want[i], 2e-6) << "field " << i;
  }
}

TEST_F(TransformTest, RotatedArcsStayInRangeAndPickable) {
  Entity arc = MakeEntity(kArc, 0, 0, 1, 0, 0, 5.5f, 0.5f);
  for (int turn = 0; turn < 8; ++turn) {
    // The same record is input and output, so each turn builds on the last. The first takes A1
    // from 5.5 to about 7.07, folded to about 0.79, and A2 from 0.5 to about 2.07.
    ASSERT_TRUE(TransformRecord(arc, TransformMode::Rotate, {0, 0, kPi / 2}, arc));
    EXPECT_GE(arc.A1, 0);
    EXPECT_LE(arc.A1, kTwoPi);
    EXPECT_GE(arc.A2, 0);
    EXPECT_LE(arc.A2, kTwoPi);
  }
  // Huge angles fold by whole turns, without a loop.
  ASSERT_TRUE(TransformRecord(arc, TransformMode::Rotate, {0, 0, 1e30f}, arc));
  // Only the range can be checked here: floats near 1e30 lie much further apart than a whole turn,
  // so there is no exact angle to expect.
  EXPECT_GE(arc.A1, 0);
  EXPECT_LE(arc.A1, kTwoPi);
  // Start again from a known arc. Eight quarter turns are two whole ones, so the sweep comes back
  // to 5.5 .. 0.5, give or take rounding.
  arc = MakeEntity(kArc, 0, 0, 1, 0, 0, 5.5f, 0.5f);
  for (int turn = 0; turn < 8; ++turn) TransformRecord(arc, TransformMode::Rotate, {0, 0, kPi / 2}, arc);
  Put(1, arc);
  // Mid-sweep of 5.5 .. 0.5 (through 0) is angle 0.
  EXPECT_EQ(NearestEntity(D(), 1, 0, 0, 0.1f), 1);
  // A whole turn stays a whole turn and is not folded to 0. The angles outside the range fold by
  // multiples of it: -pi/2 gives 1.5 pi, and three turns plus 1 give 1.
  EXPECT_EQ(AngleIntoRange(kTwoPi), kTwoPi);
  EXPECT_NEAR(AngleIntoRange(-kPi / 2), 1.5f * kPi, 1e-6);
  EXPECT_NEAR(AngleIntoRange(3 * kTwoPi + 1), 1, 1e-5);
}

TEST_F(TransformTest, MoveDialogFrameFiveAndTheSelectionOfferedNextTime) {
  Put(1, MakeEntity(kPoint, 0, 0));
  Dialog(false, {{"Binc", std::nullopt}});
  MoveEntitiesCommand(D(), window_);
  ASSERT_EQ(window_.DialogsShown().size(), 1u);
  const DialogModel& shown = window_.DialogsShown()[0];
  EXPECT_EQ(shown.At("Frame3D5").caption, "Entity Selection");
  EXPECT_EQ(shown.At("Babs").caption, "All Entities");
  EXPECT_EQ(shown.At("Binc").caption, "User Selected");
  EXPECT_EQ(shown.At("Frame3D1").caption, "-X- Offset");
  EXPECT_EQ(shown.At("Frame3D2").caption, "-Y- Offset");
  EXPECT_EQ(shown.At("Text1").text, "0.0");
  EXPECT_FALSE(shown.At("Frame3D6").enabled);
  // The Move dialog uses control names of EcoordsModel with captions of its own; the model itself
  // must keep its captions, here and after the second run.
  EXPECT_EQ(EcoordsModel().At("Frame3D5").caption, "Coordinate Mode");
  EXPECT_EQ(EcoordsModel().At("Babs").caption, "Absolute");
  EXPECT_EQ(EcoordsModel().At("Binc").caption, "Incremental");
  EXPECT_EQ(At(1).X1, 0);
  EXPECT_FALSE(D().State.Modified);

  // User Selected (left from the cancelled dialog): a line picked twice
  // moves twice.
  Put(2, MakeEntity(kLine, 5, 5, 0, 6, 5, 0, 0, 3));
  Dialog(true, {{"Text1", "1"}});
  Click(5.5f, 5);
  // The first pick has already moved the line to 6 .. 7, so the second has to aim there; a further
  // step of 1 gives the 7 .. 8 expected below.
  Click(6.5f, 5);
  Esc();
  MoveEntitiesCommand(D(), window_);
  EXPECT_EQ(window_.DialogsShown().back().ChosenOption(kCoordinateModeGroup), "Binc");
  EXPECT_EQ(At(2).X1, 7);
  EXPECT_EQ(At(2).X2, 8);
  EXPECT_EQ(At(2).Color, shell::Program().EntityColor);
  EXPECT_EQ(At(1).X1, 0);
  EXPECT_EQ(D().State.LastEntitySlot, 2);
  EXPECT_TRUE(D().State.Modified);
  EXPECT_EQ(EcoordsModel().At("Frame3D5").caption, "Coordinate Mode");
  EXPECT_EQ(window_.PromptText(), kIdlePrompt);
}

TEST_F(TransformTest, AllEntitiesModeRedrawsOnceInTheEntityColour) {
  // An empty drawing is still marked changed.
  Dialog(true, {{"Babs", std::nullopt}});
  MoveEntitiesCommand(D(), window_);
  EXPECT_TRUE(D().State.Modified);
  D().State.Modified = false;
  Put(3, MakeEntity(kPoint, 1, 1, 0, 0, 0, 0, 0, 2));
  Put(9, MakeEntity(kLine, 0, 0, 0, 1, 0, 0, 0, 5));
  shell::Program().EntityColor = 7;
  Dialog(true, {{"Babs", std::nullopt}});
  MoveEntitiesCommand(D(), window_);
  EXPECT_EQ(At(3).Color, 7);
  EXPECT_EQ(At(9).Color, 7);
  // No offset was typed, so the default of 0 leaves the position alone, but the run still
  // recolours and marks the drawing changed.
  EXPECT_EQ(At(3).X1, 1);
  EXPECT_EQ(D().State.LastEntitySlot, 9);
  EXPECT_TRUE(D().State.Modified);
  EXPECT_EQ(window_.RedrawCount(), 2);
}

TEST_F(TransformTest, LatheSwapsThePairs) {
  UseMachine(false, true);
  ResetForWindowLoad(D());
  Put(1, MakeEntity(kPoint, 0, 0));
  // On the lathe the first box is the drawing's Y and the second its X, so a 1 typed in Text1
  // moves the point to (0, 1).
  Dialog(true, {{"Text1", "1"}, {"Text2", "0"}, {"Babs", std::nullopt}});
  MoveEntitiesCommand(D(), window_);
  EXPECT_EQ(window_.DialogsShown().back().At("Frame3D2").caption, "-Z- Offset");
  EXPECT_EQ(At(1).X1, 0);
  EXPECT_EQ(At(1).Y1, 1);
  // Rotate about the lathe point X 0, Z 2 (the drawing's (2, 0)).
  Dialog(true, {{"Text1", "180"}, {"Text2", "0"}, {"Text3", "2"}, {"Babs", std::nullopt}});
  RotateEntitiesCommand(D(), window_);
  EXPECT_EQ(window_.DialogsShown().back().At("Frame3D3").caption, "-Z- Base");
  // Half a turn about (2, 0) takes (x, y) to (4 - x, -y), so (0, 1) lands on (4, -1).
  EXPECT_NEAR(At(1).X1, 4, 1e-5);
  EXPECT_NEAR(At(1).Y1, -1, 1e-5);
}

TEST_F(TransformTest, RotateKeepsTheLastAngle) {
  Put(1, MakeEntity(kPoint, 1, 0));
  Dialog(true, {{"Text1", "90"}, {"Babs", std::nullopt}});
  RotateEntitiesCommand(D(), window_);
  // The recorded dialog holds what was offered, before the scripted answer is filled in, hence 0.0
  // although 90 was typed. LastAngle is in degrees and feeds the next offer.
  EXPECT_EQ(window_.DialogsShown().back().At("Text1").text, "0.0");
  EXPECT_EQ(D().State.LastAngle, 90);
  EXPECT_NEAR(At(1).Y1, 1, 1e-6);
  Dialog(false);
  RotateEntitiesCommand(D(), window_);
  EXPECT_EQ(window_.DialogsShown().back().At("Text1").text, "90.0");
  EXPECT_EQ(window_.DialogsShown().back().At("Frame3D1").caption, "Rotation Angle");
}

TEST_F(TransformTest, MirrorPicksALineAndOffersItsEnds) {
  Put(1, MakeEntity(kPoint, 1, 2));
  Put(2, MakeEntity(kLine, -1, 0, 0, 1, 0));
  Click(1, 2);  // a point: asked again
  Click(0.5f, 0);
  Dialog(true, {{"Babs", std::nullopt}});
  MirrorEntitiesCommand(D(), window_);
  const DialogModel& shown = window_.DialogsShown().back();
  EXPECT_EQ(shown.At("Text1").text, "-1.0");
  EXPECT_EQ(shown.At("Text3").text, "1.0");
  EXPECT_EQ(shown.At("Frame3D4").caption, "-Y- End");
  EXPECT_NEAR(At(1).Y1, -2, 1e-6);
  EXPECT_NEAR(At(2).X1, -1, 1e-6);
  EXPECT_NEAR(At(2).Y2, 0, 1e-6);
  // A pick that finds nothing ends the command before the dialog.
  window_.ClearCalls();
  prompter_.ClearCalls();
  Esc();
  MirrorEntitiesCommand(D(), window_);
  // Relies on the cleared log: the dialog of the first run would otherwise be counted here.
  EXPECT_TRUE(window_.CallsOf(ScriptedWindow::Kind::Dialog).empty());
  EXPECT_EQ(window_.PromptText(), kIdlePrompt);
}

TEST_F(TransformTest, AResultOutOfRangeChangesNothing) {
  Put(1, MakeEntity(kLine, 1, 1, 0, 2, 2, 0, 0, 3));
  Put(2, MakeEntity(kPoint, 1e-30f, 0, 0, 0, 0, 0, 0, 4));
  Dialog(true, {{"Text1", "1e30"}, {"Babs", std::nullopt}});
  ScaleEntitiesCommand(D(), window_);
  // This first scaling succeeds and prepares the next: the line now runs from 1e30 to 2e30 and the
  // point lies at X 1. The same factor again would take the line to 1e60, beyond the float range,
  // but the point only to 1e30.
  EXPECT_TRUE(prompter_.Messages().empty());
  D().State.Modified = false;
  const Entity line = At(1), point = At(2);
  Dialog(true, {{"Text1", "1e30"}});
  ScaleEntitiesCommand(D(), window_);
  EXPECT_EQ(prompter_.Messages(), std::vector<std::string>{kOutOfRange});
  // The point alone would have scaled: nothing changed all the same.
  EXPECT_EQ(At(2).X1, point.X1);
  EXPECT_EQ(At(2).Color, point.Color);
  EXPECT_EQ(At(1).X2, line.X2);
  EXPECT_FALSE(D().State.Modified);
  // Picked: the entity stays, the loop goes on.
  Dialog(true, {{"Text1", "1e30"}, {"Binc", std::nullopt}});
  // The pick aims at the line's first end, which the first scaling put there.
  Click(1e30f, 1e30f);
  Esc();
  ScaleEntitiesCommand(D(), window_);
  EXPECT_EQ(prompter_.Messages().back(), kOutOfRange);
  EXPECT_EQ(At(1).X2, line.X2);
  EXPECT_FALSE(D().State.Modified);
  EXPECT_EQ(window_.PromptText(), kIdlePrompt);
}

}  // namespace
}  // namespace qbx::geometry::testing
