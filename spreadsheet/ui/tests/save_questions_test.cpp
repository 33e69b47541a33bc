// Save loses nothing without the user's word: another program's workbook
// whose parts Save does not keep, and a text file that holds one sheet.
#include <QFile>
#include <QFileInfo>

#include "spreadsheet/files/zip_archive.h"
#include "spreadsheet/ui/tests/frame_fixture.h"

namespace qbx::spreadsheet::ui::test {
namespace {

using qbx::shell::MessageAnswer;
using qbx::shell::MessageButtons;

class SaveQuestionsTest : public FrameTest {
 protected:
  // Another program's workbook: two sheets, the second hidden, and two conditional formats.
  QString MakeForeignBook() {
    const std::string main = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                             "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const std::string rels = "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    const std::string type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    auto sheet = [&](const std::string& after) {
      return "<?xml version=\"1.0\"?><worksheet " + main + "><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>" +
             after + "</worksheet>";
    };
    const std::string bytes = spreadsheet::files::MakeZip({
        {"_rels/.rels", rels + "<Relationship Id=\"rId1\" Type=\"" + type + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<?xml version=\"1.0\"?><workbook " + main + "><sheets><sheet name=\"Bores\" sheetId=\"1\" r:id=\"rId1\"/>"
                            "<sheet name=\"Old\" sheetId=\"2\" state=\"hidden\" r:id=\"rId2\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", rels + "<Relationship Id=\"rId1\" Type=\"" + type + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                                       "<Relationship Id=\"rId2\" Type=\"" + type + "worksheet\" Target=\"worksheets/sheet2.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", sheet("<conditionalFormatting sqref=\"A1\"><cfRule type=\"cellIs\" dxfId=\"0\" priority=\"1\" operator=\"greaterThan\"><formula>0</formula></cfRule></conditionalFormatting>"
                                           "<conditionalFormatting sqref=\"A2\"><cfRule type=\"cellIs\" dxfId=\"0\" priority=\"2\" operator=\"lessThan\"><formula>0</formula></cfRule></conditionalFormatting>")},
        {"xl/worksheets/sheet2.xml", sheet("")},
    });
    const QString path = Path("foreign.xlsx");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
  }
  static QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

const QString kDropped = "This workbook holds 2 conditional formats that are not kept: Save will drop them.";

// Mended: Save wrote another program's workbook without its conditional
// formats, pictures, pivot tables ... and without a word.
TEST_F(SaveQuestionsTest, WhatSaveDropsIsNamedAtOpenAndAskedBeforeTheFirstSave) {
  const QString path = MakeForeignBook();
  const QByteArray original = Bytes(path);
  Frame().OpenSheet(path);
  EXPECT_EQ(Messages(), QStringList{kDropped});
  SheetWindow* window = Sheet();
  Book().SetNumberRC(2, 1, 77);
  // No keeps the file as it is and offers Save As; cancelled, the work stays open.
  prompter_.QueueMessage(MessageAnswer::No);
  prompter_.QueueSaveFile(std::nullopt);
  Frame().Click("FileSave");
  auto asked = prompter_.CallsOf(Kind::Message);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, kDropped + " Save anyway?");
  EXPECT_EQ(asked[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(prompter_.CallsOf(Kind::SaveFile).size(), 1u);
  EXPECT_EQ(Bytes(path), original);
  prompter_.ClearCalls();
  // Closing asks the same; No and a cancelled Save As keep the window and the number.
  prompter_.QueueMessage(MessageAnswer::No);
  prompter_.QueueSaveFile(std::nullopt);
  Frame().Click("FileExit");
  EXPECT_TRUE(Frame().Sheets().contains(window));
  EXPECT_EQ(Book().NumberRC(2, 1), 77);
  EXPECT_EQ(Bytes(path), original);
  prompter_.ClearCalls();
  // Yes writes; the next Save asks nothing more.
  prompter_.QueueMessage(MessageAnswer::Yes);
  Frame().Click("FileSave");
  EXPECT_EQ(Messages().size(), 1);
  EXPECT_NE(Bytes(path), original);
  const QByteArray saved = Bytes(path);  // the hidden sheet stays hidden
  EXPECT_NE(spreadsheet::files::ReadZip(std::string_view(saved.data(), static_cast<size_t>(saved.size())))
                .at("xl/workbook.xml")
                .find("<sheet name=\"Old\" sheetId=\"2\" state=\"hidden\""),
            std::string::npos);
  Book().SetNumberRC(3, 1, 78);
  Frame().Click("FileSave");
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(SaveQuestionsTest, NoAndSaveAsElsewhereLeavesTheOtherProgramsFileAlone) {
  const QString path = MakeForeignBook();
  const QByteArray original = Bytes(path);
  Frame().OpenSheet(path);
  Messages();
  Book().SetNumberRC(2, 1, 77);
  const QString elsewhere = Path("mine.xlsx");
  prompter_.QueueMessage(MessageAnswer::No);
  prompter_.QueueSaveFile(elsewhere);
  Frame().Click("FileSave");
  EXPECT_EQ(Bytes(path), original);
  EXPECT_EQ(Sheet()->windowTitle(), elsewhere);
  EXPECT_FALSE(Book().Modified());
  EXPECT_EQ(Messages().size(), 1);
  // One part alone is named in the singular.
  Book().SetDroppedAtSave({{"picture", "pictures", 1}});
  Book().SetNumberRC(2, 1, 78);
  prompter_.QueueMessage(MessageAnswer::No);
  prompter_.QueueSaveFile(std::nullopt);
  Frame().Click("FileSave");
  EXPECT_EQ(Messages(), QStringList{"This workbook holds 1 picture that is not kept: Save will drop it. Save anyway?"});
  // Save As onto the file it came from asks too.
  Frame().OpenSheet(path);
  Messages();
  prompter_.QueueSaveFile(path);
  prompter_.QueueMessage(MessageAnswer::Yes);  // replace it
  prompter_.QueueMessage(MessageAnswer::No);   // but not drop its parts
  Frame().Click("FileSaveAs");
  EXPECT_EQ(Bytes(path), original);
}

// Mended: Save As CSV of a workbook of several sheets wrote the active one
// without a word, and a later Save lost the changes to the others.
TEST_F(SaveQuestionsTest, ATextFileHoldsOneSheetAndTheUserIsTold) {
  Book().SetNumberRC(1, 1, 1);
  Book().EditInsertSheets();
  Book().SetSheetName(1, "Mill");
  Book().SetNumberRC(1, 1, 2);
  SS().SetSheet(2);
  ASSERT_EQ(Book().SheetName(2), "Sheet1");
  const QString csv = Path("one.csv");
  prompter_.QueueSaveFile(csv);
  prompter_.QueueMessage(MessageAnswer::Cancel);
  Frame().Click("FileSaveAs");
  auto asked = prompter_.CallsOf(Kind::Message);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, "A CSV file holds one sheet: only the sheet \"Sheet1\" is written to " + csv +
                               "; the other sheet is not.");
  EXPECT_EQ(asked[0].buttons, MessageButtons::OkCancel);
  EXPECT_FALSE(QFileInfo::exists(csv));
  prompter_.ClearCalls();
  prompter_.QueueSaveFile(csv);
  prompter_.QueueMessage(MessageAnswer::Ok);
  Frame().Click("FileSaveAs");
  EXPECT_EQ(Bytes(csv).trimmed(), "1");
  Messages();
  // A change on the written sheet saves without a question ...
  Book().SetNumberRC(1, 1, 3);
  Frame().Click("FileSave");
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(Bytes(csv).trimmed(), "3");
  // ... a change on another sheet is named, and Cancel writes nothing.
  SS().SetSheet(1);
  Book().SetNumberRC(1, 1, 4);
  SS().SetSheet(2);
  Book().SetNumberRC(1, 1, 5);
  prompter_.QueueMessage(MessageAnswer::Cancel);
  Frame().Click("FileSave");
  EXPECT_EQ(Messages(), QStringList{"Only the sheet \"Sheet1\" is written to " + csv +
                                    ": the changes to the sheet \"Mill\" are not saved."});
  EXPECT_EQ(Bytes(csv).trimmed(), "3");
  // Mended: saved from another sheet, the file took that sheet instead of
  // the one chosen at Save As.
  prompter_.QueueMessage(MessageAnswer::Ok);
  Frame().Click("FileSave");
  Messages();
  SS().SetSheet(1);
  Book().SetNumberRC(1, 1, 6);
  prompter_.QueueMessage(MessageAnswer::Ok);
  Frame().Click("FileSave");
  EXPECT_EQ(Messages(), QStringList{"Only the sheet \"Sheet1\" is written to " + csv +
                                    ": the changes to the sheet \"Mill\" are not saved."});
  EXPECT_EQ(Bytes(csv).trimmed(), "5");
  EXPECT_EQ(Book().Sheet(), 1);
  SS().SetSheet(2);
  Book().SetNumberRC(1, 1, 7);  // the change to Mill was told once
  Frame().Click("FileSave");
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(Bytes(csv).trimmed(), "7");
}

}  // namespace
}  // namespace qbx::spreadsheet::ui::test
