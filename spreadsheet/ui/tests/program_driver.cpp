// Drives the spreadsheet program for the independent checks (Python with
// openpyxl, LibreOffice, numfmt):
//   sheet_program_driver workbook DIR   toolbar actions, painter, colours, pickers,
//                                       AutoSum and a sort on one sheet, saved as
//                                       DIR/toolbar.xlsx; what was done in DIR/expect.json
//   sheet_program_driver decimals       every decimal shift of a list of formats (JSON)
//   sheet_program_driver findwalk SEED  a random sparse 20 x 10 sheet and the cells
//                                       repeated Find Next finds (JSON)
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>

#include "spreadsheet/control/sheet_control.h"
#include "spreadsheet/ui/image_button.h"
#include "spreadsheet/ui/main_frame.h"
#include "spreadsheet/ui/pickers.h"
#include "spreadsheet/ui/program_state.h"
#include "spreadsheet/core/sheet_procedures.h"
#include "spreadsheet/ui/sheet_window.h"
#include "shell/ui/prompter.h"

namespace {

using qbx::spreadsheet::ui::MainFrame;
using qbx::spreadsheet::ui::Program;

// Runs the program without a user and writes down inputs, steps and outcomes as JSON for an
// outside tool to judge. One command works a whole frame through its buttons, pickers and save
// command. The other two call the core functions directly and print to standard output. Random
// data comes from std::mt19937 with a known seed and plain remainders, so the same seed gives the
// same data on any platform. Cell is the row and column pair used in the expectations.
QJsonArray Cell(int row, int col) { return QJsonArray{row, col}; }

// Works on one sheet in separate blocks of cells, so that a later step does not disturb the result
// of an earlier one. The order matters within a block: select first, then press. Returns 1 if
// expect.json cannot be opened or if a message box was shown, otherwise 0.
int Workbook(const QString& dir) {
  qbx::shell::ScriptedPrompter prompter;
  // Put in place before the frame exists, so that questions during start-up reach the script.
  // Being declared earlier, it also outlives the frame.
  qbx::shell::PrompterOverride use(prompter);
  qbx::spreadsheet::ui::ResetProgram();
  MainFrame frame;
  frame.Startup(QString());
  frame.show();
  QApplication::processEvents();
  qbx::spreadsheet::control::SheetControl& ss = *frame.ActiveBook();
  qbx::spreadsheet::Book& b = ss.book();
  QJsonObject expect;

  // AutoSum: one cell, then one row copied right.
  for (int r = 1; r <= 4; ++r) b.SetNumberRC(r, 1, r * 1.5);
  for (int r = 2; r <= 5; ++r)
    for (int c = 3; c <= 5; ++c) b.SetNumberRC(r, c, r * 10 + c);
  ss.SetActiveCell(5, 1);
  frame.AutoSum();
  ss.SetActiveCell(6, 3);
  ss.SetSelection(6, 3, 6, 5);
  frame.AutoSum();

  // Faces, alignment, number formats, sizes and fonts from the toolbar.
  for (int i = 0; i < 3; ++i) {
    // A fresh cell for each button keeps the looks from piling up on one cell.
    ss.SetActiveCell(1 + i, 7);
    frame.FaceClicked(i, false);
  }
  for (int i = 0; i < 4; ++i) {
    ss.SetActiveCell(1 + i, 8);
    frame.AlignClicked(i, false);
  }
  const char* formats[] = {"imgFormatCurrency", "imgFormatPercent", "imgFormatComma", "imgFormatFraction"};
  for (int i = 0; i < 4; ++i) {
    ss.SetActiveCell(1 + i, 9);
    b.SetNumberRC(1 + i, 9, 1234.5678);
    // The image buttons report a press as two signals, so both are sent in the order a real click
    // would give.
    emit frame.Image(formats[i])->MouseDown();
    emit frame.Image(formats[i])->MouseUp();
  }
  ss.SetActiveCell(5, 9);
  b.SetNumberRC(5, 9, 3.14159);
  emit frame.Image("imgFormatComma")->MouseDown();
  emit frame.Image("imgFormatComma")->MouseUp();
  frame.Button("SSCommand1")->click();
  ss.SetActiveCell(1, 10);
  // Changing a combo from code does not emit Qt's activated signal as a user's choice does, so the
  // handler is called by hand afterwards.
  frame.SizeCombo()->setEditText("14");
  frame.SizeComboClicked();
  ss.SetActiveCell(2, 10);
  if (frame.FontCombo()->count() > 1) {
    frame.FontCombo()->setCurrentIndex(frame.FontCombo()->count() - 1);
    frame.FontComboClicked();
  }
  // Read back from the cell, because the last font in the combo depends on the machine.
  expect["fontName"] = QString::fromStdString(b.FormatRC(2, 10).font.name);

  // The painter: a 2 x 2 source of four looks over a 3 x 5 target.
  struct Look { int16_t pattern; uint32_t fg; const char* format; bool bold; int16_t twips; int16_t align; int16_t bottom; };
  // The looks differ in pattern, colour, number format, font size, alignment and bottom border, so
  // a format painted into the wrong cell shows up.
  const Look looks[4] = {{1, 0x0000FF, "0.00", true, 200, 2, 1},
                         {2, 0x00FF00, "0%", false, 240, 3, 2},
                         {7, 0xFF0000, "#,##0", true, 280, 4, 6},
                         {0, 0x000000, "0.0", false, 320, 1, 0}};
  for (int i = 0; i < 4; ++i) {
    const Look& l = looks[i];
    // Lays the four looks out as a 2 x 2 block: index 0 goes to row 1, column 11 and index 3 to
    // row 2, column 12.
    b.SetActiveCell(1 + i / 2, 11 + i % 2);
    b.SetPattern(l.pattern, l.fg, 0xFFFFFF);
    b.SetNumberFormat(l.format);
    // The size is handed over as a negative number of twips. A twip is a twentieth of a point, so
    // 200 stands for 10 points.
    b.SetFont("DejaVu Sans", static_cast<int16_t>(-l.twips), l.bold, false, false, false, 0, false, false);
    b.SetAlignment(l.align, false, 3, 0);
    b.SetBorder(-1, -1, -1, -1, l.bottom, -1, 0xFFFFFFFF, 0, 0, 0, 0);
  }
  // The source must be selected when the painter is clicked and the target when the formats are
  // pasted. A target of 3 x 5 is no whole multiple of 2 x 2, so the check also covers its cut-off
  // edges.
  ss.SetSelection(1, 11, 2, 12);
  frame.FormatPainterClicked();
  ss.SetSelection(5, 11, 7, 15);
  frame.ActiveSheet()->PastePainterFormats();
  expect["painterSource"] = QJsonArray{1, 11, 2, 12};
  expect["painterTarget"] = QJsonArray{5, 11, 7, 15};

  // Colours through the pickers and the labels.
  ss.SetSelection(1, 17, 2, 18);
  frame.FillColorButtonClicked();
  // The picker's rows hold eight entries: row 2, column 3 is 8 + 3 = 11, and row 1, column 5 is
  // entry 5.
  frame.ColorPicker()->ClickCell(2, 3);  // entry 11
  ss.SetSelection(3, 17, 3, 17);
  frame.TextColorButtonClicked();
  frame.ColorPicker()->ClickCell(1, 3);  // entry 3
  b.SetActiveCell(4, 17);
  // The cell gets a pattern before the pick, so that a fill colour is also tried on a cell that is
  // already hatched.
  b.SetPattern(7, 0, 0xFFFFFF);
  ss.SetSelection(4, 17, 4, 17);
  frame.FillColorButtonClicked();
  frame.ColorPicker()->ClickCell(1, 5);  // entry 5 on a hatch
  // The selection has four cells, but the list names just its first and last corner.
  expect["fill"] = QJsonObject{{"cells", QJsonArray{Cell(1, 17), Cell(2, 18)}}, {"entry", 11}};
  expect["text"] = QJsonObject{{"cells", QJsonArray{Cell(3, 17)}}, {"entry", 3}};
  expect["hatch"] = QJsonObject{{"cells", QJsonArray{Cell(4, 17)}}, {"entry", 5}};

  // Borders from the picker.
  struct BorderPick { int r1, c1, r2, c2, preset; };
  // An empty row lies between the blocks, so no two of them share an edge and one preset cannot
  // change another's border.
  for (const BorderPick& p : {BorderPick{2, 19, 2, 19, 9}, BorderPick{4, 19, 4, 19, 4}, BorderPick{6, 19, 7, 20, 11}}) {
    ss.SetSelection(p.r1, p.c1, p.r2, p.c2);
    frame.BorderButtonClicked();
    frame.BorderPicker()->PresetButton(p.preset)->click();
  }

  // A sort, descending on the three first columns.
  std::mt19937 random(2018);
  QJsonArray rows;
  for (int r = 10; r <= 19; ++r) {
    QJsonArray row;
    for (int c = 1; c <= 3; ++c) {
      const int v = static_cast<int>(random() % 4);
      b.SetNumberRC(r, c, v);
      row.append(v);
    }
    rows.append(row);
  }
  // The rows are recorded as they were before the sort, so the reader can sort them independently.
  // A minus sign in the keys marks a descending column.
  expect["sortRows"] = rows;
  expect["sortKeys"] = QJsonArray{-1, -2, -3};
  ss.SetSelection(10, 1, 19, 3);
  emit frame.Image("imgSortDescending")->MouseDown();
  emit frame.Image("imgSortDescending")->MouseUp();

  QJsonArray palette;
  // The pickers' expectations give entry numbers, which are looked up in this list. A double holds
  // a 32-bit colour exactly.
  for (int e = 1; e <= 56; ++e) palette.append(static_cast<double>(b.PaletteEntry(e)));
  expect["palette"] = palette;

  const QString path = dir + "/toolbar.xlsx";
  // Queued first, because the save command asks for the file name while it runs.
  prompter.QueueSaveFile(path);
  frame.SaveSheetAs();
  QFile out(dir + "/expect.json");
  if (!out.open(QIODevice::WriteOnly)) return 1;
  out.write(QJsonDocument(expect).toJson());
  for (const auto& call : prompter.CallsOf(qbx::shell::ScriptedPrompter::Kind::Message))
    std::cerr << "message: " << call.text.toStdString() << "\n";
  // Clears the changed mark so that closing the frame has nothing to ask about.
  for (qbx::spreadsheet::ui::SheetWindow* w : frame.Sheets()) w->SS().SetModified(false);
  return prompter.CallsOf(qbx::shell::ScriptedPrompter::Kind::Message).empty() ? 0 : 1;
}

// Shifts each of the 16 formats three times in both directions, which gives 96 records. A beep is
// recorded but does not end the chain.
int Decimals() {
  const char* formats[] = {"General", "0", "0.00", "#,##0", "#,##0.00_);(#,##0.00)", "$#,##0.00_);($#,##0.00)",
                           "0.00E+00", "0%", "0.00%", "[Red]0.0", "#,##0.00 \"mm\"", "0.0_)", "[Blue]0;[Red]-0",
                           "#,##0.000_);[Red](#,##0.000)", "0.0E+0", "# ?/?"};
  QJsonArray results;
  for (const char* f : formats) {
    for (int direction : {-1, 0}) {
      std::string code = f;
      for (int step = 0; step < 3; ++step) {
        const qbx::spreadsheet::DecimalShift s = qbx::spreadsheet::ShiftDecimal(code, direction);
        results.append(QJsonObject{{"from", QString::fromStdString(code)}, {"direction", direction},
                                   {"to", QString::fromStdString(s.format)}, {"beep", s.beep}});
        // The result becomes the next input, so the steps build on one another.
        code = s.format;
      }
    }
  }
  std::cout << QJsonDocument(results).toJson(QJsonDocument::Compact).toStdString() << "\n";
  return 0;
}

// Fills a book from the seed, then runs each of the eight settings from each of the six starting
// cells. The output lists the filled cells too, so the reader can search them without the program.
int FindWalk(unsigned seed) {
  std::mt19937 random(seed);
  qbx::spreadsheet::Book b;
  QJsonArray cells;
  // The texts differ in case and in whole or partial match, and three of the numbers lie close to
  // 12.34, so the options have something to tell apart.
  const char* texts[] = {"ab", "Ab", "abc", "xABx", "b", "AB"};
  const double numbers[] = {12.34, 12.3456, 12.35, 5, -2.5, 12.339};
  for (int r = 1; r <= 20; ++r) {
    for (int c = 1; c <= 10; ++c) {
      // Rolls 0 and 1 give a text, 2 and 3 a number, and the other six leave the cell empty.
      const unsigned roll = random() % 10;
      if (roll < 2) {
        const char* t = texts[random() % 6];
        b.SetTextRC(r, c, t);
        // The third value is the kind of cell, 2 for text and 1 for a number.
        cells.append(QJsonArray{r, c, 2, t});
      } else if (roll < 4) {
        const double v = numbers[random() % 6];
        b.SetNumberRC(r, c, v);
        cells.append(QJsonArray{r, c, 1, v});
      }
    }
  }
  QJsonArray searches;
  struct Setting { bool byColumns, numbers, matchCase, entire; const char* text; };
  const Setting settings[] = {{false, false, false, false, "ab"}, {true, false, false, false, "ab"},
                              {false, false, true, true, "Ab"},   {true, false, false, true, "ab"},
                              {false, true, false, false, "12.34"}, {true, true, false, false, "-2.5"},
                              {false, false, false, false, "zzz"}, {true, true, false, false, "99"}};
  // Two of the starts lie outside the filled area: row 25 is below it and column 14 is to its
  // right.
  const int starts[][2] = {{1, 1}, {20, 10}, {7, 4}, {25, 3}, {3, 14}, {15, 1}};
  for (const Setting& s : settings) {
    for (const auto& start : starts) {
      qbx::spreadsheet::FindOptions o;
      o.byColumns = s.byColumns;
      o.numbers = s.numbers;
      o.matchCase = s.matchCase;
      o.entireCell = s.entire;
      o.text = s.text;
      // For a text such as "ab" atof gives 0. Those settings have numbers switched off.
      o.number = std::atof(s.text);
      b.SetActiveCell(start[0], start[1]);
      QJsonArray found;
      // The start is set once, before the loop. FindNext receives just the book and the options,
      // so repeated calls continue from the book's own active cell, which is recorded even when
      // nothing was found.
      for (int i = 0; i < 12; ++i) {
        const qbx::spreadsheet::FindResult r = qbx::spreadsheet::FindNext(b, o);
        const char* outcome = r.outcome == qbx::spreadsheet::FindOutcome::Found ? "found"
                              : r.outcome == qbx::spreadsheet::FindOutcome::NotFound ? "not found" : "no data";
        found.append(QJsonArray{outcome, b.Row(), b.Col()});
      }
      searches.append(QJsonObject{{"byColumns", s.byColumns}, {"numbers", s.numbers}, {"matchCase", s.matchCase},
                                  {"entire", s.entire}, {"text", s.text}, {"start", QJsonArray{start[0], start[1]}},
                                  {"found", found}});
    }
  }
  std::cout << QJsonDocument(QJsonObject{{"cells", cells}, {"searches", searches}}).toJson(QJsonDocument::Compact).toStdString()
            << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Qt chooses its platform when QApplication is constructed, so this must come first. A value
  // already set is kept, which lets the driver run on a real screen.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  if (command == "workbook" && argc == 3) return Workbook(QString::fromLocal8Bit(argv[2]));
  if (command == "decimals") return Decimals();
  // atoi turns a seed that is not a number into 0, so such a call still runs.
  if (command == "findwalk" && argc == 3) return FindWalk(static_cast<unsigned>(std::atoi(argv[2])));
  std::cerr << "usage: sheet_program_driver workbook DIR | decimals | findwalk SEED\n";
  // Wrong usage ends with 2, which keeps it apart from the 1 of a failed workbook run.
  return 2;
}
