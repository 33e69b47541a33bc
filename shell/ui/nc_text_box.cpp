#include "shell/ui/nc_text_box.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintillabase.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>

#include <algorithm>
#include <optional>
#include <utility>

#include "shell/ui/wait_box.h"

namespace qbx::shell {

static_assert(DisplayBreaks::kLongLine == PlainTextBox::kLongLine,
              "a line shown in pieces is one the box would measure a character at a time");

NcTextBox::NcTextBox(QWidget* parent) : PlainTextBox(Encoding::Latin1, parent) {
  // The keys of Undo and Redo come to keyPressEvent, which runs this box's
  // own Undo and Redo.
  for (const auto command : {QsciCommand::Undo, QsciCommand::Redo}) {
    if (QsciCommand* c = standardCommands()->find(command)) {
      c->setKey(0);
      c->setAlternateKey(0);
    }
  }
  connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
          [this](int position, int type, const char*, int length, int, int, int, int, int token, int) {
            Follow(position, type, length, token);
          });
}

void NcTextBox::DropTextCopy() const {
  if (!textCopyValid_) return;
  // Its memory goes too (assigning an empty string would keep it).
  std::string().swap(textCopy_);
  textCopyValid_ = false;
}

std::string_view NcTextBox::Text() const {
  if (breaks_.Empty()) return Bytes();
  if (!textCopyValid_) {
    textCopy_ = breaks_.TextOf(Bytes());
    textCopyValid_ = true;
  }
  return textCopy_;
}

void NcTextBox::Follow(int position, int type, int length, int token) {
  if (loading_) return;
  if ((type & SC_MOD_BEFOREINSERT) != 0) {
    DropTextCopy();
    breaks_.Inserted(position, length);
    // An undo puts back what a deletion took out: the breaks with it.
    if (restoring_ && records_[*restoring_].at == position) {
      breaks_.Add(position, records_[*restoring_].offsets);
      restoring_.reset();
    }
  }
  if ((type & SC_MOD_BEFOREDELETE) != 0) {
    DropTextCopy();
    std::vector<std::int64_t> gone = breaks_.Deleted(position, length);
    if (!gone.empty() && (type & SC_PERFORMED_USER) != 0) {
      dropped_ = BreaksRecord{false, position, std::move(gone)};
    }
  }
  // A deletion the user made (typing over a selection, Ctrl+X, a drag) is
  // recorded as it ends: its undo puts the breaks back.
  if ((type & SC_MOD_DELETETEXT) != 0 && (type & SC_PERFORMED_USER) != 0 && !replacing_ && dropped_) {
    BreaksRecord record = std::move(*dropped_);
    dropped_.reset();
    Record(false, record.at, std::move(record.offsets));
  }
  if ((type & SC_MOD_CONTAINER) != 0) {
    const auto index = static_cast<std::size_t>(token != 0 ? token : position) - 1;
    if (index >= records_.size()) return;
    const BreaksRecord& record = records_[index];
    // Undo plays a step backwards: the deletion a removal record follows is
    // undone next, by the insertion that brings its breaks back. Redo plays
    // forwards: an addition record follows its insertion, just redone. The
    // other two are taken care of by the deletions the breaks go with.
    if ((type & SC_PERFORMED_UNDO) != 0 && !record.added) restoring_ = index;
    if ((type & SC_PERFORMED_REDO) != 0 && record.added) breaks_.Add(record.at, record.offsets);
  }
}

void NcTextBox::Record(bool added, std::int64_t at, std::vector<std::int64_t> offsets) {
  records_.push_back(BreaksRecord{added, at, std::move(offsets)});
  SendScintilla(SCI_ADDUNDOACTION, static_cast<unsigned long>(records_.size()),
                static_cast<long>(UNDO_MAY_COALESCE));
}

std::int64_t NcTextBox::Length() const { return SendScintilla(SCI_GETLENGTH) - breaks_.Count(); }

std::int64_t NcTextBox::LineCount() const { return SendScintilla(SCI_GETLINECOUNT) - breaks_.Count(); }

std::int64_t NcTextBox::LineOf(std::int64_t pos) const {
  const std::int64_t box = breaks_.ToBox(std::clamp<std::int64_t>(pos, 0, Length()));
  return SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(box)) - breaks_.Before(box);
}

std::int64_t NcTextBox::LineStart(std::int64_t line) const {
  auto boxLineStart = [this](std::int64_t boxLine) {
    return static_cast<std::int64_t>(SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(boxLine)));
  };
  if (breaks_.Empty()) return boxLineStart(line);
  if (line < 0 || line >= LineCount()) {
    const std::int64_t at = boxLineStart(line < 0 ? line : line + breaks_.Count());
    return at < 0 ? at : breaks_.ToText(at);
  }
  // The text line is the first display line with line text lines before
  // it: display line d starts text line d less the breaks before it.
  std::int64_t low = line;
  std::int64_t high = std::min(line + breaks_.Count(), static_cast<std::int64_t>(SendScintilla(SCI_GETLINECOUNT)) - 1);
  while (low < high) {
    const std::int64_t middle = low + (high - low) / 2;
    if (middle - breaks_.Before(boxLineStart(middle)) < line) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return breaks_.ToText(boxLineStart(low));
}

std::int64_t NcTextBox::SelectionStart() const { return breaks_.ToText(SelectionStartPos()); }

std::int64_t NcTextBox::SelectionEnd() const { return breaks_.ToText(SelectionEndPos()); }

void NcTextBox::Select(std::int64_t start, std::int64_t end) {
  const std::int64_t length = Length();
  start = std::clamp<std::int64_t>(start, 0, length);
  end = std::clamp<std::int64_t>(end, 0, length);
  // A selection's ends stay off the breaks beside it; a caret at a break
  // stands at the start of the next piece.
  const std::int64_t boxStart = start < end ? breaks_.ToBox(start) : breaks_.ToBoxBefore(start);
  const std::int64_t boxEnd = end > start ? breaks_.ToBoxBefore(end) : breaks_.ToBox(end);
  SendScintilla(SCI_SETSEL, static_cast<unsigned long>(start == end ? boxEnd : boxStart), static_cast<long>(boxEnd));
}

void NcTextBox::Replace(std::int64_t start, std::int64_t end, std::string_view bytes) {
  const std::int64_t length = Length();
  start = std::clamp<std::int64_t>(start, 0, length);
  end = std::clamp<std::int64_t>(end, start, length);
  // The bytes may be a part of the text's copy, which the edit drops.
  std::string ownBytes;
  if (textCopyValid_ && bytes.data() >= textCopy_.data() && bytes.data() < textCopy_.data() + textCopy_.size()) {
    ownBytes.assign(bytes);
    bytes = ownBytes;
  }
  DropTextCopy();
  if (end - start >= kLongEdit || static_cast<std::int64_t>(bytes.size()) >= kLongEdit) {
    if (historyHoldsLongEdit_) {
      SendScintilla(SCI_EMPTYUNDOBUFFER);
      records_.clear();
    }
    historyHoldsLongEdit_ = true;
  }
  const std::int64_t boxStart = breaks_.ToBox(start);
  const std::int64_t boxEnd = start == end ? boxStart : breaks_.ToBoxBefore(end);
  // The new bytes in pieces, with the display lines they continue.
  const auto boxLine = [this](std::int64_t at) { return SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(at)); };
  const std::int64_t lead = boxStart - SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(boxLine(boxStart)));
  const std::int64_t trail = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(boxLine(boxEnd))) - boxEnd;
  const std::vector<std::int64_t> cuts = DisplayBreaks::Plan(bytes, lead, trail);
  std::string pieces;
  if (!cuts.empty()) pieces = DisplayBreaks::WithBreaks(bytes, cuts);
  const std::string_view put = cuts.empty() ? bytes : std::string_view(pieces);
  const bool dropsBreaks = breaks_.Before(boxEnd) > breaks_.Before(boxStart);
  MakeRoomForReplace(static_cast<long>(boxEnd - boxStart), put.size());
  replacing_ = true;
  SendScintilla(SCI_BEGINUNDOACTION);
  EditQuietly([&] {
    std::int64_t deleteEnd = boxEnd;
    if (dropsBreaks) {
      // The deletion apart, its record right after it: an undo of the step
      // plays the record just before it puts the deleted bytes back.
      dropped_.reset();
      SendScintilla(SCI_DELETERANGE, static_cast<unsigned long>(boxStart), static_cast<long>(boxEnd - boxStart));
      if (dropped_) Record(false, dropped_->at, std::move(dropped_->offsets));
      dropped_.reset();
      deleteEnd = boxStart;
    }
    if (deleteEnd > boxStart || !put.empty()) {
      SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(boxStart), static_cast<long>(deleteEnd));
      SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(put.size()), put.empty() ? "" : put.data());
    }
    if (!cuts.empty()) {
      std::vector<std::int64_t> offsets;
      offsets.reserve(cuts.size());
      for (std::size_t i = 0; i < cuts.size(); ++i) offsets.push_back(cuts[i] + static_cast<std::int64_t>(i));
      breaks_.Add(boxStart, offsets);
      Record(true, boxStart, std::move(offsets));
    }
  });
  SendScintilla(SCI_ENDUNDOACTION);
  replacing_ = false;
  const std::int64_t caret = boxStart + static_cast<std::int64_t>(put.size());
  SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(caret));
}

void NcTextBox::BeginUndoStep() { SendScintilla(SCI_BEGINUNDOACTION); }

void NcTextBox::EndUndoStep() { SendScintilla(SCI_ENDUNDOACTION); }

void NcTextBox::Undo() { UndoStep(SCI_UNDO); }

void NcTextBox::Redo() { UndoStep(SCI_REDO); }

void NcTextBox::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  const bool backspace = event->key() == Qt::Key_Backspace && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier;
  const bool forwardDelete = event->key() == Qt::Key_Delete && modifiers == Qt::NoModifier;
  // Ctrl+Y redoes as well as the desktop's own Redo key.
  const bool redo = event->matches(QKeySequence::Redo) ||
                    (event->key() == Qt::Key_Y && modifiers == Qt::ControlModifier);
  if (event->matches(QKeySequence::Undo)) {
    Undo();
  } else if (redo) {
    Redo();
  } else if (event->matches(QKeySequence::Paste)) {
    // As Edit > Paste: the pasted text goes in by Replace, so that a long
    // line among it is shown in pieces like one that was opened.
    const QString text = QGuiApplication::clipboard()->text();
    if (!text.isEmpty()) ReplaceSelection(*this, text);
  } else if (!((backspace || forwardDelete) && DeleteAcrossBreak(backspace))) {
    PlainTextBox::keyPressEvent(event);
    return;
  }
  event->accept();
}

bool NcTextBox::DeleteAcrossBreak(bool backward) {
  if (breaks_.Empty()) return false;
  const std::int64_t caret = SendScintilla(SCI_GETCURRENTPOS);
  const std::int64_t anchor = SendScintilla(SCI_GETANCHOR);
  const std::int64_t at = breaks_.ToText(caret);
  // Only breaks selected, or none and one beside the caret on the key's side.
  if (breaks_.ToText(anchor) != at) return false;
  if (caret == anchor && !breaks_.IsBreak(backward ? caret - 1 : caret)) return false;
  const std::int64_t character = backward ? at - 1 : at;
  if (character < 0 || character >= Length()) return true;
  SendScintilla(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(caret));
  SendScintilla(SCI_DELETERANGE, static_cast<unsigned long>(breaks_.ToBox(character)), 1L);
  return true;
}

QMimeData* NcTextBox::toMimeData(const QByteArray& text, bool rectangular) const {
  const std::int64_t boxStart = SelectionStartPos();
  const std::int64_t boxEnd = SelectionEndPos();
  if (breaks_.Empty() || text.size() != boxEnd - boxStart) return PlainTextBox::toMimeData(text, rectangular);
  const std::string selected = breaks_.TextOf(Bytes(), boxStart, boxEnd);
  return PlainTextBox::toMimeData(QByteArray(selected.data(), static_cast<qsizetype>(selected.size())), rectangular);
}

void NcTextBox::UndoStep(unsigned int message) {
  // Undoing or redoing on a long text (a renumbering, say) may keep the box
  // busy as long as the edit did: the wait box shows, as it did for the edit,
  // until the text is shown again.
  std::optional<Wait> wait;
  if (static_cast<std::size_t>(Length()) >= kLongTextBytes) wait.emplace();
  const std::int64_t caret = SelectionEnd();
  const std::int64_t line = LineOf(caret);
  const std::int64_t column = caret - LineStart(line);
  const long firstShown = SendScintilla(SCI_GETFIRSTVISIBLELINE);
  restoring_.reset();
  const bool wasLong = EditQuietly([&] { SendScintilla(message); }).longestChange >= kLongEdit;
  restoring_.reset();
  if (wasLong) {
    GoToLineColumn(*this, line, column);
    SendScintilla(SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(firstShown));
  }
  if (wait) viewport()->repaint();
}

bool NcTextBox::CanRedo() const { return SendScintilla(SCI_CANREDO) != 0; }

QRect NcTextBox::PositionRect(std::int64_t pos) const {
  const auto p = static_cast<unsigned long>(breaks_.ToBox(std::clamp<std::int64_t>(pos, 0, Length())));
  const int x = static_cast<int>(SendScintilla(SCI_POINTXFROMPOSITION, 0UL, static_cast<long>(p)));
  const int y = static_cast<int>(SendScintilla(SCI_POINTYFROMPOSITION, 0UL, static_cast<long>(p)));
  const int height = static_cast<int>(SendScintilla(SCI_TEXTHEIGHT, static_cast<unsigned long>(SendScintilla(SCI_LINEFROMPOSITION, p))));
  const int width = std::max(1, static_cast<int>(SendScintilla(SCI_TEXTWIDTH, 0UL, "M")));
  const QRect local(x, y, width, height);
  if (!viewport()->rect().intersects(local)) return {};
  return QRect(viewport()->mapToGlobal(local.topLeft()), local.size());
}

void NcTextBox::Load(std::string_view bytes) {
  // The breaks stand before the text goes in: the box tells the window of
  // the new text as it takes it.
  const std::vector<std::int64_t> cuts = DisplayBreaks::Plan(bytes);
  std::vector<std::int64_t> boxPositions;
  boxPositions.reserve(cuts.size());
  for (std::size_t i = 0; i < cuts.size(); ++i) boxPositions.push_back(cuts[i] + static_cast<std::int64_t>(i));
  DropTextCopy();
  records_.clear();
  dropped_.reset();
  restoring_.reset();
  breaks_ = DisplayBreaks(std::move(boxPositions));
  loading_ = true;
  SetBytes(bytes, cuts);
  loading_ = false;
  historyHoldsLongEdit_ = false;
}

}  // namespace qbx::shell
