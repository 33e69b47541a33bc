// The engraver with the fonts the kit ships.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

#include "geomlib/core/engraver.h"
#include "platform/testing/temp_folder.h"

namespace qbx::geomlib {
namespace {

namespace fs = std::filesystem;

// Each test runs inside its own temporary folder, because the row file is written to and read from
// the current folder.
class ShippedEngravingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    fs::current_path(work_);
  }
  void TearDown() override {
    // Runs before the members are destroyed, so the process is out of the folder when temp_ goes.
    fs::current_path(old_);
  }

  static std::string Rows() {
    std::ifstream in(kEngravingFileName, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  // The folder text lives in folder_, so it outlasts this call; the next Request overwrites it.
  EngraveRequest Request(int32_t font, std::string_view text) {
    EngraveRequest q;
    q.font = font;
    q.text = text;
    folder_ = std::string(QBX_PROGRAM_FOLDER) + "\\";  // as the program passes it
    q.fontFolder = folder_;
    return q;
  }

  // Members are initialised in this order, and work_ needs temp_ built first.
  qbx::tests::TempFolder temp_{"qbx-engrave"};
  fs::path work_ = temp_.Path();
  fs::path old_;
  std::string folder_;
};

// A capital is 21 font units high: the uprights stand at 4/21 and 18/21, and the bar lies at
// 11/21, all scaled to height 1.
TEST_F(ShippedEngravingTest, CapitalHOfTheSimplexFont) {
  ASSERT_EQ(Engrave(Request(6, "H")), kEngraved);
  EXPECT_EQ(Rows(),
            "2 1 0 0 0.190476 1.000000 0.0 0.190476 0.000000 0.0 0.0\r\n"
            "2 1 0 0 0.857143 1.000000 0.0 0.857143 0.000000 0.0 0.0\r\n"
            "2 1 0 0 0.190476 0.523810 0.0 0.857143 0.523810 0.0 0.0\r\n");
}

TEST_F(ShippedEngravingTest, CapitalsComeOutAtTheHeightAskedFor) {
  for (int32_t font = 1; font <= 10; ++font) {
    SCOPED_TRACE(font);
    ASSERT_EQ(Engrave(Request(font, "HE")), kEngraved);
    std::istringstream rows(Rows());
    double lowest = 1e9, highest = -1e9;
    std::string line;
    int count = 0;
    while (std::getline(rows, line)) {
      std::istringstream fields(line);
      fields.imbue(std::locale::classic());
      double kind, color, layer, mark, x1, y1, r, x2, y2;
      fields >> kind >> color >> layer >> mark >> x1 >> y1 >> r >> x2 >> y2;
      lowest = std::min({lowest, y1, y2});
      highest = std::max({highest, y1, y2});
      ++count;
    }
    // The H of font 6 alone gives three rows, so the second letter must be there too.
    EXPECT_GT(count, 4);
    EXPECT_NEAR(lowest, 0, 0.01);
    EXPECT_NEAR(highest, 1, 0.03);  // the capital heights are whole font units
  }
}

}  // namespace
}  // namespace qbx::geomlib
