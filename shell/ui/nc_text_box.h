#pragma once
// The text box of an NC editor window: a plain 8-bit text box (every byte of
// a file kept as read, shown as Latin-1) that offers the editor interface the
// program's commands use.
//
// A replace of a long range (a renumbering of a whole program) would make the
// undo history hold the old and the new text: a history that already holds
// such a long edit is dropped first, so the history never holds more than one
// of them and memory stays bounded, whatever the number of renumberings.
// Undoing or redoing such an edit (by the command or by Ctrl+Z, Ctrl+Y) leaves
// the caret and the view where they were (the component would take them to
// the far end of the changed range). On a long text (kLongTextBytes) an undo
// or redo shows the wait box until the text is shown again, as the
// renumbering does. Replaces, undos and redos are made quietly (see
// PlainTextBox::EditQuietly).
//
// A long line (at least kLongLine bytes) is shown in pieces: the box puts a
// line break every few thousand bytes of it (shell/core/display_breaks.h),
// so that the component never lays out a line that long. The breaks exist
// only in the component: every member of EditorText reads and takes
// positions of the user's text, which is what is saved, found, printed,
// renumbered and copied. Bytes put in by Replace are cut into pieces too; a
// paste or typed text goes in as typed. Undo and redo bring the breaks back
// with the text (records the box adds to the component's undo history).
// Backspace at the start of a piece and Delete at its end take the text's
// character on the other side of the break.
#include <optional>
#include <string>
#include <vector>

#include "shell/core/display_breaks.h"
#include "shell/ui/editor_text.h"
#include "shell/ui/plain_text_box.h"

namespace qbx::shell {

class NcTextBox : public PlainTextBox, public EditorText {
  Q_OBJECT

 public:
  // Replaced ranges at least this long (in bytes) count as long edits.
  static constexpr std::int64_t kLongEdit = std::int64_t{1} << 20;

  explicit NcTextBox(QWidget* parent = nullptr);

  std::string_view Text() const override;
  std::int64_t Length() const override;
  std::int64_t LineCount() const override;
  std::int64_t LineOf(std::int64_t pos) const override;
  std::int64_t LineStart(std::int64_t line) const override;
  std::int64_t SelectionStart() const override;
  std::int64_t SelectionEnd() const override;
  void Select(std::int64_t start, std::int64_t end) override;
  void Replace(std::int64_t start, std::int64_t end, std::string_view bytes) override;
  void BeginUndoStep() override;
  void EndUndoStep() override;
  void Undo() override;
  void Redo() override;
  bool CanRedo() const override;
  QRect PositionRect(std::int64_t pos) const override;
  QWidget* Widget() override { return this; }

  // Replaces the whole text (see PlainTextBox::SetBytes).
  void Load(std::string_view bytes);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // What is copied, cut or dragged: the selected text without the breaks.
  QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;

 private:
  // Breaks taken out or put in at a box position, as the undo history
  // records them (its token is the record's index + 1).
  struct BreaksRecord {
    bool added = false;
    std::int64_t at = 0;
    std::vector<std::int64_t> offsets;
  };
  // Follows the component's changes: the breaks move with the bytes, and
  // the records of the undo history are played.
  void Follow(int position, int type, int length, int token);
  // Adds a record to the undo history.
  void Record(bool added, std::int64_t at, std::vector<std::int64_t> offsets);
  // Backspace or Delete beside a break takes the text's character on its
  // other side; true when the key was handled so.
  bool DeleteAcrossBreak(bool backward);
  void DropTextCopy() const;

  // Runs SCI_UNDO or SCI_REDO, keeping the caret's line and column and the
  // first line shown when the step changed a long range.
  void UndoStep(unsigned int message);

  // The undo history holds a long edit (made since the last load).
  bool historyHoldsLongEdit_ = false;

  DisplayBreaks breaks_;
  // The text without the breaks, made when asked for while there are breaks.
  mutable std::string textCopy_;
  mutable bool textCopyValid_ = false;
  // The records of the undo history since the last load.
  std::vector<BreaksRecord> records_;
  // Breaks the last deletion took out, at a box position.
  std::optional<BreaksRecord> dropped_;
  // The record of breaks an undo brings back at its next insertion.
  std::optional<std::size_t> restoring_;
  // Changes of the component not to follow (a load) and not to record (a
  // replace records its own).
  bool loading_ = false;
  bool replacing_ = false;
};

}  // namespace qbx::shell
