#pragma once
// The colour picker: the colours 1 to 15 of the standard palette, one option
// each ("COLOR #  1" to "COLOR #  15", each in its own colour).
//
// One box serves the whole run: it is only hidden by Ok and Cancel, so the
// last choice is selected again the next time; at its first use no colour is
// selected. The caller shows it modally and takes SelectedColor() when it
// closed with Ok and a colour is selected (Choose and Pick do exactly that).
// The close box counts as Cancel and puts the box back to its first-use state.
#include <optional>

#include "shell/ui/dialog_base.h"

class QButtonGroup;

namespace qbx::shell {

class Stdcolors : public DialogBase {
  Q_OBJECT

 public:
  static constexpr int kWidthTwips = 2460;
  static constexpr int kHeightTwips = 5160;

  explicit Stdcolors(QWidget* parent = nullptr);

  // The one box of the run, made at the first call.
  static Stdcolors& Instance();

  // Shows the box modally; the colour chosen with Ok, or currentColor when the
  // user cancelled or chose none.
  static int Pick(int currentColor);
  // The same, but nothing when the user cancelled: after Ok the chosen
  // colour, or currentColor when none is chosen.
  static std::optional<int> Choose(int currentColor);

  // The selected colour 1..15, or 0 when none is selected.
  int SelectedColor() const;

 protected:
  void CloseBoxPressed() override;

 private:
  void ClearSelection();

  QButtonGroup* options_ = nullptr;
};

// The colour selected in the box of the run (0 when none, or no box yet).
int SelectedColor();

}  // namespace qbx::shell
