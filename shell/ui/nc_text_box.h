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
#include "shell/ui/editor_text.h"
#include "shell/ui/plain_text_box.h"

namespace qbx::shell {

class NcTextBox : public PlainTextBox, public EditorText {
  Q_OBJECT

 public:
  // Replaced ranges at least this long (in bytes) count as long edits.
  static constexpr std::int64_t kLongEdit = std::int64_t{1} << 20;

  explicit NcTextBox(QWidget* parent = nullptr);

  std::string_view Text() const override { return Bytes(); }
  std::int64_t Length() const override;
  std::int64_t LineCount() const override;
  std::int64_t LineOf(std::int64_t pos) const override;
  std::int64_t LineStart(std::int64_t line) const override;
  std::int64_t SelectionStart() const override { return SelectionStartPos(); }
  std::int64_t SelectionEnd() const override { return SelectionEndPos(); }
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

 private:
  // Runs SCI_UNDO or SCI_REDO, keeping the caret's line and column and the
  // first line shown when the step changed a long range.
  void UndoStep(unsigned int message);

  // The undo history holds a long edit (made since the last load).
  bool historyHoldsLongEdit_ = false;
};

}  // namespace qbx::shell
