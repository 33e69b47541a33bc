#pragma once
// The Qt side of the program's one prompter (shell/core/prompter.h): the Qt
// prompter shows the real message, input and file dialogs, and adds the
// requests that only make sense with Qt's types (printer, printer setup, font
// and colour dialogs) as a second interface. Qt code asks through Prompt()
// with Qt's strings; the scripted prompter answers from queues and records
// every call, so tests can drive a window's commands without a modal dialog
// blocking them.
#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QWidget>
#include <QStringList>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "shell/core/prompter.h"

namespace qbx::shell {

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

// The requests that carry Qt's types.
class DialogRequests {
 public:
  virtual ~DialogRequests() = default;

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

  // The colour dialog, starting at initial: nullopt when cancelled.
  virtual std::optional<QColor> ColorDialog(const QColor& initial) = 0;

  // The printer setup: printer and paper (and orientation) for later jobs,
  // starting at current; nullopt when cancelled.
  virtual std::optional<PrintRequest> PrintSetupDialog(const PrintRequest& current) = 0;
};

// The prompter a Qt program installs: the program's questions and the Qt-typed
// requests. The Qt-string forms pass their texts on as UTF-8 and give the
// answers back as QString.
class DialogPrompter : public virtual Prompter, public DialogRequests {
 public:
  using Prompter::Input;
  using Prompter::Message;
  using Prompter::OpenFile;
  using Prompter::SaveFile;

  MessageAnswer Message(const QString& text, MessageButtons buttons = MessageButtons::Ok,
                        MessageIcon icon = MessageIcon::None, const QString& caption = QString(),
                        std::optional<MessageAnswer> defaultAnswer = std::nullopt);
  MessageAnswer Message(const char* text, MessageButtons buttons = MessageButtons::Ok,
                        MessageIcon icon = MessageIcon::None, const QString& caption = QString(),
                        std::optional<MessageAnswer> defaultAnswer = std::nullopt);
  std::optional<QString> Input(const QString& prompt, const QString& title = QString(),
                               const QString& defaultText = QString());
  std::optional<QString> Input(const char* prompt, const QString& title = QString(),
                               const QString& defaultText = QString());
  std::optional<QString> OpenFile(const QString& title, const QStringList& filters,
                                  const QString& startPath = QString());
  std::optional<QString> OpenFile(const char* title, const QStringList& filters,
                                  const QString& startPath = QString());
  // chosenFilter, when given, receives the filter the save dialog was left at.
  std::optional<QString> SaveFile(const QString& title, const QStringList& filters,
                                  const QString& startPath = QString(),
                                  QString* chosenFilter = nullptr);
  std::optional<QString> SaveFile(const char* title, const QStringList& filters,
                                  const QString& startPath = QString(),
                                  QString* chosenFilter = nullptr);
};

// The window a dialog stands over when none of the program's windows is
// active and none has been (the program's first window is not activated yet):
// a program with one main window names it, so its boxes open over it rather
// than in the middle of the screen. While another program has the focus, a
// dialog stands over the window of this program that was active last. Null:
// none.
void SetFallbackDialogParent(QWidget* window);

// The prompter in use (never null): the Qt prompter unless another is set.
DialogPrompter& Prompt();
// Installs prompter (not owned); null puts the Qt prompter back.
void SetPrompter(DialogPrompter* prompter);

// Installs a prompter for the life of the scope and puts the previous one back.
class PrompterOverride {
 public:
  explicit PrompterOverride(DialogPrompter& prompter);
  ~PrompterOverride();
  PrompterOverride(const PrompterOverride&) = delete;
  PrompterOverride& operator=(const PrompterOverride&) = delete;

 private:
  DialogPrompter* previous_;
};

// The real dialogs, parented to the modal window on top, else the active
// window, else the one active last.
class QtPrompter : public DialogPrompter {
 public:
  using DialogPrompter::Input;
  using DialogPrompter::Message;
  using DialogPrompter::OpenFile;
  using DialogPrompter::SaveFile;
  MessageAnswer Message(const std::string& text, MessageButtons buttons, MessageIcon icon,
                        const std::string& caption,
                        std::optional<MessageAnswer> defaultAnswer) override;
  std::optional<std::string> Input(const std::string& prompt, const std::string& title,
                                   const std::string& defaultText) override;
  std::optional<std::string> OpenFile(const std::string& title,
                                      const std::vector<std::string>& filters,
                                      const std::string& startPath) override;
  std::optional<std::string> SaveFile(const std::string& title,
                                      const std::vector<std::string>& filters,
                                      const std::string& startPath,
                                      std::string* chosenFilter = nullptr) override;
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

// The scripted answers of the headless code (ScriptedAnswers: the message,
// input and file dialog queues and the rule for a question nobody scripted,
// the answer Enter gives) extended by queues for the requests with Qt's types.
// A printer, printer setup, font or colour dialog nobody scripted is
// cancelled. Every call is recorded with Qt's strings.
class ScriptedPrompter : public DialogPrompter, public ScriptedAnswers {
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

  // The queues of ScriptedAnswers with Qt's strings.
  void QueueInput(std::optional<QString> answer);
  void QueueOpenFile(std::optional<QString> path);
  void QueueSaveFile(std::optional<QString> path, const QString& filter = QString());
  void QueuePrintDialog(std::optional<PrintRequest> r) { prints_.push_back(std::move(r)); }
  void QueueFontDialog(std::optional<QFont> font) { fonts_.push_back(std::move(font)); }
  void QueueColorDialog(std::optional<QColor> color) { colors_.push_back(std::move(color)); }
  void QueuePrintSetupDialog(std::optional<PrintRequest> r) { printSetups_.push_back(std::move(r)); }

  // Every call so far, in order.
  const std::vector<Call>& Calls() const { return calls_; }
  // The calls of one kind, in order.
  std::vector<Call> CallsOf(Kind kind) const;
  void ClearCalls();

  using DialogPrompter::Input;
  using DialogPrompter::Message;
  using DialogPrompter::OpenFile;
  using DialogPrompter::SaveFile;
  MessageAnswer Message(const std::string& text, MessageButtons buttons, MessageIcon icon,
                        const std::string& caption,
                        std::optional<MessageAnswer> defaultAnswer) override;
  std::optional<std::string> Input(const std::string& prompt, const std::string& title,
                                   const std::string& defaultText) override;
  std::optional<std::string> OpenFile(const std::string& title,
                                      const std::vector<std::string>& filters,
                                      const std::string& startPath) override;
  std::optional<std::string> SaveFile(const std::string& title,
                                      const std::vector<std::string>& filters,
                                      const std::string& startPath,
                                      std::string* chosenFilter = nullptr) override;
  std::optional<PrintRequest> PrintDialog(bool selectionAvailable = false,
                                          const QString& title = QString(),
                                          const PrintRequest* start = nullptr) override;
  std::optional<QFont> FontDialog(const QFont& initial) override;
  std::optional<QColor> ColorDialog(const QColor& initial) override;
  std::optional<PrintRequest> PrintSetupDialog(const PrintRequest& current) override;

 private:
  // The call ScriptedAnswers recorded last, with Qt's strings.
  void RecordAnswered();
  std::vector<Call> calls_;
  std::deque<std::optional<PrintRequest>> prints_;
  std::deque<std::optional<QFont>> fonts_;
  std::deque<std::optional<QColor>> colors_;
  std::deque<std::optional<PrintRequest>> printSetups_;
};

}  // namespace qbx::shell
