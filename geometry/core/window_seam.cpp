/*
 * Plays the window for scripted runs: calls are logged in order in calls_, and questions are
 * answered from queues. Messages take from answers_ and file dialogs from files_, with a fixed
 * result once the queue is empty. Drawing and event passes enter the log only while recordDraws_
 * is set.
 */
#include "geometry/core/window_seam.h"

namespace qbx::geometry {

// Returns copies in call order, so the result stays valid when more calls are logged.
std::vector<ScriptedWindow::Call> ScriptedWindow::CallsOf(Kind kind) const {
  std::vector<Call> out;
  for (const Call& c : calls_) {
    if (c.kind == kind) out.push_back(c);
  }
  return out;
}

std::vector<std::string> ScriptedWindow::Messages() const {
  std::vector<std::string> out;
  for (const Call& c : calls_) {
    if (c.kind == Kind::Message) out.push_back(c.text);
  }
  return out;
}

void ScriptedWindow::SetPrompt(const std::string& text) {
  prompt_ = text;
  Call c;
  c.kind = Kind::Prompt;
  c.text = text;
  calls_.push_back(std::move(c));
}

// The caller's default answer plays no part: the queue comes first, then Yes where the buttons are
// YesNo or YesNoCancel, and Ok for the rest.
Answer ScriptedWindow::Message(const std::string& text, Buttons buttons, Icon icon,
                               std::optional<Answer> defaultAnswer) {
  (void)defaultAnswer;
  Call c;
  c.kind = Kind::Message;
  c.text = text;
  c.buttons = buttons;
  c.icon = icon;
  calls_.push_back(std::move(c));
  // Runs after logging and before an answer is taken, so the message is already in the log when
  // the sink is called.
  if (messageSink_) messageSink_(text);
  if (!answers_.empty()) {
    const Answer a = answers_.front();
    answers_.pop_front();
    return a;
  }
  return (buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel) ? Answer::Yes : Answer::Ok;
}

// Open and save dialogs share one queue, so answers must stand in the order the dialogs appear,
// whatever their kind.
std::optional<std::string> ScriptedWindow::NextFile(Kind kind, const std::string& title,
                                                    const std::string& filter,
                                                    const std::string& startPath) {
  Call c;
  c.kind = kind;
  c.text = title;
  c.filter = filter;
  c.startPath = startPath;
  calls_.push_back(std::move(c));
  // An empty queue reads as no file chosen.
  if (files_.empty()) return std::nullopt;
  auto answer = std::move(files_.front());
  files_.pop_front();
  return answer;
}

std::optional<std::string> ScriptedWindow::OpenFile(const std::string& title,
                                                    const std::string& filter,
                                                    const std::string& startPath) {
  return NextFile(Kind::OpenFile, title, filter, startPath);
}

std::optional<std::string> ScriptedWindow::SaveFile(const std::string& title,
                                                    const std::string& filter,
                                                    const std::string& startPath) {
  return NextFile(Kind::SaveFile, title, filter, startPath);
}

void ScriptedWindow::SetPointer(Pointer pointer) {
  Call c;
  c.kind = Kind::Pointer;
  c.pointer = pointer;
  calls_.push_back(std::move(c));
}

void ScriptedWindow::DrawEntity(const Entity& entity) {
  // Counted even when the log leaves the draw out.
  ++draws_;
  if (!recordDraws_) return;
  Call c;
  c.kind = Kind::DrawEntity;
  c.entity = entity;
  calls_.push_back(std::move(c));
}

void ScriptedWindow::DrawMotion(const ToolMotion& motion) {
  ++draws_;
  if (!recordDraws_) return;
  Call c;
  c.kind = Kind::DrawMotion;
  c.motion = motion;
  calls_.push_back(std::move(c));
}

void ScriptedWindow::PumpEvents() {
  if (!recordDraws_) return;
  Call c;
  c.kind = Kind::Pump;
  calls_.push_back(std::move(c));
}

}  // namespace qbx::geometry
