/*
 * Lets the user choose a machine and posts the tool-path file for it into a results window. Start
 * checks the machine, its settings, the file and for some machines an arc tolerance, and leaves
 * the window open when one of these stops it. The post then runs inside that same call, with a
 * callback that moves a progress box and lets painting through; posting_ holds off the other
 * commands meanwhile. g_post refers to the one window: hiding keeps it for the next showing, while
 * Unload, after a post, forgets it and has it deleted.
 */
#include "ncpost/ui/post_processor_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <filesystem>
#include <string>
#include <system_error>

#include "shell/core/command_registry.h"
#include "shell/core/help_service.h"
#include "shell/core/program_state.h"
#include "ncpost/core/machine_library.h"
#include "ncpost/core/post_processor.h"
#include "ncpost/core/arc_tolerance.h"
#include "ncpost/ui/arc_tolerance_prompt.h"
#include "ncpost/ui/machine_library_start.h"
#include "ncpost/ui/nc_macros_dialog.h"
#include "ncpost/ui/ncview.h"
#include "ncpost/ui/machine_library_editor.h"
#include "platform/paths/windows_folder.h"
#include "platform/toolpath/toolpath_file.h"
#include "shell/ui/prompter.h"
#include "shell/ui/results_form.h"
#include "shell/ui/twips.h"
#include "shell/ui/dialog_owner.h"
#include "shell/ui/dialog_kit.h"

namespace qbx::ncpost {

namespace {

// A QPointer turns null by itself when the window is deleted, so Existing does not return a
// dangling pointer even when the window goes without Unload.
QPointer<PostProcessorWindow> g_post;

QString Latin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

bool IsGcodeMachine(int16_t type) { return type == kMill || type == kLathe || type == kBendixMill; }

// The posted text, straight into the results window as it is written.
class ResultsSink : public PostSink {
 public:
  // The form is held by reference and must outlive the sink. Start keeps the sink in an inner
  // block, so it is gone before the form is handed on.
  ResultsSink(shell::ResultsForm& form, std::uint64_t inputBytes)
      : form_(form), inputBytes_(inputBytes) {}

  bool Write(std::string_view piece) override {
    form_.AppendLatin1(piece);
    return true;
  }

  // Once a part of the tool path has been posted, the size of the whole
  // text can be told from it: the window makes room for it at once, rather
  // than growing in steps that hold the old and the new room together.
  void Posted(std::uint64_t bytesRead) {
    // Waits for 4 MB and for a fiftieth of the input, so that the ratio of text to input rests on
    // a fair sample: for a 1000 MB file that means 20 MB. The 4 MB test also keeps the division
    // below from dividing by zero.
    if (reserved_ || bytesRead < kProjectFrom || bytesRead < inputBytes_ / 50) return;
    reserved_ = true;
    // Text so far times input size over input read: 6 MB of text after 4 MB of a 100 MB file
    // projects 150 MB, and with 3 percent and 1 MB added, 155.5 MB are reserved.
    const double projected = static_cast<double>(form_.AppendedBytes()) *
                             static_cast<double>(inputBytes_) / static_cast<double>(bytesRead);
    if (projected > static_cast<double>(kProjectFrom)) {
      form_.ReserveLatin1(static_cast<std::size_t>(projected * 1.03) + kSlackBytes);
    }
  }

 private:
  static constexpr std::uint64_t kProjectFrom = std::uint64_t{4} << 20;
  static constexpr std::size_t kSlackBytes = std::size_t{1} << 20;
  shell::ResultsForm& form_;
  const std::uint64_t inputBytes_;
  bool reserved_ = false;
};

// The progress box counts kilobytes of the tool-path file.
int Kilobytes(std::uint64_t bytes) {
  // Part kilobytes are dropped, so 1023 bytes count as 0. The cap keeps the cast to int in range
  // for files of about 2 TB and more.
  return static_cast<int>(std::min<std::uint64_t>(bytes / 1024, INT_MAX));
}

}  // namespace

PostProcessorWindow::PostProcessorWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("NCPOST"));
  setWindowTitle(QStringLiteral("NC-Code Generator"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // Closing this window must not count as closing the application's last window, which would end
  // the program.
  setAttribute(Qt::WA_QuitOnClose, false);
  {
    QFont f = font();
    f.setPointSizeF(9.75);
    f.setBold(true);
    setFont(f);
  }

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel3D1"));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);

  auto* nameFrame = new QGroupBox(QStringLiteral("Machine Name"), panel);
  nameFrame->setObjectName(QStringLiteral("Frame3D1"));
  mname_ = new QComboBox(nameFrame);
  mname_->setObjectName(QStringLiteral("Mname"));
  mname_->setEditable(true);  // a typed name must be one of the library's
  // By default an editable combo box adds a typed name to its list on Enter and completes it while
  // typing. Both are turned off, so the list holds only what ListMachines put there and the text
  // stays exactly as typed for the check in Start.
  mname_->setInsertPolicy(QComboBox::NoInsert);
  mname_->setCompleter(nullptr);
  (new QVBoxLayout(nameFrame))->addWidget(mname_);
  nameFrame->setFixedWidth(shell::TwipsToPixelsX(2655, this));

  auto* outputFrame = new QGroupBox(QStringLiteral("Output"), panel);
  outputFrame->setObjectName(QStringLiteral("Frame3D3"));
  codeout_ = new QPlainTextEdit(outputFrame);
  codeout_->setObjectName(QStringLiteral("Codeout"));
  codeout_->setLineWrapMode(QPlainTextEdit::NoWrap);
  codeout_->setReadOnly(true);
  (new QVBoxLayout(outputFrame))->addWidget(codeout_);

  start_ = shell::NamedButton(panel, QStringLiteral("&Start"), QStringLiteral("StartButton"));
  cancel_ = shell::NamedButton(panel, QStringLiteral("C&ancel"), QStringLiteral("CancelButton"));
  view_ = shell::NamedButton(panel, QStringLiteral("&View"), QStringLiteral("Bview"));
  QPushButton* help = shell::NamedButton(panel, QStringLiteral("&Help"), QStringLiteral("SSCommand1"));
  start_->setDefault(true);
  connect(start_, &QPushButton::clicked, this, &PostProcessorWindow::Start);
  connect(cancel_, &QPushButton::clicked, this, &PostProcessorWindow::CancelClicked);
  connect(view_, &QPushButton::clicked, this, &PostProcessorWindow::View);
  connect(help, &QPushButton::clicked, this, &PostProcessorWindow::HelpClicked);

  auto* nameRow = new QHBoxLayout;
  nameRow->addStretch(1);
  nameRow->addWidget(nameFrame);
  nameRow->addStretch(1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {start_, cancel_, view_, help}) {
    buttons->addWidget(b);
    buttons->addStretch(1);
  }

  auto* column = new QVBoxLayout(panel);
  column->addLayout(nameRow);
  column->addWidget(outputFrame, 1);
  column->addLayout(buttons);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(panel);

  // Form load.
  arcTolerance_ = kInitialArcTolerance;
  ListMachines();

  shell::SetFixedSizeTwips(this, kWidthTwips, kHeightTwips);
  shell::CenterOnScreen(this);
  g_post = this;
}

PostProcessorWindow::~PostProcessorWindow() = default;

PostProcessorWindow* PostProcessorWindow::Existing() { return g_post.data(); }

void PostProcessorWindow::ListMachines() {
  EnsureMachineLibrary();
  mname_->clear();
  for (const std::string& name : ListPostMachines()) mname_->addItem(Latin1(name));
  // The first entry is the fallback when the program has no current machine or the list does not
  // contain it.
  if (mname_->count() > 0) mname_->setCurrentIndex(0);
  const QString current = Latin1(shell::Program().CurrentMachine);
  if (current.isEmpty()) return;
  // The last entry equal to the current machine (exact case) stays selected.
  for (int i = 0; i < mname_->count(); ++i) {
    if (mname_->itemText(i) == current) mname_->setCurrentIndex(i);
  }
}

void PostProcessorWindow::RelistKeepingChoice() {
  // The choice must be taken before ListMachines, which clears the box and selects the program's
  // current machine.
  const int index = mname_->currentIndex();
  const QString chosen = mname_->currentText();
  // Editing the text leaves the index where it was, so a difference between the two also means a
  // typed name. This matters only in the last branch: a typed name is put back although no entry
  // has it, while a picked entry that has left the library gives way to the selection made by
  // ListMachines.
  const bool typed = index < 0 || mname_->itemText(index) != chosen;
  ListMachines();
  if (chosen.isEmpty()) return;
  // The old position is tried first because names may occur twice: with the same name at 1 and 4
  // and the entry at 4 chosen, findText would return 1.
  if (index >= 0 && index < mname_->count() && mname_->itemText(index) == chosen) {
    mname_->setCurrentIndex(index);
  } else if (const int at = mname_->findText(chosen, Qt::MatchFixedString | Qt::MatchCaseSensitive);
             at >= 0) {
    mname_->setCurrentIndex(at);
  } else if (typed) {
    mname_->setEditText(chosen);
  }
}

void PostProcessorWindow::showEvent(QShowEvent* event) {
  // The list was read when the window loaded; every later showing reads it
  // again.
  if (!event->spontaneous()) {
    // A spontaneous event, such as the window being restored from minimized, does not count as a
    // new showing and leaves the list alone.
    if (shownBefore_) RelistKeepingChoice();
    shownBefore_ = true;
  }
  QDialog::showEvent(event);
}

// A record of 0 or less means that no record can be named. Record 12 with the reason "bad arc"
// gives "*** POST STOPPED AT RECORD 12, THE TEXT BELOW IS INCOMPLETE: bad arc ***".
QString PostProcessorWindow::StoppedWarning(long record, const QString& reason) {
  const QString where = record > 0 ? QStringLiteral("AT RECORD %1").arg(record)
                                   : QStringLiteral("BEFORE THE FIRST RECORD");
  // Both texts go in with one arg call, so a "%1" inside the reason is not taken for a place to
  // fill.
  return QStringLiteral("*** POST STOPPED %1, THE TEXT BELOW IS INCOMPLETE: %2 ***")
      .arg(where, reason);
}

// Disabling covers only the buttons. The close box, Escape and direct calls of the slots get past
// it, so those paths test posting_ themselves.
void PostProcessorWindow::SetCommandsEnabled(bool enabled) {
  for (QPushButton* b : {start_, view_, cancel_}) b->setEnabled(enabled);
}

void PostProcessorWindow::Start() {
  // The events let through during a post can lead back here while the first call is still on the
  // stack.
  if (posting_) return;
  const QString name = mname_->currentText();
  // A name that is not in the library would post the defaults without a word.
  if (!FindListedMachine(ListPostMachines(), name.toLatin1().toStdString())) {
    shell::Prompt().Message(QStringLiteral("Machine \"%1\" is not defined; choose one from the list or "
                                           "define it in Options > NC-Code Setup")
                                .arg(name),
                            shell::MessageButtons::Ok, shell::MessageIcon::Exclamation);
    mname_->setFocus();
    return;
  }
  const MachineSettings settings = LoadMachineSettings(name.toLatin1().toStdString());

  // Settings the post cannot use: said before anything else is asked.
  if (const std::optional<std::string> problem = UnusableSetting(settings)) {
    shell::Prompt().Message(
        QStringLiteral("The machine \"%1\" cannot be posted for: %2.\r\nNothing was posted.")
            .arg(name, Latin1(*problem)),
        shell::MessageButtons::Ok, shell::MessageIcon::Exclamation);
    return;
  }

  std::error_code ec;
  // The folder is looked up at each Start, as the current folder may have changed. With the
  // error_code form a folder that cannot be read does not throw but ends in the same "Can't open"
  // message.
  const std::filesystem::path folder = std::filesystem::current_path(ec);
  const std::filesystem::path path = ec ? std::filesystem::path() : paths::FindNoCase(folder, kToolpathFile);
  toolpath::FileSource file;
  if (ec || !file.Open(path)) {
    shell::Prompt().Message(QStringLiteral("Can't open ") + QString::fromLatin1(kToolpathFile));
    return;
  }
  const std::uint64_t inputBytes = file.Size();

  if (settings.ARCTYPE == 6 && IsGcodeMachine(settings.MTYPE)) {
    // The prompt gets a check that tries a value on the same settings and file that are posted
    // below. An empty answer returns before posting_ is set, so nothing has to be undone.
    const std::optional<float> tolerance = AskArcTolerance(
        arcTolerance_, [&](float value) { return CheckArcToleranceFile(settings, path, value); });
    if (!tolerance) return;
    arcTolerance_ = *tolerance;
  }

  // The post, with the window's events let through now and then; its text
  // goes straight into the results window.
  posting_ = true;
  SetCommandsEnabled(false);
  // Owned here until release hands it to ShowAndDelete. When a stopped post wrote nothing, it is
  // never released and is deleted unshown on return.
  auto results = std::make_unique<shell::ResultsForm>();
  PostResult result;
  {
    // The block ends the progress box and the sink as soon as the post is over, before this window
    // hides and any message appears.
    QProgressDialog progress(QStringLiteral("Posting %1 for %2")
                                 .arg(QString::fromLatin1(kToolpathFile), name),
                             QString(), 0, Kilobytes(inputBytes), this);
    progress.setObjectName(QStringLiteral("PostProgress"));
    progress.setWindowTitle(windowTitle());
    progress.setCancelButton(nullptr);
    // A modal progress box would process events inside setValue, user input included, and so get
    // round the exclusion in the callback below.
    progress.setWindowModality(Qt::NonModal);
    progress.setMinimumDuration(kProgressDelayMs);
    // Otherwise the box would reset and hide itself on reaching its maximum, which can come before
    // RunPostFile has returned.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    QElapsedTimer sincePump;
    bool pumped = false;
    ResultsSink sink(*results, inputBytes);
    const PostPositionProgress onProgress = [&](const PostPosition& at) {
      emit PostProgressed(at.records);
      sink.Posted(at.bytes);
      // The signal and the sink are served at every call, the progress box and the events at most
      // every 50 ms. The timer is first started by the restart below, so pumped has to be tested
      // before elapsed; the first call always passes.
      if (pumped && sincePump.elapsed() < kPumpIntervalMs) return;
      pumped = true;
      sincePump.restart();
      progress.setValue(std::min(Kilobytes(at.bytes), progress.maximum()));
      // Painting and timers go on; what the user types or clicks meanwhile
      // waits until the post is done.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    result = RunPostFile(settings, path, sink, arcTolerance_, onProgress);
  }
  posting_ = false;
  SetCommandsEnabled(true);

  hide();
  if (!result.complete) {
    const QString reason = Latin1(result.reason);
    const QString where = result.record > 0 ? QStringLiteral("at record %1").arg(result.record)
                                            : QStringLiteral("before the first record");
    // Decides both the wording of the message and whether the results window is shown. It is taken
    // before the warning line is put in front of the text.
    const bool nothing = results->AppendedBytes() == 0;
    QString message = QStringLiteral("The post stopped %1: %2.").arg(where, reason);
    message += nothing ? QStringLiteral("\r\nNothing was posted.")
                       : QStringLiteral("\r\nThe text posted up to there is shown with this warning "
                                        "in front of it.");
    shell::Prompt().Message(message, shell::MessageButtons::Ok, shell::MessageIcon::Exclamation);
    if (!nothing) {
      results->PrependLine(StoppedWarning(result.record, reason));
      shell::ResultsForm::ShowAndDelete(results.release());
    }
  } else {
    shell::ResultsForm::ShowAndDelete(results.release());
  }
  // Reached after a stopped post as well as a complete one, so the next showing builds a new
  // window with the initial arc tolerance.
  Unload();
}

// Called from Start, which may still be running as the slot of a button in this window, so the
// deletion has to wait for the event loop. g_post is cleared at once so that a showing before then
// makes a new window instead of reviving this one; the comparison leaves the entry of another
// window alone.
void PostProcessorWindow::Unload() {
  if (g_post == this) g_post = nullptr;
  hide();
  deleteLater();
}

void PostProcessorWindow::View() {
  if (posting_) return;
  ShowToolpathViewer();
}

// Escape also comes here, through reject, so the disabled button alone would not keep the window
// open during a post.
void PostProcessorWindow::CancelClicked() {
  if (posting_) return;
  hide();
}

void PostProcessorWindow::HelpClicked() { shell::Help().DisplayTopic(kHelpContext); }

void PostProcessorWindow::closeEvent(QCloseEvent* event) {
  // The close box hides the window like Cancel; a running post keeps it.
  if (posting_) {
    event->ignore();
    return;
  }
  hide();
  event->accept();
}

// Only F1 without modifiers is taken. Other keys go on to QDialog, which turns Escape into reject
// and Enter into a click on the default button, Start.
void PostProcessorWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    HelpClicked();
    return;
  }
  QDialog::keyPressEvent(event);
}

void ShowPostProcessor() {
  // g_post is null before the first showing and after Unload, the two cases in which a window has
  // to be made.
  shell::ShowInFront(&shell::SingleOwnedWindow(g_post));
}

void RegisterPostOpeners() {
  // Registering opens nothing: the lambdas call the window functions only when their command is
  // run.
  shell::RegisterOpener(shell::EditorCommand::NcCodeSetup, [] { ShowMachineLibraryEditor(); });
  shell::RegisterOpener(shell::kPostWindowOpener, [] { ShowPostProcessor(); });
  RegisterMacroOpeners();
}

}  // namespace qbx::ncpost
