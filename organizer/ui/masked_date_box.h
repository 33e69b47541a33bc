#pragma once
// A date box that holds "mm-dd-yy" through the input mask "99-99-99;_"
// (digits only). The keys that type "+" and "-" move its date one day on and
// back and add no character; a box that holds no date beeps instead.
#include <QLineEdit>

#include <optional>

#include "platform/format/picture_format.h"

namespace qbx::organizer {

class MaskedDateBox : public QLineEdit {
 public:
  explicit MaskedDateBox(QWidget* parent = nullptr);

  // The date the box holds (two-digit years read through the program's
  // year window), or nullopt.
  std::optional<format::DateTime> Date() const;
  void SetDate(const format::DateTime& date);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace qbx::organizer
