// The real Save As dialog, driven as a user drives it: the type chosen in it
// decides the file written for a bare name.
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include "shell/ui/tests/window_test_support.h"
#include "spreadsheet/ui/tests/frame_fixture.h"

namespace qbx::spreadsheet::ui::test {
namespace {

using shell::testing::WhenModal;

class SaveDialogTest : public FrameTest {
 protected:
  // Answers the next file dialog: opens folder, chooses the type filter (when
  // given), types name and presses Enter; the dialog's title goes to *title.
  void AnswerSaveDialog(const QString& filter, const QString& name, QString* title = nullptr) {
    const QString folder = dir_.path();
    WhenModal([=](QWidget* w) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
      if (title != nullptr) *title = dialog->windowTitle();
      dialog->setDirectory(folder);
      if (!filter.isEmpty()) {
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        const int i = types->findText(filter);
        ASSERT_GE(i, 0) << filter.toStdString();
        types->setCurrentIndex(i);
        emit types->activated(i);
      }
      auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(edit, nullptr);
      if (name.isEmpty()) {
        dialog->reject();
        return;
      }
      edit->clear();
      QTest::keyClicks(edit, name);
      QTest::keyClick(edit, Qt::Key_Return);
    });
  }
  static QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  shell::QtPrompter real_;
};

// Mended: a bare name typed with "CSV (*.csv)" chosen was saved as a
// workbook under that bare name.
TEST_F(SaveDialogTest, TheChosenTypeDecidesNameAndFormatOfABareName) {
  struct Case {
    const char* filter;
    const char* typed;
    const char* written;
    const char* starts;  // the file's first bytes
  };
  const Case cases[] = {
      {"CSV (*.csv)", "parts", "parts.csv", "1,2"},
      {"Text (*.txt)", "bores", "bores.txt", "1\t2"},
      {"Workbook (*.xlsx)", "plate", "plate.xlsx", "PK"},
      {"", "stock", "stock.xlsx", "PK"},  // the dialog starts at the workbook type
      {"CSV (*.csv)", "run 1.5", "run 1.5.csv", "1,2"},  // a dot is not an extension
      {"Workbook (*.xlsx)", "list.CSV", "list.CSV", "1,2"},  // a typed type's extension wins
  };
  shell::PrompterOverride use(real_);
  Book().SetNumberRC(1, 1, 1);
  Book().SetNumberRC(1, 2, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.filter) + " " + c.typed);
    AnswerSaveDialog(QString::fromLatin1(c.filter), QString::fromLatin1(c.typed));
    Frame().Click("FileSaveAs");
    const QString written = Path(QString::fromLatin1(c.written));
    EXPECT_TRUE(Bytes(written).startsWith(c.starts)) << Bytes(written).left(20).toStdString();
    if (QString(c.typed) != c.written) {
      EXPECT_FALSE(QFileInfo::exists(Path(QString::fromLatin1(c.typed))));
    }
    EXPECT_EQ(Sheet()->windowTitle(), written);
    // The next plain Save writes the same type there.
    Book().SetNumberRC(1, 1, 1);
    Frame().Click("FileSave");
    EXPECT_TRUE(Bytes(written).startsWith(c.starts));
  }
}

// Mended: the Save As asked at Exit carried the program's title alone; with
// several workbooks open nobody could tell which one it was for.
TEST_F(SaveDialogTest, SaveAsOnClosingNamesTheWorkbookItIsFor) {
  shell::PrompterOverride use(real_);
  SheetWindow* first = Sheet();
  ASSERT_EQ(first->windowTitle(), "Sheet1");
  Book().SetNumberRC(1, 1, 1);
  Frame().Click("FileNew");
  ASSERT_EQ(Sheet()->windowTitle(), "Sheet2");  // active, unchanged
  QString title;
  AnswerSaveDialog({}, {}, &title);  // cancelled
  Frame().Click("FileExit");
  EXPECT_EQ(title, "Quillbex 2009 Spread Sheet - Sheet1");
  EXPECT_TRUE(Frame().Sheets().contains(first));
  EXPECT_EQ(first->SS().book().NumberRC(1, 1), 1);

  Frame().ActivateSheet(first);
  title.clear();
  AnswerSaveDialog({}, {}, &title);
  Frame().Click("FileClose");
  EXPECT_EQ(title, "Quillbex 2009 Spread Sheet - Sheet1");
  EXPECT_TRUE(Frame().Sheets().contains(first));

  // File > Save As names the program alone: it is for the active workbook.
  title.clear();
  AnswerSaveDialog({}, {}, &title);
  Frame().Click("FileSaveAs");
  EXPECT_EQ(title, "Quillbex 2009 Spread Sheet");
}

}  // namespace
}  // namespace qbx::spreadsheet::ui::test
