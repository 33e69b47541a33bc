/*
 * Builds four dialogs that turn the text of their boxes into results and a report. Boxes are read
 * as numbers only when something is computed, and results go back as text, which the report later
 * copies; no numeric state is kept in between. The circle and chord dialogs compute on a button,
 * after the leave handling of the focused box, and show a message for input they cannot solve. The
 * position and finish dialogs recompute from a handler bound to their input boxes. Report computes
 * nothing, so it belongs after an accepted dialog.
 */
#include "calculators/ui/circle_dialogs.h"

#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "calculators/core/circle_calculators.h"
#include "shell/core/library_binding.h"
#include "shell/core/program_state.h"

namespace qbx::calculators {

namespace {
// Narrows the box's number to single precision, the type in which the library's circle routine
// hands back its results. A typed 0.1 therefore goes on as about 0.100000001.
float Single(const QLineEdit* box) { return static_cast<float>(CalculatorDialog::Number(box)); }

// Makes a box show a result only. Disabled, it cannot take the focus, so it needs no binding,
// while its text can still be read for the report. The same pointer comes back so that the call
// can wrap AddField.
QLineEdit* ResultBox(QLineEdit* box) {
  box->setEnabled(false);
  return box;
}
}  // namespace

// --- ThreePointCircleDialog ---------------------------------------------------

ThreePointCircleDialog::ThreePointCircleDialog(QWidget* parent) : CalculatorDialog(parent) {
  setObjectName(QStringLiteral("Arc3points"));
  setWindowTitle(QStringLiteral("3 Point Arc/Circle"));
  SetHelpContext(kHelpContext);
  SetDiscardOnClose(true);
  // The start points (-1, 0), (0, 1) and (1, 0) lie on the circle of radius 1 about the origin, so
  // the untouched dialog already holds a solvable case.
  p1x_ = AddField(QStringLiteral("Point #1 - X -"), QStringLiteral("p1x"), QStringLiteral("-1.0"));
  p1y_ = AddField(QStringLiteral("Point #1 - Y -"), QStringLiteral("P1Y"), QStringLiteral("0.0"));
  p2x_ = AddField(QStringLiteral("Point #2 - X -"), QStringLiteral("P2X"), QStringLiteral("0.0"));
  p2y_ = AddField(QStringLiteral("Point #2 - Y -"), QStringLiteral("P2Y"), QStringLiteral("1.0"));
  p3x_ = AddField(QStringLiteral("Point #3 - X -"), QStringLiteral("P3X"), QStringLiteral("1.0"));
  p3y_ = AddField(QStringLiteral("Point #3 - Y -"), QStringLiteral("P3Y"), QStringLiteral("0.0"));
  results_ = new QLabel(this);
  results_->setObjectName(QStringLiteral("Lresults"));
  results_->setWordWrap(true);
  results_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  AddRow(results_);
  AddOk(QStringLiteral("&Ok"), QStringLiteral("Bok"));
  AddCancel(QStringLiteral("C&ancel"), QStringLiteral("Bcancel"));
  AddHelp(QStringLiteral("&Help"), QStringLiteral("SSCommand1"));
  // No handler is given: leaving a box only checks its expression, because the circle needs all
  // six values and is computed on OK.
  for (QLineEdit* box : {p1x_, p1y_, p2x_, p2y_, p3x_, p3y_}) BindField(box, nullptr);
}

bool ThreePointCircleDialog::AcceptDialog() {
  if (!LeaveFocusedField()) return false;
  float cx = 0, cy = 0, r = 0;
  const int16_t status = shell::lib::Circle3pt(Single(p1x_), Single(p1y_), Single(p2x_),
                                               Single(p2y_), Single(p3x_), Single(p3y_), cx, cy, r);
  // A status other than 0 is reported as points on one line, such as (0, 0), (1, 1) and (2, 2),
  // through which no circle passes. The label and the stored report text stay as they were.
  if (status != 0) {
    Refuse(kCollinearMessage);
    return false;
  }
  // The label shows the lines; the report takes them with their CR LF.
  const std::string text = ThreePointResults(cx, cy, r);
  // Kept as a dynamic property of the label. Report looks it up by the same name, and a misspelt
  // name would give an empty string, not an error.
  results_->setProperty("reportText", QString::fromLatin1(text.c_str()));
  SetBytes(results_, text);
  results_->setText(results_->text().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  return true;
}

// Passes on the point texts as they stand in the boxes, not the parsed numbers. Before the first
// successful OK the property is unset and reads as empty.
std::string ThreePointCircleDialog::Report() const {
  return ThreePointReport({Bytes(p1x_), Bytes(p1y_), Bytes(p2x_), Bytes(p2y_), Bytes(p3x_),
                           Bytes(p3y_), Bytes(results_->property("reportText").toString())});
}

// --- CircularChordDialog ------------------------------------------------------

CircularChordDialog::CircularChordDialog(QWidget* parent) : CalculatorDialog(parent) {
  setObjectName(QStringLiteral("chordcalc"));
  setWindowTitle(QStringLiteral("Circular Chord Calculator"));
  SetHelpContext(kHelpContext);
  SetDiscardOnClose(true);
  auto* known = new QGroupBox(QStringLiteral("Known Data"), this);
  pairs_ = new QComboBox(known);
  pairs_->setObjectName(QStringLiteral("Combo1"));
  pairs_->setEditable(false);  // a pair is always selected
  // The order of the list matters: an item's index is cast to ChordPair in Calculate and picks the
  // boxes in EnablePair, so these must change together.
  for (const char* pair : kChordPairs) pairs_->addItem(QString::fromLatin1(pair));
  (new QVBoxLayout(known))->addWidget(pairs_);
  AddRow(known);
  edA_ = AddField(QStringLiteral("Angle \"A\""), QStringLiteral("EdA"), QStringLiteral("0.0"));
  edR_ = AddField(QStringLiteral("Radius \"R\""), QStringLiteral("EdR"), QStringLiteral("0.0"));
  edL_ = AddField(QStringLiteral("Arc length \"L\""), QStringLiteral("EdL"), QStringLiteral("0.0"));
  edC_ = AddField(QStringLiteral("Chord Length \"C\""), QStringLiteral("EdC"), QStringLiteral("0.0"));
  edH_ = AddField(QStringLiteral("Chord Length \"H\""), QStringLiteral("EdH"), QStringLiteral("0.0"));
  QPushButton* calc = AddButton(QStringLiteral("&Calculate"), QStringLiteral("SSCommand3"));
  AddOk(QStringLiteral("&Ok"), QStringLiteral("SSCommand1"));
  AddCancel(QStringLiteral("Cancel"), QStringLiteral("SSCommand4"));
  AddHelp(QStringLiteral("&Help"), QStringLiteral("SSCommand2"));
  connect(calc, &QPushButton::clicked, this, &CircularChordDialog::Calculate);
  connect(pairs_, &QComboBox::currentIndexChanged, this, &CircularChordDialog::EnablePair);
  // All five boxes are bound although two at most are enabled at a time, since a change of pair
  // can open another one.
  for (QLineEdit* box : {edA_, edR_, edL_, edC_, edH_}) BindField(box, nullptr, true);
  pairs_->setCurrentIndex(0);
  // Adding the first item already selected index 0, so the call above changes nothing and emits no
  // signal. The boxes get their first state from this direct call.
  EnablePair();
}

// Opens just the two boxes of the selected pair. All are shut first so that none stays open from
// the former pair: index 2 leaves H and C open and R, L and A shut. With nothing selected, index
// -1, all stay shut. Shut boxes keep their texts.
void CircularChordDialog::EnablePair() {
  for (QLineEdit* box : {edA_, edR_, edL_, edC_, edH_}) box->setEnabled(false);
  switch (pairs_->currentIndex()) {
    case 0: edR_->setEnabled(true); edH_->setEnabled(true); break;
    case 1: edR_->setEnabled(true); edC_->setEnabled(true); break;
    case 2: edH_->setEnabled(true); edC_->setEnabled(true); break;
    case 3: edR_->setEnabled(true); edL_->setEnabled(true); break;
    case 4: edR_->setEnabled(true); edA_->setEnabled(true); break;
    default: break;
  }
}

// Serves both the Calculate button, which ignores the return value, and OK, where false withholds
// acceptance. An OK after Calculate solves again from the texts just written.
bool CircularChordDialog::Calculate() {
  if (!LeaveFocusedField()) return false;
  // The values go in as R, H, C, L, A, an order unlike that of the rows and the report. Number
  // returns a double for each, so two swapped arguments would compile unnoticed.
  const ChordOutcome out =
      SolveChord(static_cast<ChordPair>(pairs_->currentIndex()), Number(edR_), Number(edH_),
                 Number(edC_), Number(edL_), Number(edA_));
  if (!out.texts) {
    Refuse(out.message);
    return false;
  }
  // The known boxes are rewritten too, so what was typed gives way to the solver's own texts.
  SetBytes(edR_, out.texts->radius);
  SetBytes(edH_, out.texts->height);
  SetBytes(edC_, out.texts->chord);
  SetBytes(edL_, out.texts->arcLength);
  SetBytes(edA_, out.texts->angle);
  return true;
}

std::string CircularChordDialog::Report() const {
  return ChordReport({Bytes(edA_), Bytes(edR_), Bytes(edL_), Bytes(edC_), Bytes(edH_)});
}

// --- TruePositionDialog ---------------------------------------------------------

TruePositionDialog::TruePositionDialog(QWidget* parent) : CalculatorDialog(parent) {
  setObjectName(QStringLiteral("Truposform"));
  setWindowTitle(QStringLiteral("True Position Calculator"));
  SetHelpContext(kHelpContext);
  SetDiscardOnClose(true);
  xdiff_ = AddField(QStringLiteral("-X- Difference"), QStringLiteral("Xdiff"), QStringLiteral("0.0"));
  ydiff_ = AddField(QStringLiteral("-Y- Difference"), QStringLiteral("Ydiff"), QStringLiteral("0.0"));
  tolerance_ = ResultBox(AddField(QStringLiteral("True Position Tolerance"),
                                  QStringLiteral("trupostol"), QStringLiteral("0.0")));
  AddOk(QStringLiteral("O&k"), QStringLiteral("BOK"));
  AddCancel(QStringLiteral("C&ancel"), QStringLiteral("Command2"));
  AddHelp(QStringLiteral("&Help"), QStringLiteral("Command1"));
  // Either box recomputes from both, so the result does not depend on which one was left last.
  auto calc = [this] { SetBytes(tolerance_, TruePositionText(Single(xdiff_), Single(ydiff_))); };
  BindField(xdiff_, calc);
  BindField(ydiff_, calc);
}

std::string TruePositionDialog::Report() const {
  return TruePositionReport(Bytes(xdiff_), Bytes(ydiff_), Bytes(tolerance_));
}

// --- TurningFinishDialog --------------------------------------------------------

TurningFinishDialog::TurningFinishDialog(QWidget* parent) : CalculatorDialog(parent) {
  setObjectName(QStringLiteral("Turnfinish"));
  setWindowTitle(QStringLiteral("Turning Surface Finish"));
  SetHelpContext(kHelpContext);
  SetDiscardOnClose(true);
  ipr_ = AddField(QStringLiteral("IPR"), QStringLiteral("Ipr"), QStringLiteral("0.005"));
  tlr_ = AddField(QStringLiteral("Tool Radius"), QStringLiteral("Tlr"), QStringLiteral("0.0321"));
  mi_ = ResultBox(AddField(QStringLiteral("Micro Inches"), QStringLiteral("Mi"), QStringLiteral("0.0")));
  rms_ = ResultBox(AddField(QStringLiteral("Cusp Height"), QStringLiteral("Rms"), QStringLiteral("0.0")));
  AddOk(QStringLiteral("O&k"), QStringLiteral("BOK"));
  AddCancel(QStringLiteral("C&ancel"), QStringLiteral("Command2"));
  AddHelp(QStringLiteral("&Help"), QStringLiteral("Command1"));
  // The unit setting is read at each run, not once in the constructor, because the opener keeps
  // the dialog and its values for later showings after OK.
  auto calc = [this] {
    const FinishTexts f =
        TurningFinish(Single(ipr_), Single(tlr_), shell::Program().MetricUnits);
    SetBytes(mi_, f.microInches);
    SetBytes(rms_, f.cuspHeight);
  };
  BindField(ipr_, calc);
  BindField(tlr_, calc);
}

std::string TurningFinishDialog::Report() const {
  return TurningFinishReport(Bytes(ipr_), Bytes(tlr_), Bytes(mi_), Bytes(rms_));
}

}  // namespace qbx::calculators
