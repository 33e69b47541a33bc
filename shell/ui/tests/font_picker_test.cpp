// The font dialog: sizes with a decimal point, the range it refuses, and the
// style of the starting font chosen.
#include "shell/ui/font_picker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTimer>

#include "shell/ui/prompter.h"

namespace qbx::shell {
namespace {

// Types size into the open dialog and presses OK (then Cancel when OK left
// it open); returns the font chosen.
std::optional<QFont> ChooseSize(const QFont& start, const QString& size, bool* styleChosen = nullptr) {
  // Ask does not return until the dialog is closed, so the work on it is queued first. The zero
  // timer fires once events run inside Ask, when the picker is the active modal widget.
  QTimer::singleShot(0, [size, styleChosen] {
    auto* picker = qobject_cast<FontPicker*>(QApplication::activeModalWidget());
    ASSERT_NE(picker, nullptr);
    // Read before the size is typed, so it tells whether the dialog opened with a style already
    // selected.
    if (styleChosen != nullptr) {
      *styleChosen = picker->findChild<QListWidget*>(QStringLiteral("style"))->currentItem() != nullptr;
    }
    picker->findChild<QComboBox*>(QStringLiteral("size"))->setEditText(size);
    picker->accept();
    // A refused size leaves the dialog open, and Ask would then not return. Cancelling ends it and
    // gives no font.
    if (picker->isVisible()) picker->reject();
  });
  return FontPicker::Ask(start, nullptr);
}

TEST(FontPicker, SizesKeepTheirDecimalsAndStayInTheRange) {
  ScriptedPrompter prompter;
  PrompterOverride use(prompter);
  QFont start(QStringLiteral("DejaVu Sans"));
  // 10 is none of the accepted sizes below, so a start font handed back unchanged cannot pass for
  // a chosen one.
  start.setPointSize(10);
  // Both ends count as inside the range, and half a point beyond either is refused. 105 is what
  // 10.5 would become if its point were dropped. Blanks around a number are ignored, but a decimal
  // comma is refused.
  struct Case {
    const char* typed;
    std::optional<double> chosen;  // nothing: refused
  } cases[] = {{"10.5", 10.5}, {" 12 ", 12}, {"4", 4}, {"72", 72}, {"3.5", std::nullopt},
               {"72.5", std::nullopt}, {"105", std::nullopt}, {"10,5", std::nullopt}, {"", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The prompter keeps its calls from round to round. Cleared here, the count of one message
    // below belongs to this size alone.
    prompter.ClearCalls();
    bool styleChosen = false;
    const std::optional<QFont> font = ChooseSize(start, QString::fromLatin1(c.typed), &styleChosen);
    EXPECT_TRUE(styleChosen);
    const auto messages = prompter.CallsOf(ScriptedPrompter::Kind::Message);
    if (c.chosen) {
      ASSERT_TRUE(font.has_value());
      EXPECT_EQ(font->pointSizeF(), *c.chosen);
      EXPECT_EQ(font->family(), QStringLiteral("DejaVu Sans"));
      EXPECT_TRUE(messages.empty());
    } else {
      EXPECT_FALSE(font.has_value());  // kept open, then cancelled
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].text, QStringLiteral("The size must be a number of points from 4 to 72."));
    }
  }
}

TEST(FontPicker, StartsAtTheFontsStyle) {
  QFont bold(QStringLiteral("DejaVu Sans"));
  bold.setBold(true);
  bold.setPointSizeF(11.5);
  // The picker is neither shown nor accepted here: the constructor alone must select the style and
  // fill in the size, and Chosen reads them back.
  FontPicker picker(bold);
  const QListWidgetItem* style = picker.findChild<QListWidget*>(QStringLiteral("style"))->currentItem();
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->text(), QStringLiteral("Bold"));
  EXPECT_EQ(picker.findChild<QComboBox*>(QStringLiteral("size"))->currentText(), QStringLiteral("11.5"));
  EXPECT_TRUE(picker.Chosen().bold());
  EXPECT_EQ(picker.Chosen().pointSizeF(), 11.5);
}

}  // namespace
}  // namespace qbx::shell
