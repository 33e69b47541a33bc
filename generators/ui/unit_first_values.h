#pragma once
// The first values of a dialog's length and feed fields in both units: each
// time the dialog is shown in units other than those its fields were filled
// in, every such field gets the first value of the program's units (as the
// drilling parameters do), so a metric form never offers inch numbers.
#include <QPointer>
#include <QString>

#include <vector>

class QLineEdit;

namespace qbx::generators {

class UnitFirstValues {
 public:
  // box: its text now is the inch value; mm the metric one.
  void Add(QLineEdit* box, const char* mm);
  // Refills the boxes when the program's units changed since the last fill.
  void Follow();

 private:
  struct Entry {
    QPointer<QLineEdit> box;
    QString inch, mm;
  };
  std::vector<Entry> entries_;
  bool metric_ = false;  // the units the boxes were filled in
};

}  // namespace qbx::generators
