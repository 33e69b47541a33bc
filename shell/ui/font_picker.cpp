/*
 * Lets the user choose a font by family, style and point size while a sample follows the choice. A
 * change of style or size goes straight to UpdateSample; a change of family goes through
 * FillStyles, which lists the new family's styles first. TypedSize alone judges the size text, for
 * the sample, for Chosen and for OK. Ask runs the dialog and reads Chosen after an accepted OK.
 */
#include "shell/ui/font_picker.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>

#include "shell/ui/prompter.h"

namespace qbx::shell {

namespace {

// Four significant digits without trailing zeros: 10 gives "10" and 10.5 gives "10.5". The C
// locale writes the decimal point that TypedSize reads back.
QString SizeText(double points) { return QLocale::c().toString(points, 'g', 4); }

QLabel* Caption(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  return label;
}

}  // namespace

FontPicker::FontPicker(const QFont& initial, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FontPicker"));
  setWindowTitle(QStringLiteral("Font"));

  family_ = new QFontComboBox(this);
  family_->setObjectName(QStringLiteral("family"));
  family_->setCurrentFont(initial);
  style_ = new QListWidget(this);
  style_->setObjectName(QStringLiteral("style"));
  size_ = new QComboBox(this);
  size_->setObjectName(QStringLiteral("size"));
  size_->setEditable(true);
  size_->setInsertPolicy(QComboBox::NoInsert);
  for (int points : QFontDatabase::standardSizes()) {
    // Keeps out of the list the sizes that accept would refuse.
    if (points >= kSmallestSize && points <= kLargestSize) size_->addItem(QString::number(points));
  }
  // pointSizeF() is -1 for a font whose size was set in pixels; the box then starts at 10.
  size_->setEditText(SizeText(initial.pointSizeF() > 0 ? initial.pointSizeF() : 10));
  sample_ = new QLabel(QStringLiteral("AaBbYyZz 0123456789"), this);
  sample_->setObjectName(QStringLiteral("sample"));
  sample_->setMinimumHeight(60);
  sample_->setFrameStyle(QFrame::Box | QFrame::Sunken);
  sample_->setAlignment(Qt::AlignCenter);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &FontPicker::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &FontPicker::reject);

  auto* grid = new QGridLayout(this);
  grid->addWidget(Caption(QStringLiteral("&Font:"), family_, this), 0, 0);
  grid->addWidget(Caption(QStringLiteral("Font st&yle:"), style_, this), 0, 1);
  grid->addWidget(Caption(QStringLiteral("&Size:"), size_, this), 0, 2);
  grid->addWidget(family_, 1, 0, Qt::AlignTop);
  grid->addWidget(style_, 1, 1);
  grid->addWidget(size_, 1, 2, Qt::AlignTop);
  grid->addWidget(sample_, 2, 0, 1, 3);
  grid->addWidget(buttons, 3, 0, 1, 3);

  // Needs size_ and sample_ to exist already, since FillStyles ends in UpdateSample.
  FillStyles(QFontDatabase::styleString(initial));
  connect(family_, &QFontComboBox::currentFontChanged, this, [this] {
    const QListWidgetItem* current = style_->currentItem();
    FillStyles(current != nullptr ? current->text() : QString());
  });
  connect(style_, &QListWidget::currentRowChanged, this, [this] { UpdateSample(); });
  connect(size_, &QComboBox::currentTextChanged, this, [this] { UpdateSample(); });
  UpdateSample();
}

void FontPicker::FillStyles(const QString& wanted) {
  // Clearing and filling the list would emit currentRowChanged while it is half built; the single
  // UpdateSample at the end takes the place of those signals.
  const QSignalBlocker block(style_);
  style_->clear();
  style_->addItems(QFontDatabase::styles(family_->currentFont().family()));
  // The style the font has stays chosen; else the family's first (regular).
  const QList<QListWidgetItem*> same = style_->findItems(wanted, Qt::MatchFixedString);
  if (!same.isEmpty()) {
    style_->setCurrentItem(same.front());
  } else if (style_->count() > 0) {
    style_->setCurrentRow(0);
  }
  UpdateSample();
}

std::optional<double> FontPicker::TypedSize() const {
  bool ok = false;
  const double points = QLocale::c().toDouble(size_->currentText().trimmed(), &ok);
  // Tested as "not inside the range", so a NaN, for which both comparisons are false, is refused
  // too.
  if (!ok || !(points >= kSmallestSize && points <= kLargestSize)) return std::nullopt;
  return points;
}

QFont FontPicker::Chosen() const {
  const QString family = family_->currentFont().family();
  const QListWidgetItem* style = style_->currentItem();
  QFont font = style != nullptr ? QFontDatabase::font(family, style->text(), 10) : QFont(family);
  // The 10 stands in only while the typed size is invalid; after OK the size has passed accept.
  font.setPointSizeF(TypedSize().value_or(10));
  return font;
}

void FontPicker::UpdateSample() {
  // An unfinished size leaves the last sample standing: on the way to "12", the "1" is below 4 and
  // changes nothing.
  if (TypedSize()) sample_->setFont(Chosen());
}

// Returning without QDialog::accept keeps the dialog open, with the whole size selected so that
// typing replaces it.
void FontPicker::accept() {
  if (!TypedSize()) {
    Prompt().Message(QStringLiteral("The size must be a number of points from %1 to %2.")
                         .arg(SizeText(kSmallestSize), SizeText(kLargestSize)),
                     MessageButtons::Ok, MessageIcon::Exclamation);
    size_->setFocus();
    size_->lineEdit()->selectAll();
    return;
  }
  QDialog::accept();
}

std::optional<QFont> FontPicker::Ask(const QFont& initial, QWidget* parent) {
  FontPicker picker(initial, parent);
  if (picker.exec() != QDialog::Accepted) return std::nullopt;
  return picker.Chosen();
}

}  // namespace qbx::shell
