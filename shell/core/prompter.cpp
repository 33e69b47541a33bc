/*
 * Plays the user's part in a run without a display. Each question is first logged in calls_, then
 * answered from a queue, and falls back to a default when nothing queued fits. Message boxes draw
 * on two queues in turn, while open and save dialogs share one that is searched by kind.
 */
#include "shell/core/prompter.h"

#include <algorithm>

namespace qbx::shell {

namespace {

std::string CaptionOrTitle(const std::string& caption) {
  return caption.empty() ? std::string(kProgramTitle) : caption;
}

// The queue must not be empty, so callers test it first. The value is moved out before pop_front
// destroys its slot.
template <typename T>
T PopFront(std::deque<T>& queue) {
  T front = std::move(queue.front());
  queue.pop_front();
  return front;
}

}  // namespace

MessageAnswer EnterAnswer(MessageButtons buttons, std::optional<MessageAnswer> defaultAnswer) {
  if (defaultAnswer) return *defaultAnswer;
  // Without a default, OkCancel gives Ok and YesNoCancel gives Yes.
  return (buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel)
             ? MessageAnswer::Yes
             : MessageAnswer::Ok;
}

std::vector<ScriptedAnswers::Call> ScriptedAnswers::CallsOf(Kind kind) const {
  std::vector<Call> out;
  for (const Call& c : calls_) {
    if (c.kind == kind) out.push_back(c);
  }
  return out;
}

std::vector<std::string> ScriptedAnswers::Messages() const {
  std::vector<std::string> out;
  for (const Call& c : calls_) {
    if (c.kind == Kind::Message) out.push_back(c.text);
  }
  return out;
}

MessageAnswer ScriptedAnswers::Message(const std::string& text, MessageButtons buttons,
                                       MessageIcon icon, const std::string& caption,
                                       std::optional<MessageAnswer> defaultAnswer) {
  Call c;
  c.kind = Kind::Message;
  c.text = text;
  c.caption = CaptionOrTitle(caption);
  c.buttons = buttons;
  c.icon = icon;
  c.defaultAnswer = defaultAnswer;
  // Logged before the callbacks run, so the call is on record even if one of them never returns.
  calls_.push_back(std::move(c));
  if (messageSink_) messageSink_(text);
  // This queue serves every box, so an Ok box uses up an answer too. With only No in choices_, an
  // Ok box answers Ok and leaves the No for the next YesNo box.
  if (!messages_.empty()) return PopFront(messages_);
  if (buttons != MessageButtons::Ok) {
    if (!choices_.empty()) return PopFront(choices_);
    if (unansweredChoice_) unansweredChoice_(text);
  }
  return EnterAnswer(buttons, defaultAnswer);
}

std::optional<std::string> ScriptedAnswers::Input(const std::string& prompt,
                                                  const std::string& title,
                                                  const std::string& defaultText) {
  Call c;
  c.kind = Kind::Input;
  c.text = prompt;
  c.caption = CaptionOrTitle(title);
  c.defaultText = defaultText;
  calls_.push_back(std::move(c));
  // An empty queue accepts defaultText, whereas a queued nullopt is returned as a cancelled box.
  if (inputs_.empty()) return defaultText;
  return PopFront(inputs_);
}

// Out of line: g++ 12 inlining the optional string's move into a caller
// warns of a length it thinks may be uninitialized.
void ScriptedAnswers::QueueFile(std::optional<std::string> path) {
  files_.push_back({std::nullopt, std::move(path), {}});
}

void ScriptedAnswers::QueueOpenFile(std::optional<std::string> path) {
  files_.push_back({Kind::OpenFile, std::move(path), {}});
}

void ScriptedAnswers::QueueSaveFile(std::optional<std::string> path, std::string filter) {
  files_.push_back({Kind::SaveFile, std::move(path), std::move(filter)});
}

ScriptedAnswers::FileAnswer ScriptedAnswers::NextFile(Kind kind, const std::string& title,
                                                     const std::vector<std::string>& filters,
                                                     const std::string& startPath) {
  Call c;
  c.kind = kind;
  c.text = title;
  c.caption = title;
  c.filters = filters;
  c.startPath = startPath;
  calls_.push_back(std::move(c));
  // Takes the first entry that fits, not simply the front: with a SaveFile entry ahead of an
  // OpenFile one, an open dialog takes the second and the first stays queued.
  const auto answer = std::find_if(files_.begin(), files_.end(), [kind](const FileAnswer& a) {
    return !a.kind || *a.kind == kind;
  });
  // A default FileAnswer has no path, which callers read as cancelled.
  if (answer == files_.end()) return {};
  // Moved out first, because erase destroys the element and invalidates the iterator.
  FileAnswer taken = std::move(*answer);
  files_.erase(answer);
  return taken;
}

std::optional<std::string> ScriptedAnswers::OpenFile(const std::string& title,
                                                     const std::vector<std::string>& filters,
                                                     const std::string& startPath) {
  return NextFile(Kind::OpenFile, title, filters, startPath).path;
}

std::optional<std::string> ScriptedAnswers::SaveFile(const std::string& title,
                                                     const std::vector<std::string>& filters,
                                                     const std::string& startPath,
                                                     std::string* chosenFilter) {
  FileAnswer answer = NextFile(Kind::SaveFile, title, filters, startPath);
  // The filter is written even when the dialog is cancelled, so the returned path alone tells
  // whether a file was chosen.
  if (chosenFilter != nullptr) {
    *chosenFilter = !answer.filter.empty() ? answer.filter : filters.empty() ? std::string() : filters.front();
  }
  // path is a member of a local, so without std::move it would be copied.
  return std::move(answer.path);
}

}  // namespace qbx::shell
