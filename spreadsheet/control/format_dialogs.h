#pragma once
// The sheet control's format dialogs for the selected cells: alignment, font,
// border, pattern, and the page setup of the workbook.
#include <QSizeF>

#include "spreadsheet/control/control_dialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace qbx::spreadsheet::control {

class FormatAlignmentDlg : public ControlDialog {
  Q_OBJECT
 public:
  FormatAlignmentDlg(Book& b, const QString& title, QWidget* parent = nullptr);
 protected:
  QString Apply() override;
 private:
  QComboBox* horizontal_;
  QComboBox* vertical_;
  QComboBox* orientation_;
  QCheckBox* wrap_;
};

class FormatFontDlg : public ControlDialog {
  Q_OBJECT
 public:
  FormatFontDlg(Book& b, const QString& title, QWidget* parent = nullptr);
 protected:
  QString Apply() override;
 private:
  QLineEdit* name_;
  QLineEdit* size_;
  QCheckBox* bold_;
  QCheckBox* italic_;
  QCheckBox* underline_;
  QCheckBox* strikeout_;
  QSpinBox* color_;  // palette entry 1..56
};

class FormatBorderDlg : public ControlDialog {
  Q_OBJECT
 public:
  FormatBorderDlg(Book& b, const QString& title, QWidget* parent = nullptr);
 protected:
  QString Apply() override;
 private:
  QComboBox* side_[5];  // outline, left, right, top, bottom
  QSpinBox* color_;
};

class FormatPatternDlg : public ControlDialog {
  Q_OBJECT
 public:
  FormatPatternDlg(Book& b, const QString& title, QWidget* parent = nullptr);
 protected:
  QString Apply() override;
 private:
  QSpinBox* pattern_;
  QSpinBox* foreground_;
  QSpinBox* background_;
};

class FilePageSetupDlg : public ControlDialog {
  Q_OBJECT
 public:
  // paper: the sheet's paper upright, in inches (the margins must leave
  // room to print on it).
  FilePageSetupDlg(Book& b, QSizeF paper, const QString& title, QWidget* parent = nullptr);
  // The least room the margins must leave across and down the page.
  static constexpr double kLeastPrintable = 1.0;
 protected:
  QString Apply() override;
 private:
  QSizeF paper_;
  QComboBox* orientation_;
  QLineEdit* margin_[4];  // left, right, top, bottom (inches)
  QSpinBox* scale_;
  QLineEdit* header_;
  QLineEdit* footer_;
  QCheckBox* gridlines_;
  QCheckBox* headings_;
  QComboBox* order_;
};

}  // namespace qbx::spreadsheet::control
