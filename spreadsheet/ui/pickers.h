#pragma once
// The drop-down pickers under the format toolbar's buttons: ColorForm, the 56
// colours of the active workbook's palette as 7 rows of 8 cells, and
// BorderForm, the 12 border presets. Both are popups: they hide as soon as
// they lose the activation, and after a choice.
#include <QColor>
#include <QPushButton>
#include <QWidget>

namespace qbx::spreadsheet::ui {

class MainFrame;

class ColorForm : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidthTwips = 1720;
  static constexpr int kHeightTwips = 1520;
  static constexpr int kCellTwips = 200;
  static constexpr int kRows = 7, kCols = 8;

  explicit ColorForm(MainFrame& frame);

  // Places the picker at left, top (screen twips) and shows it, rebuilt from
  // the active sheet's palette with the current colour marked.
  void ShowAt(int leftTwips, int topTwips);
  // Rebuilds the grid (every activation does).
  void Rebuild();
  // A click on the cell at row, col (from 1).
  void ClickCell(int row, int col);

  QColor CellColor(int row, int col) const { return colors_[(row - 1) * kCols + (col - 1)]; }
  int SelectedRow() const { return selRow_; }
  int SelectedCol() const { return selCol_; }
  // The cell under a point of the window, or false.
  bool CellAt(const QPoint& point, int& row, int& col) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QRect CellRect(int row, int col) const;

  MainFrame& frame_;
  QColor colors_[kRows * kCols];
  int selRow_ = 0, selCol_ = 0;
};

class BorderForm : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidthTwips = 1545;
  static constexpr int kHeightTwips = 1095;

  explicit BorderForm(MainFrame& frame);

  void ShowAt(int leftTwips, int topTwips);
  QPushButton* PresetButton(int index) const { return buttons_[index]; }

 private:
  MainFrame& frame_;
  QPushButton* buttons_[12] = {};
};

// The picture of border preset index (what ApplyBorder sets), size pixels.
QIcon BorderPresetIcon(int index, int width, int height);

}  // namespace qbx::spreadsheet::ui
