#pragma once
// The coordinate entry dialog on screen: six value fields in captioned
// frames and two option pairs, bound to the program's one Ecoords model. The
// Qt dialog is made once and only hidden after each use.
#include <array>

#include "geometry/core/dialog_model.h"
#include "geometry/ui/model_dialog.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace qbx::geometry {

class CoordinateEntryDialog : public ModelDialog {
  Q_OBJECT

 public:
  explicit CoordinateEntryDialog(QWidget* parent = nullptr);

  // The program's instance, made at the first call.
  static CoordinateEntryDialog* Instance();

  // Present (ModelDialog) writes the user's texts and choices back after OK
  // and after Cancel, Esc or the close box alike.

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::array<QLineEdit*, 6> fields_{};
};

// Registers the Ecoords presenter.
void RegisterEcoordsDialog();

}  // namespace qbx::geometry
