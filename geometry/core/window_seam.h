#pragma once
// What the drawing's core code needs of the geometry window: its view (what
// it shows, drags and picks), the prompt line, waits for a click, the
// pointer, drawing one changed record followed by one pass of pending
// events, fitting and redrawing, printing. Message boxes
// and file dialogs are the shell's prompter's, which the window hands on. The
// window implements it on its real controls; tests and the script driver use
// ScriptedWindow (core/scripted_window.h).
#include <string>

#include "geometry/core/dialog_model.h"
#include "geometry/core/records.h"
#include "geometry/core/drawing_state.h"
#include "geometry/core/window_view.h"
#include "shell/core/prompter.h"

namespace qbx::geometry {

inline constexpr const char* kIdlePrompt = "Please Select From the Menu ...";

// Busy while working; CrossHair is the picture's normal pointer; Restore puts
// back whatever the screen showed before Busy.
enum class Pointer { Busy, CrossHair, Restore };

class WindowSeam {
 public:
  virtual ~WindowSeam() = default;

  // What the window shows and the state of its drags and click waits.
  virtual WindowView& View() = 0;
  virtual void SetPrompt(const std::string& text) = 0;
  // The prompt line's text now.
  virtual std::string CurrentPrompt() const { return {}; }
  // The message boxes and file dialogs over the window.
  virtual shell::Prompter& Prompter() = 0;
  virtual void SetPointer(Pointer pointer) = 0;
  // Draws one record as it now stands (a freed entity drawn in colour 15
  // paints it over).
  virtual void DrawEntity(const Entity& entity) = 0;
  virtual void DrawMotion(const ToolMotion& motion) = 0;
  // Lets pending window events through once.
  virtual void PumpEvents() = 0;
  // Waits for one click on the picture with the view's PickPending set; the
  // release or Esc (through the picture's events) clears it. Returns the
  // click of any button; nothing after Esc or when the wait ended any other
  // way (cancelled, window closing). Without a picture: no click.
  virtual std::optional<Click> AwaitClick() {
    View().PickPending = false;
    return std::nullopt;
  }
  // Shows a dialog modally over the window, bound to model: the user's edits
  // go back into model. Returns the button that closed it; the close box and
  // Esc answer the cancel button. A window that has no dialog of that name
  // says so and answers the cancel button.
  virtual DialogResult ShowDialog(DialogModel& model) = 0;
  // The window's title bar.
  virtual void SetCaption(const std::string& text) { (void)text; }
  // The picture fitted to ViewWindow and drawn anew; drawn anew as it stands.
  virtual void FitAndRedraw() {}
  virtual void Redraw() {}
  // Hides and closes the window once the running command has ended; the
  // caller has already dealt with unsaved changes.
  virtual void CloseWindow() {}
  // File > Print (gdp false) and Print GDP: the printer dialog, then the job.
  virtual void Print(const Drawing& drawing, bool gdp) { (void)drawing, (void)gdp; }
};

// The prompt line back to its idle text.
inline void ResetPrompt(WindowSeam& window) { window.SetPrompt(kIdlePrompt); }

}  // namespace qbx::geometry
