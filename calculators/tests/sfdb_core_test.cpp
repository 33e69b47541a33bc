// The speed and feed database: calculation by tab and unit, stops, the
// threads/pitch pair and the report.
#include <gtest/gtest.h>

#include "calculators/core/sfdb.h"

namespace qbx::calculators {
namespace {

// The tests fill an SfdbInputs record, let CalculateSfdb write its texts into an SfdbResults, and
// hand both to SfdbReport. An empty return from CalculateSfdb means success; otherwise it carries
// a message and the name of the input box at fault, and the results stay as they were. The tab
// decides which diameter is read and which result texts are written, so each test sets it before
// calculating or keeps the milling default. Number parsing, the threads/pitch reciprocal and the
// table layout are checked separately.
SfdbInputs Record(const char* speed, const char* feed) {
  SfdbInputs in;
  in.name = "1018 STEEL";
  in.oper = "END MILL";
  in.toolmat = "HSS";
  in.notes = "coolant on";
  in.speed = speed;
  in.feed = feed;
  return in;
}

// One row of the results table. The overrides ovs and ovf are percentages added to 100, so 50
// means one and a half times the speed or feed and -50 means half.
struct CalcCase {
  const char* what;
  SfdbTab tab;
  bool metric;
  const char* speed;
  const char* feed;
  int ovs, ovf;
  const char* diameter;  // the tab's diameter field
  const char* feedText;
  const char* rpmText;
};

// With 100 ft/min and a 0.5 inch cutter the speed is 1200 / (pi x 0.5) = 763.94, printed as 764.
// Milling multiplies by the feed and the default 4 teeth: 763.94 x 0.002 x 4 = 6.11. The metric
// row shows that the unrounded speed is used: 3183.10 x 0.05 x 4 gives 636.62, whereas the printed
// 3183 would give 636.60.
TEST(SfdbCalculate, ResultsByTabAndUnit) {
  const CalcCase cases[] = {
      {"milling inch", SfdbTab::Milling, false, "100", "0.002", 0, 0, "0.5", "6.11", "764"},
      {"turning inch", SfdbTab::Turning, false, "100", "0.002", 0, 0, "1.5", "0.51", "255"},
      {"drilling inch: feed x 2", SfdbTab::Drilling, false, "100", "0.002", 0, 0, "0.5", "3.06",
       "764"},
      {"speed override +50", SfdbTab::Milling, false, "100", "0.002", 50, 0, "0.5", "9.17",
       "1146"},
      {"speed override -50", SfdbTab::Milling, false, "100", "0.002", -50, 0, "0.5", "3.06",
       "382"},
      {"feed override +50", SfdbTab::Milling, false, "100", "0.002", 0, 50, "0.5", "9.17", "764"},
      // Metric: K = 1000 (m/min, mm).
      {"milling metric", SfdbTab::Milling, true, "100", "0.05", 0, 0, "10", "636.62", "3183"},
      {"blank speed counts 0", SfdbTab::Milling, false, " ", "0.002", 0, 0, "0.5", "0.0", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SfdbInputs in = Record(c.speed, c.feed);
    in.tab = c.tab;
    in.speedOverride = c.ovs;
    in.feedOverride = c.ovf;
    // All three diameters get the row's value so that the table needs no column for the field; the
    // calculation reads the one that belongs to the tab.
    in.mtooldia = in.ldia = in.ddia = c.diameter;
    SfdbResults r;
    ASSERT_FALSE(CalculateSfdb(in, c.metric, r).has_value());
    switch (c.tab) {
      case SfdbTab::Milling: EXPECT_EQ(r.mipm, c.feedText); EXPECT_EQ(r.mspeed, c.rpmText); break;
      case SfdbTab::Turning:
        EXPECT_EQ(r.lipm, c.feedText);
        EXPECT_EQ(r.lspeed, c.rpmText);
        EXPECT_EQ(r.lipr, "0.002");
        break;
      case SfdbTab::Drilling: EXPECT_EQ(r.dipm, c.feedText); EXPECT_EQ(r.dspeed, c.rpmText); break;
      default: break;
    }
    // Only the tab's own results change.
    if (c.tab != SfdbTab::Tapping) {
      // "Calc" is the text a result holds until a calculation fills it, so the tapping speed must
      // still show it after the other tabs have run.
      EXPECT_EQ(r.tpspeed, "Calc");
    }
  }
}

TEST(SfdbCalculate, TappingIgnoresFeedOverride) {
  SfdbInputs in = Record("100", "0.002");
  in.tab = SfdbTab::Tapping;
  in.feedOverride = 50;
  in.tpdia = "0.375";
  // A feed override of 50 would raise the feed by half if tapping applied it. The expected feed is
  // plain speed times pitch, since a tap must advance exactly one pitch per turn.
  in.tppitch = "0.0625";  // 16 threads per inch
  SfdbResults r;
  ASSERT_FALSE(CalculateSfdb(in, false, r));
  EXPECT_EQ(r.tpspeed, "1019");    // 1200 / (pi x 0.375) = 1018.59
  EXPECT_EQ(r.tpipm, "63.69");     // the printed 1019 / 16 = 63.6875
}

// The feed of a tap is the printed speed times the pitch, so that F / S on the
// machine is the pitch: 480 / (pi x 0.375) = 407.44 prints S407, and F
// 407 / 16 = 25.4375, not the 25.46 of the unrounded speed.
TEST(SfdbCalculate, TappingFeedFollowsThePrintedSpeed) {
  SfdbInputs in = Record("40", "0.002");
  in.tab = SfdbTab::Tapping;
  in.tpdia = "0.375";
  in.tppitch = "0.0625";
  SfdbResults r;
  ASSERT_FALSE(CalculateSfdb(in, false, r));
  EXPECT_EQ(r.tpspeed, "407");
  EXPECT_EQ(r.tpipm, "25.44");
}

// Each row spoils one input and expects the message and the box that belong to it. The last two
// rows leave the tab's fields alone, with an empty field name, and spoil the speed or feed text
// instead.
TEST(SfdbCalculate, StopsLeaveResultsAndNameTheBox) {
  struct Case {
    SfdbTab tab;
    const char* speed;
    const char* feed;
    const char* field;  // the tab's field set to "0"
    const char* message;
    const char* box;
  };
  const Case cases[] = {
      {SfdbTab::Milling, "100", "0.002", "Mtooldia", "Zero Tool Diameter", "Mtooldia"},
      {SfdbTab::Milling, "100", "0.002", "Mteeth", "Zero Number of teeth", "Mteeth"},
      {SfdbTab::Turning, "100", "0.002", "Ldia", "Zero Turned Diameter", "Ldia"},
      {SfdbTab::Drilling, "100", "0.002", "Ddia", "Zero Drill Diameter", "Ddia"},
      {SfdbTab::Tapping, "100", "0.002", "TPdia", "Zero Tap Diameter", "TPdia"},
      {SfdbTab::Tapping, "100", "0.002", "TPPitch", "Zero Pitch Specified", "TPPitch"},
      // A half-read number is refused, not read as its leading part.
      {SfdbTab::Milling, "100 fpm", "0.002", "", "Speed SFM: \"100 fpm\" is not a number.",
       "SPEED"},
      {SfdbTab::Milling, "100", "0.00.2", "", "Feed: \"0.00.2\" is not a number.", "FEED"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    SfdbInputs in = Record(c.speed, c.feed);
    in.tab = c.tab;
    const std::string f = c.field;
    // The spoiled values differ on purpose: "0", the nearly zero 0.00001, an empty text and
    // letters all end in the same kind of zero message. Only the speed and feed rows expect the
    // "is not a number" message.
    if (f == "Mtooldia") in.mtooldia = "0";
    if (f == "Mteeth") in.mteeth = "0.00001";
    if (f == "Ldia") in.ldia = "";
    if (f == "Ddia") in.ddia = "abc";
    if (f == "TPdia") in.tpdia = "0";
    if (f == "TPPitch") in.tppitch = "0";
    SfdbResults r;
    // Values from an earlier calculation are planted here so that a stop which cleared or partly
    // rewrote the results would show. The untouched mspeed must keep its initial text.
    r.mipm = "1.0";
    r.tpspeed = "12";
    auto stop = CalculateSfdb(in, false, r);
    ASSERT_TRUE(stop.has_value());
    EXPECT_EQ(stop->message, c.message);
    EXPECT_EQ(stop->box, c.box);
    EXPECT_EQ(r.mipm, "1.0");
    EXPECT_EQ(r.tpspeed, "12");
    EXPECT_EQ(r.mspeed, "Calc");
  }
}

// "Whole" means that the entire text is one number, not that the number is an integer. Blank text
// is accepted, while 1e999 is refused because it overflows a double.
TEST(SfdbNumbers, WholeNumberText) {
  for (const char* ok : {"", "  ", "100", " 0.002 ", "-5", "+5", ".5", "1e3"})
    EXPECT_TRUE(IsWholeNumberText(ok)) << ok;
  for (const char* bad : {"abc", "1,5", "100 fpm", "--1", "+", "1..2", "1e999"})
    EXPECT_FALSE(IsWholeNumberText(bad)) << bad;
}

// The result is rounded to five decimals and keeps at least one, as 16.0 shows. Zero, blank and
// the nearly zero 0.00001 give no value, which avoids a division by zero or a huge result.
TEST(SfdbNumbers, ThreadsAndPitchAreReciprocals) {
  EXPECT_EQ(ReciprocalText("20"), "0.05");
  EXPECT_EQ(ReciprocalText("0.0625"), "16.0");
  EXPECT_EQ(ReciprocalText("3"), "0.33333");
  EXPECT_EQ(ReciprocalText("0"), std::nullopt);
  EXPECT_EQ(ReciprocalText("0.00001"), std::nullopt);
  EXPECT_EQ(ReciprocalText(""), std::nullopt);
}

// The report prints the overridden speed and feed, not the typed ones: 100 x 1.05 = 105.0 and
// 0.002 x 0.5 = 0.001. From these follow 1260 / (pi x 0.5) = 802 RPM and 802.14 x 0.001 x 4 =
// 3.21.
TEST(SfdbReport, MillingInchAfterCalculate) {
  SfdbInputs in = Record("100", "0.002");
  in.speedOverride = 5;
  in.feedOverride = -50;
  SfdbResults r;
  ASSERT_FALSE(CalculateSfdb(in, false, r));
  EXPECT_EQ(SfdbReport(in, r, false),
            "******** Speed & Feed Database Calculation *********\r\n"
            "\r\n"
            "Material           : 1018 STEEL\r\n"
            "Operation          : END MILL\r\n"
            "Tool Material      : HSS\r\n"
            "Speed @05% Override: 105.0\r\n"
            "Feed  @-50% Override: 0.001\r\n"
            "Tool Diameter      : 0.5\r\n"
            "Number of Teeth    : 4\r\n"
            "Speed RPM          : 802\r\n"
            "Feed  IPM          : 3.21\r\n"
            "\r\n"
            "Notes: \r\n"
            "coolant on\r\n");
}

TEST(SfdbReport, TurningMetricAndTappingWithoutCalculate) {
  SfdbInputs in = Record("100", "0.2");
  in.tab = SfdbTab::Turning;
  in.ldia = "50";
  SfdbResults r;
  ASSERT_FALSE(CalculateSfdb(in, true, r));
  const std::string turning = SfdbReport(in, r, true);
  EXPECT_NE(turning.find("Turned Diameter    : 50.0\r\n"
                         "Speed RPM          : 637\r\n"
                         "Feed  MPM          : 127.32\r\n"
                         "Feed  IPR          : 0.2\r\n"),
            std::string::npos)
      << turning;

  // Ok without Calculate reports 0; threads per unit through "######".
  SfdbInputs tap = Record("100", "0.002");
  tap.tab = SfdbTab::Tapping;
  // The report takes threads and pitch as they stand and does not reconcile them: 11.5 is rounded
  // to 12 while the pitch stays at its default 0.0625.
  tap.tptpi = "11.5";
  const std::string tapping = SfdbReport(tap, SfdbResults{}, false);
  EXPECT_NE(tapping.find("Tap Diameter       : 0.375\r\n"
                         "Threads Per Unit   : 12\r\n"
                         "Thread Pitch       : 0.0625\r\n"
                         "Speed RPM          : \r\n"  // 0 through "######"
                         "Feed  IPM          : 0.0\r\n"),
            std::string::npos)
      << tapping;
}

TEST(SfdbTable, SchemaInOrder) {
  const auto s = SfdbSchema();
  EXPECT_EQ(s.fileName, "SFDB.DBF");
  // The count must be asserted before the loop, which indexes six fields. The order matters as
  // well as the names, since every field is compared by position.
  ASSERT_EQ(s.fields.size(), 6u);
  const char* names[] = {"NAME", "OPER", "TOOLMAT", "SPEED", "FEED", "NOTES"};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(s.fields[i].name, names[i]);
  EXPECT_EQ(s.fields[3].length, 10);
  EXPECT_EQ(s.fields[3].decimals, 3);
  EXPECT_EQ(s.fields[4].length, 12);
  EXPECT_EQ(s.fields[4].decimals, 6);
}

}  // namespace
}  // namespace qbx::calculators
