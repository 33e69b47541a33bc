#pragma once
// A drop-down list of the store's resources, in step with the link's
// current resource: picking one makes it current, and a change made
// elsewhere shows here.
#include <QComboBox>

namespace qbx::calendar {

class CalendarLink;

class ResourceCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit ResourceCombo(CalendarLink& link, QWidget* parent = nullptr);
  void Reload();

 private:
  void ShowCurrent();
  CalendarLink& link_;
  bool filling_ = false;
};

}  // namespace qbx::calendar
