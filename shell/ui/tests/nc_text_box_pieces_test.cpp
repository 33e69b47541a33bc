// A long line in the NC editor's text box is shown in pieces, separated by
// line breaks that only the component holds: the text the program reads
// stays the user's text through typing, deleting, replacing, cutting,
// pasting, undo and redo.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "shell/ui/nc_text_box.h"
#include "shell/ui/tests/longest_box_line.h"

namespace qbx::shell {
namespace {

long Send(const NcTextBox& box, unsigned int message, unsigned long w = 0, long l = 0) {
  return box.SendScintilla(message, w, l);
}

std::string BoxBytes(const NcTextBox& box) { return std::string(box.Bytes()); }

// Blocks on one line, n bytes or a little more.
std::string OneLine(std::size_t n, int first = 0) {
  std::string line;
  for (int i = first; line.size() < n; ++i) line += "N" + std::to_string(i) + " G01 X" + std::to_string(i % 97) + ".5 ";
  return line;
}

// The text as the box must hold it: its lines, and where each starts.
void ExpectText(const NcTextBox& box, const std::string& model) {
  ASSERT_EQ(box.Text(), model);
  EXPECT_EQ(box.Length(), static_cast<std::int64_t>(model.size()));
  std::vector<std::int64_t> starts{0};
  for (std::size_t i = 0; i < model.size(); ++i) {
    if (model[i] == '\n') starts.push_back(static_cast<std::int64_t>(i + 1));
  }
  ASSERT_EQ(box.LineCount(), static_cast<std::int64_t>(starts.size()));
  for (std::size_t line = 0; line < starts.size(); ++line) {
    EXPECT_EQ(box.LineStart(static_cast<std::int64_t>(line)), starts[line]) << "line " << line;
    EXPECT_EQ(box.LineOf(starts[line]), static_cast<std::int64_t>(line));
  }
}

// A text of long and short lines, edited at random as a user and the
// program's commands would, beside a model of what the text must be after
// each step and of the undo history (each step its own undo step).
TEST(NcTextBoxPiecesTest, RandomEditsKeepTheUsersTextAndUndoBringsBackEveryByte) {
  const std::string loaded = "%\n" + OneLine(9000) + "\nN20 M30\n" + OneLine(13000, 500) + "\n";
  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    auto pick = [&random](std::int64_t low, std::int64_t high) {
      return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    NcTextBox box;
    box.resize(500, 300);
    box.show();
    box.Load(loaded);
    const std::string loadedBox = BoxBytes(box);
    ASSERT_NE(loadedBox, loaded) << "the long lines are shown in pieces";
    ASSERT_LT(LongestBoxLine(box), PlainTextBox::kLongLine);
    ExpectText(box, loaded);

    std::vector<std::string> history{loaded};
    std::size_t now = 0;
    std::string model = loaded;
    auto changed = [&] {
      history.resize(now + 1);
      history.push_back(model);
      ++now;
    };
    // A caret on a break's either side, or anywhere.
    auto placeCaret = [&] {
      const long length = Send(box, QsciScintillaBase::SCI_GETLENGTH);
      long at = static_cast<long>(pick(0, length));
      const std::string bytes = BoxBytes(box);
      if (pick(0, 2) != 0) {
        std::vector<long> breaks;
        for (long i = 0; i < length; ++i) {
          if (bytes[static_cast<std::size_t>(i)] == '\n' && model.find('\n') != std::string::npos) breaks.push_back(i);
        }
        if (!breaks.empty()) at = breaks[static_cast<std::size_t>(pick(0, static_cast<std::int64_t>(breaks.size()) - 1))] + pick(0, 1);
      }
      Send(box, QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(at));
      return static_cast<std::size_t>(box.SelectionEnd());
    };
    auto selectRange = [&] {
      const std::int64_t a = pick(0, static_cast<std::int64_t>(model.size()) - 1);
      const std::int64_t b = std::min<std::int64_t>(static_cast<std::int64_t>(model.size()), a + pick(1, 9000));
      box.Select(a, b);
      return std::pair<std::size_t, std::size_t>(static_cast<std::size_t>(a), static_cast<std::size_t>(b));
    };

    for (int step = 0; step < 120; ++step) {
      SCOPED_TRACE(step);
      // Each step its own undo step: typing would otherwise join the last.
      box.BeginUndoStep();
      box.EndUndoStep();
      std::int64_t what = pick(0, 9);
      if (model.empty() && (what == 3 || what == 8)) what = 0;  // nothing to select
      std::string name;
      if (what == 0) {
        name = "typed";
        const std::size_t at = placeCaret();
        QTest::keyClicks(&box, QStringLiteral("G"));
        model.insert(at, "G");
        changed();
      } else if (what == 1) {
        name = "Backspace";
        const std::size_t at = placeCaret();
        QTest::keyClick(&box, Qt::Key_Backspace);
        if (at > 0) {
          model.erase(at - 1, 1);
          changed();
        }
      } else if (what == 2) {
        name = "Delete";
        const std::size_t at = placeCaret();
        QTest::keyClick(&box, Qt::Key_Delete);
        if (at < model.size()) {
          model.erase(at, 1);
          changed();
        }
      } else if (what == 3) {
        name = "selection typed over";
        const auto [a, b] = selectRange();
        QTest::keyClicks(&box, QStringLiteral("Z"));
        model.replace(a, b - a, "Z");
        changed();
      } else if (what == 4) {
        name = "Replace";
        const auto a = static_cast<std::size_t>(pick(0, static_cast<std::int64_t>(model.size())));
        const std::size_t b = std::min(model.size(), a + static_cast<std::size_t>(pick(0, 12000)));
        const std::string bytes = pick(0, 1) == 0 ? OneLine(static_cast<std::size_t>(pick(0, 9000)), 7) : "X1\nY2";
        box.Replace(static_cast<std::int64_t>(a), static_cast<std::int64_t>(b), bytes);
        model.replace(a, b - a, bytes);
        if (a != b || !bytes.empty()) changed();
        EXPECT_EQ(box.SelectionEnd(), static_cast<std::int64_t>(a + bytes.size()));
      } else if (what == 5 || what == 6) {
        name = "undo";
        if (now > 0) {
          what == 5 ? box.Undo() : QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
          model = history[--now];
        }
      } else if (what == 7) {
        name = "redo";
        if (now + 1 < history.size()) {
          box.Redo();
          model = history[++now];
        }
      } else if (what == 8) {
        name = "cut";
        const auto [a, b] = selectRange();
        QTest::keyClick(&box, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), model.substr(a, b - a));
        model.erase(a, b - a);
        changed();
      } else {
        name = "pasted";
        QApplication::clipboard()->setText(QStringLiteral("N7 G00 Z5.0"));
        const std::size_t at = placeCaret();
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        model.insert(at, "N7 G00 Z5.0");
        changed();
      }
      SCOPED_TRACE(name);
      ExpectText(box, model);
      if (HasFatalFailure()) return;
    }
    while (now > 0) {
      box.Undo();
      --now;
      ASSERT_EQ(box.Text(), history[now]);
    }
    EXPECT_EQ(BoxBytes(box), loadedBox) << "undone to the start, the pieces are the loaded ones";
  }
}

// A keystroke beside a break takes the text's character, and copying takes
// the text without the breaks.
TEST(NcTextBoxPiecesTest, KeysBesideABreakActOnTheText) {
  const std::string text = OneLine(10000);
  NcTextBox box;
  box.Load(text);
  const std::string bytes = BoxBytes(box);
  const auto firstBreak = static_cast<long>(bytes.find('\n'));
  ASSERT_GT(firstBreak, 0);
  const struct {
    const char* name;
    long caret;
    Qt::Key key;
    std::size_t erased;  // the text's byte the key takes
  } cases[] = {
      {"Backspace at the start of a piece", firstBreak + 1, Qt::Key_Backspace, static_cast<std::size_t>(firstBreak - 1)},
      {"Delete at the end of a piece", firstBreak, Qt::Key_Delete, static_cast<std::size_t>(firstBreak)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    box.Load(text);
    Send(box, QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(c.caret));
    QTest::keyClick(&box, c.key);
    std::string expected = text;
    expected.erase(c.erased, 1);
    EXPECT_EQ(box.Text(), expected);
    EXPECT_EQ(box.SelectionEnd(), static_cast<std::int64_t>(c.erased));
    box.Undo();
    EXPECT_EQ(BoxBytes(box), bytes);
    EXPECT_EQ(Send(box, QsciScintillaBase::SCI_GETMODIFY), 0);
  }
  for (const QKeySequence::StandardKey copy : {QKeySequence::Copy, QKeySequence::Cut}) {
    box.Load(text);
    box.Select(firstBreak - 5, firstBreak + 5);
    QApplication::clipboard()->clear();
    QTest::keySequence(&box, copy);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), text.substr(static_cast<std::size_t>(firstBreak - 5), 10));
  }
}

// A long line pasted with the keys is shown in pieces, as one opened from a
// file; the keys of Redo bring back what Undo took.
TEST(NcTextBoxPiecesTest, APastedLongLineIsShownInPiecesAndTheRedoKeysRedo) {
  NcTextBox box;
  const std::string opened = "%\nN10 G90\n";
  const std::string pasted = OneLine(20000);
  for (const QKeySequence& paste : {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}) {
    SCOPED_TRACE(paste.toString().toStdString());
    box.Load(opened);
    box.GoTo(2);
    QApplication::clipboard()->setText(QString::fromLatin1(pasted.data(), static_cast<qsizetype>(pasted.size())));
    QTest::keySequence(&box, paste);
    const std::string expected = "%\n" + pasted + "N10 G90\n";
    ExpectText(box, expected);
    EXPECT_LE(LongestBoxLine(box), DisplayBreaks::kPieceBytes);
    for (const QKeySequence& redo : {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}) {
      QTest::keySequence(&box, QKeySequence(Qt::CTRL | Qt::Key_Z));
      ExpectText(box, opened);
      QTest::keySequence(&box, redo);
      ExpectText(box, expected);
    }
  }
}

}  // namespace
}  // namespace qbx::shell
