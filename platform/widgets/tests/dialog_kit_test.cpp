/*
 * Builds small dialogs with the kit's helpers and checks them through Qt itself: names and
 * captions, what Return presses, tab order, placement, parents and the reuse of a single window.
 * Several tests share KitDialog, which lays out one of each common piece; the others call the
 * helpers directly. Tests that send keys or compare geometry first show the dialog and wait until
 * it is exposed, because layouts place their widgets only then.
 */
#include "platform/widgets/dialog_kit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace qbx::widgets {
namespace {

// A dialog with one captioned box over an Ok / Cancel / Help row and an extra
// named button, as the program's dialogs are built.
struct KitDialog {
  // The order of these calls matters: box, extra button, then the row is the focus chain that the
  // tab order test expects.
  explicit KitDialog(ButtonRowLayout rowLayout = ButtonRowLayout::kRightAligned) {
    auto* grid = new QGridLayout;
    field = AddCaptionedBox(&dialog, grid, 0, 0, QStringLiteral("&Depth"), QStringLiteral("Zdepth"),
                            QStringLiteral("0.5"));
    extra = NamedButton(&dialog, QStringLiteral("&Pick"), QStringLiteral("Bpick"));
    buttons = MakeOkCancelHelp(&dialog,
                               {QStringLiteral("O&k"), QStringLiteral("BOK"), QStringLiteral("Bcancel"),
                                QStringLiteral("Bhelp")},
                               rowLayout);
    // The grid is made without a parent; adding it to the dialog's layout gives it an owner.
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(grid);
    layout->addWidget(extra);
    layout->addLayout(buttons.row);
    // The button row test measures against this width: half is 300, three quarters is 450.
    dialog.resize(600, 200);
  }
  // Deletes its child widgets when it goes, so the pointers below don't own what they point to.
  QDialog dialog;
  CaptionedBox field;
  QPushButton* extra = nullptr;
  OkCancelHelp buttons;
};

TEST(DialogKitTest, ControlsAreFoundByTheirNamesWithTheirCaptions) {
  KitDialog kit;
  struct Case {
    const char* name;
    const char* caption;
  };
  // The fixture passes only the Ok caption and the three names, so "C&ancel" and "&Help" must come
  // from MakeOkCancelHelp.
  for (const Case& c : {Case{"BOK", "O&k"}, Case{"Bcancel", "C&ancel"}, Case{"Bhelp", "&Help"},
                        Case{"Bpick", "&Pick"}}) {
    auto* button = kit.dialog.findChild<QPushButton*>(QString::fromLatin1(c.name));
    ASSERT_NE(button, nullptr) << c.name;
    EXPECT_EQ(button->text(), QString::fromLatin1(c.caption)) << c.name;
  }
  auto* box = kit.dialog.findChild<QLineEdit*>(QStringLiteral("Zdepth"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), QStringLiteral("0.5"));
}

// Return in a box presses Ok, even after the focus passed over the other
// buttons: only Ok is a default button.
TEST(DialogKitTest, ReturnInABoxPressesOkOnly) {
  KitDialog kit;
  QSignalSpy ok(kit.buttons.ok, &QPushButton::clicked);
  QSignalSpy others[] = {QSignalSpy(kit.buttons.cancel, &QPushButton::clicked),
                         QSignalSpy(kit.buttons.help, &QPushButton::clicked),
                         QSignalSpy(kit.extra, &QPushButton::clicked)};
  kit.dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&kit.dialog));
  // Qt lets an auto-default button act as the default while it has the focus, so the focus visits
  // the other three before returning to the box.
  for (QPushButton* b : {kit.extra, kit.buttons.cancel, kit.buttons.help}) b->setFocus();
  kit.field.box->setFocus();
  // A line edit leaves Return unhandled, so the key travels up to the dialog, which clicks its
  // default button.
  QTest::keyClick(kit.field.box, Qt::Key_Return);
  EXPECT_EQ(ok.count(), 1);
  for (QSignalSpy& spy : others) EXPECT_EQ(spy.count(), 0);
}

// Return presses the focused button only where it keeps Qt's automatic
// default; anywhere else it presses the dialog's default button.
TEST(DialogKitTest, ReturnOnAFocusedButtonPressesItOnlyWhenItIsAutoDefault) {
  QDialog dialog;
  auto* box = new QLineEdit(&dialog);
  QPushButton* ok = DefaultButton(&dialog, QStringLiteral("OK"), QStringLiteral("Command1"));
  QPushButton* cancel =
      AutoDefaultButton(&dialog, QStringLiteral("Cancel"), QStringLiteral("Command2"));
  QPushButton* named =
      NamedButton(&dialog, QStringLiteral("&Reset"), QStringLiteral("resetButton"));
  auto* layout = new QVBoxLayout(&dialog);
  // The list type is spelled out because a line edit and push buttons give no common pointer type
  // to deduce.
  for (QWidget* w : std::initializer_list<QWidget*>{box, ok, cancel, named}) layout->addWidget(w);
  EXPECT_EQ(ok->objectName(), QStringLiteral("Command1"));
  EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  struct Case {
    QWidget* focused;
    QPushButton* pressed;
  };
  // In the last case Return on the named button must click ok, since that button is not
  // auto-default and the key goes on to the dialog.
  for (const Case& c : {Case{box, ok}, Case{ok, ok}, Case{cancel, cancel}, Case{named, ok}}) {
    // A new spy for each case starts its count at zero, so ok can be expected in three cases.
    QSignalSpy pressed(c.pressed, &QPushButton::clicked);
    c.focused->setFocus();
    QTest::keyClick(c.focused, Qt::Key_Return);
    EXPECT_EQ(pressed.count(), 1) << c.focused->objectName().toStdString();
    // The focus leaves the button, so the dialog's default is Ok again.
    box->setFocus();
  }
}

TEST(DialogKitTest, TabOrderFollowsTheOrderOfMaking) {
  KitDialog kit;
  const QWidget* expected[] = {kit.field.box, kit.extra, kit.buttons.ok, kit.buttons.cancel,
                               kit.buttons.help};
  // Five widgets give four neighbouring pairs. The chain also holds widgets that take no focus,
  // such as labels, so the caption must not come between the box and the next button.
  for (size_t i = 0; i + 1 < std::size(expected); ++i) {
    EXPECT_EQ(expected[i]->nextInFocusChain(), expected[i + 1]) << i;
  }
}

TEST(DialogKitTest, CaptionSitsLeftOfItsBoxAndCarriesItsAccessKey) {
  KitDialog kit;
  // The buddy link is what makes Alt+D, from "&Depth", move the focus to the box.
  EXPECT_EQ(kit.field.caption->buddy(), kit.field.box);
  EXPECT_TRUE(kit.field.caption->alignment() & Qt::AlignRight);
  kit.dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&kit.dialog));
  // Geometry is relative to the parent widget, so these comparisons need the caption and the box
  // to share one.
  EXPECT_LT(kit.field.caption->geometry().right(), kit.field.box->geometry().left());
  EXPECT_EQ(kit.field.caption->geometry().center().y(), kit.field.box->geometry().center().y());
}

// A right-aligned row keeps the buttons at the right; a full-width row spreads
// them from the left edge. Either way they stand Ok, Cancel, Help.
TEST(DialogKitTest, ButtonRowLayouts) {
  for (ButtonRowLayout rowLayout : {ButtonRowLayout::kRightAligned, ButtonRowLayout::kFullWidth}) {
    KitDialog kit(rowLayout);
    kit.dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&kit.dialog));
    const QRect ok = kit.buttons.ok->geometry();
    const QRect cancel = kit.buttons.cancel->geometry();
    const QRect help = kit.buttons.help->geometry();
    EXPECT_LT(ok.right(), cancel.left());
    EXPECT_LT(cancel.right(), help.left());
    const bool right = rowLayout == ButtonRowLayout::kRightAligned;
    // One check serves both layouts: Ok must start beyond the middle when right-aligned and must
    // not when full-width.
    EXPECT_EQ(ok.left() > kit.dialog.width() / 2, right);
    EXPECT_GT(help.right(), kit.dialog.width() * 3 / 4);
  }
}

TEST(DialogKitTest, FramesHoldTheirBoxAndOptions) {
  QDialog dialog;
  const FramedBox pitch =
      MakeFramedBox(&dialog, QStringLiteral("Pitch"), QStringLiteral("Pitch"), QStringLiteral("20"));
  // The frame's name is the box's name with "Frame" added, which leaves "Pitch" itself to the box.
  EXPECT_EQ(pitch.frame->objectName(), QStringLiteral("PitchFrame"));
  EXPECT_EQ(pitch.frame->title(), QStringLiteral("Pitch"));
  EXPECT_EQ(pitch.box->parentWidget(), pitch.frame);
  EXPECT_EQ(pitch.box->text(), QStringLiteral("20"));
  EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("Pitch")), pitch.box);

  // One option made on the dialog, one without parent: the frame takes both.
  QRadioButton* inch = NamedOption(&dialog, QStringLiteral("Inch"), QStringLiteral("Binch"));
  // Nothing owns this button until OptionFrame takes it; from then on the dialog deletes it
  // through the frame.
  QRadioButton* metric = NamedOption(nullptr, QStringLiteral("Metric"), QStringLiteral("Bmetric"));
  QGroupBox* units = OptionFrame(&dialog, QStringLiteral("Units"), QStringLiteral("Frame3"), {inch, metric});
  EXPECT_EQ(units->objectName(), QStringLiteral("Frame3"));
  EXPECT_EQ(inch->parentWidget(), units);
  EXPECT_EQ(metric->parentWidget(), units);
  EXPECT_EQ(dialog.findChild<QRadioButton*>(QStringLiteral("Bmetric")), metric);
  // Options of one frame exclude each other, and the frame checks none itself.
  EXPECT_FALSE(inch->isChecked());
  EXPECT_FALSE(metric->isChecked());
  // Radio buttons exclude each other among siblings, so checking the second clears the first only
  // because both now have the frame as parent.
  inch->setChecked(true);
  metric->setChecked(true);
  EXPECT_FALSE(inch->isChecked());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_LT(inch->geometry().bottom(), metric->geometry().top());
}

TEST(DialogKitTest, SingleWindowIsMadeOnceAndAgainAfterItWasDeleted) {
  // QPointer turns null by itself when its dialog is deleted, which is how SingleWindow can tell
  // that a new one is needed.
  QPointer<QDialog> holder;
  int made = 0;
  auto make = [&made] {
    ++made;
    return new QDialog;
  };
  QDialog& first = SingleWindow(holder, make);
  EXPECT_EQ(&SingleWindow(holder, make), &first);
  EXPECT_EQ(made, 1);
  delete &first;
  QDialog& second = SingleWindow(holder, make);
  // The count proves the second making; comparing addresses would not, as a new dialog may reuse
  // the freed memory.
  EXPECT_EQ(made, 2);
  EXPECT_EQ(holder.data(), &second);
  // These dialogs have no parent, so the test deletes them itself.
  delete &second;
}

}  // namespace
}  // namespace qbx::widgets
