/*
 * Puts the program's questions to whichever prompter is installed, either real Qt dialogs or
 * queued scripted answers. Callers reach it through Prompt(); the overloads taking Qt strings
 * convert them to UTF-8 and forward to the std::string forms that QtPrompter and ScriptedPrompter
 * implement, then convert the result back. The Qt side places its dialogs over the window that
 * DialogParent picks from the modal, active and recently active ones, and its print dialog
 * remembers the last destination. The scripted side logs each question in calls_ for tests to
 * inspect. On both sides a cancelled dialog that returns an optional gives nullopt.
 */
#include "shell/ui/prompter.h"
#include "shell/ui/line_breaks.h"
#include "shell/ui/title_width.h"

#include <QApplication>
#include <QLabel>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QDir>
#include <QLayout>
#include <QSpacerItem>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QPrinter>
#include <QWidget>
#include <QWindow>

#include "shell/ui/font_picker.h"

namespace qbx::shell {

namespace {

QtPrompter g_qtPrompter;
// Not owned; null stands for g_qtPrompter, so whoever installs a prompter must keep it alive until
// it is replaced.
DialogPrompter* g_prompter = nullptr;

QString CaptionOrTitle(const QString& caption) {
  return caption.isEmpty() ? QString::fromLatin1(kProgramTitle) : caption;
}

// The Q and Utf8 helpers convert in opposite directions, both through UTF-8, so text outside
// Latin-1 survives the round trip.
QString Q(const std::string& text) { return QString::fromStdString(text); }

QStringList Q(const std::vector<std::string>& texts) {
  QStringList out;
  out.reserve(static_cast<qsizetype>(texts.size()));
  for (const std::string& t : texts) out.push_back(Q(t));
  return out;
}

std::vector<std::string> Utf8(const QStringList& texts) {
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(texts.size()));
  for (const QString& t : texts) out.push_back(t.toStdString());
  return out;
}

// Keeps a cancelled dialog (nullopt) distinct from an answer that is an empty text; the reverse
// helper below does the same.
std::optional<QString> Q(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return Q(*text);
}

std::optional<std::string> Utf8(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  return text->toStdString();
}

// The window a dialog belongs to: the modal window on top, else the active one.
// A PDF file in the user's documents folder (else the home folder).
QString DefaultPdfFile() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The reported documents folder may not exist on disk, and a file offered there could not be
  // written.
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
  return QDir(folder).filePath(QStringLiteral("print.pdf"));
}

// A box without an icon keeps an indent where the icon would stand; the text
// starts at the margin instead.
void DropIconIndent(QMessageBox& box) {
  // Works on the layout the box has already built, so it has to run after the box's icon is set.
  QLayout* layout = box.layout();
  if (layout == nullptr) return;
  for (int i = 0; i < layout->count(); ++i) {
    QSpacerItem* indent = layout->itemAt(i)->spacerItem();
    // The indent is recognised by its shape, a spacer at most one pixel high; widgets give a null
    // spacerItem and are passed over.
    if (indent != nullptr && indent->sizeHint().height() <= 1) {
      // removeItem only detaches the item and leaves its ownership to the caller, hence the
      // delete. The loop must stop here, as the indexes have shifted.
      layout->removeItem(indent);
      delete indent;
      break;
    }
  }
  // Drops the cached size hints, which would still count the removed indent.
  layout->invalidate();
}

// An input box lays itself out as it shows: then it is kept as wide as its
// caption.
class TitledInputDialog : public QInputDialog {
 public:
  using QInputDialog::QInputDialog;

 protected:
  void showEvent(QShowEvent* event) override {
    // Only the first show widens the box, so showing the same dialog again does not do it twice.
    if (!widened_) WidenLaidOutBoxForTitle(this);
    widened_ = true;
    QInputDialog::showEvent(event);
  }

 private:
  bool widened_ = false;
};

// The last resort of DialogParent, used only while visible; the QPointer turns null when the
// window is destroyed.
QPointer<QWidget> g_fallbackParent;
// The windows of this program that were active, the latest last: while
// another program has the focus, or none is active yet after a box closed, a
// box stands over the latest still shown (the window that asked, or at least
// this copy of the program) rather than in the middle of the screen.
std::vector<QPointer<QWidget>> g_recentActive;
// Bounds the list: noting a ninth live window drops the one that was active longest ago.
constexpr std::size_t kRecentActive = 8;

void NoteActiveWindow(QWindow* window) {
  // Qt reports a null focus window when the program loses the focus; the list is kept then, as
  // that is just when it is needed.
  if (window == nullptr) return;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    // Windows are matched by native handle, so a focus window that belongs to no top-level widget
    // leaves the list unchanged.
    if (w->windowHandle() != window) continue;
    // Removes destroyed windows and the earlier entry of this one before the size is checked, so
    // neither takes up room. With A, B, C listed, activating A gives B, C, A.
    std::erase_if(g_recentActive, [w](const QPointer<QWidget>& p) { return p == nullptr || p == w; });
    if (g_recentActive.size() == kRecentActive) g_recentActive.erase(g_recentActive.begin());
    g_recentActive.emplace_back(w);
    return;
  }
}

QWidget* LatestActiveShown() {
  // Searches from the back, where the latest window stands, and skips those destroyed or hidden
  // since.
  for (auto it = g_recentActive.rbegin(); it != g_recentActive.rend(); ++it)
    if (*it != nullptr && (*it)->isVisible()) return *it;
  return nullptr;
}

// Every Qt program of the kit follows its active window from the start.
void FollowActiveWindow() {
  // A program running on a plain QCoreApplication has no widgets to follow, so the cast fails and
  // nothing is connected.
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
    QObject::connect(app, &QGuiApplication::focusWindowChanged, app, &NoteActiveWindow);
}
Q_COREAPP_STARTUP_FUNCTION(FollowActiveWindow)

QWidget* DialogParent() {
  // The order matters: a box opened while a modal dialog is up has to belong to that dialog, or it
  // could end up behind it or be blocked by it. The remaining choices serve when no window of the
  // program is active; a null result gives a dialog without a parent.
  if (QWidget* w = QApplication::activeModalWidget()) return w;
  if (QWidget* w = QApplication::activeWindow()) return w;
  if (QWidget* w = LatestActiveShown()) return w;
  if (g_fallbackParent != nullptr && g_fallbackParent->isVisible()) return g_fallbackParent;
  return nullptr;
}


}  // namespace

// Looks the prompter up at every call, so a replacement takes effect with the next question; a
// reference kept by a caller would go on naming the old one.
DialogPrompter& Prompt() { return g_prompter != nullptr ? *g_prompter : g_qtPrompter; }

// Null brings back the Qt prompter.
void SetPrompter(DialogPrompter* prompter) { g_prompter = prompter; }

void SetFallbackDialogParent(QWidget* window) { g_fallbackParent = window; }

// Remembers the raw pointer, null included, so that leaving the scope restores exactly what was
// there. Nested overrides must end in reverse order, and the prompter must outlive the scope.
PrompterOverride::PrompterOverride(DialogPrompter& prompter) : previous_(g_prompter) {
  g_prompter = &prompter;
}

// Also undoes any SetPrompter call made during the scope.
PrompterOverride::~PrompterOverride() { g_prompter = previous_; }

// ---------------------------------------------------------------------------
// Qt's strings over the program's questions.

MessageAnswer DialogPrompter::Message(const QString& text, MessageButtons buttons,
                                      MessageIcon icon, const QString& caption,
                                      std::optional<MessageAnswer> defaultAnswer) {
  return Message(text.toStdString(), buttons, icon, caption.toStdString(), defaultAnswer);
}

// A string literal converts equally well to QString and std::string, which would make the call
// ambiguous; the const char* overloads settle it and read the text as UTF-8.
MessageAnswer DialogPrompter::Message(const char* text, MessageButtons buttons, MessageIcon icon,
                                      const QString& caption,
                                      std::optional<MessageAnswer> defaultAnswer) {
  return Message(QString(text), buttons, icon, caption, defaultAnswer);
}

std::optional<QString> DialogPrompter::Input(const QString& prompt, const QString& title,
                                             const QString& defaultText) {
  // Cancelling stays nullopt through the conversion, while an accepted empty text arrives as an
  // empty QString.
  return Q(Input(prompt.toStdString(), title.toStdString(), defaultText.toStdString()));
}

std::optional<QString> DialogPrompter::Input(const char* prompt, const QString& title,
                                             const QString& defaultText) {
  return Input(QString(prompt), title, defaultText);
}

std::optional<QString> DialogPrompter::OpenFile(const QString& title, const QStringList& filters,
                                                const QString& startPath) {
  return Q(OpenFile(title.toStdString(), Utf8(filters), startPath.toStdString()));
}

std::optional<QString> DialogPrompter::OpenFile(const char* title, const QStringList& filters,
                                                const QString& startPath) {
  return OpenFile(QString(title), filters, startPath);
}

std::optional<QString> DialogPrompter::SaveFile(const QString& title, const QStringList& filters,
                                                const QString& startPath, QString* chosenFilter) {
  // The inner call gets a place for the filter only if the caller asked for one.
  std::string filter;
  std::optional<QString> path = Q(SaveFile(title.toStdString(), Utf8(filters), startPath.toStdString(),
                                           chosenFilter != nullptr ? &filter : nullptr));
  // Written even when the dialog was cancelled: the local text is then still empty with the Qt
  // prompter, so the caller's previous value is replaced by an empty one.
  if (chosenFilter != nullptr) *chosenFilter = Q(filter);
  return path;
}

std::optional<QString> DialogPrompter::SaveFile(const char* title, const QStringList& filters,
                                                const QString& startPath, QString* chosenFilter) {
  return SaveFile(QString(title), filters, startPath, chosenFilter);
}

// ---------------------------------------------------------------------------
// The Qt prompter.

MessageAnswer QtPrompter::Message(const std::string& text, MessageButtons buttons,
                                  MessageIcon icon, const std::string& caption,
                                  std::optional<MessageAnswer> defaultAnswer) {
  QMessageBox box(DialogParent());
  box.setWindowTitle(CaptionOrTitle(Q(caption)));
  // Plain text keeps Qt from taking a message that contains something like <b> for rich text and
  // hiding the tags.
  box.setTextFormat(Qt::PlainText);
  box.setText(WithLfLineBreaks(Q(text)));
  switch (icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
  }
  switch (buttons) {
    case MessageButtons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      // The escape button is what Esc and the close box press. Each set of buttons names its own,
      // the most cautious one it offers, and the fallback at the end of this method must agree
      // with it.
      box.setEscapeButton(QMessageBox::Ok);
      break;
    case MessageButtons::OkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      box.setEscapeButton(QMessageBox::Cancel);
      break;
    case MessageButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setEscapeButton(QMessageBox::No);
      break;
    case MessageButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      box.setEscapeButton(QMessageBox::Cancel);
      break;
  }
  // Enter presses the button a script's unanswered question takes.
  switch (EnterAnswer(buttons, defaultAnswer)) {
    case MessageAnswer::Ok: box.setDefaultButton(QMessageBox::Ok); break;
    case MessageAnswer::Cancel: box.setDefaultButton(QMessageBox::Cancel); break;
    case MessageAnswer::Yes: box.setDefaultButton(QMessageBox::Yes); break;
    case MessageAnswer::No: box.setDefaultButton(QMessageBox::No); break;
  }
  // This and the widening come last because they adjust the layout that the icon, text and buttons
  // have produced.
  if (icon == MessageIcon::None) DropIconIndent(box);
  WidenLaidOutBoxForTitle(&box);
  box.exec();
  // Cancel has no case of its own here: it goes through default to the switch below, which yields
  // Cancel for both sets that have that button.
  switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    default: break;
  }
  // Closed some other way: the answer of the escape button.
  switch (buttons) {
    case MessageButtons::Ok: return MessageAnswer::Ok;
    case MessageButtons::YesNo: return MessageAnswer::No;
    default: return MessageAnswer::Cancel;
  }
}

std::optional<std::string> QtPrompter::Input(const std::string& prompt, const std::string& title,
                                             const std::string& defaultText) {
  TitledInputDialog dialog(DialogParent());
  dialog.setWindowTitle(CaptionOrTitle(Q(title)));
  dialog.setLabelText(WithLfLineBreaks(Q(prompt)));
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setTextValue(Q(defaultText));
  // Only a rejected dialog gives nullopt; accepting an empty field is an answer.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue().toStdString();
}

std::optional<std::string> QtPrompter::OpenFile(const std::string& title,
                                                const std::vector<std::string>& filters,
                                                const std::string& startPath) {
  // Qt expects the filters as one text, so "Text (*.txt)" and "All (*)" are passed as "Text
  // (*.txt);;All (*)".
  const QString path =
      QFileDialog::getOpenFileName(DialogParent(), Q(title), Q(startPath), Q(filters).join(";;"));
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

std::optional<std::string> QtPrompter::SaveFile(const std::string& title,
                                                const std::vector<std::string>& filters,
                                                const std::string& startPath,
                                                std::string* chosenFilter) {
  QString filter;
  // The dialog does not ask before an existing file is chosen, so a caller that wants that
  // question has to put it itself.
  const QString path =
      QFileDialog::getSaveFileName(DialogParent(), Q(title), Q(startPath), Q(filters).join(";;"),
                                   &filter, QFileDialog::DontConfirmOverwrite);
  // Qt signals a cancelled file dialog by an empty path. The caller's chosenFilter is left
  // untouched in that case.
  if (path.isEmpty()) return std::nullopt;
  if (chosenFilter != nullptr) *chosenFilter = filter.toStdString();
  return path.toStdString();
}

std::optional<PrintRequest> QtPrompter::PrintDialog(bool selectionAvailable, const QString& title,
                                                   const PrintRequest* start) {
  // The dialog reads its starting values from this printer and writes the user's choices back into
  // it, so everything is set on it first and the request is read from it afterwards.
  QPrinter printer(QPrinter::HighResolution);
  // Printing to a PDF file is always offered; it is the choice made last, or
  // the only one when no printer is installed.
  if (!lastPdfFile_.isEmpty() || QPrinterInfo::availablePrinterNames().isEmpty()) {
    // A remembered PDF file wins even over a printer named in start. Without one, start's printer
    // comes first, then the printer used last, and otherwise QPrinter's own default stands.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(!lastPdfFile_.isEmpty() ? lastPdfFile_ : DefaultPdfFile());
  } else if (start != nullptr && !start->printerName.isEmpty()) {
    printer.setPrinterName(start->printerName);
  } else if (!lastPrinter_.isEmpty()) {
    printer.setPrinterName(lastPrinter_);
  }
  // Applied once the destination is settled, so the paper is set for the printer actually chosen.
  // An invalid page size leaves that printer's own paper, but the orientation is taken over
  // regardless.
  if (start != nullptr) {
    if (start->pageSize.isValid()) printer.setPageSize(start->pageSize);
    printer.setPageOrientation(start->orientation);
  }
  QPrintDialog dialog(&printer, DialogParent());
  QAbstractPrintDialog::PrintDialogOptions options =
      QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintToFile;
  if (selectionAvailable) {
    options |= QAbstractPrintDialog::PrintSelection;
    // With a selection at hand, the dialog opens with that range already chosen; the user can
    // still switch to everything.
    printer.setPrintRange(QPrinter::Selection);
  }
  dialog.setOptions(options);
  if (!title.isEmpty()) dialog.setWindowTitle(title);
  // Returns before the remembered destination is updated, so cancelling does not change what the
  // next dialog starts at.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  PrintRequest request;
  // Both conditions are needed for the flag, so it is never set when no selection was offered.
  request.selectionOnly = selectionAvailable && printer.printRange() == QPrinter::Selection;
  request.copies = printer.copyCount();
  request.orientation = printer.pageLayout().orientation();
  request.printerName = printer.printerName();
  request.pageSize = printer.pageLayout().pageSize();
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
    // A job to a file carries no printer name, so the request names one destination only.
    // lastPrinter_ is left alone here and serves again once a printer has been chosen.
    request.printerName.clear();
    request.outputFile = printer.outputFileName();
    lastPdfFile_ = request.outputFile;
  } else {
    // Forgets the PDF file, or the next dialog would open on it again. After a job to a.pdf and
    // then one on printer P, the next dialog starts at P unless start names another printer.
    lastPdfFile_.clear();
    lastPrinter_ = request.printerName;
  }
  return request;
}

std::optional<QFont> QtPrompter::FontDialog(const QFont& initial) {
  return FontPicker::Ask(initial, DialogParent());
}

std::optional<QColor> QtPrompter::ColorDialog(const QColor& initial) {
  const QColor c = QColorDialog::getColor(initial, DialogParent());
  // An invalid colour is how Qt reports that the dialog was cancelled.
  if (!c.isValid()) return std::nullopt;
  return c;
}

std::optional<PrintRequest> QtPrompter::PrintSetupDialog(const PrintRequest& current) {
  QPrinter printer(QPrinter::HighResolution);
  // Chosen before the paper and orientation, which then apply to this printer.
  if (!current.printerName.isEmpty()) printer.setPrinterName(current.printerName);
  if (current.pageSize.isValid()) printer.setPageSize(current.pageSize);
  printer.setPageOrientation(current.orientation);
  QPageSetupDialog dialog(&printer, DialogParent());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // Starts from a copy so that what this dialog does not ask about, such as the number of copies,
  // carries over; just the three fields below are replaced.
  PrintRequest request = current;
  request.printerName = printer.printerName();
  request.pageSize = printer.pageLayout().pageSize();
  request.orientation = printer.pageLayout().orientation();
  return request;
}

// ---------------------------------------------------------------------------
// The scripted prompter.

namespace {

// The next queued answer; a dialog nobody scripted is cancelled.
template <typename T>
std::optional<T> Take(std::deque<std::optional<T>>& queue) {
  // An empty queue and a queued nullopt both come out as a cancelled dialog, but the queued one is
  // used up, so a test can script a cancel between two answers.
  if (queue.empty()) return std::nullopt;
  // Moved out before pop_front destroys the element.
  std::optional<T> answer = std::move(queue.front());
  queue.pop_front();
  return answer;
}

}  // namespace

// Returns copies in the order the calls were made, so the result stays valid after ClearCalls.
std::vector<ScriptedPrompter::Call> ScriptedPrompter::CallsOf(Kind kind) const {
  std::vector<Call> out;
  for (const Call& c : calls_) {
    if (c.kind == kind) out.push_back(c);
  }
  return out;
}

void QtPrompter::Beep() { QApplication::beep(); }

void ScriptedPrompter::QueueInput(std::optional<QString> answer) {
  ScriptedAnswers::QueueInput(Utf8(answer));
}

void ScriptedPrompter::QueueOpenFile(std::optional<QString> path) {
  ScriptedAnswers::QueueOpenFile(Utf8(path));
}

void ScriptedPrompter::QueueSaveFile(std::optional<QString> path, const QString& filter) {
  ScriptedAnswers::QueueSaveFile(Utf8(path), filter.toStdString());
}

void ScriptedPrompter::ClearCalls() {
  // Two logs exist, the one in ScriptedAnswers and the Qt-typed calls_; they are cleared together
  // so that no old question remains in either.
  ScriptedAnswers::ClearCalls();
  calls_.clear();
}

void ScriptedPrompter::RecordAnswered() {
  // Reads the newest entry of the other log, so it must run directly after a ScriptedAnswers
  // question has added one; back() on an empty log is undefined.
  const ScriptedAnswers::Call& answered = ScriptedAnswers::Calls().back();
  Call call;
  // Only these four kinds are answered by ScriptedAnswers; the print, font and colour dialogs
  // below fill in calls_ themselves.
  switch (answered.kind) {
    case ScriptedAnswers::Kind::Message: call.kind = Kind::Message; break;
    case ScriptedAnswers::Kind::Input: call.kind = Kind::Input; break;
    case ScriptedAnswers::Kind::OpenFile: call.kind = Kind::OpenFile; break;
    case ScriptedAnswers::Kind::SaveFile: call.kind = Kind::SaveFile; break;
  }
  call.text = Q(answered.text);
  call.caption = Q(answered.caption);
  call.buttons = answered.buttons;
  call.icon = answered.icon;
  call.defaultAnswer = answered.defaultAnswer;
  call.defaultText = Q(answered.defaultText);
  call.filters = Q(answered.filters);
  call.startPath = Q(answered.startPath);
  calls_.push_back(std::move(call));
}

MessageAnswer ScriptedPrompter::Message(const std::string& text, MessageButtons buttons,
                                        MessageIcon icon, const std::string& caption,
                                        std::optional<MessageAnswer> defaultAnswer) {
  // The answer is held in a local because the question can be copied into calls_ only after
  // ScriptedAnswers has logged it. The other three text questions follow the same order.
  const MessageAnswer answer =
      ScriptedAnswers::Message(text, buttons, icon, caption, defaultAnswer);
  RecordAnswered();
  return answer;
}

std::optional<std::string> ScriptedPrompter::Input(const std::string& prompt,
                                                   const std::string& title,
                                                   const std::string& defaultText) {
  std::optional<std::string> answer = ScriptedAnswers::Input(prompt, title, defaultText);
  RecordAnswered();
  return answer;
}

std::optional<std::string> ScriptedPrompter::OpenFile(const std::string& title,
                                                      const std::vector<std::string>& filters,
                                                      const std::string& startPath) {
  std::optional<std::string> answer = ScriptedAnswers::OpenFile(title, filters, startPath);
  RecordAnswered();
  return answer;
}

std::optional<std::string> ScriptedPrompter::SaveFile(const std::string& title,
                                                      const std::vector<std::string>& filters,
                                                      const std::string& startPath,
                                                      std::string* chosenFilter) {
  std::optional<std::string> answer =
      ScriptedAnswers::SaveFile(title, filters, startPath, chosenFilter);
  RecordAnswered();
  return answer;
}

std::optional<PrintRequest> ScriptedPrompter::PrintDialog(bool selectionAvailable,
                                                         const QString& title,
                                                         const PrintRequest* start) {
  Call call;
  call.kind = Kind::PrintDialog;
  call.text = title;
  call.selectionAvailable = selectionAvailable;
  // Copied by value, so the log keeps the request as it was when the dialog opened, whatever the
  // caller does with it later.
  if (start != nullptr) call.start = *start;
  // Logged before an answer is taken, so a dialog that nobody scripted still shows up in the
  // calls.
  calls_.push_back(call);
  std::optional<PrintRequest> answer = Take(prints_);
  // An answer that leaves the paper alone keeps what the dialog started at.
  if (answer && start != nullptr && !answer->pageSize.isValid()) {
    // Paper and orientation go together: a start of A4 landscape and an answer without a paper
    // give A4 landscape, even if the answer said portrait. An answer with a valid paper keeps its
    // own orientation.
    answer->pageSize = start->pageSize;
    answer->orientation = start->orientation;
  }
  return answer;
}

std::optional<QFont> ScriptedPrompter::FontDialog(const QFont& initial) {
  Call call;
  call.kind = Kind::FontDialog;
  call.text = initial.family();
  call.font = initial;
  calls_.push_back(call);
  return Take(fonts_);
}

std::optional<QColor> ScriptedPrompter::ColorDialog(const QColor& initial) {
  Call call;
  call.kind = Kind::ColorDialog;
  // Kept as text in the form "#rrggbb", so pure red is logged as "#ff0000"; any transparency is
  // not recorded.
  call.text = initial.name();
  calls_.push_back(call);
  return Take(colors_);
}

std::optional<PrintRequest> ScriptedPrompter::PrintSetupDialog(const PrintRequest& current) {
  Call call;
  call.kind = Kind::PrintSetupDialog;
  call.text = current.printerName;
  call.start = current;
  calls_.push_back(call);
  // Returned just as queued: unlike PrintDialog, an answer without a paper is not completed from
  // current.
  return Take(printSetups_);
}

}  // namespace qbx::shell
