#pragma once
// The one way the program's commands read and change the text of an NC
// editor window: find and Find Next, renumbering, the NC macros, Time/Date,
// the clipboard and Delete commands of the frame, and every command that sends
// text to the editor. None of them knows the widget behind it.
//
// The text is 8-bit: one byte a character, read as Latin-1, lines separated by
// LF. Positions count those bytes from 0, line breaks included, as the
// selection counts them.
#include <QRect>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

class QWidget;

namespace qbx::shell {

class EditorText {
 public:
  virtual ~EditorText() = default;

  // The whole text. The view stays valid until the text next changes.
  virtual std::string_view Text() const = 0;
  virtual std::int64_t Length() const = 0;
  virtual std::int64_t LineCount() const = 0;
  // The line (from 0) that holds pos, and the position where a line starts.
  virtual std::int64_t LineOf(std::int64_t pos) const = 0;
  virtual std::int64_t LineStart(std::int64_t line) const = 0;

  // The selection: start <= end; both equal the caret when nothing is
  // selected.
  virtual std::int64_t SelectionStart() const = 0;
  virtual std::int64_t SelectionEnd() const = 0;
  // Selects [start, end), the caret at end, and scrolls it into view.
  virtual void Select(std::int64_t start, std::int64_t end) = 0;
  // Puts the caret at pos with nothing selected and scrolls it into view.
  void GoTo(std::int64_t pos) { Select(pos, pos); }

  // Replaces [start, end) by bytes: one edit of the text, which one Undo takes
  // back. The caret ends after the new bytes.
  virtual void Replace(std::int64_t start, std::int64_t end, std::string_view bytes) = 0;
  // The edits between the two calls are undone and redone as one step.
  virtual void BeginUndoStep() = 0;
  virtual void EndUndoStep() = 0;
  virtual void Undo() = 0;
  virtual void Redo() = 0;
  virtual bool CanRedo() const = 0;

  // Where the character at pos stands on the screen, in global coordinates
  // (its line's height, one character wide); empty when pos is scrolled out
  // of the window's sight.
  virtual QRect PositionRect(std::int64_t pos) const = 0;
  QRect CaretRect() const { return PositionRect(SelectionEnd()); }

  // The widget that shows the text (for focus and for placing dialogs).
  virtual QWidget* Widget() = 0;
};

// The bytes of a Qt text as the editor keeps them: every CR LF and lone CR
// made LF, each character as its Latin-1 byte (a character beyond Latin-1,
// which no NC program file can hold, as "?").
std::string EditorBytes(const QString& text);

// The editor's bytes as a Qt text.
QString FromEditorBytes(std::string_view bytes);

// Puts the caret on line (from 0) at column, or at the line's end when it is
// shorter, with nothing selected; a line past the last counts as the last.
void GoToLineColumn(EditorText& editor, std::int64_t line, std::int64_t column);

// The selected text (empty when nothing is selected).
QString SelectedText(const EditorText& editor);

// Replaces the selection by text (a paste, a macro, the date): one edit.
void ReplaceSelection(EditorText& editor, const QString& text);

}  // namespace qbx::shell
