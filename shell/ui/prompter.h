#pragma once
// Every question the main program asks the user goes through one prompter:
// message boxes, input boxes, file dialogs, the printer dialog and the font
// dialog. The Qt prompter shows the real dialogs; the scripted prompter answers
// from queues and records every call, so tests can drive a window's commands
// without a modal dialog blocking them.
#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

namespace qbx::shell {

// The caption of message and input boxes that name none of their own.
inline constexpr const char* kProgramTitle = "QUILLBEX 2018";

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Information, Exclamation, Critical, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// What the printer dialog chose. The program prints its copies itself, each
// starting on a new page, so the printer is always asked for one copy.
struct PrintRequest {
  int copies = 1;  // as typed; callers treat 0 or less as 1
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  QString printerName;  // empty: the system's default printer
  QPageSize pageSize;   // invalid: the printer's default paper
  bool selectionOnly = false;  // the dialog's selection choice was taken
  QString outputFile;  // not empty: print to this PDF file instead of a printer
};

class Prompter {
 public:
  virtual ~Prompter() = default;

  // A message box. An empty caption shows the program's title. Lines of text
  // may be joined with CR LF or LF. The answer is the button pressed; closing
  // the box counts as Cancel (or No when the box has no Cancel, or OK).
  // defaultAnswer names the button that Enter presses (the first one when none).
  virtual MessageAnswer Message(const QString& text, MessageButtons buttons = MessageButtons::Ok,
                                MessageIcon icon = MessageIcon::None,
                                const QString& caption = QString(),
                                std::optional<MessageAnswer> defaultAnswer = std::nullopt) = 0;

  // An input box: the typed text, or nullopt when the user cancelled. An empty
  // title shows the program's title.
  virtual std::optional<QString> Input(const QString& prompt, const QString& title = QString(),
                                       const QString& defaultText = QString()) = 0;

  // File dialogs: filters as Qt name filters ("NC Files (*.nc *.txt)"). The
  // chosen path, or nullopt when cancelled. startPath may name a folder or a
  // file in it. The save dialog adds no extension and asks nothing about an
  // existing file: the caller decides that.
  virtual std::optional<QString> OpenFile(const QString& title, const QStringList& filters,
                                          const QString& startPath = QString()) = 0;
  virtual std::optional<QString> SaveFile(const QString& title, const QStringList& filters,
                                          const QString& startPath = QString()) = 0;

  // The printer dialog (no page range; printing to a PDF file offered): nullopt when
  // cancelled. With selectionAvailable the dialog offers its selection choice,
  // taken at the start. A title replaces the dialog's own. With start (the
  // choice of a printer setup) the dialog starts at its printer, paper and
  // orientation, so they reach the job unless the user changes them.
  virtual std::optional<PrintRequest> PrintDialog(bool selectionAvailable = false,
                                                  const QString& title = QString(),
                                                  const PrintRequest* start = nullptr) = 0;

  // The font dialog, starting at initial: nullopt when cancelled.
  virtual std::optional<QFont> FontDialog(const QFont& initial) = 0;

  // The system beep (a refused key, a value that does not fit).
  virtual void Beep() = 0;

  // The colour dialog, starting at initial: nullopt when cancelled.
  virtual std::optional<QColor> ColorDialog(const QColor& initial) = 0;

  // The printer setup: printer and paper (and orientation) for later jobs,
  // starting at current; nullopt when cancelled.
  virtual std::optional<PrintRequest> PrintSetupDialog(const PrintRequest& current) = 0;
};

// The prompter in use (never null): the Qt prompter unless another is set.
Prompter& Prompt();
// Installs prompter (not owned); null puts the Qt prompter back.
void SetPrompter(Prompter* prompter);

// Installs a prompter for the life of the scope and puts the previous one back.
class PrompterOverride {
 public:
  explicit PrompterOverride(Prompter& prompter);
  ~PrompterOverride();
  PrompterOverride(const PrompterOverride&) = delete;
  PrompterOverride& operator=(const PrompterOverride&) = delete;

 private:
  Prompter* previous_;
};

// The real dialogs, parented to the active window.
class QtPrompter : public Prompter {
 public:
  MessageAnswer Message(const QString& text, MessageButtons buttons, MessageIcon icon,
                        const QString& caption = QString(),
                        std::optional<MessageAnswer> defaultAnswer = std::nullopt) override;
  std::optional<QString> Input(const QString& prompt, const QString& title,
                               const QString& defaultText) override;
  std::optional<QString> OpenFile(const QString& title, const QStringList& filters,
                                  const QString& startPath) override;
  std::optional<QString> SaveFile(const QString& title, const QStringList& filters,
                                  const QString& startPath) override;
  std::optional<PrintRequest> PrintDialog(bool selectionAvailable = false,
                                          const QString& title = QString(),
                                          const PrintRequest* start = nullptr) override;
  std::optional<QFont> FontDialog(const QFont& initial) override;
  std::optional<QColor> ColorDialog(const QColor& initial) override;
  std::optional<PrintRequest> PrintSetupDialog(const PrintRequest& current) override;
  void Beep() override;

 private:
  // The printer chosen last: the dialog offers it again, as the default.
  QString lastPrinter_;
  // The PDF file printed to last, when that was the choice: offered again.
  QString lastPdfFile_;
};

// Answers from queues, one queue per kind of dialog, and records every call.
// An empty queue answers as the user pressing Enter at once would: a message
// box its first button (OK or Yes), an input box its default text; file,
// printer and font dialogs are cancelled.
class ScriptedPrompter : public Prompter {
 public:
  enum class Kind { Message, Input, OpenFile, SaveFile, PrintDialog, FontDialog, ColorDialog, PrintSetupDialog };

  struct Call {
    Kind kind = Kind::Message;
    QString text;     // message text, input prompt, file or printer dialog title
    QString caption;  // as shown: the program's title when none was given
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    std::optional<MessageAnswer> defaultAnswer;  // message box default button
    bool selectionAvailable = false;             // printer dialog
    QString defaultText;  // input box default
    QStringList filters;  // file dialogs
    QString startPath;    // file dialogs
    QFont font;           // font dialog: the font it starts from
    std::optional<PrintRequest> start;  // printer dialog, printer setup: what it starts from
  };

  void QueueMessage(MessageAnswer answer) { messages_.push_back(answer); }
  void QueueInput(std::optional<QString> answer) { inputs_.push_back(std::move(answer)); }
  void QueueOpenFile(std::optional<QString> path) { openFiles_.push_back(std::move(path)); }
  void QueueSaveFile(std::optional<QString> path) { saveFiles_.push_back(std::move(path)); }
  void QueuePrintDialog(std::optional<PrintRequest> r) { prints_.push_back(std::move(r)); }
  void QueueFontDialog(std::optional<QFont> font) { fonts_.push_back(std::move(font)); }
  void QueueColorDialog(std::optional<QColor> color) { colors_.push_back(std::move(color)); }
  void QueuePrintSetupDialog(std::optional<PrintRequest> r) { printSetups_.push_back(std::move(r)); }

  // Every call so far, in order.
  const std::vector<Call>& Calls() const { return calls_; }
  // The calls of one kind, in order.
  std::vector<Call> CallsOf(Kind kind) const;
  void ClearCalls() { calls_.clear(); }
  // How many times Beep was called.
  int Beeps() const { return beeps_; }

  MessageAnswer Message(const QString& text, MessageButtons buttons, MessageIcon icon,
                        const QString& caption = QString(),
                        std::optional<MessageAnswer> defaultAnswer = std::nullopt) override;
  std::optional<QString> Input(const QString& prompt, const QString& title,
                               const QString& defaultText) override;
  std::optional<QString> OpenFile(const QString& title, const QStringList& filters,
                                  const QString& startPath) override;
  std::optional<QString> SaveFile(const QString& title, const QStringList& filters,
                                  const QString& startPath) override;
  std::optional<PrintRequest> PrintDialog(bool selectionAvailable = false,
                                          const QString& title = QString(),
                                          const PrintRequest* start = nullptr) override;
  std::optional<QFont> FontDialog(const QFont& initial) override;
  std::optional<QColor> ColorDialog(const QColor& initial) override;
  std::optional<PrintRequest> PrintSetupDialog(const PrintRequest& current) override;
  void Beep() override { ++beeps_; }

 private:
  int beeps_ = 0;
  std::vector<Call> calls_;
  std::deque<MessageAnswer> messages_;
  std::deque<std::optional<QString>> inputs_;
  std::deque<std::optional<QString>> openFiles_;
  std::deque<std::optional<QString>> saveFiles_;
  std::deque<std::optional<PrintRequest>> prints_;
  std::deque<std::optional<QFont>> fonts_;
  std::deque<std::optional<QColor>> colors_;
  std::deque<std::optional<PrintRequest>> printSetups_;
};

}  // namespace qbx::shell
