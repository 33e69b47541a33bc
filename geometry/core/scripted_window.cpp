/*
 * Plays the part of a window by logging calls in calls_ and answering waits and dialogs from two
 * queues filled beforehand. An empty queue acts as Esc or Cancel. Waits work on view_, the same
 * object View hands out, so the command that set PickPending and the queued keys act on one state.
 * Prints, fits and redraws are logged first and then passed to a callback if one is set.
 */
#include "geometry/core/scripted_window.h"

#include "shell/core/field_evaluation.h"

namespace qbx::geometry {

std::vector<ScriptedWindow::Call> ScriptedWindow::CallsOf(Kind kind) const {
  std::vector<Call> out;
  for (const Call& c : calls_) {
    if (c.kind == kind) out.push_back(c);
  }
  return out;
}

// Kept in prompt_ as well, because AwaitClick copies it into its own record to show what was being
// asked.
void ScriptedWindow::SetPrompt(const std::string& text) {
  prompt_ = text;
  Call c;
  c.kind = Kind::Prompt;
  c.text = text;
  calls_.push_back(std::move(c));
}

void ScriptedWindow::SetPointer(Pointer pointer) {
  Call c;
  c.kind = Kind::Pointer;
  c.pointer = pointer;
  calls_.push_back(std::move(c));
}

// The count rises even with recording off. The record holds a copy, so an entity that EraseEntity
// draws and then frees still shows here with its old Kind.
void ScriptedWindow::DrawEntity(const Entity& entity) {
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
  // Dropped along with the draws, since AddEntity and AddMotion pump once for each record and
  // would fill the log in a long run.
  if (!recordDraws_) return;
  Call c;
  c.kind = Kind::Pump;
  calls_.push_back(std::move(c));
}

}  // namespace qbx::geometry

#include "geometry/core/picture_events.h"

namespace qbx::geometry {

// PickPending must be set before the call; if it is not, no input is taken and the result is
// empty. A key ends the wait only when KeyPress clears PickPending, otherwise the next input is
// taken.
std::optional<Click> ScriptedWindow::AwaitClick() {
  Call c;
  c.kind = Kind::Wait;
  c.text = prompt_;
  calls_.push_back(std::move(c));
  // Keys up to the first click or Esc; an empty queue ends the wait as Esc.
  while (view_.PickPending) {
    if (inputs_.empty()) {
      KeyPress(view_, 27);
      break;
    }
    const Input in = inputs_.front();
    inputs_.pop_front();
    switch (in.type) {
      case Input::Click: {
        // The point as given, whatever the picture shows.
        view_.ButtonHeld = false;
        view_.PickPending = false;
        const MouseButton button = in.button == 1   ? MouseButton::Right
                                   : in.button == 2 ? MouseButton::Middle
                                                    : MouseButton::Left;
        return Click{in.x, in.y, button};
      }
      case Input::Esc: KeyPress(view_, 27); break;
      case Input::Key: KeyPress(view_, in.key); break;
    }
  }
  return std::nullopt;
}

void ScriptedWindow::SetCaption(const std::string& text) {
  caption_ = text;
  Call c;
  c.kind = Kind::Caption;
  c.text = text;
  calls_.push_back(std::move(c));
}

// Does not raise redraws_; only Redraw does.
void ScriptedWindow::FitAndRedraw() {
  Call c;
  c.kind = Kind::Fit;
  calls_.push_back(std::move(c));
  if (redrawSink_) redrawSink_(true);
}

void ScriptedWindow::Redraw() {
  ++redraws_;
  Call c;
  c.kind = Kind::Redraw;
  calls_.push_back(std::move(c));
  if (redrawSink_) redrawSink_(false);
}

void ScriptedWindow::CloseWindow() {
  closed_ = true;
  Call c;
  c.kind = Kind::Close;
  calls_.push_back(std::move(c));
}

void ScriptedWindow::Print(const Drawing& drawing, bool gdp) {
  Call c;
  c.kind = Kind::Print;
  c.text = gdp ? "gdp" : "plain";
  calls_.push_back(std::move(c));
  if (printSink_) printSink_(drawing, gdp);
}

// Logged and copied once, however many answers it takes. After a refused OK the next answer is
// applied to the same model, on top of the settings already made.
DialogResult ScriptedWindow::ShowDialog(DialogModel& model) {
  Call c;
  c.kind = Kind::Dialog;
  c.text = model.name;
  calls_.push_back(std::move(c));
  dialogsShown_.push_back(model);
  for (;;) {
    const DialogResult result = AnswerDialog(model);
    if (result.button != model.okButton || !model.acceptOk || model.acceptOk(model)) return result;
  }
}

DialogResult ScriptedWindow::AnswerDialog(DialogModel& model) {
  if (dialogs_.empty()) return {model.cancelButton};
  DialogAnswer answer = std::move(dialogs_.front());
  dialogs_.pop_front();
  // Settings take effect in order, and those made before a Cancel stay in the model.
  for (const DialogSetting& setting : answer.settings) {
    DialogControl* control = model.Find(setting.control);
    if (control == nullptr) {
      prompter_->Message(model.name + " has no control " + setting.control);
      return {model.cancelButton};
    }
    if (setting.text) {
      if (control->expression) {
        const shell::FieldEvaluation e = shell::EvaluateFieldText(*setting.text);
        // Only -1 lets the evaluated text in; after another result the control keeps the text as
        // typed and the dialog is cancelled.
        if (e.result != -1) {
          if (!e.message.empty()) prompter_->Message(e.message);
          control->text = *setting.text;
          return {model.cancelButton};
        }
        control->text = e.text;
      } else {
        control->text = *setting.text;
      }
    } else if (control->kind == DialogControl::Kind::Button) {
      // Closes the dialog at once, so later settings and the answer's ok are ignored.
      return {control->name};
    } else if (control->kind == DialogControl::Kind::Check) {
      // Flips the box, so the outcome depends on its state before: a ticked box becomes clear.
      control->checked = !control->checked;
    } else {
      model.Choose(control->name);
    }
  }
  return {answer.ok ? model.okButton : model.cancelButton};
}

}  // namespace qbx::geometry
