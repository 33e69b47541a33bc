/*
 * Collects the figures of one screw thread and turns them into a library report. The text boxes
 * react through the callbacks given to BindField, the two lists when the focus leaves them, and
 * AcceptDialog covers a list that still has the focus. TypeChanged decides what the second list
 * offers and which boxes are open. The TPI callback sets derivedPitch_ and derivedPitchText_
 * together; Pitch() and MakeReport use the derived value only while the pitch box still shows that
 * text.
 */
#include "calculators/ui/thread_data_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shell/core/library_reports.h"
#include "shell/ui/dialog_kit.h"

namespace qbx::calculators {

namespace {

QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The order of the entries matters: Type(), SetPipeThreadTpi() and Arguments() pass on the list
// index plus one, so the first entry is number 1.
template <std::size_t N>
void Fill(QComboBox* box, const std::array<std::string_view, N>& entries) {
  box->clear();
  for (std::string_view entry : entries) box->addItem(Latin1(entry));
}

// A named frame that lays its contents out one under the other.
QGroupBox* Frame(QWidget* parent, const QString& caption, const QString& name) {
  QGroupBox* group = shell::NamedFrame(parent, caption, name);
  new QVBoxLayout(group);
  return group;
}

}  // namespace

ThreadDataDialog::ThreadDataDialog(QWidget* parent) : LibraryReportDialog(parent) {
  SetUpWindow(QStringLiteral("ThreadForm"), QStringLiteral("Thread Data"), kHelpContext);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);

  // Lists to pick from, not to type into: typing selects by prefix, so a
  // type and a class are always chosen.
  auto* typeFrame = Frame(this, QStringLiteral("Thread Type"), QStringLiteral("TtypeFrame"));
  ttype_ = new QComboBox(typeFrame);
  ttype_->setObjectName(QStringLiteral("Ttype"));
  Fill(ttype_, ThreadTypeNames());
  ttype_->setCurrentIndex(0);
  typeFrame->layout()->addWidget(ttype_);
  grid->addWidget(typeFrame, 0, 0, 1, 2);

  classFrame_ = Frame(this, QStringLiteral("Thread Class"), QStringLiteral("ClassFrame"));
  class_ = new QComboBox(classFrame_);
  class_->setObjectName(QStringLiteral("Class"));
  Fill(class_, ThreadClassNames());
  class_->setCurrentIndex(0);
  classFrame_->layout()->addWidget(class_);
  grid->addWidget(classFrame_, 0, 2);

  // The starting texts agree, 1 / 16 = 0.0625, but this pitch does not count as derived:
  // derivedPitchText_ is still empty, so Pitch() reads the box.
  tpi_ = FramedBox(this, QStringLiteral("Threads Per Inch"), QStringLiteral("TPI"),
                   QStringLiteral("16"));
  pitch_ = FramedBox(this, QStringLiteral("Pitch"), QStringLiteral("Pitch"),
                     QStringLiteral("0.0625"));
  majorDia_ = FramedBox(this, QStringLiteral("Major Diameter"), QStringLiteral("majorDia"),
                        QStringLiteral("1.0"));
  grid->addWidget(tpi_->parentWidget(), 1, 0);
  grid->addWidget(pitch_->parentWidget(), 1, 1);
  grid->addWidget(majorDia_->parentWidget(), 1, 2);

  auto* side = Frame(this, QStringLiteral("External / Internal Thread"),
                     QStringLiteral("SideFrame"));
  external_ = AddOption(side, QStringLiteral("External"), QStringLiteral("Bexternal"));
  internal_ = AddOption(side, QStringLiteral("internal"), QStringLiteral("Binternal"));
  external_->setChecked(true);
  auto* form = Frame(this, QStringLiteral("American Thread Form"), QStringLiteral("FormFrame"));
  unified_ = AddOption(form, QStringLiteral("Unified"), QStringLiteral("Bunified"));
  national_ = AddOption(form, QStringLiteral("National"), QStringLiteral("Bnational"));
  unified_->setChecked(true);
  tpercent_ = FramedBox(this, QStringLiteral("Thread Percentage"), QStringLiteral("Tpercent"),
                        QStringLiteral("75"));
  grid->addWidget(side, 2, 0);
  grid->addWidget(form, 2, 1);
  grid->addWidget(tpercent_->parentWidget(), 2, 2);

  wiresize_ = FramedBox(this, QStringLiteral("Wire Size"), QStringLiteral("Wiresize"),
                        QStringLiteral("0.03125"));
  tle_ = FramedBox(this, QStringLiteral("Length of Engagement"), QStringLiteral("TLE"),
                   QStringLiteral("1.0"));
  auto* calcWire = shell::NamedButton(this, QStringLiteral("&Calc Wire Size"), QStringLiteral("CalcWire"));
  grid->addWidget(wiresize_->parentWidget(), 3, 0);
  grid->addWidget(calcWire, 3, 1, Qt::AlignBottom);
  grid->addWidget(tle_->parentWidget(), 3, 2);

  // Threads per inch and pitch: an accepted value sets the other.
  // The pitch derived from a typed TPI is kept at full precision: 28 TPI
  // reports 28, not the inverse of the pitch's rounded text.
  BindField(tpi_, [this] {
    const double v = Number(tpi_);
    if (!CouplesFrom(v)) return;
    SetBytes(pitch_, PitchFromTpiText(v));
    derivedPitch_ = 1 / v;
    // Read back from the box, so that Pitch() later compares with what the box really shows.
    derivedPitchText_ = pitch_->text();
  });
  BindField(pitch_, [this] {
    const double v = Number(pitch_);
    // Cleared before the value is tested: an accepted pitch ends the derived one even when it does
    // not set the TPI.
    derivedPitchText_.clear();
    if (CouplesFrom(v)) SetBytes(tpi_, TpiFromPitchText(v));
  });
  for (auto* box : {majorDia_, tpercent_, wiresize_, tle_}) BindField(box, nullptr);
  SetLeaveUneditedAlone(true);
  ttype_->installEventFilter(this);
  class_->installEventFilter(this);
  connect(calcWire, &QPushButton::clicked, this, [this] {
    if (LeaveFocusedField()) CalcWireSize();
  });

  layout->addLayout(OkCancelHelpRow(QStringLiteral("C&ancel")));
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

int ThreadDataDialog::Type() const { return ttype_->currentIndex() + 1; }

double ThreadDataDialog::Pitch() const {
  // A box showing 0.0357 for 28 TPI would invert to about 28.011; the stored 1 / 28 keeps the lost
  // digits. With any other text in the box, the number typed there counts.
  if (!derivedPitchText_.isEmpty() && pitch_->text() == derivedPitchText_) return derivedPitch_;
  return Number(pitch_);
}

bool ThreadDataDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && (watched == ttype_ || watched == class_)) {
    // Only when the focus goes to another control of this dialog: not to the
    // box's own drop-down list, not to another window.
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
      // Leaving the class list matters for pipe sizes only; for other types the call just opens
      // the major diameter box.
      if (watched == ttype_) TypeChanged(); else SetPipeThreadTpi();
    }
  }
  return LibraryReportDialog::eventFilter(watched, event);
}

// Return does not move the focus, so eventFilter() has seen no FocusOut; the pending list update
// has to run before the base class accepts the values.
bool ThreadDataDialog::AcceptDialog() {
  // OK or Return while a list holds the focus: that list is left first.
  if (focusWidget() == ttype_) TypeChanged();
  if (focusWidget() == class_) SetPipeThreadTpi();
  return LibraryReportDialog::AcceptDialog();
}

// Rebuilds the second list for the type. Refilling drops the earlier choice, so the class or pipe
// size starts again at the first entry.
void ThreadDataDialog::TypeChanged() {
  const int type = Type();
  class_->setEnabled(true);
  tpi_->setEnabled(type != kMetricType);
  if (type == kPipeThreadType) {
    Fill(class_, PipeSizeNames());
    classFrame_->setTitle(QStringLiteral("Standard Pipe Sizes"));
    class_->setCurrentIndex(0);
    SetPipeThreadTpi();
  } else {
    majorDia_->setEnabled(true);
    Fill(class_, ThreadClassNames());
    classFrame_->setTitle(QStringLiteral("Thread Class"));
    // A closed list still counts: Arguments() reads its index, 0 after the refill, and sends class
    // 1.
    class_->setEnabled(type == kNationalType || type == kButtressType);
  }
  if (class_->currentIndex() < 0) class_->setCurrentIndex(0);
}

void ThreadDataDialog::SetPipeThreadTpi() {
  // Comes before the early return, so that a type other than pipe finds the box open.
  majorDia_->setEnabled(true);
  if (Type() != kPipeThreadType) return;
  const double tpi = PipeThreadsPerInch(class_->currentIndex() + 1);
  majorDia_->setEnabled(false);
  SetBytes(pitch_, PipePitchText(tpi));
  SetBytes(tpi_, PipeTpiText(tpi));
  // Tabbing on through the filled boxes leaves them as the size gave them.
  RememberWrittenTexts();
}

void ThreadDataDialog::CalcWireSize() {
  // For a pipe thread this first writes the pitch of the selected size, which Pitch() then reads;
  // in the other order the wire would be worked out from the old pitch.
  SetPipeThreadTpi();
  SetBytes(wiresize_, WireSizeText(Pitch(), Type()));
}

ThreadArgs ThreadDataDialog::Arguments() const {
  ThreadArgs a;
  a.type = static_cast<int16_t>(Type());
  a.threadClass = static_cast<int16_t>(class_->currentIndex() + 1);
  // Only one button of each pair is read: external false means internal, unified false means
  // national.
  a.external = external_->isChecked();
  a.unified = unified_->isChecked();
  // Narrowed to 32 bits only here; the full-precision pitch stays in derivedPitch_ for the
  // report's TPI line.
  a.pitch = static_cast<float>(Pitch());
  a.percent = static_cast<float>(Number(tpercent_));
  a.wireSize = static_cast<float>(Number(wiresize_));
  a.majorDiameter = static_cast<float>(Number(majorDia_));
  a.engagement = static_cast<float>(Number(tle_));
  return a;
}

LibraryOutcome ThreadDataDialog::MakeReport() const {
  const ThreadArgs a = Arguments();
  auto r = shell::lib::ThreadCalc(a.type, a.threadClass, a.external, a.unified, a.pitch,
                                  a.percent, a.wireSize, a.majorDiameter, a.engagement);
  // The outcome holds either a warning with an empty text or a text with no warning, never both.
  if (const char* warning = ThreadWarning(r.status)) return {{}, warning};
  // A typed threads per inch is reported as typed, not as the inverse of the
  // 32-bit pitch the report works from.
  if (!derivedPitchText_.isEmpty() && pitch_->text() == derivedPitchText_) {
    // derivedPitch_ is 1 / TPI as a double, so inverting it gives back 28 for a typed 28.
    ReplaceReportNumber(r.text, "Threads Per Inch", 1 / derivedPitch_);
  }
  return {std::move(r.text), std::nullopt};
}

}  // namespace qbx::calculators
