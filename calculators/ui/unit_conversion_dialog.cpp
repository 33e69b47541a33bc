/*
 * Converts a number between the two units of the chosen pair, in either direction. The index of
 * the list is the shared key: ApplyType uses it to caption the two frames, and ConvertFrom passes
 * it to ConvertText. Each text box is bound to ConvertFrom with its own side, so an entry in one
 * box rewrites the other.
 */
#include "calculators/ui/unit_conversion_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "calculators/core/unit_conversions.h"
#include "shell/ui/dialog_kit.h"

namespace qbx::calculators {

UnitConversionDialog::UnitConversionDialog(QWidget* parent) : CalculatorDialog(parent) {
  setObjectName(QStringLiteral("CalcsForm"));
  setWindowTitle(QStringLiteral("Conversion Calculators"));
  // No close box and no cancel button; not in the task bar.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  SetHelpContext(kHelpContext);
  auto* layout = new QVBoxLayout(this);
  auto* typeFrame = new QGroupBox(QStringLiteral("Conversion Type"), this);
  auto* typeLayout = new QVBoxLayout(typeFrame);
  ctype_ = new QComboBox(typeFrame);
  ctype_->setObjectName(QStringLiteral("Ctype"));
  ctype_->setEditable(false);
  // Added in table order, so the list index is also the index into kConversionTypes.
  for (const ConversionType& t : kConversionTypes) ctype_->addItem(QString::fromLatin1(t.entry));
  typeLayout->addWidget(ctype_);
  layout->addWidget(typeFrame);
  auto* values = new QHBoxLayout;
  // The frames get no caption here; ApplyType() sets it from the selected pair.
  text1_ = FramedBox(this, QString(), QStringLiteral("Text1"), QString(), &leftFrame_);
  text2_ = FramedBox(this, QString(), QStringLiteral("Text2"), QString(), &rightFrame_);
  values->addWidget(leftFrame_);
  values->addWidget(rightFrame_);
  layout->addLayout(values);
  auto* buttons = new QHBoxLayout;
  auto* ok = shell::NamedButton(this, QStringLiteral("O&k"), QStringLiteral("Command1"));
  auto* help = shell::NamedButton(this, QStringLiteral("&Help"), QStringLiteral("Command2"));
  ok->setDefault(true);
  buttons->addWidget(ok);
  buttons->addWidget(help);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &UnitConversionDialog::Ok);
  connect(help, &QPushButton::clicked, this, &UnitConversionDialog::HelpRequested);
  connect(ctype_, &QComboBox::currentIndexChanged, this, &UnitConversionDialog::ApplyType);
  // A refused box still converts as its leading number reads ("abc" as 0),
  // so the other box never shows a number of another conversion.
  BindField(text1_, [this] { ConvertFrom(true); }, /*emptyAsZero=*/true, [this] { ConvertFrom(true); });
  BindField(text2_, [this] { ConvertFrom(false); }, /*emptyAsZero=*/true, [this] { ConvertFrom(false); });
  // The first addItem has already made index 0 current, so this emits no change signal and
  // ApplyType() has to be called directly for the first captions.
  ctype_->setCurrentIndex(0);
  ApplyType();
}

void UnitConversionDialog::ApplyType() {
  const int i = ctype_->currentIndex();
  // The index is -1 when nothing is selected; cast to size_t it would become a huge subscript,
  // hence the test first.
  if (i < 0 || i >= static_cast<int>(kConversionTypes.size())) return;
  leftFrame_->setTitle(QString::fromLatin1(kConversionTypes[static_cast<std::size_t>(i)].left));
  rightFrame_->setTitle(QString::fromLatin1(kConversionTypes[static_cast<std::size_t>(i)].right));
}

// With left true, Text1 is read and Text2 is written; with false, the reverse. The value is
// narrowed to 32 bits before it is converted.
void UnitConversionDialog::ConvertFrom(bool left) {
  const float x = static_cast<float>(Number(left ? text1_ : text2_));
  SetBytes(left ? text2_ : text1_,
           ConvertText(ctype_->currentIndex(),
                       left ? ConversionDirection::LeftToRight : ConversionDirection::RightToLeft,
                       x));
}

}  // namespace qbx::calculators
