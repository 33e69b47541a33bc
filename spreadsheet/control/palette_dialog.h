#pragma once
// The 56 colours of the workbook's palette: an entry is edited through the
// prompter's colour request; Reset puts the standard colours back.
#include <cstdint>

#include "spreadsheet/control/control_dialog.h"

class QPushButton;

namespace qbx::spreadsheet::control {

class ColorPaletteDlg : public ControlDialog {
  Q_OBJECT
 public:
  ColorPaletteDlg(Book& b, const QString& title, QWidget* parent = nullptr);
 protected:
  QString Apply() override;
 private:
  void Show(int entry);
  uint32_t colors_[56];
  QPushButton* buttons_[56];
};

}  // namespace qbx::spreadsheet::control
