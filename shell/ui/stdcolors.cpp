/*
 * Offers a fixed set of palette colours as radio buttons in one modal box that stays in memory
 * between showings. The constructor builds the buttons from PaletteColor and gives each its colour
 * number as group id, so the checked id is itself the answer. Pick goes through Choose, which
 * fetches the shared box from Instance, runs it and reads SelectedColor. The selection lives in
 * the button group between showings, and only the close box clears it.
 */
#include "shell/ui/stdcolors.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shell/core/palette.h"
#include "shell/ui/twips.h"
#include "shell/ui/dialog_kit.h"
#include "shell/ui/title_width.h"

namespace qbx::shell {

namespace {
// A QPointer turns null by itself when the box is destroyed, so Instance then makes a new one and
// the free SelectedColor answers 0 instead of reading a dead object.
QPointer<Stdcolors> g_box;
constexpr int kFirstColor = 1;
constexpr int kLastColor = 15;
}  // namespace

Stdcolors::Stdcolors(QWidget* parent) : DialogBase(parent) {
  setObjectName(QStringLiteral("Stdcolors"));
  setWindowTitle(QStringLiteral("Color Selection"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto* frame = new QGroupBox(QStringLiteral("Standard Colors"), this);
  frame->setObjectName(QStringLiteral("Frame3D1"));
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->setSpacing(0);
  options_ = new QButtonGroup(this);
  options_->setExclusive(true);
  for (int i = kFirstColor; i <= kLastColor; ++i) {
    // The number with its sign position: a blank, then the digits.
    auto* option = new QRadioButton(QStringLiteral("COLOR #  %1").arg(i), frame);
    // Object names count from 0 while colours count from 1: colour 1 is Option3D1_0 and colour 15
    // is Option3D1_14.
    option->setObjectName(QStringLiteral("Option3D1_%1").arg(i - 1));
    const Rgb rgb = PaletteColor(i);
    const QColor color(rgb.red, rgb.green, rgb.blue);
    QPalette palette = option->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    option->setPalette(palette);
    options_->addButton(option, i);
    frameLayout->addWidget(option);
  }

  auto* ok = DefaultButton(this, QStringLiteral("&Ok"), QStringLiteral("Bok"));
  auto* cancel = NamedButton(this, QStringLiteral("C&ancel"), QStringLiteral("Bcancel"));
  connect(ok, &QPushButton::clicked, this, &DialogBase::Ok);
  connect(cancel, &QPushButton::clicked, this, &DialogBase::Cancel);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame, 1);
  layout->addLayout(buttons);

  SetFixedSizeTwips(this, kWidthTwips, kHeightTwips);
  WidenForTitle(this);  // "Color Selection" whole in the title bar
}

Stdcolors& Stdcolors::Instance() {
  if (g_box.isNull()) g_box = new Stdcolors;
  return *g_box;
}

// A cancelled box falls back here: with 7 as currentColor, Choose returns nothing and Pick returns
// 7.
int Stdcolors::Pick(int currentColor) { return Choose(currentColor).value_or(currentColor); }

// The box is not preset to currentColor, which serves only as the answer when Ok is pressed with
// nothing selected.
std::optional<int> Stdcolors::Choose(int currentColor) {
  Stdcolors& box = Instance();
  CenterOnScreen(&box);
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return box.SelectedColor() != 0 ? box.SelectedColor() : currentColor;
}

int Stdcolors::SelectedColor() const {
  const int id = options_->checkedId();
  // checkedId is -1 while no button is checked; the range test turns that into 0.
  return id >= kFirstColor && id <= kLastColor ? id : 0;
}

void Stdcolors::CloseBoxPressed() {
  Cancel();
  ClearSelection();
}

void Stdcolors::ClearSelection() {
  // An exclusive group does not let its checked button be unchecked, so the rule is lifted for the
  // loop and restored afterwards.
  options_->setExclusive(false);
  for (QAbstractButton* b : options_->buttons()) b->setChecked(false);
  options_->setExclusive(true);
}

// Asking does not create the box.
int SelectedColor() { return g_box.isNull() ? 0 : g_box->SelectedColor(); }

}  // namespace qbx::shell
