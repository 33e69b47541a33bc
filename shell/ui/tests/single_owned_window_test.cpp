// A command's window exists once: made at its first opening, owned by the
// main window, and made afresh after it was deleted.
#include "shell/ui/dialog_kit.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QMainWindow>
#include <QPointer>

namespace qbx::shell {
namespace {

// A reader that asks for its minimise and maximise buttons.
class Reader : public QDialog {
 public:
  Reader() { setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint); }
};

// The fixture and SingleOwnedWindow share holder_, a QPointer that turns null by itself once its
// window is deleted.
class SingleOwnedWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { SetDialogOwner(&owner_); }
  void TearDown() override {
    // Harmless when a test left no window, since deleting a null pointer does nothing.
    delete holder_.data();
    // Withdrawn while owner_ still exists, so no later test meets a pointer to a destroyed main
    // window.
    SetDialogOwner(nullptr);
  }
  QMainWindow owner_;
  QPointer<Reader> holder_;
};

TEST_F(SingleOwnedWindowTest, MadeOnceOwnedByTheMainWindowAndMadeAgainAfterDeletion) {
  Reader& first = SingleOwnedWindow(holder_);
  EXPECT_EQ(first.parentWidget(), &owner_);
  EXPECT_TRUE(first.isWindow());
  EXPECT_EQ(&SingleOwnedWindow(holder_), &first);
  // This empties holder_, which is how the next call learns that a window must be made.
  delete &first;
  Reader& second = SingleOwnedWindow(holder_);
  // Checked through holder_ and not by comparing with first, because the new window may get the
  // freed address.
  EXPECT_EQ(holder_.data(), &second);
  EXPECT_EQ(second.parentWidget(), &owner_);
}

TEST_F(SingleOwnedWindowTest, TitleButtons) {
  struct Case {
    TitleButtons buttons;
    bool minMax;
  };
  for (const Case& c : {Case{TitleButtons::kCloseOnly, false}, Case{TitleButtons::kAsMade, true}}) {
    // Each case starts with no window, so the flags read below belong to this round's buttons
    // value.
    delete holder_.data();
    Reader& reader = SingleOwnedWindow(holder_, c.buttons);
    const Qt::WindowFlags flags = reader.windowFlags();
    EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), c.minMax);
    EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), c.minMax);
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  }
}

TEST_F(SingleOwnedWindowTest, MadeByTheGivenFunctionOnlyWhenMissing) {
  int made = 0;
  auto make = [&made] {
    ++made;
    return new Reader;
  };
  SingleOwnedWindow(holder_, make);
  SingleOwnedWindow(holder_, make);
  EXPECT_EQ(made, 1);
}

}  // namespace
}  // namespace qbx::shell
