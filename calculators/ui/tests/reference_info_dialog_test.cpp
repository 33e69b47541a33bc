// The reference document viewer offscreen: list, show, find, copy, print.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextTable>

#include "calculators/ui/reference_info_dialog.h"
#include "shell/ui/printer_service.h"
#include "shell/ui/prompter.h"
#include "shell/ui/tests/window_test_support.h"

namespace qbx::calculators {
namespace {

using shell::ScriptedPrompter;

// The assertion returns from this helper only, so the calling test runs on after a failed open.
// Leaving the scope destroys the QFile, which closes it, so the bytes are on disk before the next
// step reads them.
void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Builds a small RTF document: a centred bold title, the given number of "Line N of the drill
// table." paragraphs, a two by two table and a closing "End". The title goes in unescaped, so it
// must hold no braces or backslashes. The line count decides the length: 3 gives three hits for a
// search, 120 gives more than one printed page.
QByteArray Doc(const char* title, int lines) {
  QByteArray out = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\qc{\\b ";
  out += title;
  out += "}\\par\\pard ";
  for (int i = 1; i <= lines; ++i) out += "Line " + QByteArray::number(i) + " of the drill table.\\par\n";
  out += "\\trowd\\cellx1000\\cellx2000\\intbl Size\\cell Drill\\cell\\row"
         "\\trowd\\cellx1000\\cellx2000\\intbl 1/4-20\\cell #7\\cell\\row\\pard End\\par}";
  return out;
}

class ReferenceInfoWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    old_ = QDir::currentPath();
    // The dialog is constructed without a folder, so the working directory is what leads it to the
    // fixture's files. That setting belongs to the whole process, which is why TearDown puts the
    // old one back.
    QDir::setCurrent(dir_.path());
    shell::SetPrompter(&prompter_);
  }
  void TearDown() override {
    // The prompter is a member of the fixture and was handed over by address, so it is unhooked
    // before the fixture is destroyed.
    shell::SetPrompter(nullptr);
    QDir::setCurrent(old_);
  }
  // The files are written out of order and with three spellings of the extension, so a list of A,
  // b, c shows both sorting and a match that ignores case. The text file must stay out of the
  // list.
  void ThreeDocs() {
    Write(dir_.filePath("b tables.RTF"), Doc("Bravo", 120));
    Write(dir_.filePath("A first.rtf"), Doc("Alpha", 3));
    Write(dir_.filePath("c last.Rtf"), Doc("Charlie", 3));
    Write(dir_.filePath("notes.txt"), "not listed");
  }
  std::vector<QString> Messages() const {
    std::vector<QString> out;
    for (const auto& c : prompter_.CallsOf(ScriptedPrompter::Kind::Message)) out.push_back(c.text);
    return out;
  }
  QTemporaryDir dir_;
  QString old_;
  ScriptedPrompter prompter_;
};

TEST_F(ReferenceInfoWindow, ListsShowsAndKeepsItsSelectionAfterExit) {
  ThreeDocs();
  ReferenceInfoDialog w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_EQ(w.windowTitle(), "QUILLBEX - Reference Information");
  QListWidget* list = w.List();
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(0)->text(), "A first.rtf");
  EXPECT_EQ(list->item(2)->text(), "c last.Rtf");
  EXPECT_TRUE(w.Viewer()->toPlainText().startsWith("Alpha"));
  // Formats and the table reach the view.
  QTextCursor bold(w.Viewer()->document());
  // charFormat() describes the character before the cursor, so the cursor steps past the first
  // letter of the title.
  bold.movePosition(QTextCursor::NextCharacter);
  EXPECT_EQ(bold.charFormat().fontWeight(), QFont::Bold);
  // Alignment is a set of flags; the mask keeps a vertical flag from upsetting the comparison.
  EXPECT_EQ(w.Viewer()->document()->firstBlock().blockFormat().alignment() & Qt::AlignHCenter,
            Qt::AlignHCenter);
  bool tableFound = false;
  for (QTextBlock b = w.Viewer()->document()->begin(); b.isValid(); b = b.next()) {
    QTextCursor c(b);
    // currentTable() is null for blocks outside a table, so the walk passes the title and the
    // lines until it meets the first cell.
    if (auto* t = c.currentTable()) {
      tableFound = true;
      EXPECT_EQ(t->rows(), 2);
      EXPECT_EQ(t->columns(), 2);
      // Cells count from zero, so (1, 1) is the second row's drill, "#7".
      EXPECT_EQ(t->cellAt(1, 1).firstCursorPosition().block().text(), "#7");
      break;
    }
  }
  EXPECT_TRUE(tableFound);

  list->setCurrentRow(2);
  EXPECT_TRUE(w.Viewer()->toPlainText().startsWith("Charlie"));
  // The cursor is parked at the end so that position 0 after the second show can only come from a
  // reset, not from a cursor that never moved.
  QTextCursor far(w.Viewer()->document());
  far.movePosition(QTextCursor::End);
  w.Viewer()->setTextCursor(far);
  w.Exit();
  EXPECT_FALSE(w.isVisible());
  w.show();
  EXPECT_EQ(list->currentRow(), 2);
  EXPECT_TRUE(w.Viewer()->toPlainText().startsWith("Charlie"));
  EXPECT_EQ(w.Viewer()->textCursor().position(), 0);
  EXPECT_TRUE(Messages().empty());

  // Resizing keeps the panel at the bottom, full width; tiny sizes clamp.
  w.resize(500, 400);
  auto* panel = w.findChild<QWidget*>("SSPanel1");
  EXPECT_EQ(panel->width(), w.width());
  // QRect::bottom() is top + height - 1, so a panel flush with the window's lower edge ends at
  // height - 1.
  EXPECT_EQ(panel->geometry().bottom(), w.height() - 1);
  EXPECT_EQ(w.Viewer()->height(), panel->y());
  w.LayoutReferenceWindow();
  // With a minimum size in force, Qt would enlarge the 40 x 20 request and the small layout would
  // not be reached.
  w.setMinimumSize(0, 0);
  w.resize(40, 20);
  EXPECT_GE(w.Viewer()->height(), 0);
}

TEST_F(ReferenceInfoWindow, UnreadableAndMissingDocuments) {
  {
    ReferenceInfoDialog w;  // no documents: empty, no message
    w.show();
    EXPECT_EQ(w.List()->count(), 0);
    EXPECT_TRUE(w.Viewer()->toPlainText().isEmpty());
    EXPECT_TRUE(Messages().empty());
  }
  // "bad.RTF" sorts first, so it is the document selected on opening: one message and an empty
  // viewer are expected before any click.
  Write(dir_.filePath("bad.RTF"), "this is not rich text");
  Write(dir_.filePath("good.RTF"), Doc("Good", 1));
  ReferenceInfoDialog w;
  w.show();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_TRUE(Messages()[0].contains("bad.RTF")) << Messages()[0].toStdString();
  EXPECT_TRUE(w.Viewer()->toPlainText().isEmpty());
  w.List()->setCurrentRow(1);
  EXPECT_TRUE(w.Viewer()->toPlainText().startsWith("Good"));
  QFile::remove(dir_.filePath("good.RTF"));
  // The row has not changed, so the file is read again by a direct call. The failed read must also
  // clear the "Good" text left from before.
  w.ShowSelected();  // gone since the list was read
  EXPECT_EQ(Messages().size(), 2u);
  EXPECT_TRUE(w.Viewer()->toPlainText().isEmpty());
}

TEST_F(ReferenceInfoWindow, FindStepsThroughHitsAndCopyTakesTheSelection) {
  ThreeDocs();
  ReferenceInfoDialog w;
  w.show();
  // "of the drill" appears on lines 1..3: three hits, then none.
  for (int i = 0; i < 3; ++i) prompter_.QueueInput(QString("DRILL table"));
  // The fourth answer differs only in case, so the failed search comes from running out of hits,
  // not from a new phrase.
  prompter_.QueueInput(QString("drill TABLE"));
  std::vector<int> starts;
  for (int i = 0; i < 4; ++i) {
    w.Find();
    starts.push_back(w.Viewer()->textCursor().selectionStart());
  }
  // Rising starts show that each search goes on from the selection left by the one before.
  EXPECT_LT(starts[0], starts[1]);
  EXPECT_LT(starts[1], starts[2]);
  EXPECT_EQ(starts[3], starts[2]);  // no hit: the selection stays
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Word not found.");
  const auto inputs = prompter_.CallsOf(ScriptedPrompter::Kind::Input);
  EXPECT_EQ(inputs[0].text, "Text to Find");
  EXPECT_EQ(inputs[0].caption, "Refference Information");
  EXPECT_EQ(inputs[0].defaultText, "");
  // The second prompt offers the text of the first search as its default.
  EXPECT_EQ(inputs[1].defaultText, "DRILL table");

  w.Copy();
  // The clipboard gets the document's own spelling, not the capitals typed into the prompt.
  EXPECT_EQ(QApplication::clipboard()->text(), "drill table");
  // Cancel or an empty text does nothing.
  prompter_.QueueInput(std::nullopt);
  prompter_.QueueInput(QString());
  w.Find();
  w.Find();
  EXPECT_EQ(w.Viewer()->textCursor().selectedText(), "drill table");
  EXPECT_EQ(Messages().size(), 1u);

  QTextCursor none = w.Viewer()->textCursor();
  none.clearSelection();
  // textCursor() returns a copy, so clearing its selection has no effect on the viewer until it is
  // set back.
  w.Viewer()->setTextCursor(none);
  w.Copy();
  EXPECT_EQ(QApplication::clipboard()->text(), "");
}

TEST_F(ReferenceInfoWindow, PrintsCopiesAndTheSelectionToPdf) {
  ThreeDocs();
  ReferenceInfoDialog w;
  w.show();
  w.List()->setCurrentRow(1);  // "b tables": 120 lines, more than a page
  const QString pdf = dir_.filePath("out.pdf");
  shell::PdfPrinterService service(pdf);
  // The override needs a name, since it has to live as long as the prints below.
  shell::PrinterServiceOverride use(service);

  struct Case {
    int copies;
    int pagesPerCopy;  // 0: measured from the first case
  };
  shell::PrintRequest one;
  one.copies = 1;
  prompter_.QueuePrintDialog(one);
  w.Print();
  const int perCopy = shell::testing::PdfPages(pdf);
  // The multiplications below mean little with a single page, so the long document must fill at
  // least two.
  ASSERT_GE(perCopy, 2);
  for (int copies : {0, 3}) {
    SCOPED_TRACE(copies);
    shell::PrintRequest r;
    r.copies = copies;
    prompter_.QueuePrintDialog(r);
    w.Print();
    // Zero copies count as one: 0 gives perCopy x 1 pages and 3 gives perCopy x 3.
    EXPECT_EQ(shell::testing::PdfPages(pdf), perCopy * std::max(1, copies));
  }

  // A selection of two lines, printed twice: only those lines, one page each.
  QTextCursor c(w.Viewer()->document());
  ASSERT_TRUE(w.Viewer()->find("Line 5 of"));
  c = w.Viewer()->textCursor();
  c.setPosition(c.selectionStart());
  c.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 2);
  w.Viewer()->setTextCursor(c);
  shell::PrintRequest sel;
  sel.copies = 2;
  sel.selectionOnly = true;
  prompter_.QueuePrintDialog(sel);
  w.Print();
  EXPECT_TRUE(prompter_.CallsOf(ScriptedPrompter::Kind::PrintDialog).back().selectionAvailable);
  EXPECT_EQ(shell::testing::PdfPages(pdf), 2);
  const QString text = shell::testing::PdfText(pdf);
  EXPECT_TRUE(text.contains("Line 5 of the drill table.")) << text.toStdString();
  EXPECT_TRUE(text.contains("Line 6 of the drill table."));
  EXPECT_FALSE(text.contains("Line 9 of"));

  // Cancel prints nothing.
  QFile::remove(pdf);
  prompter_.QueuePrintDialog(std::nullopt);
  w.Print();
  EXPECT_FALSE(QFile::exists(pdf));

  // A file that cannot be written: "Printer Error ... occurred.".
  service.SetOutputPath(dir_.filePath("no/such/folder/out.pdf"));
  prompter_.QueuePrintDialog(one);
  w.Print();
  ASSERT_FALSE(Messages().empty());
  EXPECT_TRUE(Messages().back().startsWith("Printer Error ")) << Messages().back().toStdString();
}

}  // namespace
}  // namespace qbx::calculators
