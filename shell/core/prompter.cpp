#include "shell/core/prompter.h"

namespace qbx::shell {

namespace {

std::string CaptionOrTitle(const std::string& caption) {
  return caption.empty() ? std::string(kProgramTitle) : caption;
}

}  // namespace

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
  calls_.push_back(std::move(c));
  if (messageSink_) messageSink_(text);
  if (!messages_.empty()) {
    const MessageAnswer a = messages_.front();
    messages_.pop_front();
    return a;
  }
  if (unansweredChoice_ && buttons != MessageButtons::Ok) unansweredChoice_(text);
  return (buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel)
             ? MessageAnswer::Yes
             : MessageAnswer::Ok;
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
  if (inputs_.empty()) return defaultText;
  std::optional<std::string> answer = std::move(inputs_.front());
  inputs_.pop_front();
  return answer;
}

std::optional<std::string> ScriptedAnswers::NextFile(Kind kind, const std::string& title,
                                                     const std::vector<std::string>& filters,
                                                     const std::string& startPath) {
  Call c;
  c.kind = kind;
  c.text = title;
  c.caption = title;
  c.filters = filters;
  c.startPath = startPath;
  calls_.push_back(std::move(c));
  if (files_.empty()) return std::nullopt;
  std::optional<std::string> answer = std::move(files_.front());
  files_.pop_front();
  return answer;
}

std::optional<std::string> ScriptedAnswers::OpenFile(const std::string& title,
                                                     const std::vector<std::string>& filters,
                                                     const std::string& startPath) {
  return NextFile(Kind::OpenFile, title, filters, startPath);
}

std::optional<std::string> ScriptedAnswers::SaveFile(const std::string& title,
                                                     const std::vector<std::string>& filters,
                                                     const std::string& startPath) {
  return NextFile(Kind::SaveFile, title, filters, startPath);
}

}  // namespace qbx::shell
