// The four report entry points through dlopen: binding, null buffers, the
// caller's buffer never passed, and nothing written on a failure status.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "geomlib/exports/qbxlib32.h"

namespace {

// Calls the report functions through pointers looked up by name in the shared library, as an
// outside caller would. The library is opened once for the whole suite, while the pointers are
// bound anew before each test. The number of decimals set through Setdgr outlives a call, so it is
// put to 5 before and after each test. The tests then pass their own buffers and check the status
// together with the bytes left in them.
class ReportExportsTest : public ::testing::Test {
 protected:
  // RTLD_NOW resolves undefined functions at load time, so a library with a missing dependency
  // fails here and not in the middle of a test. The result is checked in SetUp.
  static void SetUpTestSuite() { handle_ = dlopen(QBXLIB32_PATH, RTLD_NOW | RTLD_LOCAL); }
  static void TearDownTestSuite() {
    if (handle_ != nullptr) dlclose(handle_);
    handle_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(handle_, nullptr) << dlerror();
    triangle_ = Bind<decltype(::Triangle)>("Triangle");
    thread_ = Bind<decltype(::ThreadCalc)>("ThreadCalc");
    poly_ = Bind<decltype(::PolyCalc)>("PolyCalc");
    gears_ = Bind<decltype(::Gears)>("Gears");
    setdgr_ = Bind<decltype(::Setdgr)>("Setdgr");
    ASSERT_TRUE(triangle_ && thread_ && poly_ && gears_ && setdgr_);
    Decimals(5);
  }
  void TearDown() override {
    // TearDown also runs after a fatal failure in SetUp, when the pointer may still be null.
    if (setdgr_ != nullptr) Decimals(5);
  }

  template <typename F>
  static F* Bind(const char* name) {
    // dlsym knows no types: F comes from the header's declaration, so the signature there has to
    // match the library. An unknown name gives null, which SetUp catches.
    return reinterpret_cast<F*>(dlsym(handle_, name));
  }
  void Decimals(int16_t d) { setdgr_(&d); }

  static void* handle_;
  decltype(::Triangle)* triangle_ = nullptr;
  decltype(::ThreadCalc)* thread_ = nullptr;
  decltype(::PolyCalc)* poly_ = nullptr;
  decltype(::Gears)* gears_ = nullptr;
  decltype(::Setdgr)* setdgr_ = nullptr;
};

void* ReportExportsTest::handle_ = nullptr;

// Not zero, so a terminating NUL written one byte too far shows up as well.
constexpr char kCanary = '\x5A';

// With a buffer, the same triangle and thread inputs succeed with 0 and -1; here the null pointer
// alone changes the result. Note that 0 means success for Triangle but failure for ThreadCalc.
TEST_F(ReportExportsTest, NullBufferReturnsAsForMissingInput) {
  EXPECT_EQ(triangle_(3, 4, 5, 0, 0, 0, nullptr), 1);
  EXPECT_EQ(thread_(1, 2, 1, 1, 0.125f, 75, 0.0722f, 1, 1, nullptr), 0);
  EXPECT_EQ(poly_(1, 1, 0, 1, nullptr), 1);
  EXPECT_EQ(gears_(0, 0.31416f, 10, 20, 30, nullptr), 1);
}

TEST_F(ReportExportsTest, ReportsOverwriteTheBufferAndEndWithNul) {
  std::vector<char> buffer(2048, 'x');
  EXPECT_EQ(thread_(1, 2, 1, 1, 0.125f, 75, 0.0722f, 1, 1, buffer.data()), -1);
  const std::string text(buffer.data());
  EXPECT_EQ(text.rfind("       * * * * * *  Thread Data  * * * * * *\r\n", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
  EXPECT_EQ(triangle_(3, 4, 5, 0, 0, 0, buffer.data()), 0);
  EXPECT_EQ(std::string(buffer.data()).rfind(" Triangle results :\r\n", 0), 0u);
  EXPECT_EQ(poly_(4, 1, 0.5f, 6, buffer.data()), 0);
  EXPECT_NE(std::string(buffer.data()).find("\r\nNgon\r\n"), std::string::npos);
  EXPECT_EQ(gears_(1, 0.31416f, 10, 20, 20, buffer.data()), 0);
  EXPECT_NE(std::string(buffer.data()).find("\r\nStub Gear\r\n"), std::string::npos);
}

// The byte right after the caller's buffer stays untouched however many
// decimals are asked for and however large the values.
TEST_F(ReportExportsTest, CanaryAfterTheBufferSurvivesLongReports) {
  // 32767 is the largest value the int16_t argument can carry.
  const std::vector<int16_t> decimals = {5, 40, 32767};
  for (int16_t d : decimals) {
    Decimals(d);
    // The report may use indexes 0 to 2047; the extra byte at 2048 is the canary. For Triangle the
    // limit is 512.
    std::vector<char> thread(2048 + 1, kCanary);
    EXPECT_EQ(thread_(1, 2, 1, 1, 0.125f, 75, 0.0722f, 1, 1, thread.data()), -1);
    EXPECT_EQ(thread[2048], kCanary) << d;
    EXPECT_LT(std::strlen(thread.data()), 2048u) << d;

    std::vector<char> big(2048 + 1, kCanary);
    EXPECT_EQ(thread_(1, 2, 1, 1, 0.125f, 75, 0.0722f, 3e38f, 1e30f, big.data()), -1);
    EXPECT_EQ(big[2048], kCanary) << d;

    std::vector<char> triangle(512 + 1, kCanary);
    EXPECT_EQ(triangle_(1e15f, 1e15f, 1e15f, 0, 0, 0, triangle.data()), 0);
    EXPECT_EQ(triangle[512], kCanary) << d;
    EXPECT_LT(std::strlen(triangle.data()), 512u) << d;

    for (auto call : std::vector<std::function<int32_t(char*)>>{
             [&](char* b) { return poly_(4, 1, 3e38f, 1e9f, b); },
             [&](char* b) { return gears_(1, 3e38f, 3e37f, 20, 3e38f, b); }}) {
      std::vector<char> other(2048 + 1, kCanary);
      EXPECT_EQ(call(other.data()), 0);
      EXPECT_EQ(other[2048], kCanary) << d;
    }
  }
}

TEST_F(ReportExportsTest, FailureStatusesLeaveTheBufferAsItWas) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<char> buffer(2048);
  for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<char>('A' + i % 26);
  // The copy must be taken before the table below, because its initialisers already make the
  // calls, in order and all on the same buffer. One comparison at the end therefore covers every
  // row.
  const std::vector<char> before = buffer;
  char* b = buffer.data();
  struct Case {
    int32_t expected, got;
  } cases[] = {
      {1, triangle_(0, 0, 0, 0, 0, 0, b)},
      {2, triangle_(1, 0, 0, 0, 0, 0, b)},
      {3, triangle_(1, 1, 3, 0, 0, 0, b)},
      {4, triangle_(1, 0, 0, 100, 90, 0, b)},
      {5, triangle_(1, 3, 0, 30, 0, 0, b)},
      {3, triangle_(nan, 1, 1, 0, 0, 0, b)},
      {0, thread_(1, 2, 1, 1, 0, 75, 0.0722f, 1, 1, b)},
      {0, thread_(1, 2, 1, 1, 0.125f, 0, 0.0722f, 1, 1, b)},
      {0, thread_(1, 2, 1, 1, 0.125f, 75, 0, 1, 1, b)},
      {0, thread_(1, 2, 1, 1, 0.125f, 75, 0.0722f, 0, 1, b)},
      {0, thread_(10, 25, 1, 1, 0.125f, 75, 0.0722f, 1, 1, b)},
      {0, thread_(1, 2, 1, 1, 0.125f, 75, 0.0722f, 1, nan, b)},
      {1, poly_(1, 1, 1, 0, b)},
      {1, poly_(9, 1, 1, 1, b)},
      {-1, poly_(4, 1, 1, 2.5f, b)},
      {1, gears_(0, 0, 10, 20, 30, b)},
      {2, gears_(0, 0.31416f, 10, 0, 30, b)},
      {3, gears_(0, 0.31416f, 10, 20, 1, b)},
  };
  int index = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(c.got, c.expected) << "case " << index++;
  }
  EXPECT_TRUE(buffer == before);
}

}  // namespace
