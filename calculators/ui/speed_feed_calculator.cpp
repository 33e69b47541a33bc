/*
 * Keeps a set of speed and feed boxes consistent with one another for milling or turning. The
 * boxes and two time labels are themselves the state: leaving a bound box gathers their texts,
 * lets RecalcSpeedFeed alter them according to which field changed, and writes them back.
 * ApplyCutMode adjusts captions and visible boxes to the cutting mode and the program's units,
 * both on a mode switch and on each showing. The report is made from the same displayed texts.
 */
#include "calculators/ui/speed_feed_calculator.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "shell/core/program_state.h"
#include "shell/ui/dialog_kit.h"
#include "shell/ui/results_form.h"

namespace qbx::calculators {

SpeedFeedCalculator::SpeedFeedCalculator(QWidget* parent) : CalculatorDialog(parent) {
  setObjectName(QStringLiteral("SFCALCFORM"));
  setWindowTitle(QStringLiteral("Speed & Feed Calculator"));
  SetHelpContext(kHelpContext);
  SetDiscardOnClose(true);
  const SpeedFeedTexts start = DefaultSpeedFeedTexts();
  auto q = [](const std::string& s) { return QString::fromLatin1(s.c_str()); };
  auto* grid = new QGridLayout;
  toolDia_ = FramedBox(this, QStringLiteral("Tool Diameter"), QStringLiteral("ToolDia"),
                       q(start.toolDia), &toolDiaFrame_);
  nteeth_ = FramedBox(this, QStringLiteral("Number of Teeth"), QStringLiteral("Nteeth"),
                      q(start.nteeth), &nteethFrame_);
  chipLoad_ = FramedBox(this, QStringLiteral("Chip Load Per Tooth"), QStringLiteral("ChipLoad"),
                        q(start.chipLoad), &chipLoadFrame_);
  QGroupBox* rpmFrame = nullptr;
  QGroupBox* cutlenFrame = nullptr;
  rpm_ = FramedBox(this, QStringLiteral("RPM"), QStringLiteral("rpm"), QString(), &rpmFrame);
  fpm_ = FramedBox(this, QStringLiteral("FPM"), QStringLiteral("fpm"), q(start.fpm), &fpmFrame_);
  ipm_ = FramedBox(this, QStringLiteral("IPM"), QStringLiteral("ipm"), QString(), &ipmFrame_);
  ipr_ = FramedBox(this, QStringLiteral("IPR"), QStringLiteral("ipr"), QString(), &iprFrame_);
  cutlen_ = FramedBox(this, QStringLiteral("Cut Length"), QStringLiteral("cutlen"),
                      q(start.cutlen), &cutlenFrame);
  text1_ = FramedBox(this, QStringLiteral("Radial Depth of Cut"), QStringLiteral("Text1"),
                     q(start.radialDepth), &text1Frame_);
  text2_ = FramedBox(this, QStringLiteral("Adjusted Chip Load"), QStringLiteral("Text2"),
                     q(start.adjustedChipLoad), &text2Frame_);
  text3_ = FramedBox(this, QStringLiteral("Adjusted IPM"), QStringLiteral("Text3"),
                     q(start.adjustedIpm), &text3Frame_);
  const QList<QGroupBox*> frames = {toolDiaFrame_, nteethFrame_, chipLoadFrame_, rpmFrame,
                                    fpmFrame_,     ipmFrame_,    iprFrame_,      cutlenFrame};
  // Two frames go in each row, so index 5, the IPM frame, lands in row 2, column 1.
  for (int i = 0; i < frames.size(); ++i) grid->addWidget(frames[i], i / 2, i % 2);
  QFont bold = font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.2);
  label1_ = new QLabel(q(start.cutTime), this);
  label1_->setObjectName(QStringLiteral("Label1"));
  label2_ = new QLabel(QStringLiteral("Chip Thinning"), this);
  label2_->setObjectName(QStringLiteral("Label2"));
  label3_ = new QLabel(q(start.adjustedCutTime), this);
  label3_->setObjectName(QStringLiteral("Label3"));
  for (QLabel* l : {label1_, label2_, label3_}) l->setFont(bold);

  auto* mode = new QGroupBox(QStringLiteral("Mode"), this);
  auto* modeLayout = new QHBoxLayout(mode);
  milling_ = new QRadioButton(QStringLiteral("Milling"), mode);
  milling_->setObjectName(QStringLiteral("Bmilling"));
  turning_ = new QRadioButton(QStringLiteral("Turning"), mode);
  turning_->setObjectName(QStringLiteral("Bturning"));
  // Milling is checked before the toggled signal is connected, so the mode is first applied by the
  // explicit call at the end of the constructor, when every widget exists.
  milling_->setChecked(true);
  modeLayout->addWidget(milling_);
  modeLayout->addWidget(turning_);

  auto* thinning = new QGridLayout;
  thinning->addWidget(label2_, 0, 0, 1, 3);
  thinning->addWidget(text1Frame_, 1, 0);
  thinning->addWidget(text2Frame_, 1, 1);
  thinning->addWidget(text3Frame_, 1, 2);
  thinning->addWidget(label3_, 2, 0, 1, 3);

  auto* buttons = new QHBoxLayout;
  auto* ok = shell::NamedButton(this, QStringLiteral("&Ok"), QStringLiteral("Command3D1"));
  auto* cancel = shell::NamedButton(this, QStringLiteral("C&ancel"), QStringLiteral("Command3D2"));
  auto* help = shell::NamedButton(this, QStringLiteral("&Help"), QStringLiteral("SSCommand1"));
  ok->setDefault(true);
  for (auto* b : {ok, cancel, help}) buttons->addWidget(b);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(mode);
  layout->addLayout(grid);
  layout->addWidget(label1_);
  layout->addLayout(thinning);
  layout->addLayout(buttons);

  connect(ok, &QPushButton::clicked, this, &SpeedFeedCalculator::Ok);
  connect(cancel, &QPushButton::clicked, this, &SpeedFeedCalculator::Cancel);
  connect(help, &QPushButton::clicked, this, &SpeedFeedCalculator::HelpRequested);
  // Radio buttons sharing a parent exclude each other, so a switch in either direction toggles
  // Milling. Connecting Turning as well would apply the mode twice.
  connect(milling_, &QRadioButton::toggled, this, &SpeedFeedCalculator::ApplyCutMode);
  // These five count as the basic inputs and share one kind of change. The boxes bound below each
  // name themselves, so the calculation knows which value was just entered.
  for (QLineEdit* box : {toolDia_, nteeth_, chipLoad_, fpm_, cutlen_}) {
    BindField(box, [this] { Recalc(ChangedField::Primary); });
  }
  BindField(rpm_, [this] { Recalc(ChangedField::Rpm); });
  BindField(ipm_, [this] { Recalc(ChangedField::Ipm); });
  BindField(ipr_, [this] { Recalc(ChangedField::Ipr); });
  // The adjusted chip load and adjusted IPM boxes get no binding: they are results, and typing in
  // them starts no calculation.
  BindField(text1_, [this] { Recalc(ChangedField::RadialDepth); });
  // Tabbing through a speed or feed written from another leaves it as shown:
  // 120 m/min stays 120.0, not the inverse of the rounded RPM.
  SetLeaveUneditedAlone(true);
  ApplyCutMode();
}

bool SpeedFeedCalculator::Milling() const { return milling_->isChecked(); }

// The units setting can change between showings, so the captions are set again here. The numbers
// in the boxes are not converted.
void SpeedFeedCalculator::showEvent(QShowEvent* event) {
  CalculatorDialog::showEvent(event);
  ApplyCutMode();
}

void SpeedFeedCalculator::ApplyCutMode() {
  const bool metric = shell::Program().MetricUnits;
  fpmFrame_->setTitle(metric ? QStringLiteral("M/min") : QStringLiteral("FPM"));
  ipmFrame_->setTitle(metric ? QStringLiteral("MM/min") : QStringLiteral("IPM"));
  iprFrame_->setTitle(metric ? QStringLiteral("MM/rev") : QStringLiteral("IPR"));
  const bool milling = Milling();
  toolDiaFrame_->setTitle(milling ? QStringLiteral("Tool Diameter")
                                  : QStringLiteral("Turned Diameter"));
  // Turning is treated as a cutter with one tooth, so the chip load equals the feed per
  // revolution: an IPR of 0.010 gives 1.0 tooth at 0.010. The texts are set directly and nothing
  // is recalculated. Going back to milling leaves these values in the boxes.
  if (!milling) {
    nteeth_->setText(QStringLiteral("1.0"));
    chipLoad_->setText(ipr_->text());
  }
  // Hiding a frame hides the box inside it but keeps its text, so Texts still reads hidden values
  // while turning.
  for (QWidget* w : std::initializer_list<QWidget*>{nteethFrame_, chipLoadFrame_, text1Frame_,
                                                    text2Frame_, text3Frame_, label2_, label3_}) {
    w->setVisible(milling);
  }
}

// Takes the full state from the widgets, the two cut times included, although those are labels.
// Whatever a recalculation leaves alone therefore comes back through Show as it was.
SpeedFeedTexts SpeedFeedCalculator::Texts() const {
  SpeedFeedTexts t;
  t.toolDia = Bytes(toolDia_);
  t.nteeth = Bytes(nteeth_);
  t.chipLoad = Bytes(chipLoad_);
  t.rpm = Bytes(rpm_);
  t.fpm = Bytes(fpm_);
  t.ipm = Bytes(ipm_);
  t.ipr = Bytes(ipr_);
  t.cutlen = Bytes(cutlen_);
  t.radialDepth = Bytes(text1_);
  t.adjustedChipLoad = Bytes(text2_);
  t.adjustedIpm = Bytes(text3_);
  t.cutTime = Bytes(label1_->text());
  t.adjustedCutTime = Bytes(label3_->text());
  return t;
}

// Cut length and radial depth are not written back, so those two boxes keep exactly what the user
// typed.
void SpeedFeedCalculator::Show(const SpeedFeedTexts& t) {
  SetBytes(rpm_, t.rpm);
  SetBytes(fpm_, t.fpm);
  SetBytes(ipr_, t.ipr);
  SetBytes(ipm_, t.ipm);
  SetBytes(nteeth_, t.nteeth);
  SetBytes(toolDia_, t.toolDia);
  SetBytes(chipLoad_, t.chipLoad);
  SetBytes(text2_, t.adjustedChipLoad);
  SetBytes(text3_, t.adjustedIpm);
  SetBytes(label1_, t.cutTime);
  SetBytes(label3_, t.adjustedCutTime);
}

// Units and mode are read at every call, so a change of either counts from the next box that is
// left.
void SpeedFeedCalculator::Recalc(ChangedField changed) {
  SpeedFeedTexts t = Texts();
  RecalcSpeedFeed(t, changed, shell::Program().MetricUnits, Milling());
  Show(t);
}

// Nothing is recalculated here; the report repeats what the boxes and labels show.
std::string SpeedFeedCalculator::Report() const { return SpeedFeedReport(Texts(), Milling()); }

}  // namespace qbx::calculators
