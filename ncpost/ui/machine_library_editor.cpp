/*
 * Builds and runs the dialog that edits the machines of the library file. Values travel in a
 * circle: LoadMachineSection reads a section, ShowFields puts it into the controls and marks what
 * it had to replace, and FieldsFromControls reads the controls back for OkClicked to save. The
 * machine type chooses which frames are enabled, and the same table decides what CheckValues
 * tests. Names stay in the combo box until OK, which has to run CommitName before CheckValues.
 * Cancel only notes that the file must be read again at the next show.
 */
#include "ncpost/ui/machine_library_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <charconv>
#include <string>
#include <utility>

#include "platform/profile/profile.h"
#include "shell/core/help_service.h"
#include "shell/core/numeric_helpers.h"
#include "ncpost/core/motion_codes.h"
#include "ncpost/ui/machine_library_start.h"
#include "shell/ui/prompter.h"
#include "shell/ui/twips.h"
#include "shell/ui/dialog_kit.h"
#include "shell/ui/dialog_owner.h"

namespace qbx::ncpost {

namespace {

// A QPointer goes null by itself when the dialog is destroyed, so Existing never returns a pointer
// to a dead window.
QPointer<MachineLibraryEditor> g_editor;

constexpr const char* kMarkProperty = "qbxMarked";
constexpr const char* kMarkStyle = "background-color: #ffff80;";

// Values shown for a value of the file that cannot be shown or used.
constexpr int kDefaultType = 1;
constexpr int kDefaultFormat = 1;
// Counted from 0, as LXFORMAT and the combo box index are: 3 is the "X-2.0" entry. The defaults
// for type, number format and arc type count from 1.
constexpr int kDefaultLatheFormat = 3;
constexpr int kDefaultArcType = 5;
constexpr int kDefaultDigitsLeft = 3;
constexpr int kDefaultDigitsRight = 4;
constexpr int kDefaultStartSequence = 10;
constexpr int kDefaultFeedDigits = 2;

// The order is fixed by the file: an entry's index plus 1 is its MTYPE, so "Lathe" at index 1 is
// stored as 2. New types can only go at the end.
const char* const kMachineTypes[] = {"Mill", "Lathe", "DXF File", "Print File", "Bendix Mill"};
const char* const kLatheFormats[] = {
    "Out 2\" Dia as X2.0", "Out 2\" Dia as X1.0", "Out 2\" Dia as X-1.0", "Out 2\" Dia as X-2.0"};

// The frames each machine type uses. The coordinate mode, the machine name
// and type frames and the buttons are always enabled.
struct TypeFrames {
  bool format;    // Format, Digits Left, Digits Right
  bool lathe;     // Lathe -X- Format
  bool codes;     // Arc Center Type and the four code words
  bool sequence;  // Sequence Numbers
  bool feed;      // Feedrate Digits
  bool special;   // Special
};
// Indexed by the machine type's combo box index, so the rows must stay in the order of
// kMachineTypes.
constexpr TypeFrames kTypeFrames[] = {
    {true, false, true, true, true, true},       // Mill
    {true, true, true, true, true, true},        // Lathe
    {false, false, false, false, false, true},   // DXF File
    {false, false, false, false, false, false},  // Print File
    {true, false, true, true, true, true},       // Bendix Mill
};

QString Latin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Characters outside Latin-1 do not survive this conversion, which is why NameProblem refuses them
// before a name is used as a section.
std::string Bytes(const QString& text) { return text.toLatin1().toStdString(); }

// The whole number a field holds (blanks around it allowed), or nothing.
std::optional<int> WholeNumber(const QString& text) {
  const std::string bytes = Bytes(text.trimmed());
  if (bytes.empty()) return std::nullopt;
  const char* first = bytes.data();
  // from_chars takes a minus sign but not a plus sign, so "+4" is read from its second character.
  if (*first == '+') ++first;
  int value = 0;
  auto [end, ec] = std::from_chars(first, bytes.data() + bytes.size(), value);
  // The whole text must be used up: "3.5" stops at the point and gives nothing, and so does a
  // number too large for an int.
  if (ec != std::errc() || end != bytes.data() + bytes.size()) return std::nullopt;
  return value;
}

bool InRange(const std::optional<int>& value, int low, int high) {
  return value && *value >= low && *value <= high;
}

QString NumberText(int n) { return Latin1(shell::SignedNumberText(n)); }

// Machine names compare as section names do: without regard to the case of
// ASCII letters.
bool SameSection(const QString& a, const QString& b) {
  // Blanks around the names do not count either, so " Mill1 " and "MILL1" are the same machine.
  const QByteArray x = a.trimmed().toLatin1();
  const QByteArray y = b.trimmed().toLatin1();
  return x.compare(y, Qt::CaseInsensitive) == 0;
}

}  // namespace

// The order matters at the end: the signals are connected and the event filters installed before
// the library is listed, and the first machine is loaded once all the controls exist.
MachineLibraryEditor::MachineLibraryEditor(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PostSetForm"));
  setWindowTitle(QStringLiteral("NC-Code Generator Setup"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // Closing this dialog must not count as closing the application's last window.
  setAttribute(Qt::WA_QuitOnClose, false);
  {
    QFont f = font();
    f.setPointSizeF(8.25);
    f.setBold(true);
    setFont(f);
  }

  auto* panel = shell::Named(new QFrame(this), "Panel3D1");
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);

  // Left column: name, type, coordinate mode, number format, digits, lathe X.
  auto* nameFrame = shell::NamedFrame(panel, QStringLiteral("Machine Name"), QStringLiteral("Frame3D1"));
  mname_ = shell::Named(new QComboBox(nameFrame), "Mname");
  mname_->setEditable(true);
  // Without this, Return in the edit line would insert the typed text into the list unchecked.
  // Typed names enter the list through CommitName.
  mname_->setInsertPolicy(QComboBox::NoInsert);
  mname_->setCompleter(nullptr);  // the name stays as typed
  (new QVBoxLayout(nameFrame))->addWidget(mname_);

  auto* typeFrame = shell::NamedFrame(panel, QStringLiteral("Machine Type"), QStringLiteral("Frame3D9"));
  machtype_ = shell::Named(new QComboBox(typeFrame), "Machtype");
  for (const char* type : kMachineTypes) machtype_->addItem(QString::fromLatin1(type));
  (new QVBoxLayout(typeFrame))->addWidget(machtype_);

  coordinateFrame_ = shell::NamedFrame(panel, QStringLiteral("Coordinate Mode"), QStringLiteral("Frame3D13"));
  // Radio buttons exclude each other among the children of one parent, so each set needs a frame
  // of its own.
  babs_ = shell::Named(new QRadioButton(QStringLiteral("Abs"), coordinateFrame_), "Babs");
  binc_ = shell::Named(new QRadioButton(QStringLiteral("Incr"), coordinateFrame_), "Binc");
  {
    auto* row = new QHBoxLayout(coordinateFrame_);
    row->addWidget(babs_);
    row->addWidget(binc_);
  }

  auto* formatFrame = shell::NamedFrame(panel, QStringLiteral("Format"), QStringLiteral("Frame3D2"));
  bdecimal_ = shell::Named(new QRadioButton(QStringLiteral("Decimal"), formatFrame), "Bdecimal");
  blzeros_ = shell::Named(new QRadioButton(QStringLiteral("Leading Zeros"), formatFrame), "BLzeros");
  btzeros_ = shell::Named(new QRadioButton(QStringLiteral("Trailing Zeros"), formatFrame), "BTzeros");
  // Qt shows "&&" in a caption as a single "&"; one alone would mark a shortcut key.
  bltzeros_ =
      shell::Named(new QRadioButton(QStringLiteral("Leading && Trailing"), formatFrame), "BLTzeros");
  {
    auto* column = new QVBoxLayout(formatFrame);
    for (QRadioButton* b : {bdecimal_, blzeros_, btzeros_, bltzeros_}) column->addWidget(b);
  }

  auto* diglFrame = shell::NamedFrame(panel, QStringLiteral("Digits Left"), QStringLiteral("Frame3D3"));
  digl_ = shell::BoxInFrame(diglFrame, QStringLiteral("Digl"), QStringLiteral("3"));
  auto* digrFrame = shell::NamedFrame(panel, QStringLiteral("Digits Right"), QStringLiteral("Frame3D4"));
  digr_ = shell::BoxInFrame(digrFrame, QStringLiteral("Digr"), QStringLiteral("4"));

  latheFrame_ = shell::NamedFrame(panel, QStringLiteral("Lathe -X- Format"), QStringLiteral("Frame3D10"));
  lformat_ = shell::Named(new QComboBox(latheFrame_), "Lformat");
  for (const char* text : kLatheFormats) lformat_->addItem(QString::fromLatin1(text));
  (new QVBoxLayout(latheFrame_))->addWidget(lformat_);

  // Right column: arcs, special, code words, sequence numbers, feed digits.
  auto* arcFrame = shell::NamedFrame(panel, QStringLiteral("Arc Center Type"), QStringLiteral("Frame3D5"));
  {
    static const char* const kArcCaptions[] = {
        " Distance From Tool to Arc Center", " Distance from Arc Center to Tool",
        "Un-Signed Incremental Distance",    "Absolute Arc Center Coordinates",
        "Radius of Arc \"R\" Values",        "Use Linear Moves for Arcs"};
    static const char* const kArcNames[] = {"arctype1", "Arctype2", "Arctype3",
                                            "Arctype4", "Arctype5", "Arctype6"};
    auto* column = new QVBoxLayout(arcFrame);
    // Button i stands for ARCTYPE i + 1; ShowFields and FieldsFromControls both count on this
    // order.
    for (int i = 0; i < 6; ++i) {
      arctype_[i] =
          shell::Named(new QRadioButton(QString::fromLatin1(kArcCaptions[i]), arcFrame), kArcNames[i]);
      column->addWidget(arctype_[i]);
    }
  }

  specialFrame_ = shell::NamedFrame(panel, QStringLiteral("Special"), QStringLiteral("Frame3D14"));
  bred_ = shell::Named(new QCheckBox(QStringLiteral("Output Redundant Positions"), specialFrame_), "Bred");
  (new QVBoxLayout(specialFrame_))->addWidget(bred_);

  auto* rapidFrame = shell::NamedFrame(panel, QStringLiteral("Rapid Code"), QStringLiteral("Frame3D6"));
  rapCode_ = shell::BoxInFrame(rapidFrame, QStringLiteral("RapCode"), QStringLiteral("G00"));
  auto* linearFrame = shell::NamedFrame(panel, QStringLiteral("Linear Code"), QStringLiteral("Frame3D7"));
  linCode_ = shell::BoxInFrame(linearFrame, QStringLiteral("Lincode"), QStringLiteral("G01"));
  auto* cwFrame = shell::NamedFrame(panel, QStringLiteral("Clockwise"), QStringLiteral("Frame3D8"));
  cwCode_ = shell::BoxInFrame(cwFrame, QStringLiteral("CWcode"), QStringLiteral("G02"));
  auto* ccwFrame = shell::NamedFrame(panel, QStringLiteral("Counter Clockwise"), QStringLiteral("frame3d15"));
  ccwCode_ = shell::BoxInFrame(ccwFrame, QStringLiteral("CCwcode"), QStringLiteral("G03"));

  sequenceFrame_ = shell::NamedFrame(panel, QStringLiteral("Sequence Numbers"), QStringLiteral("Frame3D11"));
  bseq_ = shell::Named(new QCheckBox(QStringLiteral("Output Seq #'s"), sequenceFrame_), "Bseq");
  auto* startLabel = shell::Named(new QLabel(QStringLiteral("Start #"), sequenceFrame_), "Label1");
  startSeq_ = shell::Named(new QLineEdit(QStringLiteral("10"), sequenceFrame_), "StartSeq");
  startLabel->setBuddy(startSeq_);
  {
    auto* grid = new QGridLayout(sequenceFrame_);
    grid->addWidget(bseq_, 0, 0, 1, 2);
    grid->addWidget(startLabel, 1, 0);
    grid->addWidget(startSeq_, 1, 1);
  }

  feedFrame_ = shell::NamedFrame(panel, QStringLiteral("Feedrate Digits"), QStringLiteral("Frame3D12"));
  feedDigits_ = shell::BoxInFrame(feedFrame_, QStringLiteral("FeedDigits"), QStringLiteral("2"));

  // Frames that are switched together: ApplyMachineType enables the first set by the table's
  // format flag and the second by its codes flag. The arc centre frame belongs to the second,
  // since arc centres go with the arc codes.
  formatFrames_[0] = formatFrame;
  formatFrames_[1] = diglFrame;
  formatFrames_[2] = digrFrame;
  codeFrames_[0] = arcFrame;
  codeFrames_[1] = rapidFrame;
  codeFrames_[2] = linearFrame;
  codeFrames_[3] = cwFrame;
  codeFrames_[4] = ccwFrame;

  QPushButton* ok = shell::NamedButton(panel, QStringLiteral("&Ok"), QStringLiteral("OKbutton"));
  QPushButton* cancel = shell::NamedButton(panel, QStringLiteral("C&ancel"), QStringLiteral("CancelButton"));
  QPushButton* help = shell::NamedButton(panel, QStringLiteral("&Help"), QStringLiteral("SSCommand1"));
  // Return in a field clicks this button without moving the focus, so OkClicked cannot count on a
  // focus-out having committed the name.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &MachineLibraryEditor::OkClicked);
  connect(cancel, &QPushButton::clicked, this, &MachineLibraryEditor::CancelClicked);
  connect(help, &QPushButton::clicked, this, &MachineLibraryEditor::HelpClicked);

  // Arrangement.
  auto* left = new QVBoxLayout;
  for (QWidget* w : {static_cast<QWidget*>(nameFrame), static_cast<QWidget*>(typeFrame),
                     static_cast<QWidget*>(coordinateFrame_), static_cast<QWidget*>(formatFrame),
                     static_cast<QWidget*>(diglFrame), static_cast<QWidget*>(digrFrame),
                     static_cast<QWidget*>(latheFrame_)}) {
    left->addWidget(w);
  }
  left->addStretch(1);

  auto* codes = new QGridLayout;
  codes->addWidget(rapidFrame, 0, 0);
  codes->addWidget(cwFrame, 0, 1);
  codes->addWidget(linearFrame, 1, 0);
  codes->addWidget(ccwFrame, 1, 1);
  codes->addWidget(sequenceFrame_, 2, 0);
  codes->addWidget(feedFrame_, 2, 1, Qt::AlignTop);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {ok, cancel, help}) buttons->addWidget(b);

  auto* right = new QVBoxLayout;
  right->addWidget(arcFrame);
  right->addWidget(specialFrame_);
  right->addLayout(codes);
  right->addStretch(1);
  right->addLayout(buttons);

  auto* columns = new QHBoxLayout(panel);
  columns->addLayout(left, 2);
  columns->addLayout(right, 3);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(panel);

  // Events.
  connect(machtype_, &QComboBox::currentIndexChanged, this, [this] { ApplyMachineType(); });
  machtype_->installEventFilter(this);
  // activated comes from a pick by the user and not from setCurrentIndex. Code that selects a
  // machine itself therefore has to call LoadMachineSection as well, as CommitName and
  // RevertToFile do.
  connect(mname_, &QComboBox::activated, this, [this](int index) {
    if (index >= 0) LoadMachineSection(mname_->itemText(index));
  });
  // The combo box passes its focus on to its line edit without the event
  // going through the line edit's filters: watch both.
  mname_->installEventFilter(this);
  mname_->lineEdit()->installEventFilter(this);

  // A change by the user takes away the mark of a value shown in place of the
  // file's.
  connect(machtype_, &QComboBox::activated, this, [this] { ClearMark(machtype_); });
  // These signals are sent for the user's actions only, so the values that ShowFields sets do not
  // wipe out the marks it has just made.
  connect(lformat_, &QComboBox::activated, this, [this] { ClearMark(lformat_); });
  for (QRadioButton* b : {bdecimal_, blzeros_, btzeros_, bltzeros_}) {
    // The four buttons share one mark, kept on the Decimal button because that is the default
    // shown. Clicking any of them settles the format and clears it.
    connect(b, &QRadioButton::clicked, this, [this] { ClearMark(bdecimal_); });
  }
  for (QRadioButton* b : arctype_) {
    // The arc type's mark likewise sits on the button of the default type, whichever of the six is
    // clicked.
    connect(b, &QRadioButton::clicked, this, [this] { ClearMark(arctype_[kDefaultArcType - 1]); });
  }
  for (QLineEdit* field : {digl_, digr_, startSeq_, feedDigits_}) {
    connect(field, &QLineEdit::textEdited, this, [this, field] { ClearMark(field); });
  }

  // Form load.
  ListLibraryMachines();
  // With an empty library the section name is empty too, and the controls still get a full set of
  // values to show.
  LoadMachineSection(mname_->count() > 0 ? mname_->itemText(0) : QString());
  ApplyMachineType();

  shell::SetFixedSizeTwips(this, kWidthTwips, kHeightTwips);
  shell::CenterOnScreen(this);
  g_editor = this;
}

MachineLibraryEditor* MachineLibraryEditor::Existing() { return g_editor.data(); }

// The list as it stands in the box, names not yet saved included. OkClicked passes it on for
// saving in this order.
QStringList MachineLibraryEditor::MachineNames() const {
  QStringList names;
  for (int i = 0; i < mname_->count(); ++i) names.append(mname_->itemText(i));
  return names;
}

// Refills the box from the file, so names that were added but not saved are dropped. The first
// machine is selected but not loaded; the caller does that.
void MachineLibraryEditor::ListLibraryMachines() {
  EnsureMachineLibrary();
  mname_->clear();
  // The qualifier is needed: inside the class the plain name would find this member function and
  // not the library's.
  for (const std::string& name : ncpost::ListLibraryMachines()) mname_->addItem(Latin1(name));
  if (mname_->count() > 0) mname_->setCurrentIndex(0);
}

// Reads the section in two ways: LoadMachineFields supplies the dialog's fields, then the number
// format and arc type are replaced by those of LoadMachineSettings. Whatever was typed for the
// machine shown before is overwritten.
void MachineLibraryEditor::LoadMachineSection(const QString& name) {
  const std::string section = Bytes(name);
  MachineFields fields = LoadMachineFields(section);
  // The number format and arc type as the file holds them, so that a value
  // the editor cannot show is marked rather than quietly changed.
  const MachineSettings raw = LoadMachineSettings(section);
  fields.FORMAT = raw.FORMAT;
  fields.ARCTYPE = raw.ARCTYPE;
  ShowFields(fields);
}

// Puts a machine into the controls. A value outside its range is replaced by the default, and the
// control is marked with a tool tip naming the file's value. The old marks go first, since they
// describe the machine shown before.
void MachineLibraryEditor::ShowFields(const MachineFields& f) {
  ClearMarks();
  auto fileValue = [](const char* key, const QString& value) {
    // Both texts go in through one arg() call, which fills the places in one pass, so a "%1"
    // inside the file's value stays as it is.
    return QStringLiteral("The file holds %1=%2, which cannot be used here; the default is shown.")
        .arg(QString::fromLatin1(key), value);
  };

  // MTYPE counts from 1 and the combo box from 0. An MTYPE of 7 shows entry 0, Mill, and is
  // marked; an MTYPE of 5 shows entry 4.
  const bool typeKnown = f.MTYPE >= 1 && f.MTYPE <= 5;
  machtype_->setCurrentIndex((typeKnown ? f.MTYPE : kDefaultType) - 1);
  if (!typeKnown) SetMark(machtype_, fileValue("MTYPE", NumberText(f.MTYPE)));

  (f.ABSINC == 1 ? babs_ : binc_)->setChecked(true);

  const bool formatKnown = f.FORMAT >= 1 && f.FORMAT <= 4;
  const int format = formatKnown ? f.FORMAT : kDefaultFormat;
  QRadioButton* const formats[] = {bdecimal_, blzeros_, btzeros_, bltzeros_};
  formats[format - 1]->setChecked(true);
  if (!formatKnown) SetMark(bdecimal_, fileValue("FORMAT", NumberText(f.FORMAT)));

  // Digit counts: the least the number format can use, up to kMaxDigits.
  const int leastRight = format == 1 ? 1 : 0;
  // Shows the file's own text when it is a whole number in range, otherwise the default with a
  // mark. The test is the one CheckValues uses, so a value shown without a mark passes there as
  // long as the number format is unchanged.
  auto showNumber = [&](QLineEdit* field, const char* key, const std::string& text, int low,
                        int high, int defaultValue) {
    const QString value = Latin1(text);
    if (InRange(WholeNumber(value), low, high)) {
      field->setText(value);
    } else {
      field->setText(NumberText(defaultValue));
      SetMark(field, fileValue(key, value));
    }
  };
  showNumber(digl_, "DIGL", f.DIGL, 1, kMaxDigits, kDefaultDigitsLeft);
  // The lower limit depends on the format shown: DIGR=0 is kept with Leading Zeros, but with
  // Decimal it becomes 4 and is marked.
  showNumber(digr_, "DIGR", f.DIGR, leastRight, kMaxDigits, kDefaultDigitsRight);

  const bool latheKnown = f.LXFORMAT >= 0 && f.LXFORMAT <= 3;
  lformat_->setCurrentIndex(latheKnown ? f.LXFORMAT : kDefaultLatheFormat);
  if (!latheKnown) SetMark(lformat_, fileValue("LXFORMAT", NumberText(f.LXFORMAT)));

  const bool arcKnown = f.ARCTYPE >= 1 && f.ARCTYPE <= 6;
  arctype_[(arcKnown ? f.ARCTYPE : kDefaultArcType) - 1]->setChecked(true);
  if (!arcKnown) SetMark(arctype_[kDefaultArcType - 1], fileValue("ARCTYPE", NumberText(f.ARCTYPE)));

  // The code words are shown as the file has them, without a range test or a mark; CheckValues
  // judges them when OK is pressed.
  rapCode_->setText(Latin1(f.RAPCODE));
  linCode_->setText(Latin1(f.LINCODE));
  cwCode_->setText(Latin1(f.CWCODE));
  ccwCode_->setText(Latin1(f.CCWCODE));

  bseq_->setChecked(f.SEQOUT == 1);
  showNumber(startSeq_, "STARTSEQ", f.STARTSEQ, 1, kMaxStartSequence, kDefaultStartSequence);
  showNumber(feedDigits_, "FDIGITS", f.FDIGITS, leastRight, kMaxDigits, kDefaultFeedDigits);
  // Any value but 0 ticks this box, and a ticked box is saved as 1.
  bred_->setChecked(f.REDUN != 0);

  // Needed even though a change of type calls it by signal: setCurrentIndex sends nothing when the
  // new machine has the same type as the last one.
  ApplyMachineType();
}

// The reverse of ShowFields. Controls in disabled frames are read too, so settings that the chosen
// type does not use are still saved. Number fields are passed on as typed, which is why
// CheckValues comes first.
MachineFields MachineLibraryEditor::FieldsFromControls() const {
  MachineFields f;
  f.MTYPE = machtype_->currentIndex() + 1;
  // The buttons count from 1 in the file: Decimal 1, Leading Zeros 2, Trailing Zeros 3, and 4 for
  // the one that is left.
  f.FORMAT = bdecimal_->isChecked() ? 1 : blzeros_->isChecked() ? 2 : btzeros_->isChecked() ? 3 : 4;
  f.ABSINC = babs_->isChecked() ? 1 : 2;
  f.DIGL = Bytes(digl_->text());
  f.DIGR = Bytes(digr_->text());
  f.LXFORMAT = lformat_->currentIndex();
  f.ARCTYPE = kDefaultArcType;
  for (int i = 0; i < 6; ++i) {
    if (arctype_[i]->isChecked()) {
      f.ARCTYPE = i + 1;
      break;
    }
  }
  f.RAPCODE = Bytes(rapCode_->text());
  f.LINCODE = Bytes(linCode_->text());
  f.CWCODE = Bytes(cwCode_->text());
  f.CCWCODE = Bytes(ccwCode_->text());
  f.SEQOUT = bseq_->isChecked() ? 1 : 0;
  f.STARTSEQ = Bytes(startSeq_->text());
  f.FDIGITS = Bytes(feedDigits_->text());
  f.REDUN = bred_->isChecked() ? 1 : 0;
  return f;
}

// Enables the frames that the chosen type uses and captions the coordinate buttons for it. It
// changes no values, so switching the type there and back loses nothing that was entered.
void MachineLibraryEditor::ApplyMachineType() {
  specialFrame_->setEnabled(true);
  int type = machtype_->currentIndex();
  // An index outside the table, such as -1 for no selection, is treated as Mill. CheckValues does
  // the same, so both read the same row.
  if (type < 0 || type > 4) type = 0;
  const bool dxf = type == 2;
  // For a DXF file the same two buttons choose between Mill and Lathe. They are still stored in
  // ABSINC, as 1 for the first and 2 for the second.
  babs_->setText(dxf ? QStringLiteral("Mill") : QStringLiteral("Abs"));
  binc_->setText(dxf ? QStringLiteral("Lathe") : QStringLiteral("Incr"));
  coordinateFrame_->setTitle(dxf ? QStringLiteral("DXF File Mode") : QStringLiteral("Coordinate Mode"));

  const TypeFrames& on = kTypeFrames[type];
  coordinateFrame_->setEnabled(true);
  for (QGroupBox* frame : formatFrames_) frame->setEnabled(on.format);
  latheFrame_->setEnabled(on.lathe);
  for (QGroupBox* frame : codeFrames_) frame->setEnabled(on.codes);
  sequenceFrame_->setEnabled(on.sequence);
  feedFrame_->setEnabled(on.feed);
  specialFrame_->setEnabled(on.special);
}

// Gives the index of the first entry that names the same section, or -1. Two spellings that differ
// only in case would share one section, so the comparison is not exact.
int MachineLibraryEditor::FindName(const QString& name) const {
  for (int i = 0; i < mname_->count(); ++i) {
    if (SameSection(mname_->itemText(i), name)) return i;
  }
  return -1;
}

namespace {

// Why name cannot name a machine of the library; nothing when it can.
std::optional<QString> NameProblem(const QString& name) {
  if (name.isEmpty()) return QStringLiteral("Enter a name for the machine.");
  // The name is used as a section name, and in an INI file "]" closes the section header while "="
  // parts a key from its value.
  if (name.contains(QLatin1Char(']')) || name.contains(QLatin1Char('='))) {
    return QStringLiteral("A machine name cannot hold \"]\" or \"=\".");
  }
  const QString edges = QStringLiteral("\" \t");
  // front() and back() need a name that is not empty, so the test for an empty name has to stay
  // above this one.
  if (edges.contains(name.front()) || edges.contains(name.back())) {
    return QStringLiteral("A machine name cannot start or end with a double quote (\") or a blank.");
  }
  if (name.startsWith(QLatin1String("Not Used"))) {
    return QStringLiteral("A machine name cannot start with \"Not Used\": that marks a free entry.");
  }
  if (name.size() > MachineLibraryEditor::kMaxNameLength) {
    return QStringLiteral("A machine name can have at most %1 characters.")
        .arg(MachineLibraryEditor::kMaxNameLength);
  }
  // Codes 0x20 to 0xFF pass. An "é" (0xE9) is accepted, while a euro sign (0x20AC) or a control
  // character is refused.
  for (QChar c : name) {
    if (c.unicode() > 0xFF || c.unicode() < 0x20) {
      return QStringLiteral("A machine name can hold only characters of the Latin-1 set.");
    }
  }
  return std::nullopt;
}

QString TooManyMachines() {
  return QStringLiteral("The library can hold at most %1 machines.").arg(MachineLibraryEditor::kMaxMachines);
}

}  // namespace

// Turns the typed text into a selected machine: a known name is selected and loaded, and a new
// valid one is added to the list. An invalid name is left in the box without a message here;
// CheckValues reports it when OK is pressed.
void MachineLibraryEditor::CommitName() {
  // The message box below takes the focus, and that focus-out would call this method again while
  // it is still running.
  if (committing_) return;
  committing_ = true;
  const QString text = mname_->currentText();
  const int selected = mname_->currentIndex();
  // The index can still point at the machine last picked while the text has been edited, so the
  // text is compared as well.
  if (selected >= 0 && mname_->itemText(selected) == text) {
    committing_ = false;
    return;  // a machine of the list, loaded when it was picked
  }
  const QString name = text.trimmed();
  const int existing = FindName(name);
  if (existing >= 0) {
    // Typing "mill1" where the list has "MILL1" selects the listed spelling and loads that
    // machine, replacing the values in the controls.
    mname_->setCurrentIndex(existing);
    LoadMachineSection(mname_->itemText(existing));
  } else if (!NameProblem(name)) {
    // Nothing is loaded for a new name, so it starts with the values of the machine shown before,
    // as a copy to be changed. It is written to the file only by OK.
    if (mname_->count() < kMaxMachines) {
      mname_->addItem(name);
      mname_->setCurrentIndex(mname_->count() - 1);
    } else {
      shell::Prompt().Message(TooManyMachines(), shell::MessageButtons::Ok,
                              shell::MessageIcon::Exclamation);
      // The refused name stays in the box as typed, so it can still be edited.
      mname_->setEditText(text);
    }
  }
  committing_ = false;
}

// Checks the name, then the numbers, then the code words, and stops at the first problem. It
// returns the message and leaves the field concerned in refusedField_, or nothing and a null field
// when all is well.
std::optional<QString> MachineLibraryEditor::CheckValues() {
  const QString name = mname_->currentText().trimmed();
  refusedField_ = mname_;
  if (auto problem = NameProblem(name)) {
    mname_->setFocus();
    return problem;
  }
  // CommitName has already added any valid new name that fitted, so a valid name still missing
  // here means that the list is full.
  if (FindName(name) < 0) {
    mname_->setFocus();
    return TooManyMachines();
  }
  refusedField_ = nullptr;

  int type = machtype_->currentIndex();
  if (type < 0 || type > 4) type = 0;
  const TypeFrames& on = kTypeFrames[type];
  const bool decimal = bdecimal_->isChecked();
  // Follows the format button as it is now: 0 digits right is accepted with Trailing Zeros, but
  // refused once Decimal is chosen.
  const int leastRight = decimal ? 1 : 0;
  const QString decimalNote =
      decimal ? QStringLiteral(" (the Decimal format needs at least 1)") : QString();
  struct Check {
    bool used;
    QLineEdit* field;
    const char* caption;
    int low, high;
    QString note;
  };
  const Check checks[] = {
      {on.format, digl_, "Digits Left", 1, kMaxDigits, QString()},
      {on.format, digr_, "Digits Right", leastRight, kMaxDigits, decimalNote},
      {on.sequence, startSeq_, "Start #", 1, kMaxStartSequence, QString()},
      {on.feed, feedDigits_, "Feedrate Digits", leastRight, kMaxDigits, decimalNote},
  };
  for (const Check& c : checks) {
    // Fields in frames the type does not use are passed over, since the user could not reach them
    // to mend them. For a DXF file none of the four is tested.
    if (!c.used || InRange(WholeNumber(c.field->text()), c.low, c.high)) continue;
    refusedField_ = c.field;
    c.field->setFocus();
    // With the old value selected, the next key typed replaces it.
    c.field->selectAll();
    return QStringLiteral("%1 must be a whole number from %2 to %3%4.")
        .arg(QString::fromLatin1(c.caption))
        .arg(c.low)
        .arg(c.high)
        .arg(c.note);
  }
  // Without its code word a motion block runs as the motion before it.
  const std::pair<QLineEdit*, const char*> codes[] = {
      {rapCode_, "Rapid Code"}, {linCode_, "Linear Code"}, {cwCode_, "Clockwise"}, {ccwCode_, "Counter Clockwise"}};
  for (const auto& [field, caption] : codes) {
    if (!on.codes || !field->text().trimmed().isEmpty()) continue;
    refusedField_ = field;
    field->setFocus();
    return QStringLiteral("%1 must not be empty: without its code a block keeps the motion of the block "
                          "before it.")
        .arg(QString::fromLatin1(caption));
  }
  // A code shared by two motions makes the control run both as one.
  if (!on.codes) return std::nullopt;
  const std::string typed[] = {Bytes(rapCode_->text()), Bytes(linCode_->text()), Bytes(cwCode_->text()),
                               Bytes(ccwCode_->text())};
  // The pair holds indices into the four codes, so typed, codes and motions must keep the same
  // order: rapid, linear, clockwise, counter-clockwise. With the pair 1 and 2, the Clockwise field
  // is refused and Linear Code is named as the other.
  if (const auto shared = SharedMotionCode({typed[0], typed[1], typed[2], typed[3]})) {
    const auto& [first, second] = *shared;
    QLineEdit* field = codes[second].first;
    refusedField_ = field;
    field->setFocus();
    field->selectAll();
    static const char* const motions[] = {"a rapid move", "a cut", "a clockwise arc",
                                          "a counter-clockwise arc"};
    return QStringLiteral("%1 and %2 are both \"%3\": the control cannot tell %4 from %5. Give each "
                          "motion its own code.")
        .arg(QString::fromLatin1(codes[second].second), QString::fromLatin1(codes[first].second),
             field->text().trimmed(), QString::fromLatin1(motions[second]),
             QString::fromLatin1(motions[first]));
  }
  return std::nullopt;
}

// Commits the name, checks the values and writes the file, closing the dialog only if the write
// succeeds. The name must be committed first, because CheckValues looks it up in the list.
void MachineLibraryEditor::OkClicked() {
  CommitName();
  if (const std::optional<QString> problem = CheckValues()) {
    shell::Prompt().Message(*problem, shell::MessageButtons::Ok, shell::MessageIcon::Exclamation);
    // CheckValues has already set the focus, but the message box took it away, so it is given back
    // here.
    if (refusedField_) refusedField_->setFocus();
    return;
  }
  std::vector<std::string> names;
  for (const QString& name : MachineNames()) names.push_back(Bytes(name));
  // The list and the machine's section in one write: never a half-saved
  // machine that posts with some old and some new codes.
  profile::WriteBatch batch(kMachineLibraryFile);
  // Both saves belong to the batch opened above, so whether they succeeded is learned from Commit
  // and not from these calls.
  SaveMachineList(names);
  SaveMachineSection(Bytes(mname_->currentText().trimmed()), FieldsFromControls());
  if (!batch.Commit()) {
    shell::Prompt().Message(
        QStringLiteral("The machine library %1 could not be written: %2.")
            .arg(QString::fromStdString(profile::ProfilePath(kMachineLibraryFile).string()),
                 QString::fromStdString(profile::LastWriteError())),
        shell::MessageButtons::Ok, shell::MessageIcon::Exclamation);
    return;  // everything typed stays in the dialog
  }
  // The values shown are now those of the file, so a mark saying that they differ from it would no
  // longer be true.
  ClearMarks();
  QDialog::accept();
}

void MachineLibraryEditor::CancelClicked() {
  // The controls keep the abandoned input while the dialog is hidden; showEvent sees this flag and
  // reads the file again.
  revertOnShow_ = true;
  QDialog::reject();
}

// Drops everything not saved, unsaved names included, and returns to the machine that was open
// when the dialog was last shown.
void MachineLibraryEditor::RevertToFile() {
  ListLibraryMachines();
  const int opened = FindName(openedName_);
  // If that machine is no longer in the file, the first one, selected by ListLibraryMachines,
  // stays selected.
  if (opened >= 0) mname_->setCurrentIndex(opened);
  LoadMachineSection(mname_->count() > 0 ? mname_->currentText() : QString());
  refusedField_ = nullptr;
}

void MachineLibraryEditor::showEvent(QShowEvent* event) {
  if (revertOnShow_) {
    revertOnShow_ = false;
    RevertToFile();
  }
  // Taken after a possible revert, so that it names the machine the user really sees when the
  // dialog opens.
  openedName_ = mname_->currentText();
  QDialog::showEvent(event);
}

void MachineLibraryEditor::HelpClicked() { shell::Help().DisplayTopic(kHelpContext); }

// A control that was never marked has no such property; it reads as an invalid variant, and toBool
// gives false.
bool MachineLibraryEditor::IsMarked(const QWidget* control) {
  return control != nullptr && control->property(kMarkProperty).toBool();
}

void MachineLibraryEditor::SetMark(QWidget* control, const QString& why) {
  control->setProperty(kMarkProperty, true);
  control->setToolTip(why);
  control->setStyleSheet(QString::fromLatin1(kMarkStyle));
}

void MachineLibraryEditor::ClearMark(QWidget* control) {
  // A control without a mark is left alone, so a tool tip or style of its own is not erased.
  if (!IsMarked(control)) return;
  control->setProperty(kMarkProperty, false);
  control->setToolTip(QString());
  control->setStyleSheet(QString());
}

void MachineLibraryEditor::ClearMarks() {
  // Must name every control that ShowFields can mark; one left out would carry its mark over to
  // the next machine.
  for (QWidget* w : {static_cast<QWidget*>(machtype_), static_cast<QWidget*>(bdecimal_),
                     static_cast<QWidget*>(digl_), static_cast<QWidget*>(digr_),
                     static_cast<QWidget*>(lformat_), static_cast<QWidget*>(arctype_[kDefaultArcType - 1]),
                     static_cast<QWidget*>(startSeq_), static_cast<QWidget*>(feedDigits_)}) {
    ClearMark(w);
  }
}

bool MachineLibraryEditor::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Opening the drop-down list also takes the focus away. A name still being typed must not be
    // committed then, hence the test of the reason.
    if ((watched == mname_ || watched == mname_->lineEdit()) && reason != Qt::PopupFocusReason) {
      CommitName();
    } else if (watched == machtype_) {
      ApplyMachineType();
    }
  } else if (event->type() == QEvent::FocusIn && watched == machtype_) {
    ApplyMachineType();
  }
  // The events are only watched, never held back, so the controls still handle their focus as
  // usual.
  return QDialog::eventFilter(watched, event);
}

void MachineLibraryEditor::keyPressEvent(QKeyEvent* event) {
  // Only F1 without a modifier opens the help. Other keys go on to QDialog, which handles Return
  // and Escape.
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    HelpClicked();
    return;
  }
  QDialog::keyPressEvent(event);
}

void ShowMachineLibraryEditor() {
  // exec runs the dialog modally and returns once it has been closed.
  shell::SingleOwnedWindow(g_editor).exec();
}

}  // namespace qbx::ncpost
