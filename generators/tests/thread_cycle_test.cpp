// The lathe thread cycle's text in its four dialects, the taper, the metric
// Q words, the refusals and the handbook thread depths. Expected texts were
// written by hand from the dimensions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/format/picture_format.h"
#include "generators/core/thread_cycle.h"

namespace qbx::generators {
namespace {

std::string Lines(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

TEST(ThreadCycleText, DefaultsInEachDialect) {
  ThreadCycle c;
  EXPECT_EQ(ComposeThreadCycle(c), Lines({"(Quillbex Generated Thread Cycle)", "M76",
                                          "( External Fanuc Double Line Cycle)", "G00 X1.2Z.1",
                                          "G76 P000029 Q10 R.001",
                                          "G76 X.9234 Z-1.25 K.0383 Q120 F.0625", "G00 X1.2Z.1",
                                          "M77"}));
  c.dialect = 1;
  EXPECT_EQ(ComposeThreadCycle(c),
            Lines({"(Quillbex Generated Thread Cycle)", "M76", "( External Fanuc Single Line Cycle)",
                   "G00 X1.2Z.1", "G76 X.9234 Z-1.25 K.0383 D.012 A29 P1 F.0625", "G00 X1.2Z.1",
                   "M77"}));
  c.dialect = 2;
  c.chamferOn = "M23";
  c.chamferOff = "M24";
  EXPECT_EQ(ComposeThreadCycle(c),
            Lines({"(Quillbex Generated Thread Cycle)", "M23", "( External Haas 1 Line Cycle)",
                   "G00 X1.2Z.1", "G76 X.9234 Z-1.25 K.0383 D.012 A29 P1 F.0625", "G00 X1.2Z.1",
                   "M24"}));
  c.dialect = 3;
  c.chamferOn.clear();
  c.chamferOff.clear();
  EXPECT_EQ(ComposeThreadCycle(c),
            Lines({"(Quillbex Generated Thread Cycle)", "( External Mach3 1  Line Cycle)",
                   "G00 X1.2Z.1", "G76 X.9234 Z-1.25 P.0625 H.012 I29 C.1 B.001 J.001",
                   "G00 X1.2Z.1"}));
}

TEST(ThreadCycleText, PipeTaperIsTheSameRuleForBothThreadTypes) {
  ThreadCycle ext;
  ext.taper = -1.7833f;
  EXPECT_NE(ComposeThreadCycle(ext).find("\r\nG76 X1.0012 Z-1.25 I.042 K.0383 Q120 F.0625\r\n"),
            std::string::npos)
      << ComposeThreadCycle(ext);
  ThreadCycle in;
  in.external = false;
  in.taper = 1.7833f;
  const std::string text = ComposeThreadCycle(in);
  EXPECT_NE(text.find("( Internal Fanuc Double Line Cycle)\r\nG00 X.8Z.1\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nG76 X.9988 Z-1.25 I-.042 K.0383 Q120 F.0625\r\n"), std::string::npos)
      << text;
  // Mach 3 writes the amount as T; a straight thread writes neither I nor T.
  ext.dialect = 3;
  EXPECT_NE(ComposeThreadCycle(ext).find(" T.042 J.001"), std::string::npos);
  ThreadCycle almost;
  almost.taper = 0.002f;  // below 0.00005 radians
  EXPECT_EQ(ComposeThreadCycle(almost).find(" I"), std::string::npos);
}

TEST(ThreadCycleText, WordsAndPictures) {
  struct Case {
    const char* name;
    void (*change)(ThreadCycle&);
    const char* expected;  // a part of the text
  };
  const Case cases[] = {
      {"metric Q in 0.001 mm", [](ThreadCycle& c) { c.metric = true; c.firstPass = 0.3f; c.minimumPass = 0.05f; }, " Q50 R"},
      {"metric first pass", [](ThreadCycle& c) { c.metric = true; c.firstPass = 0.3f; }, " Q300 F"},
      {"infeed 5, no spring", [](ThreadCycle& c) { c.infeedAngle = 5.9f; }, "G76 P00005 Q10"},
      {"infeed 0", [](ThreadCycle& c) { c.infeedAngle = 0.5f; }, "G76 P0000 Q10"},
      {"spring 2.7", [](ThreadCycle& c) { c.springPasses = 2.7f; }, "G76 P020029 "},
      {"tiny min pass", [](ThreadCycle& c) { c.minimumPass = 0.000001f; }, "G76 P000029 Q R.001"},
      {"single, infeed 0", [](ThreadCycle& c) { c.dialect = 1; c.infeedAngle = 0; }, " D.012 A P1 F"},
      {"single, no option", [](ThreadCycle& c) { c.dialect = 1; c.singleLineOption = -1; }, " A29 F.0625"},
      {"single, option 4", [](ThreadCycle& c) { c.dialect = 2; c.singleLineOption = 3; }, " A29 P4 F.0625"},
      {"mach3 spring", [](ThreadCycle& c) { c.dialect = 3; c.springPasses = 2; }, "Z-1.25 Q2 P.0625"},
      {"big and negative values", [](ThreadCycle& c) { c.diameter = 1234.5f; c.endZ = -0.5f; c.xClearance = 1; }, "G00 X1236.5Z.1\r\nG76 P"},
      {"end z -.5", [](ThreadCycle& c) { c.endZ = -0.5f; }, " Z-.5 K"},
      {"no comment", [](ThreadCycle& c) { c.comment.clear(); }, "M76\r\n( External"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ThreadCycle t;
    c.change(t);
    const std::string text = ComposeThreadCycle(t);
    EXPECT_NE(text.find(c.expected), std::string::npos) << text;
  }
  ThreadCycle bare;
  bare.comment.clear();
  bare.chamferOn.clear();
  EXPECT_EQ(ComposeThreadCycle(bare).substr(0, 5), "( Ext");
}

TEST(ThreadCycleText, NoCycleTypeShrinksToTheBareTitle) {
  ThreadCycle c;
  c.dialect = -1;
  EXPECT_EQ(ComposeThreadCycle(c), "(Quillbex Generated Thread Cycle)\r\nM76\r\n( External M77\r\n");
  c.chamferOff.clear();
  c.external = false;
  EXPECT_EQ(ComposeThreadCycle(c), "(Quillbex Generated Thread Cycle)\r\nM76\r\n( Internal ");
}

TEST(ThreadCycleCheck, RefusesDiametersThatReachTheAxisOrTheCrest) {
  struct Case {
    const char* name;
    void (*change)(ThreadCycle&);
    bool refused;
  };
  const Case cases[] = {
      {"defaults", [](ThreadCycle&) {}, false},
      {"end diameter 0", [](ThreadCycle& c) { c.depth = 0.5f; }, true},
      {"negative clearance diameter", [](ThreadCycle& c) { c.external = false; c.xClearance = 0.6f; }, true},
      {"internal bar at X0", [](ThreadCycle& c) { c.external = false; c.xClearance = 0.5f; c.depth = 0.03f; }, false},
      {"external clearance 0", [](ThreadCycle& c) { c.xClearance = 0; }, true},
      {"external pipe clears", [](ThreadCycle& c) { c.taper = -1.7833f; }, false},
      {"external taper passes the clearance", [](ThreadCycle& c) { c.taper = -1.7833f; c.xClearance = 0.02f; }, true},
      {"internal clearance inside the crest", [](ThreadCycle& c) { c.external = false; c.xClearance = -0.1f; }, true},
      {"internal pipe clears", [](ThreadCycle& c) { c.external = false; c.taper = 1.7833f; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ThreadCycle t;
    c.change(t);
    EXPECT_EQ(CheckThreadCycle(t).has_value(), c.refused);
  }
}

TEST(ThreadCycleCheck, DomainsNameTheField) {
  struct Case {
    const char* name;
    void (*change)(ThreadCycle&);
    const char* control;  // nullptr: accepted
  };
  const Case cases[] = {
      {"pitch 0", [](ThreadCycle& c) { c.pitch = 0; }, "edpitch"},
      {"depth negative", [](ThreadCycle& c) { c.depth = -0.0383f; }, "edtdepth"},
      {"first pass 0", [](ThreadCycle& c) { c.firstPass = 0; }, "edFPD"},
      {"first pass deeper than the thread", [](ThreadCycle& c) { c.firstPass = 0.04f; }, "edFPD"},
      {"first pass the whole depth", [](ThreadCycle& c) { c.firstPass = 0.0383f; }, nullptr},
      {"minimum pass 0, double line", [](ThreadCycle& c) { c.minimumPass = 0; }, "edMPD"},
      {"last pass 0, double line", [](ThreadCycle& c) { c.lastPass = 0; }, "edLPD"},
      {"last pass 0, Mach3", [](ThreadCycle& c) { c.dialect = 3; c.lastPass = 0; }, "edLPD"},
      // The single line cycles write neither pass depth.
      {"last pass 0, Haas", [](ThreadCycle& c) { c.dialect = 2; c.lastPass = 0; c.minimumPass = 0; }, nullptr},
      {"end at the start", [](ThreadCycle& c) { c.endZ = 0; }, "edendz"},
      {"clearance 0", [](ThreadCycle& c) { c.xClearance = 0; }, "edxclear"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ThreadCycle t;
    c.change(t);
    const auto refusal = CheckThreadCycle(t);
    if (c.control == nullptr) {
      EXPECT_FALSE(refusal.has_value());
    } else {
      ASSERT_TRUE(refusal.has_value());
      EXPECT_EQ(refusal->control, c.control);
    }
  }
}

TEST(ThreadCycleDepth, HandbookValues) {
  // ASME B1.1: 0.61343 P external, 0.54127 P internal; ISO 68-1: 5/8 H.
  struct Case {
    float pitch;
    bool external;
    const char* text;
  };
  for (const Case c : {Case{0.0625f, true, "0.0383"}, Case{0.0625f, false, "0.0338"},
                       Case{1.5f, true, "0.9201"}, Case{1.5f, false, "0.8119"}}) {
    EXPECT_EQ(format::FormatNumber(UnifiedThreadDepth(c.pitch, c.external), "###0.0###"), c.text);
  }
  const double h = 1.5 * std::sqrt(3.0) / 2;
  EXPECT_NEAR(UnifiedThreadDepth(1.5f, false), 5.0 / 8 * h, 1e-4);
  EXPECT_TRUE(TaperAngleTooSteep(90));
  EXPECT_FALSE(TaperAngleTooSteep(-120));
}

}  // namespace
}  // namespace qbx::generators
