// The wait box, the printing box and the colour picker.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <optional>

#include "shell/core/palette.h"
#include "shell/ui/printing_box.h"
#include "shell/ui/stdcolors.h"
#include "shell/ui/title_width.h"
#include "shell/ui/wait_box.h"
#include "shell/ui/tests/window_test_support.h"

namespace qbx::shell {
namespace {

using testing::WhenModal;
using testing::WhenModalAnswer;

// Visibility follows the nesting of the Wait objects. The inner one must neither hide the box when
// it ends nor make a second; only the end of the outer one hides it. The box then stays in memory,
// so Existing still gives it and the next Wait shows the same object.
TEST(WaitTest, BoxIsUpWhileTheOutermostScopeLasts) {
  {
    Wait wait;
    WaitBox* box = WaitBox::Existing();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("QUILLBEX"));
    EXPECT_EQ(box->cursor().shape(), Qt::WaitCursor);
    auto* label = box->findChild<QLabel*>("Label1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Processing, Please Wait ..."));
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->font().pointSize(), 18);
    // Without a close button in its title bar, the box gives the user no such way to dismiss it
    // while work goes on.
    EXPECT_FALSE(box->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    {
      Wait inner;
      EXPECT_TRUE(box->isVisible());
    }
    EXPECT_TRUE(box->isVisible()) << "the inner scope hid the box of the outer one";
  }
  EXPECT_FALSE(WaitBox::Existing()->isVisible());
  WaitBox* first = WaitBox::Existing();
  {
    Wait again;
    EXPECT_EQ(WaitBox::Existing(), first) << "the box is reused";
  }
}

TEST(PrintingTest, CancelEscAndTheCloseBoxCancelTheJobAndHide) {
  Printing::Begin();
  Printing& box = Printing::Instance();
  EXPECT_EQ(box.windowTitle(), QStringLiteral("Printing"));
  EXPECT_EQ(box.findChild<QLabel*>("Label1")->text(), QStringLiteral("Printing ..."));
  EXPECT_EQ(box.findChild<QPushButton*>("Command1")->text(), QStringLiteral("Cancel"));

  using End = std::function<void(Printing&)>;
  // Each row is one way for the user to stop the job, and all three must have the same effect: the
  // job counts as cancelled and the box is hidden.
  const std::pair<const char*, End> ends[] = {
      {"esc", [](Printing& b) { QTest::keyClick(&b, Qt::Key_Escape); }},
      {"cancel", [](Printing& b) {
         QTest::mouseClick(b.findChild<QPushButton*>("Command1"), Qt::LeftButton);
       }},
      {"close box", [](Printing& b) { b.close(); }},
  };
  for (const auto& [name, end] : ends) {
    // Begin must wipe out the cancel left by the round before. Without that, the second and third
    // rounds would start as cancelled jobs.
    Printing::Begin();
    EXPECT_EQ(&Printing::Instance(), &box) << "the box is loaded once";
    EXPECT_FALSE(Printing::Cancelled()) << name;
    EXPECT_TRUE(box.isVisible()) << name;
    end(box);
    EXPECT_TRUE(Printing::Cancelled()) << name;
    EXPECT_FALSE(box.isVisible()) << name;
  }
  // The loop ended with a cancelled job, so this also shows that Begin clears the mark and that
  // End does not set it.
  Printing::Begin();
  Printing::End();
  EXPECT_FALSE(Printing::Cancelled()) << "a job that ends by itself is not cancelled";
  EXPECT_FALSE(box.isVisible());
}

// The items count from 0 and the colours from 1, so item 11 is colour 12.
QRadioButton* Option(QWidget* box, int item) {
  return box->findChild<QRadioButton*>(QStringLiteral("Option3D1_%1").arg(item));
}

// One box serves the whole run, so its story is told in order.
TEST(StdcolorsTest, KeepsTheLastChoiceForTheRun) {
  Stdcolors& box = Stdcolors::Instance();
  EXPECT_EQ(box.windowTitle(), QStringLiteral("Color Selection"));
  EXPECT_GE(box.width(), TitleBarWidth(&box));  // the caption shows whole
  for (int i = 1; i <= 15; ++i) {
    QRadioButton* option = Option(&box, i - 1);
    ASSERT_NE(option, nullptr) << i;
    EXPECT_EQ(option->text(), QStringLiteral("COLOR #  %1").arg(i));
    // Each option's caption is drawn in the colour it stands for, so the text colour must equal
    // the palette entry of the same number.
    const Rgb rgb = PaletteColor(i);
    EXPECT_EQ(option->palette().color(QPalette::WindowText), QColor(rgb.red, rgb.green, rgb.blue))
        << i;
  }
  EXPECT_EQ(Option(&box, 0)->text(), QStringLiteral("COLOR #  1"));
  EXPECT_EQ(box.findChild<QPushButton*>("Bok")->text(), QStringLiteral("&Ok"));
  EXPECT_EQ(box.findChild<QPushButton*>("Bcancel")->text(), QStringLiteral("C&ancel"));

  // First use: nothing selected; OK keeps the caller's colour.
  auto answer = WhenModalAnswer([](QWidget* w) {
    for (int item = 0; item < 15; ++item) EXPECT_FALSE(Option(w, item)->isChecked()) << item;
    QTest::mouseClick(w->findChild<QPushButton*>("Bok"), Qt::LeftButton);
  });
  // The argument is the caller's present colour. With no option selected, OK gives it back
  // unchanged, and SelectedColor stays at 0, which means no choice yet.
  EXPECT_EQ(Stdcolors::Pick(11), 11);
  // The dialog's result is known only after Pick has returned, so it is read here and not in the
  // handler.
  EXPECT_EQ(*answer, QDialog::Accepted);
  EXPECT_EQ(SelectedColor(), 0);

  // Colour 12 and OK.
  answer = WhenModalAnswer([](QWidget* w) {
    QTest::mouseClick(Option(w, 11), Qt::LeftButton);
    QTest::mouseClick(w->findChild<QPushButton*>("Bok"), Qt::LeftButton);
  });
  EXPECT_EQ(Stdcolors::Pick(11), 12);
  EXPECT_EQ(*answer, QDialog::Accepted);
  EXPECT_EQ(SelectedColor(), 12);

  // Shown again: still 12; another colour, then Cancel keeps the caller's.
  bool twelveSelected = false;
  // The caller now passes 12, the colour chosen before. The handler first notes that 12 is still
  // marked, then clicks item 2, which is colour 3, and cancels, so an answer of 3 would mean that
  // Cancel was ignored.
  answer = WhenModalAnswer([&](QWidget* w) {
    twelveSelected = Option(w, 11)->isChecked();
    QTest::mouseClick(Option(w, 2), Qt::LeftButton);
    QTest::mouseClick(w->findChild<QPushButton*>("Bcancel"), Qt::LeftButton);
  });
  EXPECT_EQ(Stdcolors::Pick(12), 12);
  EXPECT_TRUE(twelveSelected);
  EXPECT_EQ(*answer, QDialog::Rejected);

  // The close box counts as Cancel and starts the box afresh.
  answer = WhenModalAnswer([](QWidget* w) { w->close(); });
  // Closing gives back the caller's 5 and also clears the remembered choice, so SelectedColor is 0
  // again as before the first use.
  EXPECT_EQ(Stdcolors::Pick(5), 5);
  EXPECT_EQ(*answer, QDialog::Rejected);
  EXPECT_EQ(SelectedColor(), 0);
}

// Choose tells a Cancel apart from an OK that keeps the caller's colour.
TEST(StdcolorsTest, ChooseAnswersNothingUnlessOk) {
  struct Case {
    const char* name;
    int option;          // the option clicked first (-1: none)
    const char* button;  // "Bok", "Bcancel" or nullptr for the close box
    std::optional<int> answer;
  };
  // The order of the rows matters, since they share the one box. The first closes it and so clears
  // any earlier choice; only then can OK without a click in the second row return the 7 passed in.
  // The last row clicks colour 5 but cancels, and must give nothing rather than 5 or 7.
  const Case cases[] = {
      {"close box", 4, nullptr, std::nullopt},  // also back to the first-use state
      {"OK with no colour", -1, "Bok", 7},
      {"OK with colour 3", 2, "Bok", 3},
      {"Cancel", 4, "Bcancel", std::nullopt},
  };
  for (const Case& c : cases) {
    WhenModal([&c](QWidget* w) {
      if (c.option >= 0) QTest::mouseClick(Option(w, c.option), Qt::LeftButton);
      if (c.button == nullptr) {
        w->close();
      } else {
        QTest::mouseClick(w->findChild<QPushButton*>(c.button), Qt::LeftButton);
      }
    });
    EXPECT_EQ(Stdcolors::Choose(7), c.answer) << c.name;
  }
}

}  // namespace
}  // namespace qbx::shell
