#pragma once
// The dialogs of the selected drawing objects: line style, name and options.
#include <vector>

#include "spreadsheet/control/control_dialog.h"
#include "spreadsheet/core/drawing_object.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace qbx::spreadsheet::control {

class LineStyleDlg : public ControlDialog {
  Q_OBJECT
 public:
  LineStyleDlg(Book& b, std::vector<DrawingObject*> objects, const QString& title, QWidget* parent = nullptr);
 protected:
  QString Apply() override;
 private:
  std::vector<DrawingObject*> objects_;
  QComboBox* style_;
  QSpinBox* color_;
  QSpinBox* weight_;  // points
};

class ObjNameDlg : public ControlDialog {
  Q_OBJECT
 public:
  ObjNameDlg(Book& b, DrawingObject& object, const std::vector<DrawingObject>& all, const QString& title, QWidget* parent = nullptr);
 protected:
  QString Apply() override;
 private:
  DrawingObject& object_;
  const std::vector<DrawingObject>& all_;
  QLineEdit* name_;
};

// Caption (button, check box), linked cell (check box, drop-down) and the
// drop-down's item range.
class ObjOptionsDlg : public ControlDialog {
  Q_OBJECT
 public:
  ObjOptionsDlg(Book& b, DrawingObject& object, const QString& title, QWidget* parent = nullptr);
 protected:
  QString Apply() override;
 private:
  DrawingObject& object_;
  QLineEdit* caption_ = nullptr;
  QLineEdit* linkedCell_ = nullptr;
  QLineEdit* itemRange_ = nullptr;
};

}  // namespace qbx::spreadsheet::control
