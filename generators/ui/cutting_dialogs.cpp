#include "generators/ui/cutting_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>
#include <initializer_list>
#include <utility>

#include "shell/core/command_registry.h"
#include "shell/core/library_binding.h"
#include "generators/ui/cutting_picture.h"
#include "platform/toolpath/toolpath_file.h"
#include "platform/toolpath/toolpath_record.h"
#include "shell/ui/dialog_kit.h"
#include "shell/ui/field_binder.h"
#include "shell/ui/prompter.h"
#include "shell/ui/wait_box.h"
#include "shell/ui/dialog_owner.h"

namespace qbx::generators {

namespace {

// A frame holding options; each takes the choice it was made with once it
// stands in the frame.
QWidget* FrameOf(QLineEdit* box) { return box->parentWidget(); }

void Show(const std::string& message) {
  shell::Prompt().Message(QString::fromStdString(message), shell::MessageButtons::Ok,
                          shell::MessageIcon::Exclamation);
}

}  // namespace

// ----- the shared part -----

void LibraryPathDialog::CloseAsOk() { Ok(); }

bool RunLibraryPath(CuttingPath path, const std::function<int32_t()>& call, bool messageUnderWait,
                    const std::function<std::string()>& finish) {
  int32_t status = 0;
  std::string message;
  {
    shell::Wait wait;
    try {
      status = call();
      message = StatusMessage(path, status);
    } catch (const shell::LibraryError& error) {
      status = -1;
      message = error.what();
    }
    if (messageUnderWait && !message.empty()) Show(message);
  }
  if (!messageUnderWait && !message.empty()) Show(message);
  if (status != 0) return false;
  if (finish) {
    const std::string failure = finish();
    if (!failure.empty()) {
      Show(failure);
      return false;
    }
  }
  shell::ShowPostWindow();
  return true;
}

// ----- spline cutting -----

SplineCuttingDialog::SplineCuttingDialog(QWidget* parent)
    : LibraryPathDialog(SplineMember().dialogCaption, kHelpContext, parent) {
  setObjectName(QStringLiteral("CutSplinefrm"));
  cuttol_ = Field(QStringLiteral("Cutting Tolerance"), QStringLiteral("Cuttol"), QStringLiteral("0.050"));
  tdia_ = Field(QStringLiteral("Tool Diameter"), QStringLiteral("TDia"), QStringLiteral("0.5"));
  zdepth_ = Field(QStringLiteral("-Z- Cutting Depth"), QStringLiteral("Zdepth"), QStringLiteral("-0.5"));
  feed_ = Field(QStringLiteral("Feedrate"), QStringLiteral("Feed"), QStringLiteral("5.0"));
  zclear_ = Field(QStringLiteral("-Z- Clearance Plane"), QStringLiteral("Zclear"), QStringLiteral("0.1"));
  left_ = Option(QStringLiteral("Cutter Left"), QStringLiteral("BcutLeft"), false);
  right_ = Option(QStringLiteral("Cutter Right"), QStringLiteral("BcutRight"), false);
  on_ = Option(QStringLiteral("Cutter On Line"), QStringLiteral("BcutON"), true);
  // The same first values in millimetres.
  for (const auto& [box, mm] : {std::pair{cuttol_, "1.0"}, {tdia_, "12.0"}, {zdepth_, "-10.0"},
                                {feed_, "125.0"}, {zclear_, "2.0"}}) {
    MetricFirstValue(box, mm);
  }
  auto* compensation = OptionFrame(QStringLiteral("Cutting Compensation"),
                                   QStringLiteral("CompensationFrame"), {left_, right_, on_});
  editor_ = new PointGridEditor(SplineMember(), this);

  auto* values = new QVBoxLayout;
  for (QLineEdit* box : {cuttol_, tdia_, zdepth_, zclear_, feed_}) values->addWidget(FrameOf(box));
  values->addWidget(compensation);
  values->addStretch(1);
  auto* columns = new QHBoxLayout;
  columns->addLayout(values);
  columns->addWidget(editor_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addWidget(Buttons());
}

SplineArgs SplineCuttingDialog::Args() const {
  SplineArgs a;
  a.tolerance = Single(cuttol_);
  a.zDepth = Single(zdepth_);
  a.feed = Single(feed_);
  a.toolDiameter = Single(tdia_);
  a.side = right_->isChecked() ? 2 : left_->isChecked() ? 1 : 0;
  a.count = static_cast<int16_t>(editor_->Count());
  a.points = editor_->PointText();
  a.zClear = Single(zclear_);
  return a;
}

// A count outside the limits never reaches the library: the count field is
// left once more, with the member's message when it is refused.
bool SplineCuttingDialog::CheckAtOk() {
  return editor_->TakePendingEdit() && editor_->CommitCount() && editor_->CheckCellsFilled() &&
         Accepted(CheckSpline(Args()));
}

void SplineCuttingDialog::Proceed() {
  const SplineArgs args = Args();
  // Put back should the written path be refused.
  const auto earlier = toolpath::ReadWholeFile(toolpath::kToolpathFileName);
  hide();
  RunLibraryPath(
      CuttingPath::kSpline, [&args] { return Library().CutSpline(args); }, true,
      [&args, &earlier] { return FinishSplinePath(toolpath::kToolpathFileName, args, earlier); });
  setResult(QDialog::Accepted);
}

// ----- polygon pocketing -----

MillPocketDialog::MillPocketDialog(QWidget* parent) : LibraryPathDialog(PocketMember().dialogCaption, kHelpContext, parent) {
  setObjectName(QStringLiteral("Pocket"));
  tdia_ = Field(QStringLiteral("Tool Diameter"), QStringLiteral("Tdia"), QStringLiteral("0.5"));
  stepover_ = Field(QStringLiteral("Step Over Between Cuts"), QStringLiteral("Stepover"), QStringLiteral("0.375"));
  stock_ = Field(QStringLiteral("Stock Allowance"), QStringLiteral("Stock"), QStringLiteral("0.0"));
  zdepth_ = Field(QStringLiteral("-Z- Cutting Depth"), QStringLiteral("Zdepth"), QStringLiteral("-0.5"));
  zclear_ = Field(QStringLiteral("-Z- Clearance Plane"), QStringLiteral("Zclear"), QStringLiteral("0.1"));
  feed_ = Field(QStringLiteral("Feedrate"), QStringLiteral("Feed"), QStringLiteral("5.0"));
  // The same first values in millimetres.
  for (const auto& [box, mm] : {std::pair{tdia_, "12.0"}, {stepover_, "8.0"}, {zdepth_, "-10.0"},
                                {zclear_, "2.0"}, {feed_, "125.0"}}) {
    MetricFirstValue(box, mm);
  }
  spiralIn_ = Option(QStringLiteral("Start Outside, Spiral In"), QStringLiteral("BSpiin"), false);
  spiralOut_ = Option(QStringLiteral("Start at Center, Spiral out"), QStringLiteral("Bspiout"), true);
  pocket_ = Option(QStringLiteral("Pocketing"), QStringLiteral("Bpock"), true);
  boss_ = Option(QStringLiteral("Boss Clean-up"), QStringLiteral("Bclean"), false);
  auto* direction = OptionFrame(QStringLiteral("Cutting Direction"),
                                QStringLiteral("DirectionFrame"), {spiralIn_, spiralOut_});
  auto* procedure = OptionFrame(QStringLiteral("Procedure Type"),
                                QStringLiteral("ProcedureFrame"), {pocket_, boss_});
  editor_ = new PointGridEditor(PocketMember(), this);

  auto* fields = new QGridLayout;
  int i = 0;
  for (QLineEdit* box : {tdia_, stepover_, stock_, zdepth_, zclear_, feed_}) {
    fields->addWidget(FrameOf(box), i / 2, i % 2);
    ++i;
  }
  fields->addWidget(direction, 3, 0);
  fields->addWidget(procedure, 3, 1);
  auto* left = new QVBoxLayout;
  left->addLayout(fields);
  auto* picture = new CuttingPicture(CuttingPicture::Kind::kPolygonPocket, this);
  left->addWidget(picture, 1);
  connect(boss_, &QRadioButton::toggled, picture, [picture](bool boss) {
    picture->Show(boss ? CuttingPicture::Kind::kBossCleanup : CuttingPicture::Kind::kPolygonPocket);
  });
  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addWidget(editor_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addWidget(Buttons());
}

PocketArgs MillPocketDialog::Args() const {
  PocketArgs a;
  a.direction = spiralIn_->isChecked() ? 1 : 2;
  a.procedure = pocket_->isChecked() ? 1 : 2;
  a.toolDiameter = Single(tdia_);
  a.stepover = Single(stepover_);
  a.stock = Single(stock_);
  a.zDepth = Single(zdepth_);
  a.zClear = Single(zclear_);
  a.feed = Single(feed_);
  a.count = static_cast<int16_t>(editor_->Count());
  a.points = editor_->PointText();
  return a;
}

bool MillPocketDialog::CheckAtOk() {
  return editor_->TakePendingEdit() && editor_->CommitCount() && editor_->CheckCellsFilled() &&
         Accepted(CheckPocket(Args()));
}

AfterRun RunPolyPocket(const MillPocketDialog& dialog) {
  if (dialog.result() != QDialog::Accepted) return AfterRun::kUnload;
  const PocketArgs args = dialog.Args();
  const bool posted = RunLibraryPath(CuttingPath::kPocket,
                                     [&args] { return Library().Do_Pocket(args); }, false);
  return posted ? AfterRun::kUnload : AfterRun::kKeep;
}

// ----- circular pocketing -----

CircularPocketDialog::CircularPocketDialog(QWidget* parent)
    : LibraryPathDialog(QStringLiteral("Circular Pocketing"), kHelpContext, parent) {
  setObjectName(QStringLiteral("CPocket"));
  centerX_ = Field(QStringLiteral("Circle Center in -X-"), QStringLiteral("CenterX"), QStringLiteral("0.0"));
  centerY_ = Field(QStringLiteral("Circle Center in -Y-"), QStringLiteral("CenterY"), QStringLiteral("0.0"));
  radius_ = Field(QStringLiteral("Circle Radius"), QStringLiteral("Radius"), QStringLiteral("1.5"));
  pilot_ = Field(QStringLiteral("Existing Pilot Hole Radius"), QStringLiteral("Pilot"), QStringLiteral("0.0"));
  tdia_ = Field(QStringLiteral("Tool Diameter"), QStringLiteral("Tdia"), QStringLiteral("0.5"));
  stepover_ = Field(QStringLiteral("Step Over Between Cuts"), QStringLiteral("Stepover"), QStringLiteral("0.375"));
  stock_ = Field(QStringLiteral("Stock Allowance"), QStringLiteral("Stock"), QStringLiteral("0.0"));
  zdepth_ = Field(QStringLiteral("-Z- Cutting Depth"), QStringLiteral("Zdepth"), QStringLiteral("-0.5"));
  zclear_ = Field(QStringLiteral("-Z- Clearance Plane"), QStringLiteral("Zclear"), QStringLiteral("0.1"));
  feed_ = Field(QStringLiteral("Feedrate"), QStringLiteral("Feed"), QStringLiteral("5.0"));
  ztop_ = Field(QStringLiteral("Top of Hole in -Z-"), QStringLiteral("ZTop"), QStringLiteral("0.0"));
  zstep_ = Field(QStringLiteral("-Z- Depth Per Pass"), QStringLiteral("Zstep"), QStringLiteral("0.25"));
  // The same first values in millimetres.
  for (const auto& [box, mm] : {std::pair{radius_, "40.0"}, {tdia_, "12.0"}, {stepover_, "9.0"},
                                {zdepth_, "-10.0"}, {zclear_, "2.0"}, {feed_, "125.0"},
                                {zstep_, "6.0"}}) {
    MetricFirstValue(box, mm);
  }
  multi_ = new QCheckBox(QStringLiteral("Cut Using Multiple Depths"), this);
  multi_->setObjectName(QStringLiteral("Bmulti"));
  auto* multiple = new QGroupBox(QStringLiteral("Multiple Depths"), this);
  multiple->setObjectName(QStringLiteral("MultipleFrame"));
  auto* multipleLayout = new QVBoxLayout(multiple);
  multipleLayout->addWidget(multi_);
  multipleLayout->addWidget(FrameOf(ztop_));
  multipleLayout->addWidget(FrameOf(zstep_));

  rough_ = Option(QStringLiteral("Rough Only"), QStringLiteral("Brough"), false);
  finish_ = Option(QStringLiteral("Finish Only"), QStringLiteral("Bfinish"), false);
  roughFinish_ = Option(QStringLiteral("Rough && Finish"), QStringLiteral("Broughfinish"), true);
  concentric_ = Option(QStringLiteral("Concentric"), QStringLiteral("Bconcen"), true);
  spiral_ = Option(QStringLiteral("Spiral"), QStringLiteral("Bspiral"), false);
  cw_ = Option(QStringLiteral("CW"), QStringLiteral("BCW"), true);
  ccw_ = Option(QStringLiteral("CCW"), QStringLiteral("BCCW"), false);
  auto* procedure = OptionFrame(QStringLiteral("Cutting Procedure"),
                                QStringLiteral("ProcedureFrame"), {rough_, finish_, roughFinish_});
  auto* pattern = OptionFrame(QStringLiteral("Cutting Pattern"),
                              QStringLiteral("PatternFrame"), {concentric_, spiral_});
  auto* direction = OptionFrame(QStringLiteral("Cutting Dir"),
                                QStringLiteral("DirectionFrame"), {cw_, ccw_});

  auto* fields = new QGridLayout;
  int i = 0;
  for (QLineEdit* box : {centerX_, centerY_, radius_, pilot_, tdia_, stepover_, stock_, zdepth_,
                         zclear_, feed_}) {
    fields->addWidget(FrameOf(box), i / 2, i % 2);
    ++i;
  }
  auto* right = new QVBoxLayout;
  right->addWidget(new CuttingPicture(CuttingPicture::Kind::kCircularPocket, this), 1);
  right->addWidget(multiple);
  auto* options = new QHBoxLayout;
  options->addWidget(procedure);
  options->addWidget(pattern);
  options->addWidget(direction);
  auto* columns = new QHBoxLayout;
  columns->addLayout(fields);
  columns->addLayout(right);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addLayout(options);
  layout->addWidget(Buttons());
}

BoreArgs CircularPocketDialog::Args() const {
  BoreArgs a;
  a.centerX = Single(centerX_);
  a.centerY = Single(centerY_);
  a.radius = Single(radius_);
  a.zClear = Single(zclear_);
  a.zDepth = Single(zdepth_);
  a.stepover = Single(stepover_);
  a.stock = Single(stock_);
  a.zTop = Single(ztop_);
  // As the cutting routine expects it: the field's radius passed halved,
  // and halved once more there, so the first ring starts well inside a
  // real pilot hole.
  a.pilot = Single(pilot_) * 0.5f;
  a.zStep = Single(zstep_);
  a.feed = Single(feed_);
  a.toolDiameter = Single(tdia_);
  a.spiral = spiral_->isChecked() ? -1 : 0;
  a.multiPass = multi_->isChecked() ? 1 : 0;
  a.clockwise = cw_->isChecked() ? -1 : 0;
  a.procedure = rough_->isChecked() ? 0 : finish_->isChecked() ? 1 : 2;
  return a;
}

bool CircularPocketDialog::CheckAtOk() { return Accepted(CheckBore(Args())); }

AfterRun RunCircularPocket(const CircularPocketDialog& dialog) {
  if (dialog.result() != QDialog::Accepted) return AfterRun::kUnload;
  const BoreArgs args = dialog.Args();
  RunLibraryPath(CuttingPath::kCircularPocket, [&args] { return Library().BoreHole(args); },
                 false);
  return AfterRun::kKeep;
}

// ----- mill facing -----

MillFacingDialog::MillFacingDialog(QWidget* parent)
    : LibraryPathDialog(QStringLiteral("Mill Facing"), kHelpContext, parent) {
  setObjectName(QStringLiteral("Millfacing"));
  auto* grid = new QGridLayout;
  edtd_ = LabelledField(grid, 0, QStringLiteral("Tool Dia:"), QStringLiteral("edtd"), QStringLiteral("1.5000"));
  bwidth_ = LabelledField(grid, 1, QStringLiteral("Width:"), QStringLiteral("Bwidth"), QStringLiteral("6.0000"));
  bheight_ = LabelledField(grid, 2, QStringLiteral("Height:"), QStringLiteral("Bheight"), QStringLiteral("4.0000"));
  baseX_ = LabelledField(grid, 3, QStringLiteral("Base -X-:"), QStringLiteral("BaseX"), QStringLiteral("0.0"));
  baseY_ = LabelledField(grid, 4, QStringLiteral("Base -Y-:"), QStringLiteral("Basey"), QStringLiteral("0.0"));
  stepover_ = LabelledField(grid, 5, QStringLiteral("Stepover:"), QStringLiteral("Stepover"), QStringLiteral("0.5000"));
  zclear_ = LabelledField(grid, 6, QStringLiteral("-Z- Clearance:"), QStringLiteral("Zclear"), QStringLiteral("0.1"));
  zdepth_ = LabelledField(grid, 7, QStringLiteral("-Z- Depth:"), QStringLiteral("Zdepth"), QStringLiteral("-0.5"));
  sclear_ = LabelledField(grid, 8, QStringLiteral("Side Clearance:"), QStringLiteral("Sclear"), QStringLiteral("0.1"));
  feed_ = LabelledField(grid, 9, QStringLiteral("Feed:"), QStringLiteral("Feed"), QStringLiteral("10.0"));
  lfeed_ = LabelledField(grid, 10, QStringLiteral("Loop Feed:"), QStringLiteral("Lfeed"), QStringLiteral("50.0"));
  // The same first values in millimetres.
  for (const auto& [box, mm] : {std::pair{edtd_, "40.0"}, {bwidth_, "150.0"}, {bheight_, "100.0"},
                                {stepover_, "12.0"}, {zclear_, "2.0"}, {zdepth_, "-10.0"},
                                {sclear_, "2.0"}, {feed_, "250.0"}, {lfeed_, "1250.0"}}) {
    MetricFirstValue(box, mm);
  }

  const shell::OkCancelHelp okRow =
      shell::MakeOkCancelHelp(this, {QStringLiteral("O&k"), QStringLiteral("BOK"),
                                     QStringLiteral("Command2"), QStringLiteral("Command1")});
  QPushButton* ok = okRow.ok;
  QPushButton* cancel = okRow.cancel;
  QPushButton* help = okRow.help;
  connect(ok, &QPushButton::clicked, this, &MillFacingDialog::OkPressed);
  connect(cancel, &QPushButton::clicked, this, &MillFacingDialog::Cancel);
  connect(help, &QPushButton::clicked, this, &MillFacingDialog::HelpRequested);
  QHBoxLayout* buttons = okRow.row;

  auto* columns = new QHBoxLayout;
  columns->addLayout(grid);
  columns->addWidget(new CuttingPicture(CuttingPicture::Kind::kFacing, this), 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  layout->addLayout(buttons);
}

QLineEdit* MillFacingDialog::LabelledField(QGridLayout* grid, int row, const QString& label,
                                     const QString& name, const QString& start) {
  QLineEdit* box = shell::AddCaptionedBox(this, grid, row, 0, label, name, start).box;
  Fields().Attach(box);
  return box;
}

FaceArgs MillFacingDialog::Args() const {
  FaceArgs a;
  a.width = Single(bwidth_);
  a.height = Single(bheight_);
  a.baseX = Single(baseX_);
  a.baseY = Single(baseY_);
  a.stepover = Single(stepover_);
  a.zClear = Single(zclear_);
  a.zDepth = Single(zdepth_);
  a.sideClear = Single(sclear_);
  a.feed = Single(feed_);
  a.loopFeed = Single(lfeed_);
  a.toolDiameter = Single(edtd_);
  return a;
}

bool MillFacingDialog::CheckAtOk() { return Accepted(CheckFace(Args())); }

void MillFacingDialog::Proceed() {
  setResult(QDialog::Accepted);
  hide();
  const FaceArgs args = Args();
  RunLibraryPath(CuttingPath::kFacing, [&args] { return Library().DoMillFace(args); }, false);
}

// ----- the menu commands -----

namespace {

QPointer<SplineCuttingDialog> g_spline;
QPointer<MillPocketDialog> g_pocket;
QPointer<CircularPocketDialog> g_circular;
QPointer<MillFacingDialog> g_facing;

template <typename T>
void Unload(QPointer<T>& slot) {
  delete slot.data();
}

}  // namespace

void OpenSplineCut() { ShowModal(g_spline); }

void OpenPolyPocket() {
  MillPocketDialog& dialog = shell::SingleOwnedWindow(g_pocket);
  dialog.exec();
  if (g_pocket.isNull() || dialog.TakeClosedByBox()) return;
  if (RunPolyPocket(dialog) == AfterRun::kUnload) Unload(g_pocket);
}

void OpenCircularPocket() {
  CircularPocketDialog& dialog = shell::SingleOwnedWindow(g_circular);
  dialog.exec();
  if (!g_circular.isNull() && RunCircularPocket(dialog) == AfterRun::kUnload) Unload(g_circular);
}

void OpenMillFacing() { ShowModal(g_facing); }

}  // namespace qbx::generators
