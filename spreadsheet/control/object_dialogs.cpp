/*
 * Builds the dialogs that edit drawing objects and writes their inputs back. The constructors fill
 * the inputs from the object and add the form to Body(); Apply() reads them again. Apply() returns
 * a message when the input is refused, before any object is touched, and an empty string once the
 * values are stored. The objects are held by pointer or reference, so they must outlive the dialog
 * and stay at their addresses while it is open.
 */
#include "spreadsheet/control/object_dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

#include "spreadsheet/core/book.h"

namespace qbx::spreadsheet::control {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

LineStyleDlg::LineStyleDlg(Book& b, std::vector<DrawingObject*> objects, const QString& title, QWidget* parent)
    : ControlDialog(b, "Line Style", title, parent), objects_(std::move(objects)) {
  // The first object gives the starting values for the whole selection; with an empty selection
  // the fixed defaults below are shown.
  const DrawingObject* first = objects_.empty() ? nullptr : objects_.front();
  style_ = new QComboBox(this);
  style_->setObjectName("style");
  // The order is the stored code: Apply() writes the index as lineStyle, and the pen table in
  // object_painter.cpp has the same order, so 2 is a dashed line in both.
  style_->addItems({"None", "Solid", "Dash", "Dot", "Dash dot", "Dash dot dot"});
  style_->setCurrentIndex(first ? first->lineStyle : 1);
  color_ = new QSpinBox(this);
  color_->setObjectName("color");
  color_->setRange(1, 56);
  // The object holds a colour, not an entry number, so the entries are searched and the first
  // match is shown. Without a match the box stays at its minimum, 1.
  for (int e = 1; e <= 56; ++e) if (first && b.PaletteEntry(e) == first->lineColor) { color_->setValue(e); break; }
  weight_ = new QSpinBox(this);
  weight_->setObjectName("weight");
  weight_->setRange(0, 72);
  // The weight is kept in twips, 20 to the point. The division is whole: 40 twips show as 2.
  weight_->setValue(first ? first->lineWeight / 20 : 1);
  auto* form = new QFormLayout;
  form->addRow("&Style:", style_);
  form->addRow("&Colour (palette entry):", color_);
  form->addRow("&Weight (points):", weight_);
  Body()->addLayout(form);
}

QString LineStyleDlg::Apply() {
  if (objects_.empty()) return "Select a drawing object first.";
  for (DrawingObject* o : objects_) {
    o->lineStyle = static_cast<int16_t>(style_->currentIndex());
    o->lineColor = book_.PaletteEntry(color_->value());
    // The largest weight, 72 points, gives 1440 twips, which fits the 16 bits.
    o->lineWeight = static_cast<int16_t>(weight_->value() * 20);
  }
  return {};
}

ObjNameDlg::ObjNameDlg(Book& b, DrawingObject& object, const std::vector<DrawingObject>& all, const QString& title, QWidget* parent)
    : ControlDialog(b, "Object Name", title, parent), object_(object), all_(all) {
  name_ = new QLineEdit(Q(object.name), this);
  name_->setObjectName("name");
  auto* form = new QFormLayout;
  form->addRow("&Name:", name_);
  Body()->addLayout(form);
}

QString ObjNameDlg::Apply() {
  std::string name = name_->text().trimmed().toStdString();
  if (name.empty()) return "Type a name for the object.";
  // The object itself is skipped by address, so all_ must be the list that holds it and not a
  // copy. Keeping the name, or changing just its case, therefore passes.
  for (const DrawingObject& o : all_)
    if (&o != &object_ && CompareNoCase(o.name, name) == 0) return "Another object is named \"" + Q(name) + "\".";
  object_.name = name;
  return {};
}

ObjOptionsDlg::ObjOptionsDlg(Book& b, DrawingObject& object, const QString& title, QWidget* parent)
    : ControlDialog(b, "Object Options", title, parent), object_(object) {
  auto* form = new QFormLayout;
  // Inputs are made just for the fields the type uses. The others stay null, and Apply() tests for
  // that.
  if (object.type == ObjectType::Button || object.type == ObjectType::CheckBox) {
    caption_ = new QLineEdit(Q(object.caption), this);
    caption_->setObjectName("caption");
    form->addRow("&Caption:", caption_);
  }
  if (object.type == ObjectType::CheckBox || object.type == ObjectType::DropDown) {
    linkedCell_ = new QLineEdit(Q(object.linkedCell), this);
    linkedCell_->setObjectName("linkedCell");
    form->addRow("&Linked cell:", linkedCell_);
  }
  if (object.type == ObjectType::DropDown) {
    itemRange_ = new QLineEdit(Q(object.itemRange), this);
    itemRange_->setObjectName("itemRange");
    form->addRow("&Items:", itemRange_);
  }
  Body()->addLayout(form);
}

QString ObjOptionsDlg::Apply() {
  Range r;
  std::string linked = linkedCell_ ? linkedCell_->text().trimmed().toStdString() : std::string();
  std::string items = itemRange_ ? itemRange_->text().trimmed().toStdString() : std::string();
  // Both checks come before the first store, so a refused range leaves the caption unchanged too.
  // Empty text passes and clears the link or the item range.
  if (!linked.empty() && (!ParseRangeText(linked, r) || r.r1 != r.r2 || r.c1 != r.c2)) return "The linked cell is one cell, such as B4.";
  if (!items.empty() && !ParseRangeText(items, r)) return "The items are a range, such as D1:D5.";
  if (caption_) object_.caption = caption_->text().toStdString();
  if (linkedCell_) object_.linkedCell = linked;
  if (itemRange_) object_.itemRange = items;
  return {};
}

}  // namespace qbx::spreadsheet::control
