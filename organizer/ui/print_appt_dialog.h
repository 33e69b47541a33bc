#pragma once
// "Print Appointments": the first and last day of the appointment list.
// Made once per run and only hidden afterwards, so later showings keep the
// last dates. OK swaps a reversed range and sets printFromDate and
// printToDate; the close box counts as Cancel.
#include "shell/ui/dialog_base.h"

namespace qbx::organizer {

class MaskedDateBox;

class PrintApptDialog : public shell::DialogBase {
  Q_OBJECT
 public:
  explicit PrintApptDialog(QWidget* parent = nullptr);

  // The one dialog of the run, made at the first call.
  static PrintApptDialog& Instance();
  // Shows it modally; true when the range was confirmed.
  // Shows the dialog modally, centred on owner (the book) the first time.
  static bool Run(QWidget* owner = nullptr);

  MaskedDateBox* Start() const { return startDate_; }
  MaskedDateBox* End() const { return endDate_; }

 protected:
  bool AcceptDialog() override;

 private:
  MaskedDateBox* startDate_ = nullptr;
  MaskedDateBox* endDate_ = nullptr;
};

}  // namespace qbx::organizer
