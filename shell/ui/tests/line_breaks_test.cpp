// Texts of the program made ready for Qt's text boxes and the editor.
#include <gtest/gtest.h>

#include <QString>

#include "shell/ui/editor_text.h"
#include "shell/ui/line_breaks.h"

namespace qbx::shell {
namespace {

TEST(LineBreaks, EveryBreakBecomesOneLf) {
  struct Case {
    QString in, out;
  };
  const Case cases[] = {
      {"", ""},
      {"A\r\nB\r\n", "A\nB\n"},
      {"A\rB\r", "A\nB\n"},
      {"A\nB", "A\nB"},
      {"A\n\rB\r\r\n", "A\n\nB\n\n"},
      {"\r", "\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithLfLineBreaks(c.in), c.out) << c.in.toStdString();
    EXPECT_EQ(EditorBytes(c.in), c.out.toStdString()) << c.in.toStdString();
  }
  // The editor keeps a Latin-1 character as its byte and nothing beyond.
  EXPECT_EQ(EditorBytes(QStringLiteral("\u00B0\u00FF\u20AC")), "\xB0\xFF?");
  EXPECT_EQ(FromEditorBytes("\xB0\xFF"), QStringLiteral("\u00B0\u00FF"));
}

}  // namespace
}  // namespace qbx::shell
