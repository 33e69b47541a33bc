// SheetControl: drawing objects — the drawing mode, selection, order, styles.
#include <algorithm>

#include "spreadsheet/control/sheet_control.h"
#include "spreadsheet/control/grid_view.h"
#include "spreadsheet/control/object_dialogs.h"
#include "spreadsheet/core/sheet_data.h"

namespace qbx::spreadsheet::control {

// Edits the drawing objects of the active sheet, looked up afresh on each call because the sheet
// number is one-based and the data index zero-based. The selection is a list of zero-based indexes
// into that vector, in the order picked, while callers see ids one higher. Code that inserts,
// erases or reorders objects must therefore renew the selection too. Edits that succeed end in
// AfterChange; the editing calls leave a refusal's code in lastCode_, which the const getters
// cannot do.
std::vector<DrawingObject>& SheetControl::Objects() { return book_->Data(book_->Sheet() - 1).objects; }
const std::vector<DrawingObject>& SheetControl::Objects() const { return book_->Data(book_->Sheet() - 1).objects; }

// A refused mode leaves the current one and its cursor alone. An accepted one, even the same mode
// again, drops the points of a half-drawn polygon.
int SheetControl::SetMode(int mode) {
  if (mode != 0 && !IsObjectType(mode)) return lastCode_ = kBadArgument;
  mode_ = mode;
  polygon_.clear();
  grid_->setCursor(mode ? Qt::CrossCursor : Qt::ArrowCursor);
  return kOk;
}

void SheetControl::SetPolyEditMode(int on) {
  polyEdit_ = on ? 1 : 0;
  grid_->update();
}

int SheetControl::SelectionCount() const { return selectedObjects_.empty() ? book_->SelectionCount() : 0; }

// n counts from 0 and the result is an id from 1, so 0 can mean that there is no such entry.
int SheetControl::ObjGetSelection(int n) const {
  if (n < 0 || n >= static_cast<int>(selectedObjects_.size())) return 0;
  return selectedObjects_[n] + 1;
}

int SheetControl::ObjGetType(int id) const {
  if (id < 1 || id > static_cast<int>(Objects().size())) return 0;
  return static_cast<int>(Objects()[id - 1].type);
}

void SheetControl::SelectObject(int index, bool add) {
  if (!add) selectedObjects_.clear();
  // A negative index adds nothing: without add it just empties the selection. An index already
  // selected is not entered twice.
  if (index >= 0 && std::find(selectedObjects_.begin(), selectedObjects_.end(), index) == selectedObjects_.end())
    selectedObjects_.push_back(index);
  grid_->update();
  if (doSelChange_) emit SelChange();
}

// Unlike SelectObject, this emits no SelChange itself.
void SheetControl::ClearObjectSelection() {
  if (selectedObjects_.empty()) return;
  selectedObjects_.clear();
  grid_->update();
}

int SheetControl::AddObject(const DrawingObject& o) {
  DrawingObject made = o;
  if (made.name.empty()) {
    static const char* kNames[] = {"", "Line", "Rectangle", "Oval", "Arc", "Chart", "", "Button", "Polygon", "Check Box", "Drop Down"};
    // The number is the count before adding, plus one: an unnamed rectangle on a sheet with two
    // objects becomes "Rectangle 3". The table is indexed by type value, so its blanks must stay.
    made.name = std::string(kNames[static_cast<int>(o.type)]) + " " + std::to_string(Objects().size() + 1);
  }
  Objects().push_back(made);
  SelectObject(static_cast<int>(Objects().size()) - 1, false);
  AfterChange(kOk);
  return static_cast<int>(Objects().size());
}

int SheetControl::ObjDeleteSelected() {
  if (selectedObjects_.empty()) return lastCode_ = kBadSelection;
  std::vector<int> sel = selectedObjects_;
  // Highest index first, so an erase never shifts one still to come: for 1 and 3, erasing 3 leaves
  // 1 in place.
  std::sort(sel.rbegin(), sel.rend());
  for (int i : sel) Objects().erase(Objects().begin() + i);
  selectedObjects_.clear();
  AfterChange(kOk);
  return kOk;
}

int SheetControl::ObjBringToFront() { return Reorder(true); }
int SheetControl::ObjSendToBack() { return Reorder(false); }

// Splits the objects into selected and others, each keeping its relative order, then joins them
// again. With four objects and indexes 2 and 0 selected, front gives the old order 1, 3, 0, 2 and
// the selection becomes 2, 3. The selection thus ends in drawing order, which can change which
// object counts as the first.
int SheetControl::Reorder(bool front) {
  if (selectedObjects_.empty()) return lastCode_ = kBadSelection;
  auto& all = Objects();
  std::vector<DrawingObject> moved, rest;
  std::vector<int> sel = selectedObjects_;
  std::sort(sel.begin(), sel.end());
  for (size_t i = 0; i < all.size(); ++i) (std::binary_search(sel.begin(), sel.end(), static_cast<int>(i)) ? moved : rest).push_back(all[i]);
  all = front ? rest : moved;
  all.insert(all.end(), front ? moved.begin() : rest.begin(), front ? moved.end() : rest.end());
  selectedObjects_.clear();
  int first = front ? static_cast<int>(rest.size()) : 0;
  for (size_t i = 0; i < moved.size(); ++i) selectedObjects_.push_back(first + static_cast<int>(i));
  AfterChange(kOk);
  return kOk;
}

int SheetControl::GetLineStyle(int16_t& style, uint32_t& color, int16_t& weight) const {
  // Returns on the first pass, so the first selected object answers for all; with none the outputs
  // stay untouched.
  for (int i : selectedObjects_) {
    const DrawingObject& o = Objects()[i];
    style = o.lineStyle;
    color = o.lineColor;
    weight = o.lineWeight;
    return kOk;
  }
  return kBadSelection;
}

int SheetControl::SetLineStyle(int16_t style, uint32_t color, int16_t weight) {
  if (selectedObjects_.empty()) return lastCode_ = kBadSelection;
  // Checked before the loop, so a bad value changes no object.
  if (style < 0 || style > 5 || weight < 0) return lastCode_ = kBadArgument;
  for (int i : selectedObjects_) {
    DrawingObject& o = Objects()[i];
    o.lineStyle = style;
    // Keeps the low 24 bits: 0xFF123456 is stored as 0x123456.
    o.lineColor = color & 0xFFFFFF;
    o.lineWeight = weight;
  }
  AfterChange(kOk);
  return kOk;
}

int SheetControl::GetObjPattern(int16_t& pattern, uint32_t& fg, uint32_t& bg) const {
  for (int i : selectedObjects_) {
    const DrawingObject& o = Objects()[i];
    // Lines and other unfilled types are passed over, so the first filled shape answers.
    if (!IsFilledShape(o.type)) continue;
    pattern = o.pattern;
    fg = o.patternFg;
    bg = o.patternBg;
    return kOk;
  }
  return kBadSelection;
}

int SheetControl::SetObjPattern(int16_t pattern, uint32_t fg, uint32_t bg) {
  if (pattern < 0 || pattern > kPatternLast) return lastCode_ = kBadArgument;
  bool any = false;
  for (int i : selectedObjects_) {
    DrawingObject& o = Objects()[i];
    if (!IsFilledShape(o.type)) continue;
    o.pattern = pattern;
    o.patternFg = fg & 0xFFFFFF;
    o.patternBg = bg & 0xFFFFFF;
    any = true;
  }
  // A mixed selection succeeds if at least one filled shape took the pattern.
  if (!any) return lastCode_ = kBadSelection;
  AfterChange(kOk);
  return kOk;
}

int SheetControl::LineStyleDlg() {
  std::vector<DrawingObject*> chosen;
  // These point into the sheet's vector, so no object may be added or removed while the dialog
  // runs.
  for (int i : selectedObjects_) chosen.push_back(&Objects()[i]);
  if (chosen.empty()) return lastCode_ = kBadSelection;
  control::LineStyleDlg dlg(*book_, chosen, dialogTitle_, this);
  dlg.setObjectName("LineStyleDlg");
  return RunObjectDialog(dlg);
}

int SheetControl::ObjNameDlg() {
  if (selectedObjects_.empty()) return lastCode_ = kBadSelection;
  control::ObjNameDlg dlg(*book_, Objects()[selectedObjects_[0]], Objects(), dialogTitle_, this);
  dlg.setObjectName("ObjNameDlg");
  return RunObjectDialog(dlg);
}

int SheetControl::ObjOptionsDlg() {
  if (selectedObjects_.empty()) return lastCode_ = kBadSelection;
  control::ObjOptionsDlg dlg(*book_, Objects()[selectedObjects_[0]], dialogTitle_, this);
  dlg.setObjectName("ObjOptionsDlg");
  return RunObjectDialog(dlg);
}

// Compares the objects with a copy taken beforehand, so OK without a change does not reach
// AfterChange. The dialog's code is stored last and is the one that remains.
int SheetControl::RunObjectDialog(ControlDialog& dlg) {
  // Changed only when OK changed an object.
  const std::vector<DrawingObject> before = Objects();
  const int rc = dlg.Run();
  if (rc == kOk && Objects() != before) AfterChange(kOk);
  return lastCode_ = rc;
}

}  // namespace qbx::spreadsheet::control
