#pragma once
// The machine picker ("Select A Machine"): a list of the machines
// of the machine library and Ok/Cancel. Ok (or a double click on an entry)
// makes the selected machine the program's CurrentMachine.
//
// One picker serves the run; it is only hidden by its buttons. Its list is
// read again from the machine library each time it is shown (slots 1 to 20
// of "Machine Names"; free slots, "Not Used..." or empty, are left out), so a
// machine defined since the last showing is offered. The entry of the
// current machine is selected when it is listed, else the first entry.
//
// The picker has no close box; should the window manager close it anyway,
// that counts as Cancel.
#include "shell/ui/dialog_base.h"

class QListWidget;
class QWidget;

namespace qbx::ncpost {

class MachinePicker : public shell::DialogBase {
  Q_OBJECT

 public:
  static constexpr int kWidthTwips = 3255;
  static constexpr int kHeightTwips = 3945;
  // The slots of "Machine Names" the picker reads.
  static constexpr int kSlots = 20;

  explicit MachinePicker(QWidget* parent = nullptr);

  // The picker of the run, made at the first call.
  static MachinePicker& Instance();
  // The picker of the run, or null while none was made.
  static MachinePicker* Existing();

  // Shows the picker modally. True when the user chose with Ok
  // (CurrentMachine is the chosen machine then); false after Cancel.
  static bool Choose();

  // Fills Mname from the machine library and selects the entry of
  // CurrentMachine, or the first entry.
  void LoadMachineNames();

  QListWidget* Mname() const { return mname_; }

 protected:
  bool AcceptDialog() override;
  void showEvent(QShowEvent* event) override;

 private:
  QListWidget* mname_ = nullptr;
};

}  // namespace qbx::ncpost
