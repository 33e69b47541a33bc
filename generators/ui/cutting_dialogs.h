#pragma once
// The cutting generators whose path the library computes:
//   SplineCuttingDialog   "Spline Curve Cutting"  OK runs the path (hidden, kept);
//   MillPocketDialog      "Mill Pocketing"        OK only closes; the menu handler runs;
//   CircularPocketDialog  "Circular Pocketing"    OK only closes; the menu handler runs;
//   MillFacingDialog      "Mill Facing"           OK runs the path (hidden, kept).
// Each is shown modally by its menu command. At OK the fields are evaluated,
// then the checks of cutting_paths.h run (a refusal shows its message and
// keeps the dialog open on the field, the library is not called). The post
// window opens only after status 0 and a complete NCCODE.DAT.
#include <QPointer>

#include <utility>

#include "generators/core/cutting_paths.h"
#include "generators/ui/generator_dialog.h"
#include "generators/ui/point_grid_editor.h"

class QCheckBox;
class QGridLayout;

namespace qbx::generators {

// The dialogs' shared part: a run over the library instead of the shell's
// writer run.
class LibraryPathDialog : public GeneratorDialog {
  Q_OBJECT

 public:
  using GeneratorDialog::GeneratorDialog;

 protected:
  // Not used: Proceed calls the library.
  shell::GeneratorRun TakeRun() override { return {}; }
  // Closes the dialog as OK: it answers Accepted and hides.
  void CloseAsOk();
};

// The run of a library path once the dialog is hidden: the wait box around
// the call, the message of a status other than 0 (shown while the wait box
// is up when messageUnderWait), and after status 0 the finishing step (when
// given; it answers the message to show, empty when all went well) and the
// post window. True when the post window was shown.
bool RunLibraryPath(CuttingPath path, const std::function<int32_t()>& call, bool messageUnderWait,
                    const std::function<std::string()>& finish = {});

class SplineCuttingDialog : public LibraryPathDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 56;
  explicit SplineCuttingDialog(QWidget* parent = nullptr);
  PointGridEditor& Editor() const { return *editor_; }
  SplineArgs Args() const;

 protected:
  bool CheckAtOk() override;
  void Proceed() override;
  // The close box hides the dialog as Cancel does: the typed points stay,
  // with a value still being typed on a cell taken as Ok takes it.
  void CloseBoxPressed() override {
    editor_->TakePendingEdit();
    Cancel();
  }

 private:
  QLineEdit *cuttol_, *tdia_, *zdepth_, *feed_, *zclear_;
  QRadioButton *left_, *right_, *on_;
  PointGridEditor* editor_;
};

class MillPocketDialog : public LibraryPathDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 21;
  explicit MillPocketDialog(QWidget* parent = nullptr);
  PointGridEditor& Editor() const { return *editor_; }
  PocketArgs Args() const;
  // True once when the dialog was last left by its close box.
  bool TakeClosedByBox() { return std::exchange(closedByBox_, false); }

 protected:
  bool CheckAtOk() override;
  void Proceed() override { CloseAsOk(); }
  // The close box hides the dialog as Cancel does but keeps it loaded: the
  // typed points stay, with a value still being typed on a cell.
  void CloseBoxPressed() override {
    closedByBox_ = true;
    editor_->TakePendingEdit();
    Cancel();
  }

 private:
  bool closedByBox_ = false;
  QLineEdit *tdia_, *stepover_, *stock_, *zdepth_, *zclear_, *feed_;
  QRadioButton *spiralIn_, *spiralOut_, *pocket_, *boss_;
  PointGridEditor* editor_;
};

class CircularPocketDialog : public LibraryPathDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 24;
  explicit CircularPocketDialog(QWidget* parent = nullptr);
  BoreArgs Args() const;

 protected:
  bool CheckAtOk() override;
  void Proceed() override { CloseAsOk(); }

 private:
  QLineEdit *centerX_, *centerY_, *radius_, *pilot_, *tdia_, *stepover_, *stock_, *zdepth_,
      *zclear_, *feed_, *ztop_, *zstep_;
  QCheckBox* multi_;
  QRadioButton *rough_, *finish_, *roughFinish_, *concentric_, *spiral_, *cw_, *ccw_;
};

class MillFacingDialog : public LibraryPathDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 10104;
  explicit MillFacingDialog(QWidget* parent = nullptr);
  FaceArgs Args() const;

 protected:
  bool CheckAtOk() override;
  void Proceed() override;

 private:
  QLineEdit* LabelledField(QGridLayout* grid, int row, const QString& label,
                           const QString& name, const QString& start);
  QLineEdit *edtd_, *bwidth_, *bheight_, *baseX_, *baseY_, *stepover_, *zclear_, *zdepth_,
      *sclear_, *feed_, *lfeed_;
};

// What the menu handler of a pocketing dialog does with the dialog after its
// run: keep it loaded (hidden, with its entries) or unload it.
enum class AfterRun { kKeep, kUnload };

// The menu handlers' runs after the modal dialog returned (its result() as
// it left it): a Cancel unloads; otherwise the library is called and its
// status shown. The polygon pocket unloads after status 0, the circular pocket only
// after Cancel. (The polygon pocket left by its close box is kept by its menu
// command and not run.)
AfterRun RunPolyPocket(const MillPocketDialog& dialog);
AfterRun RunCircularPocket(const CircularPocketDialog& dialog);

// The menu commands: mnu_splinecut_Click, mnu_polypocket_Click,
// mnucirpoc_Click and mfac_Click (each shows its dialog modally).
void OpenSplineCut();
void OpenPolyPocket();
void OpenCircularPocket();
void OpenMillFacing();

}  // namespace qbx::generators
