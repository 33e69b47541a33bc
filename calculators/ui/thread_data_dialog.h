#pragma once
// ThreadDataDialog ("Thread Data"): a screw thread's system and class (or pipe
// size), pitch or threads per inch, major diameter, percentage, wire size and
// length of engagement. Keeps pitch and threads per inch in step, fills in
// the threads of a pipe size and works out the best measuring wire.
#include "calculators/core/library_calculators.h"
#include "calculators/ui/library_report_dialog.h"

class QComboBox;
class QGroupBox;
class QRadioButton;

namespace qbx::calculators {

class ThreadDataDialog : public LibraryReportDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 25;
  explicit ThreadDataDialog(QWidget* parent = nullptr);
  ThreadArgs Arguments() const;
  LibraryOutcome MakeReport() const override;

  // The type box was left: class list or pipe sizes, enabled fields.
  void TypeChanged();
  // The threads per inch and pitch of the selected pipe size (pipe thread only).
  void SetPipeThreadTpi();
  // "&Calc Wire Size": the best wire for the pitch and type.
  void CalcWireSize();

 protected:
  bool AcceptDialog() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int Type() const;  // 1..12
  // The pitch: the one derived from a typed TPI at full precision while the
  // box still shows it, else the box's number.
  double Pitch() const;
  QComboBox *ttype_, *class_;
  QGroupBox* classFrame_;
  QLineEdit *tpi_, *pitch_, *majorDia_, *tpercent_, *wiresize_, *tle_;
  QRadioButton *external_, *internal_, *unified_, *national_;
  double derivedPitch_ = 0;
  QString derivedPitchText_;  // empty: the pitch box holds no derived pitch
};

}  // namespace qbx::calculators
