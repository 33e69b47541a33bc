#pragma once
// The sheet control's dialogs over the workbook: go to, sort, calculation,
// defined names, number format, column width, row height, protection and
// validation rule. Each applies what it shows to the book on OK.
#include "spreadsheet/control/control_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;

namespace qbx::spreadsheet::control {

// A reference ("B12", "A1:C4") or a defined name; the active cell moves there.
class GotoDlg : public ControlDialog {
  Q_OBJECT
 public:
  GotoDlg(Book& b, const QString& title, QWidget* parent = nullptr);
 protected:
  QString Apply() override;
 private:
  QLineEdit* reference_;
  QListWidget* names_;
};

// Up to three keys (column or row numbers within the selection), each up or down.
class SortDlg : public ControlDialog {
  Q_OBJECT
 public:
  SortDlg(Book& b, const QString& title, QWidget* parent = nullptr);
 protected:
  QString Apply() override;
 private:
  QRadioButton* byRows_;
  QSpinBox* key_[3];
  QCheckBox* descending_[3];
};

class CalculationDlg : public ControlDialog {
  Q_OBJECT
 public:
  CalculationDlg(Book& b, const QString& title, QWidget* parent = nullptr);
 protected:
  QString Apply() override;
 private:
  QRadioButton* automatic_;
  QRadioButton* manual_;
  QCheckBox* iteration_;
  QSpinBox* maxIterations_;
  QLineEdit* maxChange_;
};

class DefinedNameDlg : public ControlDialog {
  Q_OBJECT
 public:
  DefinedNameDlg(Book& b, const QString& title, QWidget* parent = nullptr);
 protected:
  QString Apply() override;
 private:
  void Refill();
  QLineEdit* name_;
  QLineEdit* formula_;
  QListWidget* list_;
};

class FormatNumberDlg : public ControlDialog {
  Q_OBJECT
 public:
  FormatNumberDlg(Book& b, const QString& title, QWidget* parent = nullptr);
 protected:
  QString Apply() override;
 private:
  void Preview();
  QListWidget* codes_;
  QLineEdit* code_;
  QLabel* preview_;
};

// Column width in characters or row height in points, for the selection.
class SizeDlg : public ControlDialog {
  Q_OBJECT
 public:
  SizeDlg(Book& b, bool columns, const QString& title, QWidget* parent = nullptr);
 protected:
  QString Apply() override;
 private:
  bool columns_;
  QLineEdit* size_;
};

class ProtectionDlg : public ControlDialog {
  Q_OBJECT
 public:
  ProtectionDlg(Book& b, const QString& title, QWidget* parent = nullptr);
 protected:
  QString Apply() override;
 private:
  QCheckBox* locked_;
  QCheckBox* hidden_;
};

class ValidationRuleDlg : public ControlDialog {
  Q_OBJECT
 public:
  ValidationRuleDlg(Book& b, const QString& title, QWidget* parent = nullptr);
 protected:
  QString Apply() override;
 private:
  QLineEdit* rule_;
  QLineEdit* message_;
};

}  // namespace qbx::spreadsheet::control
