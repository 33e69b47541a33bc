#pragma once
// Drives a dialog the way a user would, for the command-line test drivers of
// the generators and calculators: types a text into a control and leaves it,
// picks a list entry, presses a button or an option, and lists the texts of
// its fields and result labels. Every message box the dialog shows meanwhile
// goes to a stream instead (its text, one line per line) and is answered as
// Enter would (the first button).
//
// Actions, each one command-line word:
//   Control=text   types text into the box Control and leaves it (Tab), or
//                  picks the entry text of the list Control;
//   Control        presses the button or option Control.
#include <QString>

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "ui/prompter.h"

class QWidget;

namespace qbx::shell {

// A prompter that writes each message to out and answers as Enter would.
class StreamPrompter : public ScriptedPrompter {
 public:
  explicit StreamPrompter(std::ostream& out) : out_(out) {}
  MessageAnswer Message(const QString& text, MessageButtons buttons, MessageIcon icon,
                        const QString& caption = QString(),
                        std::optional<MessageAnswer> defaultAnswer = std::nullopt) override;

 private:
  std::ostream& out_;
};

class DialogDriver {
 public:
  // Shows dialog (not modally) and makes it the active window.
  explicit DialogDriver(QWidget* dialog);

  // Runs one action; an error text when the control does not exist or cannot
  // take the action.
  std::optional<std::string> Apply(std::string_view action);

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
