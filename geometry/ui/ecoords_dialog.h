#pragma once
// The coordinate entry dialog on screen: six value fields in captioned
// frames and two option pairs, bound to the program's one Ecoords model. The
// Qt dialog is made once and only hidden after each use.
#include <array>

#include "geometry/core/dialog_model.h"
#include "shell/ui/dialog_base.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace qbx::geometry {

class EcoordsDialog : public shell::DialogBase {
  Q_OBJECT

 public:
  explicit EcoordsDialog(QWidget* parent = nullptr);

  // The program's instance, made at the first call.
  static EcoordsDialog* Instance();

  // Shows the dialog modally for model and writes the user's texts and
  // choices back into it; the button that closed it (the close box and Esc
  // count as Cancel).
  DialogResult Present(DialogModel& model);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::array<QLineEdit*, 6> fields_{};
};

// Registers the Ecoords presenter.
void RegisterEcoordsDialog();

}  // namespace qbx::geometry
