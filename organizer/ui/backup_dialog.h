#pragma once
// The backup dialog: copies the organizer's five table files to their backup
// copies in the current folder, or back, after an explicit confirmation. All
// or nothing; after a restore every open organizer window reads its table
// again.
#include "shell/ui/dialog_base.h"

class QRadioButton;

namespace qbx::organizer {

class BackupDialog : public shell::DialogBase {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 38;
  explicit BackupDialog(QWidget* parent = nullptr);

  // Shows the one dialog modally (made at the first call, kept afterwards).
  static void ShowDialog();
  static BackupDialog* Existing();

 protected:
  bool AcceptDialog() override;

 private:
  QRadioButton* backup_ = nullptr;
  QRadioButton* restore_ = nullptr;
};

}  // namespace qbx::organizer
