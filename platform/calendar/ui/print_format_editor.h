#pragma once
// The print format editor: adds, deletes and renames the formats of a link
// and edits the elements of the chosen one. Every change applies at once to
// the link's formats; nothing is written to disk.
#include <QDialog>

#include "platform/calendar/core/print_format.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QWidget;

namespace qbx::calendar {

class CalendarLink;

class PrintFormatEditor : public QDialog {
  Q_OBJECT
 public:
  explicit PrintFormatEditor(CalendarLink& link, QWidget* parent = nullptr);

  // Shows the editor modally over the link's current formats.
  void Execute();

  void AddFormat();
  void DeleteFormat();
  void AddElement();
  void DeleteElement();

  QListWidget* Formats() const { return formats_; }
  QListWidget* Elements() const { return elements_; }

 private:
  PrintFormat* CurrentFormat();
  PrintElement* CurrentElement();
  static void FitWidthToItems(QListWidget* list);
  void FillFormats(int select);
  void ShowFormat();
  void FillElements(int select);
  void ShowElement();
  void StoreFormat();
  void StoreElement();

  CalendarLink& link_;
  bool loading_ = false;
  QListWidget* formats_;
  QListWidget* elements_;
  QWidget* formatFields_;
  QWidget* elementFields_;
  QLineEdit* formatName_;
  QSpinBox* dayIncrement_;
  QComboBox* dayUnit_;
  QLineEdit* elementName_;
  QComboBox* itemType_;
  QComboBox* rotation_;
  QDoubleSpinBox* left_;
  QDoubleSpinBox* top_;
  QDoubleSpinBox* width_;
  QDoubleSpinBox* height_;
  QComboBox* shape_;
  QSpinBox* penWidth_;
  QLineEdit* caption_;
  QLineEdit* fontName_;
  QSpinBox* fontSize_;
  QCheckBox* bold_;
  QCheckBox* italic_;
  QSpinBox* dayOffset_;
};

}  // namespace qbx::calendar
