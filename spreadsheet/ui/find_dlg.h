#pragma once
// FindDlg: the modeless find dialog. Each "Find Next" searches the active
// sheet from the cell after its active cell, by rows or by columns, for a
// text or a number; the dialog keeps its settings while it is hidden.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace qbx::spreadsheet::ui {

class MainFrame;

class FindDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWidthTwips = 7185;
  static constexpr int kHeightTwips = 2025;

  explicit FindDlg(MainFrame& frame);

  void ShowModeless();
  // The search.
  void FindNext();

  QLineEdit* FindText() const { return findText_; }
  QComboBox* SearchCombo() const { return searchCombo_; }
  QComboBox* LookCombo() const { return lookCombo_; }
  QCheckBox* MatchCase() const { return matchCase_; }
  QCheckBox* EntireCell() const { return entireCell_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  MainFrame& frame_;
  QLineEdit* findText_ = nullptr;
  QPushButton* findButton_ = nullptr;
  QPushButton* closeButton_ = nullptr;
  QComboBox* searchCombo_ = nullptr;
  QComboBox* lookCombo_ = nullptr;
  QCheckBox* matchCase_ = nullptr;
  QCheckBox* entireCell_ = nullptr;
};

}  // namespace qbx::spreadsheet::ui
