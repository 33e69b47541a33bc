#pragma once
// Every question the program asks the user goes through one prompter: message
// boxes, input boxes, the file dialogs and the beep. The Qt prompter (in
// shell/ui) shows the real dialogs; ScriptedAnswers answers from queues and
// records every call, so tests and the script drivers run a command's
// questions without a display.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qbx::shell {

// The caption of message and input boxes that name none of their own.
inline constexpr const char* kProgramTitle = "QUILLBEX 2018";

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Information, Exclamation, Critical, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No };

class Prompter {
 public:
  virtual ~Prompter() = default;

  // A message box. An empty caption shows the program's title. Lines of text
  // may be joined with CR LF or LF. The answer is the button pressed; closing
  // the box counts as Cancel (or No when the box has no Cancel, or OK).
  // defaultAnswer names the button that Enter presses (the first one when none).
  virtual MessageAnswer Message(const std::string& text,
                                MessageButtons buttons = MessageButtons::Ok,
                                MessageIcon icon = MessageIcon::None,
                                const std::string& caption = {},
                                std::optional<MessageAnswer> defaultAnswer = std::nullopt) = 0;

  // An input box: the typed text, or nullopt when the user cancelled. An empty
  // title shows the program's title.
  virtual std::optional<std::string> Input(const std::string& prompt, const std::string& title = {},
                                           const std::string& defaultText = {}) = 0;

  // File dialogs: filters as name filters ("NC Files (*.nc *.txt)"). The
  // chosen path, or nullopt when cancelled. startPath may name a folder or a
  // file in it. The save dialog adds no extension and asks nothing about an
  // existing file: the caller decides that. When chosenFilter is given, the
  // save dialog puts there the filter (one of filters) that the user left
  // chosen, so the caller can give a bare name the type's extension.
  virtual std::optional<std::string> OpenFile(const std::string& title,
                                              const std::vector<std::string>& filters,
                                              const std::string& startPath = {}) = 0;
  virtual std::optional<std::string> SaveFile(const std::string& title,
                                              const std::vector<std::string>& filters,
                                              const std::string& startPath = {},
                                              std::string* chosenFilter = nullptr) = 0;

  // The system beep (a refused key, a value that does not fit).
  virtual void Beep() = 0;
};

// The answer of a message box when the user presses Enter at once: its
// default button, else its first one (OK or Yes). The real box, the scripted
// prompters and the script drivers all follow it.
MessageAnswer EnterAnswer(MessageButtons buttons, std::optional<MessageAnswer> defaultAnswer);

// The prompter of tests and script drivers without Qt: answers from queues
// and records every call. A question nobody scripted is answered as pressing
// Enter at once would: a message box its default button (EnterAnswer), an
// input box its default text; a file dialog is cancelled. The Qt prompter's
// scripted twin (shell/ui/prompter.h) extends it.
class ScriptedAnswers : public virtual Prompter {
 public:
  enum class Kind { Message, Input, OpenFile, SaveFile };

  struct Call {
    Kind kind = Kind::Message;
    std::string text;     // message text, input prompt or file dialog title
    std::string caption;  // message and input boxes: the program's title when none was given
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    std::optional<MessageAnswer> defaultAnswer;
    std::string defaultText;           // input box
    std::vector<std::string> filters;  // file dialogs
    std::string startPath;             // file dialogs
  };

  // The answer to the next message box, whatever its buttons.
  void QueueMessage(MessageAnswer answer) { messages_.push_back(answer); }
  // The answer to the next box that offers a choice (Yes/No, Yes/No/Cancel,
  // OK/Cancel); boxes with only OK pass it by. Queued message answers come
  // first.
  void QueueChoice(MessageAnswer answer) { choices_.push_back(answer); }
  void QueueInput(std::optional<std::string> answer) { inputs_.push_back(std::move(answer)); }
  // The next file dialog of either kind answers path (nullopt: cancelled).
  void QueueFile(std::optional<std::string> path);
  // The next open (save) dialog answers path; dialogs of the other kind pass
  // it by. A save dialog reports filter as the one chosen; without one, its
  // first filter, which the dialog starts at.
  void QueueOpenFile(std::optional<std::string> path);
  void QueueSaveFile(std::optional<std::string> path, std::string filter = {});
  // The very next file dialog answers path, before any queued answer.
  void AnswerNextFile(std::optional<std::string> path) {
    files_.push_front({std::nullopt, std::move(path), {}});
  }

  // When set, each message box text is also handed to this callback.
  void OnMessage(std::function<void(const std::string&)> sink) { messageSink_ = std::move(sink); }
  // When set, a box offering a choice with no queued answer goes to this
  // callback before it is answered as Enter would; a script driver's callback
  // does not return (the run ends there).
  void OnUnansweredChoice(std::function<void(const std::string&)> sink) {
    unansweredChoice_ = std::move(sink);
  }

  // Every call so far, in order.
  const std::vector<Call>& Calls() const { return calls_; }
  // The calls of one kind, in order.
  std::vector<Call> CallsOf(Kind kind) const;
  // The texts of the message boxes shown, in order.
  std::vector<std::string> Messages() const;
  void ClearCalls() { calls_.clear(); }
  // How many times Beep was called.
  int Beeps() const { return beeps_; }

  MessageAnswer Message(const std::string& text, MessageButtons buttons = MessageButtons::Ok,
                        MessageIcon icon = MessageIcon::None, const std::string& caption = {},
                        std::optional<MessageAnswer> defaultAnswer = std::nullopt) override;
  std::optional<std::string> Input(const std::string& prompt, const std::string& title = {},
                                   const std::string& defaultText = {}) override;
  std::optional<std::string> OpenFile(const std::string& title,
                                      const std::vector<std::string>& filters,
                                      const std::string& startPath = {}) override;
  std::optional<std::string> SaveFile(const std::string& title,
                                      const std::vector<std::string>& filters,
                                      const std::string& startPath = {},
                                      std::string* chosenFilter = nullptr) override;
  void Beep() override { ++beeps_; }

 private:
  struct FileAnswer {
    std::optional<Kind> kind;  // none: either kind
    std::optional<std::string> path;
    std::string filter;  // a save dialog's chosen filter; empty: its first
  };
  FileAnswer NextFile(Kind kind, const std::string& title, const std::vector<std::string>& filters,
                      const std::string& startPath);
  std::vector<Call> calls_;
  std::deque<MessageAnswer> messages_;
  std::deque<MessageAnswer> choices_;
  std::deque<std::optional<std::string>> inputs_;
  std::deque<FileAnswer> files_;
  std::function<void(const std::string&)> messageSink_;
  std::function<void(const std::string&)> unansweredChoice_;
  int beeps_ = 0;
};

}  // namespace qbx::shell
