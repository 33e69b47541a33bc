#pragma once
// What an NC editor window asks of the frame that holds it: running the
// commands of its menus, the other open windows for its Window menu, the
// question before it closes and the notice after. The frame implements it;
// the window knows the frame by nothing else. The dialogs that act on the
// active editor window (Find, block renumbering) reach it through here too.
#include <QList>

class QWidget;

#include <string_view>

#include "shell/core/command_ids.h"

namespace qbx::shell {

class EditorWindow;

class EditorWindowHost {
 public:
  // Runs an editor menu command for window, whose menu was used; index: the
  // entry of a control array, -1 for none.
  virtual void RunEditorCommand(EditorCommand command, EditorWindow* window, int index) = 0;
  // Tells that a menu entry without a command is not available yet.
  virtual void SayNotAvailable(std::string_view caption) = 0;
  // Whether the top toolbar is shown (the Options menu's check mark).
  virtual bool TopToolbarShown() const = 0;

  // The open editor windows in slot order, and the active one (or null).
  virtual QList<EditorWindow*> OpenDocuments() const = 0;
  virtual EditorWindow* ActiveDocument() const = 0;
  // Makes window the active child window.
  virtual void ActivateDocument(EditorWindow* window) = 0;
  // The frame's own window: the one its dialogs stand over.
  virtual QWidget* FrameWindow() = 0;

  // The question asked when a changed window closes; true when it may close.
  virtual bool QueryUnload(EditorWindow* window) = 0;
  // A window has closed.
  virtual void DocumentUnloaded(EditorWindow* window) = 0;

 protected:
  ~EditorWindowHost() = default;
};

}  // namespace qbx::shell
