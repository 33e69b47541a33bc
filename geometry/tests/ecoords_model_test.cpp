// The shared coordinate dialog as a model: its first state, the callers'
// rows and what each puts back, options carried from use to use.
#include "geometry/core/ecoords.h"

#include <cmath>

#include "geometry/tests/test_support.h"

namespace qbx::geometry::testing {
namespace {

namespace rows = ecoords_rows;

// Tests the one coordinate dialog that many commands share. ShowEcoords applies the caller's row
// to the shared model, shows it, and puts back the controls the row had relabelled or hidden,
// while typed texts and chosen options stay for the next caller. The tests therefore look in two
// places: window_.DialogsShown() holds copies of the dialog as it was shown, and EcoordsModel()
// holds what is left afterwards. An answer has to be queued before each ShowEcoords.
class EcoordsModelTest : public DialogModelsTest {
 protected:
  // Builds a dialog answer: the button, OK or not, and the settings made before it. With no
  // settings the dialog closes just as it opened.
  static ScriptedWindow::DialogAnswer Answer(bool ok, std::vector<ScriptedWindow::DialogSetting> s = {}) {
    return {ok, std::move(s)};
  }
};

TEST_F(EcoordsModelTest, FirstStateMatchesTheForm) {
  const DialogModel& m = EcoordsModel();
  EXPECT_EQ(m.name, "Ecoords");
  EXPECT_EQ(m.caption, "Enter Coordinates");
  EXPECT_EQ(m.helpContext, 71);
  // Captions are compared exactly, with the & that marks the access key: "C&ancel" has it on the
  // a.
  const std::pair<const char*, const char*> frames[] = {
      {"Frame3D1", "-X-"}, {"Frame3D2", "-Y-"}, {"Frame3D3", "-XX-"}, {"Frame3D4", "-YY-"},
      {"Frame3D5", "Coordinate Mode"}, {"Frame3D6", "Machining Mode"}, {"Babs", "Absolute"},
      {"Binc", "Incremental"}, {"Brapid", "Rapid"}, {"Blinear", "Linear"}, {"Bok", "&Ok"},
      {"Bcancel", "C&ancel"}, {"SSCommand1", "&Help"}};
  for (const auto& [name, caption] : frames) EXPECT_EQ(m.At(name).caption, caption) << name;
  // The four coordinate fields take expressions, so a text such as "2*3" is worked out on OK.
  for (const char* field : {"Text1", "Text2", "Text3", "Text4"}) {
    EXPECT_EQ(m.At(field).text, "0.0");
    EXPECT_TRUE(m.At(field).expression);
  }
  // Both fields start hidden with placeholder texts. The different case of "text5" and "Text6" is
  // part of what is checked.
  EXPECT_EQ(m.At("Text5").text, "text5");
  EXPECT_EQ(m.At("Text6").text, "Text6");
  EXPECT_FALSE(m.At("Text5").visible);
  EXPECT_FALSE(m.At("Text6").visible);
  EXPECT_EQ(m.ChosenOption(kCoordinateModeGroup), "Babs");
  EXPECT_EQ(m.ChosenOption(kMachiningModeGroup), "Blinear");
}

TEST_F(EcoordsModelTest, RowsSetCaptionsAndFlagsInMillAndLathe) {
  struct Case {
    // Points to the shared row, since the same row serves both machines. With lathe set,
    // kPointCoordinates changes its second caption from -Y- to -Z-, and kLineHorizontal asks for a
    // diameter instead of a vertical distance.
    const EcoordsRow* row;
    bool lathe;
    std::array<const char*, 4> captions;  // nullptr: frame and field disabled, no caption
  } cases[] = {
      {&rows::kPointCoordinates, false, {"-X- Coordinate", "-Y- Coordinate", nullptr, nullptr}},
      {&rows::kPointCoordinates, true, {"-X- Coordinate", "-Z- Coordinate", nullptr, nullptr}},
      {&rows::kPointOnCircle, false, {"Angle on Circle", nullptr, nullptr, nullptr}},
      {&rows::kPointPolar, true, {"Angle", "Distance", "-X- Base Coordinate", "-Z- Base Coordinate"}},
      {&rows::kLineCoordinates, true,
       {"-X- Start Coordinate", "-Z- Start Coordinate", "-X- End Coordinate", "-Z- End Coordinate"}},
      {&rows::kLineHorizontal, false, {"Vertical Distance", nullptr, nullptr, nullptr}},
      {&rows::kLineHorizontal, true, {"Diameter", nullptr, nullptr, nullptr}},
      {&rows::kLineVertical, true, {"Sholder -Z- Distance", nullptr, nullptr, nullptr}},
      {&rows::kCircleCoordinates, true, {"-X- Coordinate", "-Z- Coordinate", "Radius", nullptr}},
      {&rows::kScaleEntities, false, {"Scale", nullptr, nullptr, nullptr}},
  };
  for (const Case& c : cases) {
    // A new model for each case, so that captions and disabled fields from the row before cannot
    // hide a mistake in this one.
    DialogModel m = MakeEcoordsModel();
    ConfigureEcoords(m, *c.row, c.lathe, {});
    for (int i = 0; i < 4; ++i) {
      const std::string frame = "Frame3D" + std::to_string(i + 1);
      const std::string field = "Text" + std::to_string(i + 1);
      const std::string where = std::string(c.row->command) + (c.lathe ? " lathe " : " mill ") + frame;
      // A control the row does not use must have an empty caption as well as being disabled.
      // kPointOnCircle, for example, uses frame 1 and clears frames 2 to 4.
      EXPECT_EQ(m.At(frame).caption, c.captions[i] ? c.captions[i] : "") << where;
      EXPECT_EQ(m.At(frame).enabled, c.captions[i] != nullptr) << where;
      EXPECT_EQ(m.At(field).enabled, c.captions[i] != nullptr) << where;
    }
  }
}

TEST_F(EcoordsModelTest, EachRowPutsBackTheSharedControlsAfterOkAndCancel) {
  // Three rows that change the shared controls in different ways: one relabels them, one hides the
  // options and shows Text5, one disables them. Each is closed with OK and with Cancel, because
  // both ways out must put the controls back.
  for (const EcoordsRow* row : {&rows::kMoveEntities, &rows::kEditArc, &rows::kPointCoordinates}) {
    for (bool ok : {true, false}) {
      // Without the reset, a control that one row failed to put back would also fail the rows
      // after it.
      ResetEcoordsModel();
      window_.QueueDialog(Answer(ok));
      EXPECT_EQ(ShowEcoords(window_, *row, {}), ok);
      const DialogModel& m = EcoordsModel();
      const std::string where = std::string(row->command) + (ok ? " OK" : " Cancel");
      EXPECT_EQ(m.At("Frame3D5").caption, "Coordinate Mode") << where;
      EXPECT_EQ(m.At("Frame3D6").caption, "Machining Mode") << where;
      EXPECT_EQ(m.At("Babs").caption, "Absolute") << where;
      EXPECT_EQ(m.At("Binc").caption, "Incremental") << where;
      EXPECT_FALSE(m.At("Text5").visible) << where;
      EXPECT_FALSE(m.At("Text6").visible) << where;
      for (const char* option : {"Babs", "Binc", "Brapid", "Blinear"}) {
        EXPECT_TRUE(m.At(option).visible) << where << " " << option;
      }
    }
  }
  // While shown, the relabelled controls were what the callers asked for.
  const auto& shown = window_.DialogsShown();
  // Three rows with two answers each make six showings. The OK showing of each row is at an even
  // index: 0 is kMoveEntities, 2 is kEditArc, 4 is kPointCoordinates.
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_EQ(shown[0].At("Frame3D5").caption, "Entity Selection");
  EXPECT_EQ(shown[0].At("Babs").caption, "All Entities");
  EXPECT_EQ(shown[0].At("Binc").caption, "User Selected");
  EXPECT_TRUE(shown[0].At("Babs").enabled);
  EXPECT_FALSE(shown[0].At("Frame3D6").enabled);
  EXPECT_EQ(shown[2].At("Frame3D5").caption, "Start Angle");
  EXPECT_TRUE(shown[2].At("Text5").visible);
  EXPECT_FALSE(shown[2].At("Babs").visible);
  EXPECT_FALSE(shown[4].At("Frame3D5").enabled);
  EXPECT_FALSE(shown[4].At("Babs").enabled);
}

TEST_F(EcoordsModelTest, TextsAndOptionChoicesCarryFromUseToUse) {
  // On OK the expression "2*3" is replaced in the field by its result, "6.0". EcoordsValue then
  // reads fields by number, from 1.
  window_.QueueDialog(Answer(true, {{"Text1", "2*3"}, {"Text2", "-1.5"}}));
  ASSERT_TRUE(ShowEcoords(window_, rows::kLineCoordinates, {}));
  EXPECT_EQ(EcoordsModel().At("Text1").text, "6.0");
  EXPECT_FLOAT_EQ(EcoordsValue(1), 6.0f);
  EXPECT_FLOAT_EQ(EcoordsValue(2), -1.5f);
  // The next caller that fills nothing shows what the last one left.
  window_.QueueDialog(Answer(false));
  // The empty braces fill in no texts, so the dialog opens with the "6.0" typed for a different
  // command.
  ShowEcoords(window_, rows::kPointCoordinates, {});
  EXPECT_EQ(window_.DialogsShown().back().At("Text1").text, "6.0");

  // The first transform offers "All Entities"; after "User Selected" once,
  // the next use offers it.
  EXPECT_TRUE(EcoordsAbsolute());
  // An option is chosen by naming it without a value. Choosing Binc clears Babs, as both belong to
  // the coordinate mode group.
  window_.QueueDialog(Answer(true, {{"Binc", std::nullopt}}));
  ShowEcoords(window_, rows::kMoveEntities, {std::string("0.0"), std::string("0.0")});
  EXPECT_FALSE(EcoordsAbsolute());
  window_.QueueDialog(Answer(false));
  ShowEcoords(window_, rows::kRotateEntities, {});
  EXPECT_EQ(window_.DialogsShown().back().ChosenOption(kCoordinateModeGroup), "Binc");
  // The machining mode is a separate group: choosing Binc did not touch it, and it still stands at
  // Blinear.
  EXPECT_FALSE(EcoordsRapid());
}

TEST_F(EcoordsModelTest, ToolPositionOffersOnlyWhatTheCallerAsksAndNoYOnTheLathe) {
  // Switches to the lathe, where the second field is shut off and Z is asked for in the third.
  UseMachine(false, true);
  window_.QueueDialog(Answer(false));
  // The first flag offers the coordinate mode and the second the machining mode. With {false,
  // true} frame 5 must be disabled and frame 6 enabled.
  ShowEcoords(window_, rows::kToolPosition, {}, EcoordsOffers{false, true});
  const DialogModel& m = window_.DialogsShown().back();
  EXPECT_FALSE(m.At("Frame3D2").enabled);
  EXPECT_FALSE(m.At("Text2").enabled);
  EXPECT_EQ(m.At("Frame3D3").caption, "-Z- Coordinate");
  EXPECT_FALSE(m.At("Frame3D5").enabled);
  EXPECT_FALSE(m.At("Babs").enabled);
  EXPECT_TRUE(m.At("Frame3D6").enabled);
  EXPECT_TRUE(m.At("Brapid").enabled);
}

TEST_F(EcoordsModelTest, ValuesBeyondTheFloatRangeReadAsInfinities) {
  // The texts go straight into the model, past the dialog's own evaluation, so that only the
  // reading in EcoordsValue is tested.
  EcoordsModel().At("Text1").text = "1e999";
  // This fits a double but not a float, whose limit is about 3.4e38, so it must read as minus
  // infinity. The 1e999 above exceeds even a double.
  EcoordsModel().At("Text2").text = "-1e39";
  // Only the leading number counts; the letters after 2.5 are ignored.
  EcoordsModel().At("Text3").text = "2.5abc";
  EXPECT_TRUE(std::isinf(EcoordsValue(1)));
  EXPECT_LT(EcoordsValue(2), 0);
  EXPECT_TRUE(std::isinf(EcoordsValue(2)));
  EXPECT_FLOAT_EQ(EcoordsValue(3), 2.5f);
  // Whole numbers get one decimal, so 90 becomes "90.0". Longer fractions are rounded, 0.123456789
  // to "0.123457".
  EXPECT_EQ(EcoordsText(90), "90.0");
  EXPECT_EQ(EcoordsText(0.123456789), "0.123457");
}

TEST_F(EcoordsModelTest, TextAndBoxDialogsStartFromTheirDefaults) {
  // Set to another font first, so that the "Arial" found in the choices below must come from
  // asking for the dialog's model.
  TheChoices().TextFontName = "Courier";
  const DialogModel& text = TextDialogModel();
  EXPECT_EQ(text.caption, "Text Properties");
  EXPECT_EQ(text.helpContext, 80);
  EXPECT_EQ(text.At("TFontname").caption, "Arial");
  EXPECT_EQ(TheChoices().TextFontName, "Arial");
  EXPECT_EQ(text.At("Texthigh").text, "0.25");
  // The text is taken as typed and not worked out, unlike the four fields of the box dialog below.
  EXPECT_FALSE(text.At("edittext").expression);
  EXPECT_EQ(text.okButton, "Command1");
  EXPECT_EQ(text.cancelButton, "Command2");
  const DialogModel& box = BoxDialogModel();
  EXPECT_EQ(box.caption, "Rectangle/Box");
  EXPECT_EQ(box.helpContext, 79);
  for (const auto& [name, value] : {std::pair{"Bwidth", "4.0"}, {"Bheight", "2.0"},
                                    {"Bradius", "0.0"}, {"Bangle", "0.0"}}) {
    EXPECT_EQ(box.At(name).text, value);
    EXPECT_TRUE(box.At(name).expression);
  }
}

}  // namespace
}  // namespace qbx::geometry::testing
