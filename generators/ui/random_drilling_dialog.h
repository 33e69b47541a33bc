#pragma once
// "Random Drilling": holes at the points of the point grid editor, in the
// order of its rows. The dialog answers Accepted only once the run showed the
// post window.
#include "generators/ui/generator_dialog.h"
#include "generators/ui/point_grid_editor.h"

namespace qbx::generators {

class RandomDrillingDialog : public GeneratorDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 17;
  explicit RandomDrillingDialog(QWidget* parent = nullptr);
  PointGridEditor& Editor() const { return *editor_; }

 protected:
  bool CheckAtOk() override;
  shell::GeneratorRun TakeRun() override;
  bool AcceptedOnlyWhenPosted() const override { return true; }
  // The close box hides the dialog as Cancel does: the typed points stay,
  // with a value still being typed on a cell taken as Ok takes it.
  void CloseBoxPressed() override {
    editor_->TakePendingEdit();
    Cancel();
  }

 private:
  PointGridEditor* editor_;
};

}  // namespace qbx::generators
