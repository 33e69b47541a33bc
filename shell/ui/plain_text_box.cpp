#include "shell/ui/plain_text_box.h"

#include <Qsci/qsciscintillabase.h>

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QKeyEvent>
#include <QPalette>
#include <QWheelEvent>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace qbx::shell {

// The component's loader of a document (its interface, as the component
// hands it out): bytes added go into a document of their own, which
// ConvertToDocument then gives with one reference held by the caller. Not
// in an unnamed namespace: the component's class derives from it, which
// the compiler must not take for impossible.
class DocumentLoader {
 public:
  virtual int Release() = 0;
  virtual int AddData(const char* data, std::ptrdiff_t length) = 0;
  virtual void* ConvertToDocument() = 0;

 protected:
  ~DocumentLoader() = default;
};

namespace {

// Takes the keys off the component's commands that a plain text box does not
// have (line and case commands, unindenting, zoom, overtype, rectangular
// selections), so
// that they neither change the text nor hide the program's own shortcuts
// (Ctrl+L is Lathe Geometry). Alt+Backspace is the program's Undo/Redo.
void KeepPlainKeys(QsciCommandSet& commands) {
  using C = QsciCommand::Command;
  const C removed[] = {
      C::LineDownRectExtend, C::LineUpRectExtend, C::CharLeftRectExtend, C::CharRightRectExtend,
      C::HomeRectExtend, C::VCHomeRectExtend, C::LineEndRectExtend, C::PageUpRectExtend,
      C::PageDownRectExtend, C::VerticalCentreCaret, C::DeleteLineLeft, C::DeleteLineRight,
      C::LineDelete, C::LineCut, C::LineCopy, C::LineTranspose, C::LineDuplicate,
      C::MoveSelectedLinesUp, C::MoveSelectedLinesDown, C::SelectionDuplicate,
      C::SelectionLowerCase, C::SelectionUpperCase, C::EditToggleOvertype, C::Formfeed,
      C::Backtab, C::ZoomIn, C::ZoomOut, C::ReverseLines,
  };
  for (const C command : removed) {
    if (QsciCommand* c = commands.find(command)) {
      c->setKey(0);
      c->setAlternateKey(0);
    }
  }
  if (QsciCommand* undo = commands.find(C::Undo)) undo->setAlternateKey(0);
}

// The two styles of the text: the same font and colours.
constexpr unsigned long kPlainStyle = 0;
constexpr unsigned long kOtherPlainStyle = 1;
// Styling masks (older components): every style bit.
constexpr long kAllStyleBits = 0x1F;
// The styles of a long line are set this many at a time.
constexpr long kStylingChunk = 1L << 20;

// Where the line that starts at start among bytes ends: its first CR or
// LF, else the end of bytes. One pass up to the line's end, whatever the
// line breaks are.
std::size_t LineEnd(std::string_view bytes, std::size_t start) {
  std::size_t at = start;
  while (at < bytes.size() && bytes[at] != '\n' && bytes[at] != '\r') ++at;
  return at;
}

// Hands the bytes to add in pieces, a line break between two pieces where
// breaksBefore puts one; stops at the first piece add refuses.
bool ForEachPiece(std::string_view bytes, const std::vector<std::int64_t>& breaksBefore,
                  const std::function<bool(std::string_view)>& add) {
  std::size_t from = 0;
  for (const std::int64_t at : breaksBefore) {
    const auto to = static_cast<std::size_t>(at);
    if (to > from && !add(bytes.substr(from, to - from))) return false;
    if (!add("\n")) return false;
    from = to;
  }
  return from >= bytes.size() || add(bytes.substr(from));
}

}  // namespace

PlainTextBox::PlainTextBox(Encoding encoding, QWidget* parent) : QsciScintilla(parent) {
  setUtf8(encoding == Encoding::Utf8);
  setEolMode(EolUnix);
  setWrapMode(WrapNone);
  setFolding(NoFoldStyle);
  // No lexer: the text is never styled, so the component keeps no per
  // character work to do on a long text.
  SendScintilla(SCI_SETLEXER, static_cast<unsigned long>(SCLEX_CONTAINER));
  for (int margin = 0; margin < 5; ++margin) setMarginWidth(margin, 0);
  setMarginsBackgroundColor(palette().color(QPalette::Base));
  // The horizontal scroll bar reaches as far as the longest line shown.
  setScrollWidth(1);
  setScrollWidthTracking(true);
  SendScintilla(SCI_SETPASTECONVERTENDINGS, 1UL);
  // The measured layouts of the lines on screen are kept, not only the
  // caret's: a long line is not measured again on every paint, scroll or
  // caret move.
  SendScintilla(SCI_SETLAYOUTCACHE, static_cast<unsigned long>(SC_CACHE_PAGE));
  // Text put in (loaded, typed, pasted, replaced, brought back by Undo) has
  // the plain style: a long line among it is styled at once, before the
  // component measures it.
  connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
          [this](int position, int type, const char* text, int length, int, int, int, int, int, int) {
            if (watching_ && (type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) != 0) {
              watched_.changed = true;
              watched_.longestChange = std::max<long>(watched_.longestChange, length);
              if ((type & SC_MOD_BEFOREINSERT) != 0) insertions_.emplace_back(position, length);
            }
            if ((type & SC_MOD_INSERTTEXT) != 0 && length >= kLongLine && text != nullptr) {
              StyleLongLines(position, std::string_view(text, static_cast<std::size_t>(length)));
            }
            if ((type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)) != 0) MarkAllStyled();
          });
  // The component asks for styles from the first changed position on, at
  // every paint until it is answered, and takes each unanswered request for
  // a change of style: it then compares every character and style of the
  // lines shown with their measured layout, on a long line the whole line
  // at every paint and caret blink. The text keeps the styles it has, so
  // the request is answered at once: everything is styled.
  connect(this, &QsciScintillaBase::SCN_STYLENEEDED, this, [this](int) { MarkAllStyled(); });
  KeepPlainKeys(*standardCommands());
  setFont(font());
}

void PlainTextBox::MarkAllStyled() {
  SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(SendScintilla(SCI_GETLENGTH)),
                kAllStyleBits);
}

void PlainTextBox::setFont(const QFont& font) {
  QsciScintilla::setFont(font);
  QWidget::setFont(font);
  SendScintilla(SCI_STYLECLEARALL);
  ApplyColours();
}

void PlainTextBox::ApplyColours() {
  const QPalette p = palette();
  SendScintilla(SCI_STYLESETBACK, static_cast<unsigned long>(STYLE_DEFAULT),
                p.color(QPalette::Base));
  SendScintilla(SCI_STYLESETFORE, static_cast<unsigned long>(STYLE_DEFAULT),
                p.color(QPalette::Text));
  for (unsigned long style : {kPlainStyle, kOtherPlainStyle}) {
    SendScintilla(SCI_STYLESETBACK, style, p.color(QPalette::Base));
    SendScintilla(SCI_STYLESETFORE, style, p.color(QPalette::Text));
  }
  setCaretForegroundColor(p.color(QPalette::Text));
  setSelectionBackgroundColor(p.color(QPalette::Highlight));
  setSelectionForegroundColor(p.color(QPalette::HighlightedText));
}

void PlainTextBox::StyleLongLine(long start, long end) {
  // Character by character, from the line's start; every chunk starts at an
  // even offset, so one run of alternating styles serves them all.
  static_assert(kStylingChunk % 2 == 0);
  std::vector<char> alternating(static_cast<std::size_t>(std::min(kStylingChunk, end - start)));
  for (std::size_t i = 0; i < alternating.size(); ++i) {
    alternating[i] = static_cast<char>(i % 2 == 0 ? kPlainStyle : kOtherPlainStyle);
  }
  SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(start), kAllStyleBits);
  for (long from = start; from < end; from += kStylingChunk) {
    const long count = std::min(kStylingChunk, end - from);
    SendScintilla(SCI_SETSTYLINGEX, static_cast<unsigned long>(count), alternating.data());
  }
}

void PlainTextBox::StyleLongLines(long from, std::string_view bytes) {
  const long length = SendScintilla(SCI_GETLENGTH);
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = LineEnd(bytes, start);
    if (end - start >= static_cast<std::size_t>(kLongLine)) {
      // The whole line, also where it goes on outside bytes.
      const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(from + static_cast<long>(start)));
      const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
      const long next = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1));
      StyleLongLine(lineStart, next < 0 || next <= lineStart ? length : next);
    }
    start = end + 1;
  }
}

std::string_view PlainTextBox::Bytes() const {
  const long length = SendScintilla(SCI_GETLENGTH);
  if (length <= 0) return {};
  // The component's character pointer always keeps room for a NUL after
  // the text: where the text fills its buffer (as a loaded text does), it
  // would first copy the whole text into a larger one. A text already in
  // one piece is read where it is.
  const void* bytes = SendScintilla(SCI_GETGAPPOSITION) >= length
                          ? reinterpret_cast<const void*>(
                                SendScintilla(SCI_GETRANGEPOINTER, 0UL, length))
                          : SendScintillaPtrResult(SCI_GETCHARACTERPOINTER);
  return {static_cast<const char*>(bytes), static_cast<std::size_t>(length)};
}

void PlainTextBox::SetBytes(std::string_view bytes, const std::vector<std::int64_t>& breaksBefore) {
  const bool hadText = SendScintilla(SCI_GETLENGTH) > 0;
  // The bytes go into a new document that no view shows yet: nobody is told
  // of the insertion (the component's own notice would make a copy of the
  // whole text in another encoding), and loading is no edit the user could
  // undo.
  auto* loader = reinterpret_cast<DocumentLoader*>(
      SendScintilla(SCI_CREATELOADER, static_cast<unsigned long>(bytes.size() + breaksBefore.size() + 1),
                    SendScintilla(SCI_GETDOCUMENTOPTIONS)));
  const bool loaded = loader != nullptr && ForEachPiece(bytes, breaksBefore, [loader](std::string_view piece) {
                        return loader->AddData(piece.data(), static_cast<std::ptrdiff_t>(piece.size())) ==
                               SC_STATUS_OK;
                      });
  if (loaded) {
    ShowDocument(loader->ConvertToDocument());
    if (breaksBefore.empty()) StyleLongLines(0, bytes);
  } else {
    if (loader != nullptr) loader->Release();
    SetBytesByEdits(bytes, breaksBefore);
  }
  StartUnchanged();
  // The text changed, as when it was put in by edits.
  if (hadText || !bytes.empty()) emit textChanged();
}

void PlainTextBox::SetBytesByEdits(std::string_view bytes, const std::vector<std::int64_t>& breaksBefore) {
  SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
  SendScintilla(SCI_CLEARALL);
  SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(bytes.size() + breaksBefore.size() + 1));
  ForEachPiece(bytes, breaksBefore, [this](std::string_view piece) {
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(piece.size()), piece.data());
    return true;
  });
}

void PlainTextBox::ShowDocument(void* document) {
  const bool utf8 = isUtf8();
  const long tabWidth = SendScintilla(SCI_GETTABWIDTH);
  SendScintilla(SCI_SETDOCPOINTER, 0UL, document);
  SendScintilla(SCI_RELEASEDOCUMENT, 0UL, document);  // the box holds it now
  // The code page, line ends, tab width and lexer belong to the document.
  setUtf8(utf8);
  setEolMode(EolUnix);
  SendScintilla(SCI_SETTABWIDTH, static_cast<unsigned long>(tabWidth));
  SendScintilla(SCI_SETLEXER, static_cast<unsigned long>(SCLEX_CONTAINER));
}

void PlainTextBox::StartUnchanged() {
  SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
  SendScintilla(SCI_EMPTYUNDOBUFFER);
  SendScintilla(SCI_SETSAVEPOINT);
  // The caret at the start and the view at the top left, as SCI_GOTOPOS 0
  // would leave them, without measuring the first line (all of a long one)
  // before the view is painted.
  SendScintilla(SCI_SETEMPTYSELECTION, 0UL);
  SendScintilla(SCI_SETFIRSTVISIBLELINE, 0UL);
  SendScintilla(SCI_SETXOFFSET, 0UL);
}

void PlainTextBox::BeginQuietEdits() {
  if (quiet_) return;
  quiet_ = true;
  // No edit the user could undo, and no notice of each piece: the
  // component's notice works out the piece's character offset from the
  // start of the text, which made a long text slower with every piece.
  savedEventMask_ = SendScintilla(SCI_GETMODEVENTMASK);
  SendScintilla(SCI_SETMODEVENTMASK, 0UL);
  SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
}

PlainTextBox::QuietEdit PlainTextBox::EditQuietly(const std::function<void()>& edit) {
  // Only the notices before a change and those of the caller's own records
  // in the undo history: they carry no text, and the component
  // sends its own notice of a change (textChanged) only when told to.
  const long mask = SendScintilla(SCI_GETMODEVENTMASK);
  const long commandEvents = SendScintilla(SCI_GETCOMMANDEVENTS);
  SendScintilla(SCI_SETMODEVENTMASK,
                static_cast<unsigned long>(SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE | SC_MOD_CONTAINER));
  SendScintilla(SCI_SETCOMMANDEVENTS, 0UL);
  watching_ = true;
  watched_ = {};
  insertions_.clear();
  struct Restore {
    PlainTextBox& box;
    long mask;
    long commandEvents;
    ~Restore() {
      box.watching_ = false;
      box.SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask));
      box.SendScintilla(SCI_SETCOMMANDEVENTS, static_cast<unsigned long>(commandEvents));
    }
  };
  {
    const Restore restore{*this, mask, commandEvents};
    edit();
  }
  const QuietEdit done = watched_;
  if (!done.changed) return done;
  // Later pieces of one undo step may move earlier ones: each stays inside
  // the text, and a long line is styled whole wherever it starts.
  const std::string_view bytes = Bytes();
  for (const auto& [position, length] : insertions_) {
    if (length < kLongLine) continue;
    const auto from = std::min<std::size_t>(static_cast<std::size_t>(position), bytes.size());
    StyleLongLines(static_cast<long>(from), bytes.substr(from, static_cast<std::size_t>(length)));
  }
  insertions_.clear();
  MarkAllStyled();
  emit textChanged();
  return done;
}

void PlainTextBox::AppendBytes(std::string_view bytes) {
  if (bytes.empty()) return;
  BeginQuietEdits();
  SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.data());
}

void PlainTextBox::InsertBytesAtStart(std::string_view bytes) {
  if (bytes.empty()) return;
  BeginQuietEdits();
  // SCI_INSERTTEXT takes a NUL-ended text; the bytes go in whole.
  SendScintilla(SCI_SETTARGETRANGE, 0UL, 0L);
  SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.data());
}

void PlainTextBox::FinishAppending() {
  if (quiet_) {
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(savedEventMask_));
    quiet_ = false;
  }
  StartUnchanged();
}

void PlainTextBox::Reserve(std::size_t bytes) {
  SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(bytes + 1));
}

void PlainTextBox::MakeRoomForReplace(long removed, std::size_t inserted) {
  const long length = SendScintilla(SCI_GETLENGTH);
  const auto grown = static_cast<std::size_t>(std::max(0L, length - std::max(0L, removed))) + inserted;
  // Short edits leave the growing to the component.
  if (inserted < kRoomAfterReplace || grown <= static_cast<std::size_t>(length)) return;
  Reserve(grown + kRoomAfterReplace);
}

void PlainTextBox::KeepNoStyleBytes() {
  const long document = SendScintilla(SCI_CREATEDOCUMENT, 0UL,
                                       static_cast<long>(SC_DOCUMENTOPTION_STYLES_NONE));
  if (document != 0) ShowDocument(reinterpret_cast<void*>(document));
}

std::size_t PlainTextBox::Length() const {
  return static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH));
}

void PlainTextBox::keyPressEvent(QKeyEvent* event) {
  // Esc belongs to the window (its Cancel button), not to the text.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->ignore();
    return;
  }
  QsciScintilla::keyPressEvent(event);
}

void PlainTextBox::wheelEvent(QWheelEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {
    event->ignore();
    return;
  }
  QsciScintilla::wheelEvent(event);
}

QVariant PlainTextBox::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query != Qt::ImSurroundingText && query != Qt::ImCursorPosition) {
    return QsciScintilla::inputMethodQuery(query);
  }
  // The component would answer with the caret's whole paragraph (up to the
  // blank lines around it), made a Qt text at every query: on a program of
  // one line, or of no blank line, the whole text. The bytes around the
  // caret instead, from and to whole characters.
  const long caret = SendScintilla(SCI_GETCURRENTPOS);
  const long length = SendScintilla(SCI_GETLENGTH);
  const long windowStart = std::max(0L, caret - kSurroundingBytes);
  const long windowEnd = std::min(length, caret + kSurroundingBytes);
  // One byte more: whether the window's end is inside a character.
  const long readEnd = std::min(length, windowEnd + 1);
  const auto* text = reinterpret_cast<const char*>(
      SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(windowStart),
                    static_cast<long>(readEnd - windowStart)));
  const bool utf8 = isUtf8();
  auto continues = [&](long pos) {
    return utf8 && pos < readEnd &&
           (static_cast<unsigned char>(text[pos - windowStart]) & 0xC0) == 0x80;
  };
  long from = windowStart;
  long to = windowEnd;
  while (from < caret && continues(from)) ++from;
  while (to > caret && continues(to)) --to;
  auto decode = [&](long start, long end) {
    const char* bytes = text + (start - windowStart);
    const auto size = static_cast<qsizetype>(end - start);
    return utf8 ? QString::fromUtf8(bytes, size) : QString::fromLatin1(bytes, size);
  };
  if (query == Qt::ImSurroundingText) return decode(from, to);
  return static_cast<int>(decode(from, caret).size());
}

long PlainTextBox::SelectionStartPos() const { return SendScintilla(SCI_GETSELECTIONSTART); }

long PlainTextBox::SelectionEndPos() const { return SendScintilla(SCI_GETSELECTIONEND); }

}  // namespace qbx::shell
