/*
 * Lays out three small shop calculators, each a set of input boxes above a computed output, and
 * turns their contents into report text. The constructors create the boxes through the base class
 * helpers and bind a recompute to each input with BindField; the arithmetic is left to the core
 * functions. Each Report reads the boxes and the output as they stand and computes nothing, so it
 * is only as current as the last recompute.
 */
#include "calculators/ui/stock_dialogs.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "calculators/core/belt_and_bar_stock.h"
#include "calculators/core/gage_blocks.h"

namespace qbx::calculators {

namespace {
float Single(const QLineEdit* box) { return static_cast<float>(CalculatorDialog::Number(box)); }
// The list item's whole text, as the report takes it.
constexpr int kItemText = Qt::UserRole;
}  // namespace

// --- GageBlockDialog ----------------------------------------------------------

GageBlockDialog::GageBlockDialog(QWidget* parent) : CalculatorDialog(parent) {
  setObjectName(QStringLiteral("Gageblockform"));
  setWindowTitle(QStringLiteral("Gage Block Stacker"));
  SetHelpContext(kHelpContext);
  SetDiscardOnClose(true);
  dia1_ = AddField(QStringLiteral("Total Desired Height:"), QStringLiteral("dia1"), QStringLiteral("3.6742"));
  AddRow(new QLabel(QStringLiteral("Use the Following Blocks "), this));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("GBlist"));
  AddRow(list_);
  AddRow(new QLabel(QStringLiteral("Based on a Standard 81 Block, Inch Gage Block Set"), this));
  QPushButton* calc = AddButton(QStringLiteral("C&alc"), QStringLiteral("Command3"));
  AddOk(QStringLiteral("O&k"), QStringLiteral("BOK"));
  AddCancel(QStringLiteral("C&ancel"), QStringLiteral("Command2"));
  AddHelp(QStringLiteral("&Help"), QStringLiteral("Command1"));
  connect(calc, &QPushButton::clicked, this, &GageBlockDialog::Calc);
  // The height is rewritten by GageHeightText before Stack reads the box, so the blocks are picked
  // for the same text that the user sees and the report prints.
  BindField(dia1_, [this] {
    SetBytes(dia1_, GageHeightText(Number(dia1_)));
    Stack();
  });
}

void GageBlockDialog::keyPressEvent(QKeyEvent* event) {
  // Esc presses Calc here, not Cancel.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    Calc();
    return;
  }
  // Other keys, and Escape with a modifier held, keep the base class's handling.
  CalculatorDialog::keyPressEvent(event);
}

// Leaves the focused box first, so a height still being typed goes through its binding before the
// stacking. When LeaveFocusedField returns false, the list stays as it was.
void GageBlockDialog::Calc() {
  if (!LeaveFocusedField()) return;
  Stack();
}

// Rebuilds the list from the text in dia1_: one item per block in the order StackGageBlocks gives
// them, then the remainder last. Clearing first keeps repeated runs from piling up.
void GageBlockDialog::Stack() {
  list_->clear();
  const GageStack stack = StackGageBlocks(Bytes(dia1_));
  auto add = [this](const std::string& text, const QString& shown) {
    // Passing list_ as the parent both appends the item and gives the list ownership, so clear()
    // deletes it.
    auto* item = new QListWidgetItem(shown, list_);
    // The untrimmed text travels with the item, because the shown text of the remainder has lost
    // its line break.
    item->setData(kItemText, QString::fromLatin1(text.c_str()));
  };
  for (const std::string& block : stack.blocks) add(block, QString::fromLatin1(block.c_str()));
  // The remainder item starts with a line break: the list shows it as a row
  // of its own without it.
  add(stack.remainder, QString::fromLatin1(stack.remainder.c_str()).trimmed());
}

// Reads the items back instead of stacking again, so the report matches the list; an empty list
// passes on an empty vector.
std::string GageBlockDialog::Report() const {
  std::vector<std::string> items;
  for (int i = 0; i < list_->count(); ++i) items.push_back(Bytes(list_->item(i)->data(kItemText).toString()));
  return GageBlockReport(Bytes(dia1_), items);
}

// --- BeltLengthDialog --------------------------------------------------------------

BeltLengthDialog::BeltLengthDialog(QWidget* parent) : CalculatorDialog(parent) {
  setObjectName(QStringLiteral("Beltcalc"));
  setWindowTitle(QStringLiteral("Belt Length Calculator"));
  SetHelpContext(kHelpContext);
  SetDiscardOnClose(true);
  dia1_ = AddField(QStringLiteral("Diameter #1::"), QStringLiteral("Dia1"), QStringLiteral("1.0000"));
  dia2_ = AddField(QStringLiteral("Diameter #2:"), QStringLiteral("Dia2"), QStringLiteral("2.0000"));
  cdist_ = AddField(QStringLiteral("Center Distance:"), QStringLiteral("Cdist"), QStringLiteral("12.0000"));
  // Only a starting text; calc overwrites it when a bound box runs it.
  length_ = AddResult(QStringLiteral("Belt Length: "), QStringLiteral("Beltlength"), QStringLiteral("28.73083"));
  AddOk(QStringLiteral("O&k"), QStringLiteral("BOK"));
  AddCancel(QStringLiteral("C&ancel"), QStringLiteral("Command2"));
  AddHelp(QStringLiteral("&Help"), QStringLiteral("Command1"));
  // One closure serves all three boxes, since the length depends on each of them. It captures just
  // this, so it reads the boxes' current text at every run.
  auto calc = [this] { SetBytes(length_, BeltLengthText(Single(dia1_), Single(dia2_), Single(cdist_))); };
  for (QLineEdit* box : {dia1_, dia2_, cdist_}) BindField(box, calc);
}

std::string BeltLengthDialog::Report() const {
  return BeltReport(Bytes(dia1_), Bytes(dia2_), Bytes(cdist_), Bytes(length_->text()));
}

// --- BarStockDialog -----------------------------------------------------------------

BarStockDialog::BarStockDialog(QWidget* parent) : CalculatorDialog(parent) {
  setObjectName(QStringLiteral("Barstock"));
  setWindowTitle(QStringLiteral("Bar Stock Parts Count"));
  SetHelpContext(kHelpContext);
  SetDiscardOnClose(true);
  bar_ = AddField(QStringLiteral("Bar Length::"), QStringLiteral("edbarlen"), QStringLiteral("72.0000"));
  hold_ = AddField(QStringLiteral("Holding Length:"), QStringLiteral("edholdlen"), QStringLiteral("2.0000"));
  part_ = AddField(QStringLiteral("Part Length:"), QStringLiteral("edpartlen"), QStringLiteral("1.6250"));
  face_ = AddField(QStringLiteral("Face Stock:"), QStringLiteral("edfstock"), QStringLiteral("0.0300"));
  cut_ = AddField(QStringLiteral("Cutoff Width:"), QStringLiteral("edcutwidth"), QStringLiteral("0.1875"));
  // The object name is the same as that of the belt dialog's label, so a lookup by name has to
  // start from the right dialog.
  count_ = AddResult(QStringLiteral("Number of Parts: "), QStringLiteral("Beltlength"), QStringLiteral("0.0000"));
  AddOk(QStringLiteral("O&k"), QStringLiteral("BOK"));
  AddCancel(QStringLiteral("C&ancel"), QStringLiteral("Command2"));
  AddHelp(QStringLiteral("&Help"), QStringLiteral("Command1"));
  auto calc = [this] {
    // All five arguments are floats, so swapping two of them would still compile and give a wrong
    // count.
    SetBytes(count_, BarPartsText(Single(bar_), Single(hold_), Single(part_), Single(face_), Single(cut_)));
  };
  for (QLineEdit* box : {bar_, hold_, part_, face_, cut_}) BindField(box, calc);
}

std::string BarStockDialog::Report() const {
  return BarStockReport(Bytes(bar_), Bytes(hold_), Bytes(part_), Bytes(face_), Bytes(cut_),
                        Bytes(count_->text()));
}

}  // namespace qbx::calculators
