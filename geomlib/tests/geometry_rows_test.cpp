// Geometry rows are written the same way whatever the locale.
#include "geomlib/core/geometry_rows.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace qbx::geomlib {
namespace {

TEST(GeometryRowsTest, RowsInEveryFormUnderACommaLocale) {
  // A null locale only asks for the current name. The answer is copied into a string because a
  // later setlocale call may overwrite the storage it points to.
  const char* old = std::setlocale(LC_ALL, nullptr);
  const std::string saved = old != nullptr ? old : "C";
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // a comma locale where it is installed

  struct Case {
    float value;
    const char* text;
  };
  const Case reals[] = {{0.5f, "0.500000"},       {-2, "-2.000000"},
                        {-0.0000004f, "0.000000"}, {0.0000006f, "0.000001"},
                        {123456.75f, "123456.750000"}};
  // At six decimals -0.0000004 rounds to zero and must lose its minus sign, while 0.0000006 rounds
  // up to 0.000001.
  for (const Case& c : reals) EXPECT_EQ(RowReal(c.value), c.text) << c.value;

  std::string out;
  AppendLineRow(out, 1, 0, 0.25f, -1, 3, 4.5f);
  AppendGeometryRow(out, {kRowArc, 7, 12, 0, 1, 2, 0.5f, 0, 0, 90, 450});
  AppendGeometryEndRow(out);
  EXPECT_EQ(out,
            "2 1 0 0 0.250000 -1.000000 0.0 3.000000 4.500000 0.0 0.0\r\n"
            "3 7 12 0 1.000000 2.000000 0.500000 0.000000 0.000000 90.000000 450.000000\r\n"
            "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\r\n");
  // The checks above are EXPECT, not ASSERT, so a failure still reaches this line and the process
  // locale is put back.
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace qbx::geomlib
