// The NC editor's text box: a text put in whole, and what an input method is
// told of the text around the caret.
#include "shell/ui/nc_text_box.h"
#include "shell/ui/tests/longest_box_line.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <string>

namespace qbx::shell {
namespace {

using namespace std::string_literals;

long Send(const PlainTextBox& box, unsigned int message, unsigned long w = 0, long l = 0) {
  return box.SendScintilla(message, w, l);
}

QVariant AskInputMethod(PlainTextBox& box, Qt::InputMethodQuery query) {
  return static_cast<QWidget&>(box).inputMethodQuery(query);
}

// The lines of bytes as the component counts them (CR LF, LF or CR ending
// each).
std::int64_t TextLines(const std::string& bytes) {
  std::int64_t lines = 1;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) ++lines;
  }
  return lines;
}

// A box with a text, an edit the user could undo, and the caret inside.
void EditSomething(NcTextBox& box) {
  box.Load("N10 G01 X1\nN20 M30\n");
  box.Replace(4, 7, "G00");
  box.Select(5, 6);
  box.SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, 40UL);
}

TEST(NcTextBoxLoadTest, LoadKeepsEveryByteWithNoHistoryNoChangeAndTheCaretAtTheStart) {
  const std::string longLine(3 * PlainTextBox::kLongLine, 'X');
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"nothing", ""},
      {"CR LF lines, a NUL and 8-bit bytes", "%\r\nN10 G01\0X1\xB0\xFF\r\nM30\r\n"s},
      {"one long line", "N10 " + longLine + "\r\n"},
      {"a long line among short ones", "%\nN10\n" + longLine + "\nM30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NcTextBox box;
    EditSomething(box);
    QSignalSpy changed(&box, &NcTextBox::textChanged);
    box.Load(c.bytes);
    EXPECT_EQ(box.Text(), c.bytes);
    EXPECT_EQ(box.LineCount(), TextLines(c.bytes));
    EXPECT_EQ(Send(box, QsciScintillaBase::SCI_CANUNDO), 0);
    EXPECT_EQ(Send(box, QsciScintillaBase::SCI_GETMODIFY), 0);
    EXPECT_EQ(box.SelectionStart(), 0);
    EXPECT_EQ(box.SelectionEnd(), 0);
    EXPECT_EQ(Send(box, QsciScintillaBase::SCI_GETXOFFSET), 0);
    // The window counts a load as a change of its text.
    EXPECT_GE(changed.count(), 1);
    // The box stays an 8-bit box with LF line ends.
    EXPECT_EQ(Send(box, QsciScintillaBase::SCI_GETCODEPAGE), 0);
    EXPECT_EQ(Send(box, QsciScintillaBase::SCI_GETEOLMODE), QsciScintillaBase::SC_EOL_LF);
  }
}

TEST(NcTextBoxLoadTest, EditsAfterALoadAreUndoneBackToTheLoadedText) {
  NcTextBox box;
  EditSomething(box);
  box.Load("N10 G01 X1\r\nM30\r\n");
  box.Replace(0, 3, "N5");
  EXPECT_NE(Send(box, QsciScintillaBase::SCI_GETMODIFY), 0);
  box.Undo();
  EXPECT_EQ(box.Text(), "N10 G01 X1\r\nM30\r\n");
  EXPECT_EQ(Send(box, QsciScintillaBase::SCI_GETMODIFY), 0);
  EXPECT_EQ(Send(box, QsciScintillaBase::SCI_CANUNDO), 0);
}

TEST(NcTextBoxLoadTest, ATextLengthenedRightAfterALoadIsReadUndoneAndRedoneWhole) {
  // A loaded text fills the component's buffer; the first long replace that
  // lengthens it (a renumbering of the whole program) makes room first.
  std::string loaded = "%\r\n"s;
  std::string renumbered = loaded;
  for (int line = 1; line <= 100000; ++line) {
    const std::string block = line % 1000 == 0 ? "G01\0X1\xB0\r\n"s : "G01 X1\r\n"s;
    loaded += block;
    renumbered += "N" + std::to_string(10 * line) + " " + block;
  }
  loaded += "%\r\n";
  renumbered += "%\r\n";
  const auto size = static_cast<std::int64_t>(loaded.size());
  const struct {
    const char* name;
    std::int64_t start;
    std::int64_t end;
    std::string bytes;
  } cases[] = {
      {"the whole text", 0, size, renumbered},
      {"the changed lines", 3, size - 3, renumbered.substr(3, renumbered.size() - 6)},
      {"an insertion at the end", size, size, renumbered},
      {"a short insertion", 3, 3, "N5 G90\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NcTextBox box;
    box.Load(loaded);
    ASSERT_TRUE(box.Text() == loaded);
    const std::string expected = loaded.substr(0, static_cast<std::size_t>(c.start)) + c.bytes +
                                 loaded.substr(static_cast<std::size_t>(c.end));
    box.BeginUndoStep();
    box.Replace(c.start, c.end, c.bytes);
    box.EndUndoStep();
    EXPECT_TRUE(box.Text() == expected);
    box.Undo();
    EXPECT_TRUE(box.Text() == loaded);
    EXPECT_EQ(Send(box, QsciScintillaBase::SCI_GETMODIFY), 0);
    box.Redo();
    EXPECT_TRUE(box.Text() == expected);
    // Typing goes on where the text ends.
    box.Replace(box.Length(), box.Length(), "%");
    EXPECT_TRUE(box.Text() == expected + "%");
  }
}

TEST(PlainTextBoxLoadTest, ALoadedLongLineIsStyledToBeMeasuredACharacterAtATime) {
  const long n = PlainTextBox::kLongLine;
  for (const std::string breakBytes : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(breakBytes));
    PlainTextBox box(PlainTextBox::Encoding::Latin1);
    const std::string first = "%" + breakBytes;
    const auto start = static_cast<unsigned long>(first.size());
    box.SetBytes(first + std::string(static_cast<std::size_t>(n), 'G') + breakBytes + "M30" + breakBytes);
    auto styleAt = [&](unsigned long pos) { return Send(box, QsciScintillaBase::SCI_GETSTYLEAT, pos); };
    EXPECT_EQ(styleAt(0), styleAt(start));
    EXPECT_NE(styleAt(start), styleAt(start + 1));
    EXPECT_EQ(styleAt(start), styleAt(start + 2));
    EXPECT_NE(styleAt(start + n - 2), styleAt(start + n - 1));
  }
}

// The component asks for styles from an edit on, and takes every request left
// open for a change of style: each paint and caret blink then compared the
// whole of a display line with its measured layout again. After any edit the
// whole text counts as styled, and a long line is still shown in pieces.
TEST(NcTextBoxLoadTest, EditsLeaveTheTextStyledAndALongLineInPieces) {
  const long n = PlainTextBox::kLongLine;
  std::string line;
  for (int i = 0; static_cast<long>(line.size()) < 2 * n; ++i) line += "N" + std::to_string(i) + " G01 ";
  const std::string text = line + "\r\nM30\r\n";
  const struct {
    const char* name;
    std::function<void(NcTextBox&)> edit;
  } cases[] = {
      {"a word put into the long line", [](NcTextBox& b) { b.Replace(1, 2, "10"); }},
      {"a word taken out of it", [](NcTextBox& b) { b.Replace(0, 3, ""); }},
      {"the edit undone", [](NcTextBox& b) { b.Replace(1, 2, "10"); b.Undo(); }},
      {"and redone", [](NcTextBox& b) { b.Replace(1, 2, "10"); b.Undo(); b.Redo(); }},
      {"the long line replaced whole and that undone", [&line](NcTextBox& b) {
         b.Replace(0, static_cast<std::int64_t>(line.size()), "N1 " + line);
         b.Undo();
       }},
      {"and redone", [&line](NcTextBox& b) {
         b.Replace(0, static_cast<std::int64_t>(line.size()), "N1 " + line);
         b.Undo();
         b.Redo();
       }},
      {"a key typed after the line", [](NcTextBox& b) {
         b.GoTo(b.Length());
         QTest::keyClicks(&b, QStringLiteral("G"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NcTextBox box;
    box.resize(400, 200);
    box.show();
    box.Load(text);
    c.edit(box);
    box.viewport()->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(Send(box, QsciScintillaBase::SCI_GETENDSTYLED), Send(box, QsciScintillaBase::SCI_GETLENGTH));
    EXPECT_LT(LongestBoxLine(box), n);
  }
}

// The component's own notice of a change makes a Qt text of every byte put
// in or taken out: a renumbering of the whole program, its undo and its redo
// hand it none, and still tell the window once that the text changed.
TEST(NcTextBoxQuietEditTest, WholeTextEditsHandTheChangeNoticeNoText) {
  std::string program;
  std::string renumbered;
  for (int i = 0; i < 5000; ++i) {
    program += "N" + std::to_string(i) + " G01 X1.5\n";
    renumbered += "N" + std::to_string(10 * i + 10) + " G01 X1.5\n";
  }
  NcTextBox box;
  box.Load(program);
  long bytesNoticed = 0;
  QObject::connect(&box, &QsciScintillaBase::SCN_MODIFIED,
                   [&bytesNoticed](int, int, const char* text, int length, int, int, int, int, int, int) {
                     if (text != nullptr) bytesNoticed += length;
                   });
  QSignalSpy changed(&box, &NcTextBox::textChanged);
  const struct {
    const char* name;
    std::function<void(NcTextBox&)> edit;
    std::string text;
    bool modified;
  } steps[] = {
      {"the whole text replaced as one step",
       [&renumbered](NcTextBox& b) {
         b.BeginUndoStep();
         b.Replace(0, b.Length(), renumbered);
         b.EndUndoStep();
       },
       renumbered, true},
      {"undone", [](NcTextBox& b) { b.Undo(); }, program, false},
      {"redone", [](NcTextBox& b) { b.Redo(); }, renumbered, true},
      {"a word replaced", [](NcTextBox& b) { b.Replace(0, 1, "O"); }, "O" + renumbered.substr(1), true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    bytesNoticed = 0;
    changed.clear();
    step.edit(box);
    EXPECT_EQ(box.Text(), step.text);
    EXPECT_EQ(bytesNoticed, 0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(Send(box, QsciScintillaBase::SCI_GETMODIFY) != 0, step.modified);
  }
  // Typing is the component's own edit, with its notices as ever.
  box.GoTo(box.Length());
  QTest::keyClicks(&box, QStringLiteral("M"));
  EXPECT_EQ(bytesNoticed, 1);
}

TEST(PlainTextBoxLoadTest, AUnicodeBoxStaysUnicode) {
  PlainTextBox box(PlainTextBox::Encoding::Utf8);
  box.SetBytes("\xC3\xA9t\xC3\xA9\n");
  EXPECT_EQ(box.Bytes(), "\xC3\xA9t\xC3\xA9\n");
  EXPECT_EQ(box.text(), QStringLiteral(u"\u00E9t\u00E9\n"));
  EXPECT_EQ(Send(box, QsciScintillaBase::SCI_GETEOLMODE), QsciScintillaBase::SC_EOL_LF);
}

TEST(PlainTextBoxInputMethodTest, IsToldOfTheTextAroundTheCaretOnly) {
  const long w = PlainTextBox::kSurroundingBytes;
  std::string line;
  for (int i = 0; line.size() < 20000; ++i) line += "N" + std::to_string(i) + " G01 ";
  const std::string text = "%\n" + line + "\nM30\n";
  const struct {
    const char* name;
    long caret;
    long from;
    long to;
  } cases[] = {
      {"the middle of a long line", 10000, 10000 - w, 10000 + w},
      {"near the start", 100, 0, 100 + w},
      {"near the end", static_cast<long>(text.size()) - 3, static_cast<long>(text.size()) - 3 - w,
       static_cast<long>(text.size())},
  };
  PlainTextBox box(PlainTextBox::Encoding::Latin1);
  box.SetBytes(text);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Send(box, QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(c.caret));
    const std::string expected = text.substr(static_cast<std::size_t>(c.from),
                                             static_cast<std::size_t>(c.to - c.from));
    EXPECT_EQ(AskInputMethod(box, Qt::ImSurroundingText).toString(), QString::fromLatin1(expected));
    EXPECT_EQ(AskInputMethod(box, Qt::ImCursorPosition).toInt(), c.caret - c.from);
  }
}

TEST(PlainTextBoxInputMethodTest, AUnicodeTextIsCutBetweenCharacters) {
  const long w = PlainTextBox::kSurroundingBytes;
  // Three bytes a character: both window edges, w bytes either side of the
  // caret, fall inside a character.
  static_assert(PlainTextBox::kSurroundingBytes % 3 != 0);
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "\xE2\x82\xAC";
  PlainTextBox box(PlainTextBox::Encoding::Utf8);
  box.SetBytes(text);
  const long caret = 3 * 1500;
  box.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(caret));
  const long before = (w - w % 3) / 3;  // whole characters within w bytes
  const QString around = AskInputMethod(box, Qt::ImSurroundingText).toString();
  EXPECT_EQ(around.size(), 2 * before);
  EXPECT_EQ(around, QString(static_cast<qsizetype>(2 * before), QChar(0x20AC)));
  EXPECT_EQ(AskInputMethod(box, Qt::ImCursorPosition).toInt(), before);
}

}  // namespace
}  // namespace qbx::shell
