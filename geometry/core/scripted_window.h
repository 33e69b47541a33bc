#pragma once
// The window seam without a window, for tests and the script driver: waits and
// dialogs are answered from queues, and every call is recorded.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "geometry/core/window_seam.h"

namespace qbx::geometry {

// Answers waits and dialogs from queues and records every call; its message
// boxes and file dialogs go to the prompter it was given.
class ScriptedWindow : public WindowSeam {
 public:
  enum class Kind {
    Prompt,
    Pointer,
    DrawEntity,
    DrawMotion,
    Pump,
    Wait,
    Dialog,
    Caption,
    Fit,
    Redraw,
    Close,
    Print
  };

  explicit ScriptedWindow(shell::Prompter& prompter) : prompter_(&prompter) {}
  shell::Prompter& Prompter() override { return *prompter_; }
  WindowView& View() override { return view_; }

  // What answers the next waits, in order: a release of a button at a world
  // point, Esc, or a key typed while waiting (a filter letter).
  struct Input {
    enum Type { Click, Esc, Key } type = Click;
    float x = 0, y = 0;
    int button = 0;  // 0 left, 1 right, 2 middle
    int key = 0;
  };
  void QueueInput(const Input& input) { inputs_.push_back(input); }
  std::optional<Click> AwaitClick() override;

  struct Call {
    Kind kind = Kind::Prompt;
    std::string text;  // prompt, dialog title or caption
    geometry::Pointer pointer = geometry::Pointer::CrossHair;
    Entity entity;      // DrawEntity
    ToolMotion motion;  // DrawMotion
  };

  // The answer to the next dialog: each setting either types text into a
  // control (a field; an expression field is evaluated as leaving it would)
  // or, without text, chooses that option, ticks that box or presses that
  // button (a pressed button closes the dialog). Then OK or Cancel, unless a
  // button closed it. A refused expression shows its message and the dialog
  // answers Cancel, as giving up on the dialog would. Without a queued
  // answer a dialog answers Cancel. An OK that the model's acceptOk check
  // refuses leaves the dialog open for the next queued answer (Cancel when
  // there is none).
  struct DialogSetting {
    std::string control;
    std::optional<std::string> text;
  };
  struct DialogAnswer {
    bool ok = true;
    std::vector<DialogSetting> settings;
  };
  void QueueDialog(DialogAnswer answer) { dialogs_.push_back(std::move(answer)); }
  // A copy of each model as it was shown (before the answer was applied).
  const std::vector<DialogModel>& DialogsShown() const { return dialogsShown_; }

  const std::vector<Call>& Calls() const { return calls_; }
  std::vector<Call> CallsOf(Kind kind) const;
  void ClearCalls() { calls_.clear(); }
  // Counting only (no copies of drawn records): for long runs.
  void SetRecordDraws(bool record) { recordDraws_ = record; }

  void SetPrompt(const std::string& text) override;
  void SetPointer(Pointer pointer) override;
  void DrawEntity(const Entity& entity) override;
  void DrawMotion(const ToolMotion& motion) override;
  void PumpEvents() override;
  DialogResult ShowDialog(DialogModel& model) override;
  void SetCaption(const std::string& text) override;
  void FitAndRedraw() override;
  void Redraw() override;
  void CloseWindow() override;
  void Print(const Drawing& drawing, bool gdp) override;
  // Print requests go to this callback (none: they are only recorded).
  void OnPrint(std::function<void(const Drawing&, bool gdp)> sink) { printSink_ = std::move(sink); }
  // Fits and redraws go to this callback too (fit true for a fit).
  void OnRedraw(std::function<void(bool fit)> sink) { redrawSink_ = std::move(sink); }
  long RedrawCount() const { return redraws_; }
  std::string Caption() const { return caption_; }
  bool Closed() const { return closed_; }

  std::string PromptText() const { return prompt_; }
  std::string CurrentPrompt() const override { return prompt_; }
  long DrawCount() const { return draws_; }

 private:
  DialogResult AnswerDialog(DialogModel& model);
  std::vector<Call> calls_;
  std::deque<Input> inputs_;
  std::deque<DialogAnswer> dialogs_;
  std::vector<DialogModel> dialogsShown_;
  shell::Prompter* prompter_;
  WindowView view_;
  std::function<void(bool)> redrawSink_;
  std::function<void(const Drawing&, bool)> printSink_;
  std::string prompt_;
  std::string caption_;
  bool closed_ = false;
  bool recordDraws_ = true;
  long draws_ = 0;
  long redraws_ = 0;
};

}  // namespace qbx::geometry
