#pragma once
// Drives a dialog the way a user would, for the command-line test drivers of
// the generators and calculators: types a text into a control key by key and
// leaves it with Tab, picks a list entry and leaves the list, presses a button
// or an option, and lists the texts of its fields and result labels. Every
// message box the dialog shows meanwhile goes to a stream instead (its text,
// one line per line). An OK-only box is answered with OK; a box that offers a
// choice takes the next scripted answer, and without one the run ends.
//
// Actions, each one command-line word:
// The text of an action is read in the locale's encoding (UTF-8) and typed
// character by character, so the dialog refuses what its window refuses.
//
//   Control=text   selects what the box Control holds, types text over it
//                  (key events: validators, masks and textEdited see each
//                  key) and leaves it with Tab; or picks the entry text of
//                  the list Control as a click would and leaves the list;
//   Control        presses the button or option Control;
//   answer=A       A (yes, no, cancel or ok) answers the next box that
//                  offers a choice.
#include <QString>

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "shell/ui/prompter.h"

class QWidget;

namespace qbx::shell {

// The status of a run that met a box offering a choice that no script line
// answered.
inline constexpr int kUnansweredQuestionStatus = 3;

// A prompter that writes each message to out. An OK-only box is answered with
// OK; a box offering a choice takes the next queued choice (QueueChoice), and
// without one the process ends at once with kUnansweredQuestionStatus
// (nothing is assumed for the user).
class StreamPrompter : public ScriptedPrompter {
 public:
  explicit StreamPrompter(std::ostream& out);
};

// The answer named by text ("yes", "no", "cancel", "ok"), if it is one.
std::optional<MessageAnswer> ParseAnswer(std::string_view text);

class DialogDriver {
 public:
  // Shows dialog (not modally) and makes it the active window.
  explicit DialogDriver(QWidget* dialog);

  // Runs one action; an error text when the control does not exist or cannot
  // take the action. "answer=A" goes to prompter (an error without one).
  std::optional<std::string> Apply(std::string_view action, StreamPrompter* prompter = nullptr);

  // True when action is an "answer=A" action.
  static bool IsAnswer(std::string_view action);

  // Selects what box holds and types text over it, key by key.
  static void TypeKeys(QWidget* box, const QString& text);

  // Presses the button named name; false when there is none.
  bool Press(const char* name);

  // "Name=text" lines (LF) of every named line edit and label of the dialog,
  // in the order they were made.
  std::string Fields() const;

 private:
  void Leave(QWidget* box);
  QWidget* dialog_;
};

}  // namespace qbx::shell
