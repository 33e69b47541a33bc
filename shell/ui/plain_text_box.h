#pragma once
// A plain text box on the Scintilla editing component, as the NC editor and
// the results window use it: one font and colour for the whole text, no
// lexer, no margins, no folding, no word wrap; the window's colours, the
// system's selection colours. The component keeps its text in one gap buffer
// with a line index, so a text of millions of lines opens, scrolls and
// changes as quickly as a small one.
//
// A long line (a post that wrote no line breaks) opens, changes and shows as
// quickly as many short ones: the component measures a line in runs of one
// style, each run as a whole unless it is short enough for its cache of
// measured runs. A line of at least kLongLine bytes put into the box is
// styled with two styles that look the same, alternating character by
// character, so that every run is one character and comes from the cache; the
// styles move with the characters, and what is typed or replaced in such a
// line later makes only short runs. The time to show a text then grows with
// its bytes, whatever its lines' lengths. (No lexer styles the text: the
// component's requests for styles are answered by taking the text as styled,
// so that a paint after an edit does not compare a long line with its
// measured layout again.)
//
// Encoding::Latin1 keeps every byte as it was given (NUL bytes included) and
// shows it as its Latin-1 character; Encoding::Utf8 holds any Unicode text.
// Lines are separated by LF; Enter inserts LF and pasted text has its line
// breaks made LF.
#include <Qsci/qsciscintilla.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace qbx::shell {

class PlainTextBox : public QsciScintilla {
  Q_OBJECT

 public:
  enum class Encoding { Latin1, Utf8 };

  // Lines at least this long (in bytes) are measured a character at a time.
  static constexpr long kLongLine = 4096;
  // The text an input method sees either side of the caret.
  static constexpr long kSurroundingBytes = 1024;
  // Room left after a long replace that lengthens the text, for the typing
  // after it.
  static constexpr std::size_t kRoomAfterReplace = std::size_t{1} << 20;

  PlainTextBox(Encoding encoding, QWidget* parent = nullptr);

  // The whole text, font and colours set with one call of the component.
  void setFont(const QFont& font);

  // The text's bytes (Latin-1 or UTF-8, as the box's encoding), valid until
  // the text next changes.
  std::string_view Bytes() const;
  // Replaces the whole text by bytes of the box's encoding, NUL bytes kept;
  // the caret goes to the start and the undo history is emptied. A line
  // break (LF) goes into the box before each of the offsets breaksBefore
  // (ascending) among bytes, to show a long line in pieces.
  void SetBytes(std::string_view bytes, const std::vector<std::int64_t>& breaksBefore = {});

  // A text made piece by piece: AppendBytes adds bytes of the box's encoding
  // at the end and InsertBytesAtStart in front, neither as an edit the user
  // could undo; FinishAppending ends the run (the caret to the start, the
  // undo history emptied), as SetBytes leaves the box.
  void AppendBytes(std::string_view bytes);
  void InsertBytesAtStart(std::string_view bytes);
  void FinishAppending();
  // Makes room for a text of bytes in all at once, so that appending up to
  // there moves nothing (the component otherwise grows in steps, holding
  // the old and the new room at each step).
  void Reserve(std::size_t bytes);
  std::size_t Length() const;
  // Makes room, before a replace of removed bytes by at least
  // kRoomAfterReplace inserted ones that lengthens the text, for the text it
  // leaves and kRoomAfterReplace more.
  // The component would grow its buffers only when the inserted bytes go
  // in, each to its old size, the inserted bytes and a growth step together:
  // a renumbering of a whole program just opened (its buffers the size of
  // the text) would copy the text twice and keep room for twice its size.
  void MakeRoomForReplace(long removed, std::size_t inserted);
  // Gives the box a document that keeps no style byte beside each
  // character (the box never styles its text): a long text takes half the
  // memory. Called before any text goes in.
  void KeepNoStyleBytes();

  // The selection as byte positions.
  long SelectionStartPos() const;
  long SelectionEndPos() const;

 protected:
  // What an edit run by EditQuietly did to the text.
  struct QuietEdit {
    bool changed = false;    // bytes went in or out
    long longestChange = 0;  // the longest run of bytes put in or taken out
  };
  // Runs edit (a replace, an undo, a redo) with the component's change
  // notices cut to their positions and lengths: its own notice of a change
  // makes a Qt text of every byte put in or taken out, for a renumbering
  // the whole program twice over. The undo history, the save point and the
  // caret are the component's as ever; a long line put in is styled as
  // SetBytes styles it, and textChanged is emitted once when the text
  // changed.
  // The component's records of the caller (SCI_ADDUNDOACTION) are told of
  // as ever when an undo or redo plays them.
  QuietEdit EditQuietly(const std::function<void()>& edit);

  // Esc goes on to the window, where it is the Cancel button.
  void keyPressEvent(QKeyEvent* event) override;
  // Ctrl and the wheel would zoom the text: the box keeps its font.
  void wheelEvent(QWheelEvent* event) override;
  // An input method is told of the text around the caret, at most
  // kSurroundingBytes either side, and of the caret's place in it.
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 private:
  void ApplyColours();
  // Shows document (one reference handed over to the box) in place of the
  // box's own, with the box's encoding, line ends and tab width.
  void ShowDocument(void* document);
  // SetBytes by the component's edits, should its loader fail.
  void SetBytesByEdits(std::string_view bytes, const std::vector<std::int64_t>& breaksBefore);
  void BeginQuietEdits();
  // A text just put in: no undo history, unchanged, the caret at the start.
  void StartUnchanged();
  bool quiet_ = false;
  long savedEventMask_ = 0;
  // While EditQuietly runs: what changed, and where bytes went in.
  bool watching_ = false;
  QuietEdit watched_;
  std::vector<std::pair<long, long>> insertions_;
  // Tells the component that the whole text has its styles.
  void MarkAllStyled();
  // Styles the long lines among bytes, just put in at position from.
  void StyleLongLines(long from, std::string_view bytes);
  // Styles [start, end), one long line, alternating from start.
  void StyleLongLine(long start, long end);
};

}  // namespace qbx::shell
