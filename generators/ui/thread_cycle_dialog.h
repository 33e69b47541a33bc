#pragma once
// "Thread Cycle Generator": the blocks of a G76 lathe threading cycle in one
// of four dialects, shown in the results window. A modal dialog that keeps
// its entries between openings.
#include <QString>

#include "generators/core/thread_cycle.h"
#include "generators/ui/unit_first_values.h"
#include "shell/ui/dialog_base.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace qbx::generators {

class ThreadCycleDialog : public shell::DialogBase {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 10102;
  explicit ThreadCycleDialog(QWidget* parent = nullptr);

  // The values the text is composed from, as the fields stand.
  ThreadCycle Values() const;
  // The list index of a box: -1 when its text was typed rather than picked.
  int CycleIndex() const { return cycleIndex_; }
  int SingleLineIndex() const { return singleLineIndex_; }

  void OnCycleTypeChosen();
  void OnThreadSideClicked();
  void OnThreadDepthClicked();
  void OnPipeTaperClicked();
  void OkPressed();

 public:
  void accept() override { OkPressed(); }

 protected:
  void CloseBoxPressed() override;
  // The pitch's caption follows the program's units at each showing.
  void showEvent(QShowEvent* event) override;

 private:
  QLineEdit* Numeric(QGridLayout* grid, int row, int column, const QString& label,
                     const QString& name, const QString& start, QLabel** labelOut = nullptr);
  QLineEdit* Text(QGridLayout* grid, int row, int column, const QString& label,
                  const QString& name, const QString& start);
  void LoadLists();

  QLineEdit *edmad_, *edpitch_, *edtangle_, *edtdepth_, *edstartz_, *edendz_, *edleadin_,
      *edleadout_, *edxclear_, *edinang_, *edFPD_, *edLPD_, *edMPD_, *edspass_;
  QLineEdit *edchON_, *edchOFF_, *comment_;
  QLabel *label11_, *label14_, *label15_, *label17_, *label19_, *pitchLabel_ = nullptr;
  UnitFirstValues firstValues_;  // the lengths' first values in both units
  QComboBox *cycletype_, *slinetype_;
  QRadioButton *option1_, *option2_;
  int cycleIndex_ = -1;
  int singleLineIndex_ = -1;
};

}  // namespace qbx::generators
