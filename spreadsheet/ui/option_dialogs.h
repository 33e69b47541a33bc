#pragma once
// The two option dialogs of the View menu: AllowOptions (what the user may do
// in a sheet) and ShowOptions (what a sheet shows). Each fills itself once,
// from the sheet active when it is made, and writes every switch to the sheet
// active when OK is pressed; Cancel writes nothing. Both are modeless and are
// only hidden by OK and Cancel.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace qbx::spreadsheet::ui {

class MainFrame;

class AllowOptions : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWidthTwips = 5385, kHeightTwips = 2355;
  static constexpr int kLeftTwips = 3330, kTopTwips = 1020;

  explicit AllowOptions(MainFrame& frame);
  void ShowModeless();
  void Ok();
  void Cancel();
  // The six boxes in their order: Selections, FillRange, MoveRange, Resize,
  // Formulas, InCellEditing.
  QCheckBox* Box(int index) const { return boxes_[index]; }

 private:
  MainFrame& frame_;
  QCheckBox* boxes_[6] = {};
};

class ShowOptions : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWidthTwips = 5340, kHeightTwips = 3000;
  static constexpr int kLeftTwips = 1425, kTopTwips = 1530;

  explicit ShowOptions(MainFrame& frame);
  void ShowModeless();
  void Ok();
  void Cancel();
  // Gridlines, ColHeadings, RowHeadings, EditBar, Formulas, CellTypes.
  QCheckBox* Box(int index) const { return boxes_[index]; }
  // Selections, HScrollBar, VScrollBar.
  QComboBox* List(int index) const { return lists_[index]; }

 private:
  MainFrame& frame_;
  QCheckBox* boxes_[6] = {};
  QComboBox* lists_[3] = {};
};

}  // namespace qbx::spreadsheet::ui
