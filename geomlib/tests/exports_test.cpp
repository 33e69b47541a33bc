// Drives libQbxlib32.so through its C surface, loaded by absolute path and
// bound name by name, as the main program binds it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "geomlib/exports/qbxlib32.h"
#include "platform/testing/temp_folder.h"

namespace {

// Loads the shared library once for the whole suite, looks up its entry points by name and calls
// them with plain values and raw pointers, checking the codes and results that come back. Library
// owns the dlopen handle, and the fixture shares one Library among its tests. The library
// therefore stays loaded from test to test, and so does what it remembers: the tangency tolerance,
// the last intersection and the clip bounds. A test that changes the tolerance has to put it back,
// and GetResults only makes sense after an intersection call.
class Library {
 public:
  // RTLD_NOW resolves the library's symbols at load time, so an unresolved function fails here and
  // not at its first call. A failed load leaves the handle null, which the fixture's SetUp
  // reports.
  Library() { handle_ = dlopen(QBXLIB32_PATH, RTLD_NOW | RTLD_LOCAL); }
  ~Library() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  // A copy would hold the same handle and close it a second time.
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  void* handle() const { return handle_; }

  template <typename F>
  F* Bind(const char* name) const {
    // The cast takes the signature on trust. Callers pass decltype of the header's declaration, so
    // a changed header changes the call here too; void as F only asks whether the name exists.
    return reinterpret_cast<F*>(dlsym(handle_, name));
  }

 private:
  void* handle_ = nullptr;
};

class ExportsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { lib_ = new Library(); }
  static void TearDownTestSuite() {
    delete lib_;
    lib_ = nullptr;
  }
  // A fatal failure in SetUp keeps the test body from running, so no entry point is looked up
  // through a null handle.
  void SetUp() override { ASSERT_NE(lib_->handle(), nullptr) << dlerror(); }

  template <typename F>
  F* Bind(const char* name) {
    F* f = lib_->Bind<F>(name);
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and this function
    // has to return a pointer.
    EXPECT_NE(f, nullptr) << "entry point " << name << " not found";
    return f;
  }

  static Library* lib_;
};

Library* ExportsTest::lib_ = nullptr;

TEST_F(ExportsTest, EveryEntryPointBindsByItsExactName) {
  for (const char* name :
       {"Setdgr", "SetClipBounds", "Clipper", "Outcode", "Circle3pt", "GetChecktan",
        "SetChecktan", "GetResults", "Dist_Two_Circles", "Dist_Two_Lines", "Dist_Pt_Line",
        "Mid_Point", "Intersect_CC", "Intersect_LC", "Intersect_LL", "Orient", "Eval",
        "trimmer", "RemoveMacro", "ArcRect"}) {
    // Asks the Library directly: the fixture's Bind would record a failure for a null, which is
    // just what the lower-case names below must give.
    EXPECT_NE(lib_->Bind<void>(name), nullptr) << name;
  }
  // Names are case-sensitive: a lower-case declaration binds to nothing.
  EXPECT_EQ(lib_->Bind<void>("orient"), nullptr);
  EXPECT_EQ(lib_->Bind<void>("eval"), nullptr);
}

TEST_F(ExportsTest, EvalReturnsValueCodeAndPosition) {
  auto* eval = Bind<decltype(::Eval)>("Eval");
  float value = -1;
  int16_t pos = -1;
  EXPECT_EQ(eval("2*sin(30*dr)", &value, &pos), 0);
  EXPECT_NEAR(value, 1.0f, 1e-6f);
  EXPECT_EQ(pos, 0);

  EXPECT_EQ(eval("2,5", &value, &pos), 1);
  EXPECT_EQ(value, 0.0f);
  // Positions count from 1, so the comma of "2,5" is at 2; a successful evaluation gives 0.
  EXPECT_EQ(pos, 2);

  EXPECT_EQ(eval("1/0", &value, &pos), 9);
  EXPECT_EQ(value, 0.0f);

  // A field of 255 characters, blank padded, is accepted; 256 are refused.
  std::string field = "1.25+3/64";
  field.resize(255, ' ');
  EXPECT_EQ(eval(field.c_str(), &value, &pos), 0);
  EXPECT_FLOAT_EQ(value, 1.296875f);
  field.push_back(' ');
  EXPECT_EQ(eval(field.c_str(), &value, &pos), 1);
  // The length alone decides: the added blank changes nothing in the expression, yet the position
  // is the first character beyond the limit.
  EXPECT_EQ(pos, 256);

  // A null text reads as empty; null result pointers are ignored.
  EXPECT_EQ(eval(nullptr, &value, &pos), 2);
  EXPECT_EQ(eval("1+1", nullptr, nullptr), 0);
}

TEST_F(ExportsTest, TangencyToleranceRoundTripsAndDrivesIntersections) {
  auto* setTan = Bind<decltype(::SetChecktan)>("SetChecktan");
  auto* getTan = Bind<decltype(::GetChecktan)>("GetChecktan");
  auto* cc = Bind<decltype(::Intersect_CC)>("Intersect_CC");
  auto* results = Bind<decltype(::GetResults)>("GetResults");

  float tol = 0;
  getTan(&tol);
  // This is the library's initial value, so it holds only if no earlier test of the suite has left
  // another tolerance behind.
  EXPECT_FLOAT_EQ(tol, 5e-05f);

  int16_t status = -1;
  // The centres are 10 apart and the radii add up to 10, so the circles touch at (5, 0). The
  // tangent flag for that is -1, not 1.
  cc(0, 0, 5, 10, 0, 5, &status);
  EXPECT_EQ(status, 0);
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int16_t tangent = 0;
  results(&x1, &y1, &x2, &y2, &tangent);
  EXPECT_EQ(tangent, -1);
  EXPECT_FLOAT_EQ(x1, 5.0f);
  EXPECT_FLOAT_EQ(y1, 0.0f);

  // A gap of 4e-05 touches with the default tolerance, not with 1e-06.
  cc(0, 0, 5, 10.00004f, 0, 5, &status);
  EXPECT_EQ(status, 0);
  const float tight = 1e-06f;
  setTan(&tight);
  getTan(&tol);
  EXPECT_FLOAT_EQ(tol, 1e-06f);
  cc(0, 0, 5, 10.00004f, 0, 5, &status);
  EXPECT_EQ(status, 3);
  const float normal = 5e-05f;
  // Later tests use the same loaded library, so the initial tolerance goes back in.
  setTan(&normal);
}

TEST_F(ExportsTest, LinesAndDistancesThroughPointers) {
  auto* ll = Bind<decltype(::Intersect_LL)>("Intersect_LL");
  auto* lc = Bind<decltype(::Intersect_LC)>("Intersect_LC");
  auto* results = Bind<decltype(::GetResults)>("GetResults");
  auto* ptLine = Bind<decltype(::Dist_Pt_Line)>("Dist_Pt_Line");
  auto* twoLines = Bind<decltype(::Dist_Two_Lines)>("Dist_Two_Lines");
  auto* twoCircles = Bind<decltype(::Dist_Two_Circles)>("Dist_Two_Circles");
  auto* mid = Bind<decltype(::Mid_Point)>("Mid_Point");

  int16_t status = -1;
  // Comes first to set the tangent flag: the line pair below replaces the stored point but must
  // leave the flag at -1.
  lc(1, -5, 1, 5, 0, 0, 1, &status);  // x = 1 touches the unit circle
  EXPECT_EQ(status, 0);
  ll(-1, 0, 1, 0, 0, -1, 0, 1, &status);  // X axis and Y axis
  EXPECT_EQ(status, 0);
  // Starts at 9 so that the zeros expected for the first point can only come from the call.
  float x1 = 9, y1 = 9, x2 = 9, y2 = 9;
  int16_t tangent = 0;
  results(&x1, &y1, &x2, &y2, &tangent);
  EXPECT_FLOAT_EQ(x1, 0.0f);
  EXPECT_FLOAT_EQ(y1, 0.0f);
  EXPECT_EQ(tangent, -1) << "the lines' intersection leaves the tangent flag as it was";

  float d = 0;
  ptLine(0, 1, 0, 0, 1, 0, &d);
  EXPECT_FLOAT_EQ(d, -1.0f);
  twoLines(0, 0, 10, 0, 10, 2, 0, 2, &d);
  EXPECT_NEAR(d, 2.0f, 1e-5f);
  twoLines(0, 0, 10, 0, 0, 0, 0, 10, &d);
  // Lines at right angles have no constant distance; -10000 marks that case and is not a
  // measurement.
  EXPECT_FLOAT_EQ(d, -10000.0f);
  twoCircles(0, 0, 1, 5, 0, 2, &d);
  // The gap between the circles: centres 5 apart less the radii 1 and 2.
  EXPECT_FLOAT_EQ(d, 2.0f);

  float mx = 0, my = 0;
  mid(2, 4, 6, 10, &mx, &my);
  EXPECT_FLOAT_EQ(mx, 4.0f);
  EXPECT_FLOAT_EQ(my, 7.0f);
}

TEST_F(ExportsTest, CircleOrientAndArcBox) {
  auto* circle = Bind<decltype(::Circle3pt)>("Circle3pt");
  auto* orient = Bind<decltype(::Orient)>("Orient");
  auto* arcRect = Bind<decltype(::ArcRect)>("ArcRect");

  float cx = 0, cy = 0, r = 0;
  int16_t status = -1;
  circle(0, 0, 1, 1, 2, 0, &cx, &cy, &r, &status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(cx, 1.0f, 1e-6f);
  EXPECT_NEAR(cy, 0.0f, 1e-6f);
  EXPECT_NEAR(r, 1.0f, 1e-6f);
  // The three points lie on one steep line, x growing by only 4e-5 for each step of 1 in y, so no
  // circle passes through them.
  circle(0, 0, 4e-5f, 1, 8e-5f, 2, &cx, &cy, &r, &status);
  EXPECT_EQ(status, 1);

  float angle = 0;
  EXPECT_EQ(orient(&angle, 0, 0, 1, 0, 1, 1), 1);
  EXPECT_NEAR(angle, 1.5707964f, 1e-6f);

  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  // The arc runs from 5.5 through 0 to 3.5 radians. It passes 0, pi/2 and pi, which give xMax 1,
  // yMax 1 and xMin -1, but not 3*pi/2, so yMin is the lower end point, sin(5.5), about -0.71.
  // Note that yMax is the last argument, after the inputs.
  arcRect(&xMin, &yMin, &xMax, 0, 0, 1, 5.5f, 3.5f, &yMax);
  EXPECT_NEAR(xMin, -1.0f, 1e-6f);
  EXPECT_NEAR(yMin, std::sin(5.5f), 1e-6f);
  EXPECT_NEAR(xMax, 1.0f, 1e-6f);
  EXPECT_NEAR(yMax, 1.0f, 1e-6f);
}

TEST_F(ExportsTest, ClipperWorksInPlace) {
  auto* bounds = Bind<decltype(::SetClipBounds)>("SetClipBounds");
  auto* clip = Bind<decltype(::Clipper)>("Clipper");
  auto* outcode = Bind<decltype(::Outcode)>("Outcode");

  bounds(1, -1, 1, -1);  // top, bottom, right, left
  // A point on the boundary counts as inside. The point (2, 2) is beyond both the top and the
  // right, and the two bits together make 10.
  EXPECT_EQ(outcode(0, 1), 0);
  EXPECT_EQ(outcode(2, 2), 10);
  float x1 = 0, y1 = 0, x2 = 5, y2 = 0;
  EXPECT_EQ(clip(&x1, &y1, &x2, &y2), 1);
  EXPECT_FLOAT_EQ(x1, 1.0f);  // the moved end comes back first
  EXPECT_FLOAT_EQ(x2, 0.0f);
  EXPECT_EQ(clip(nullptr, &y1, &x2, &y2), 2);
}

QbxEntityHead Line(float x1, float y1, float x2, float y2) {
  QbxEntityHead e{};
  e.Kind = 2;
  e.X1 = x1;
  e.Y1 = y1;
  e.X2 = x2;
  e.Y2 = y2;
  return e;
}

TEST_F(ExportsTest, TrimmerRewritesTheCallersRecords) {
  auto* trim = Bind<decltype(::trimmer)>("trimmer");

  // A caller's record is longer than the head: what follows must survive.
  struct Record {
    QbxEntityHead head;
    const char* fontName;
    const char* text;
  };
  Record element{Line(0, 0, 10, 0), "font", "text"};
  element.head.Color = 11;
  element.head.Layer = 3;
  element.head.Mark = 7;
  // Kind starts as 4 so that the 2 expected below shows the record was overwritten.
  Record second{{}, "f2", "t2"};
  second.head.Kind = 4;
  const QbxEntityHead edge1 = Line(4, -5, 4, 5);
  const QbxEntityHead edge2 = Line(6, -5, 6, 5);

  // The cuts at x = 4 and x = 6 take out the part around x = 5. The element keeps 0 to 4; the
  // second record gets the rest, running from the old end at 10 back to 6, with the element's
  // color, layer and mark.
  EXPECT_EQ(trim(&edge1, &edge2, &element.head, &second.head, 5, 0.5f), -1);
  EXPECT_FLOAT_EQ(element.head.X1, 0.0f);
  EXPECT_FLOAT_EQ(element.head.X2, 4.0f);
  EXPECT_EQ(second.head.Kind, 2);
  EXPECT_EQ(second.head.Color, 11);
  EXPECT_EQ(second.head.Layer, 3);
  EXPECT_EQ(second.head.Mark, 7);
  EXPECT_FLOAT_EQ(second.head.X1, 10.0f);
  EXPECT_FLOAT_EQ(second.head.X2, 6.0f);
  EXPECT_STREQ(element.text, "text");
  EXPECT_STREQ(second.fontName, "f2");

  // Nothing cut: the element stays, the second piece is marked free.
  QbxEntityHead parallel = Line(0, 1, 10, 1);
  QbxEntityHead none{};
  QbxEntityHead el = Line(0, 0, 10, 0);
  QbxEntityHead out{};
  // Set to a used kind first, so that the 0 below proves the call cleared it.
  out.Kind = 3;
  EXPECT_EQ(trim(&parallel, &none, &el, &out, 5, 0), 0);
  EXPECT_EQ(out.Kind, 0);
  EXPECT_FLOAT_EQ(el.X2, 10.0f);
}

TEST_F(ExportsTest, RemoveMacroDeletesItsKeysInTheWindowsFolder) {
  const qbx::tests::TempFolder temp("qbx-exports");
  const auto dir = temp.Path();
  ::setenv("QBX_WINDOWS_DIR", dir.c_str(), 1);
  {
    std::ofstream out(dir / "WPOSTS.INI", std::ios::binary);
    out << "[Mill]\r\nM1N=Start\r\nM1L1=G90\r\nM2N=End\r\nM2L1=M30\r\n";
  }
  auto* remove = Bind<decltype(::RemoveMacro)>("RemoveMacro");
  remove("Mill", 1);
  // A null section must change nothing; the comparison below covers both calls. It also shows that
  // macro 2 keeps its number after macro 1 is gone.
  remove(nullptr, 1);
  std::ifstream in(dir / "WPOSTS.INI", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "[Mill]\r\nM2N=End\r\nM2L1=M30\r\n");
}

TEST_F(ExportsTest, NonFiniteInputNeverHangsOrLeaksNaN) {
  auto* cc = Bind<decltype(::Intersect_CC)>("Intersect_CC");
  auto* clip = Bind<decltype(::Clipper)>("Clipper");
  auto* bounds = Bind<decltype(::SetClipBounds)>("SetClipBounds");
  auto* circle = Bind<decltype(::Circle3pt)>("Circle3pt");
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();

  int16_t status = 0;
  cc(nan, 0, 1, 0, 0, 1, &status);
  // Only success is ruled out; which refusal code comes back is left open.
  EXPECT_NE(status, 0);
  bounds(1, -1, 1, -1);
  float x1 = nan, y1 = 0, x2 = inf, y2 = -inf;
  EXPECT_EQ(clip(&x1, &y1, &x2, &y2), 2);
  float cx = 0, cy = 0, r = 0;
  circle(inf, 0, 1, nan, 2, 3, &cx, &cy, &r, &status);
  // Infinite results would pass; only NaN is excluded, and the status is not checked.
  EXPECT_FALSE(std::isnan(cx) || std::isnan(cy) || std::isnan(r));
}

}  // namespace
