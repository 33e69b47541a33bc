// The frame's menu tree and the handlers of its items.
#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

#include "spreadsheet/control/sheet_control.h"
#include "spreadsheet/core/insert_delete_codes.h"
#include "spreadsheet/core/sheet_data.h"
#include "spreadsheet/ui/find_dlg.h"
#include "spreadsheet/ui/main_frame.h"
#include "spreadsheet/ui/option_dialogs.h"
#include "spreadsheet/ui/program_state.h"
#include "spreadsheet/ui/sheet_window.h"
#include "spreadsheet/ui/spc_chart_hook.h"
#include "shell/ui/prompter.h"
#include "spreadsheet/ui/window_arrange.h"

namespace qbx::spreadsheet::ui {

using spreadsheet::control::SheetControl;
using spreadsheet::DeleteCode;
using spreadsheet::InsertCode;
using spreadsheet::InsertDeleteCode;

// Creates one menu item and files it in items_ under its name, which is how Item, Click and the
// toolbar toggles find it later. Names must be unique across all menus, because a second insert
// under the same name would replace the first entry.
QAction* MainFrame::AddItem(QMenu* menu, const QString& name, const QString& caption,
                            const QKeySequence& shortcut, std::function<void()> handler) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  // Items without a shortcut pass an empty sequence. With the window context a shortcut works
  // while the frame is the active window, whichever child has the focus.
  if (!shortcut.isEmpty()) {
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
  }
  // triggered carries a checked flag that the handlers don't take, so a small lambda drops it. The
  // handler is moved into that lambda, which lives as long as the connection.
  connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
  items_.insert(name, action);
  return action;
}

// Separators go into items_ as well, so their names share one name space with the real items.
void MainFrame::AddSeparator(QMenu* menu, const QString& name) {
  QAction* sep = menu->addSeparator();
  sep->setObjectName(name);
  items_.insert(name, sep);
}

QAction* MainFrame::Item(const QString& name) const { return items_.value(name, nullptr); }
QMenu* MainFrame::Menu(const QString& name) const { return menus_.value(name, nullptr); }

// Runs an item by name along the same path as a user's click: a checkable item flips its mark
// first, and a disabled one does nothing. An unknown name is ignored.
void MainFrame::Click(const QString& name) {
  if (QAction* action = Item(name)) action->trigger();
}

// Common path for items that run one member of the active workbook or its control. Without a sheet
// nothing happens. An exception is shown and ends the call, so neither BookChanged nor
// ReportControlError sees a code from a member that threw.
void MainFrame::ControlItem(const std::function<int(SheetControl&)>& member, ChangeMark mark) {
  if (!HasSheets()) return;
  SheetControl* book = ActiveBook();
  if (book == nullptr) return;
  int code = 0;
  try {
    code = member(*book);
  } catch (const std::exception& e) {
    ShowControlError(QString::fromStdString(e.what()));
    return;
  }
  // Members called directly on the workbook need this call to tell the control about the change.
  // Items passed with kByControl, which here are the control's own dialogs, skip it.
  if (mark == ChangeMark::kByProgram) book->BookChanged(code);
  ReportControlError(static_cast<int16_t>(code));
}

// Counterpart of ControlItem for drawn objects: it goes through the active window, drops the
// member's return code and lets each item choose when the sheet gets the focus. After an exception
// the focus step is skipped.
void MainFrame::ObjectItem(const std::function<int(SheetControl&)>& member, bool focusFirst, bool focusAfter,
                           bool catchErrors) {
  SheetWindow* sheet = ActiveSheet();
  if (sheet == nullptr) return;
  if (focusFirst) sheet->SS().setFocus();
  try {
    // The object members mark the workbook changed when they change it.
    member(sheet->SS());
  } catch (const std::exception& e) {
    // The exception stops here in both cases; catchErrors only decides whether the user sees its
    // text.
    if (catchErrors) ShowControlError(QString::fromStdString(e.what()));
    return;
  }
  if (focusAfter) sheet->SS().setFocus();
}

// Builds the whole menu bar once. The handlers capture only this and look up the active sheet when
// they run, so the menus can be built before any sheet exists and stay valid as sheets come and
// go.
void MainFrame::BuildMenus() {
  QMenuBar* bar = menuBar();
  auto menu = [&](const QString& name, const QString& caption) {
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(name);
    // A menu is shown in the bar through its own action, so both objects get the name and a search
    // by object name can find either. Only the menu itself is kept in menus_.
    m->menuAction()->setObjectName(name);
    menus_.insert(name, m);
    return m;
  };
  const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };

  // File.
  QMenu* file = menu(QStringLiteral("File"), QStringLiteral("&File"));
  AddItem(file, QStringLiteral("FileNew"), QStringLiteral("&New            "), ctrl(Qt::Key_N), [this] { NewSheet(); });
  AddItem(file, QStringLiteral("FileOpen"), QStringLiteral("&Open..."), ctrl(Qt::Key_O), [this] { OpenSheet(QString()); });
  AddItem(file, QStringLiteral("FileClose"), QStringLiteral("&Close"), {}, [this] {
    if (!HasSheets()) return;
    if (SheetWindow* sheet = ActiveSheet()) {
      // close() returns false when the window refuses to close, for instance because its close
      // event was ignored. The window is deleted only after it agreed, so a refusal keeps the
      // sheet and its data.
      if (sheet->close()) delete sheet;
    }
  });
  AddItem(file, QStringLiteral("FileSave"), QStringLiteral("&Save"), ctrl(Qt::Key_S), [this] { SaveSheet(); });
  // SaveSheetAs is reached only with a sheet open, while the plain save item above calls its
  // method without a test.
  AddItem(file, QStringLiteral("FileSaveAs"), QStringLiteral("Save &As..."), {}, [this] {
    if (HasSheets()) SaveSheetAs();
  });
  AddSeparator(file, QStringLiteral("sep1"));
  // Workbook members return a code that ControlItem both hands to BookChanged and reports, so
  // items like this one need no handler of their own.
  AddItem(file, QStringLiteral("FilePrintArea"), QStringLiteral("Print Ar&ea"), {},
          [this] { ControlItem([](SheetControl& b) { return b.book().SetPrintAreaFromSelection(); }); });
  AddItem(file, QStringLiteral("FilePrintTitles"), QStringLiteral("Print &Titles"), {},
          [this] { ControlItem([](SheetControl& b) { return b.book().SetPrintTitlesFromSelection(); }); });
  AddSeparator(file, QStringLiteral("sep2"));
  AddItem(file, QStringLiteral("FilePrint"), QStringLiteral("&Print"), ctrl(Qt::Key_P), [this] { PrintSheet(); });
  // The dialog belongs to the control, so kByControl is passed and ControlItem only reports the
  // returned code.
  AddItem(file, QStringLiteral("FilePageSetup"), QStringLiteral("Pa&ge Setup..."), {},
          [this] { ControlItem([](SheetControl& b) { return b.FilePageSetupDlg(); }, ChangeMark::kByControl); });
  AddItem(file, QStringLiteral("FilePrintSetup"), QStringLiteral("P&rint Setup..."), {},
          [this] { ControlItem([](SheetControl& b) { return b.FilePrintSetupDlg(); }, ChangeMark::kByControl); });
  AddSeparator(file, QStringLiteral("sep3"));
  AddItem(file, QStringLiteral("FileExit"), QStringLiteral("E&xit"), {}, [this] { FileExit(); });

  // Edit.
  QMenu* edit = menu(QStringLiteral("Edit"), QStringLiteral("&Edit"));
  AddItem(edit, QStringLiteral("EditCut"), QStringLiteral("Cu&t"), ctrl(Qt::Key_X), [this] { CutSelection(); });
  AddItem(edit, QStringLiteral("EditCopy"), QStringLiteral("&Copy"), ctrl(Qt::Key_C), [this] { CopySelection(); });
  AddItem(edit, QStringLiteral("EditPaste"), QStringLiteral("&Paste"), ctrl(Qt::Key_V), [this] { PasteClipboard(); });
  AddSeparator(edit, QStringLiteral("sep4"));
  AddItem(edit, QStringLiteral("InsertClear"), QStringLiteral("Clear"), {}, [this] { ClearSelection(); });
  AddSeparator(edit, QStringLiteral("sep5"));
  AddItem(edit, QStringLiteral("EditInsert"), QStringLiteral("&Insert"), ctrl(Qt::Key_I), [this] { EditInsertClicked(); });
  AddItem(edit, QStringLiteral("Delete"), QStringLiteral("&Delete"), ctrl(Qt::Key_K), [this] { DeleteClicked(); });
  AddItem(edit, QStringLiteral("EditInsSheet"), QStringLiteral("Insert Sheet"), {}, [this] {
    if (!HasSheets()) return;
    if (SheetControl* b = ActiveBook()) {
      // The insertion changes which sheet of the workbook is current, so the control is then set
      // to the sheet the workbook names. Without that second step the view could stay on the
      // former sheet.
      b->BookChanged(b->book().EditInsertSheets());
      b->SetSheet(b->book().Sheet());
    }
  });
  AddItem(edit, QStringLiteral("EditDelSheet"), QStringLiteral("Delete Sheet"), {}, [this] { DeleteSheetClicked(); });
  AddSeparator(edit, QStringLiteral("sep6"));
  AddItem(edit, QStringLiteral("EditCopyRight"), QStringLiteral("Copy &Right"), ctrl(Qt::Key_R),
          [this] { ControlItem([](SheetControl& b) { return b.book().EditCopyRight(); }); });
  AddItem(edit, QStringLiteral("EditCopyDown"), QStringLiteral("Copy D&own"), ctrl(Qt::Key_D),
          [this] { ControlItem([](SheetControl& b) { return b.book().EditCopyDown(); }); });
  AddSeparator(edit, QStringLiteral("sep7"));
  // The dialog opens even with no sheet; FindNext makes that test itself at each search.
  AddItem(edit, QStringLiteral("EditFind"), QStringLiteral("&Find..."), ctrl(Qt::Key_F), [this] { FindDialog()->ShowModeless(); });
  AddItem(edit, QStringLiteral("EditGoto"), QStringLiteral("&Goto..."), QKeySequence(Qt::Key_F5),
          [this] { ControlItem([](SheetControl& b) { return b.GotoDlg(); }, ChangeMark::kByControl); });
  AddSeparator(edit, QStringLiteral("sep8"));
  AddItem(edit, QStringLiteral("EditRecalc"), QStringLiteral("R&ecalc"), QKeySequence(Qt::Key_F9),
          [this] { ControlItem([](SheetControl& b) { return b.book().Recalc(); }); });
  AddItem(edit, QStringLiteral("EditCalculation"), QStringLiteral("C&alculation..."), {},
          [this] { ControlItem([](SheetControl& b) { return b.CalculationDlg(); }, ChangeMark::kByControl); });
  AddItem(edit, QStringLiteral("DefineName"), QStringLiteral("Define &Name..."), {},
          [this] { ControlItem([](SheetControl& b) { return b.DefinedNameDlg(); }, ChangeMark::kByControl); });
  AddSeparator(edit, QStringLiteral("sep9"));
  AddItem(edit, QStringLiteral("Sort"), QStringLiteral("&Sort..."), {},
          [this] { ControlItem([](SheetControl& b) { return b.SortDlg(); }, ChangeMark::kByControl); });

  // Format.
  QMenu* format = menu(QStringLiteral("Format"), QStringLiteral("Forma&t"));
  AddItem(format, QStringLiteral("FormatAlignment"), QStringLiteral("&Alignment..."), {},
          [this] { ControlItem([](SheetControl& b) { return b.FormatAlignmentDlg(); }, ChangeMark::kByControl); });
  AddItem(format, QStringLiteral("FormatFont"), QStringLiteral("&Font..."), {},
          [this] { ControlItem([](SheetControl& b) { return b.FormatFontDlg(); }, ChangeMark::kByControl); });
  AddItem(format, QStringLiteral("FormatBorder"), QStringLiteral("&Border..."), {},
          [this] { ControlItem([](SheetControl& b) { return b.FormatBorderDlg(); }, ChangeMark::kByControl); });
  AddItem(format, QStringLiteral("FormatPattern"), QStringLiteral("&Pattern..."), {},
          [this] { ControlItem([](SheetControl& b) { return b.FormatPatternDlg(); }, ChangeMark::kByControl); });
  AddItem(format, QStringLiteral("FormatCustomNumber"), QStringLiteral("Custom &Number..."), {},
          [this] { ControlItem([](SheetControl& b) { return b.FormatNumberDlg(); }, ChangeMark::kByControl); });
  AddSeparator(format, QStringLiteral("sepFormat1"));
  AddItem(format, QStringLiteral("FormatColumnWidth"), QStringLiteral("Column &Width..."), {},
          [this] { ControlItem([](SheetControl& b) { return b.ColWidthDlg(); }, ChangeMark::kByControl); });
  AddItem(format, QStringLiteral("FormatRowHeight"), QStringLiteral("Row &Height..."), {},
          [this] { ControlItem([](SheetControl& b) { return b.RowHeightDlg(); }, ChangeMark::kByControl); });
  AddSeparator(format, QStringLiteral("sepFormat2"));
  AddItem(format, QStringLiteral("FormatColorPalette"), QStringLiteral("Color &Palette"), {}, [this] { ColorPaletteClicked(); });
  AddSeparator(format, QStringLiteral("sepFormat3"));
  AddItem(format, QStringLiteral("FormatValidation"), QStringLiteral("Validation Rule..."), {},
          [this] { ControlItem([](SheetControl& b) { return b.ValidationRuleDlg(); }, ChangeMark::kByControl); });
  // The action is kept because it has to be made checkable. Qt flips the mark before the handler
  // runs, and EnableProtectionClicked then sets it again from the workbook.
  QAction* protection = AddItem(format, QStringLiteral("FormatEnableProtection"), QStringLiteral("Enable Protection"), {},
                                [this] { EnableProtectionClicked(); });
  protection->setCheckable(true);
  protection->setChecked(false);
  AddItem(format, QStringLiteral("FormatCellProtection"), QStringLiteral("&Cell Protection..."), {},
          [this] { ControlItem([](SheetControl& b) { return b.ProtectionDlg(); }, ChangeMark::kByControl); });

  // Object.
  QMenu* object = menu(QStringLiteral("mnuObject"), QStringLiteral("O&bject"));
  // The three flags are focus first, focus after and show errors. This item gives the focus back
  // to the sheet once the dialog has returned.
  AddItem(object, QStringLiteral("mnuObject_Pattern"), QStringLiteral("&Pattern..."), {},
          [this] { ObjectItem([](SheetControl& b) { return b.FormatPatternDlg(); }, false, true, true); });
  // Here the sheet takes the focus before the dialog opens, and nothing is done about it
  // afterwards.
  AddItem(object, QStringLiteral("mnuObject_LineStyle"), QStringLiteral("&Line Style..."), {},
          [this] { ObjectItem([](SheetControl& b) { return b.LineStyleDlg(); }, true, false, true); });
  AddItem(object, QStringLiteral("mnuObject_Name"), QStringLiteral("&Name..."), {},
          [this] { ObjectItem([](SheetControl& b) { return b.ObjNameDlg(); }, false, false, true); });
  AddItem(object, QStringLiteral("mnuObject_Options"), QStringLiteral("&Options"), {},
          [this] { ObjectItem([](SheetControl& b) { return b.ObjOptionsDlg(); }, false, false, true); });
  AddSeparator(object, QStringLiteral("mnuObject_sep"));
  // With the last flag false, an exception from the reordering ends the command without a message.
  AddItem(object, QStringLiteral("mnuObject_BringToFront"), QStringLiteral("Bring To &Front"), {},
          [this] { ObjectItem([](SheetControl& b) { return b.ObjBringToFront(); }, false, false, false); });
  AddItem(object, QStringLiteral("mnuObject_SendToBack"), QStringLiteral("Send To &Back"), {},
          [this] { ObjectItem([](SheetControl& b) { return b.ObjSendToBack(); }, false, false, false); });

  // View.
  QMenu* view = menu(QStringLiteral("View"), QStringLiteral("&View "));
  // The true argument tells ToggleToolbar that the click came from the menu, where Qt has already
  // flipped the mark.
  QAction* fot = AddItem(view, QStringLiteral("ViewFOT"), QStringLiteral("File Toolbar"), {}, [this] { ToggleToolbar(FilePanel, true); });
  QAction* fmt = AddItem(view, QStringLiteral("ViewFMT"), QStringLiteral("Format Toolbar"), {}, [this] { ToggleToolbar(FormatPanel, true); });
  QAction* obt = AddItem(view, QStringLiteral("ViewOBT"), QStringLiteral("Drawing Toolbar"), {}, [this] { ToggleToolbar(DrawingPanel, true); });
  // ToggleToolbar flips the mark and the panel separately and never compares them, so both must
  // start in agreement: checked here, with the panels not hidden.
  for (QAction* a : {fot, fmt, obt}) {
    a->setCheckable(true);
    a->setChecked(true);
  }
  AddItem(view, QStringLiteral("mnuspcchart"), QStringLiteral("&Spc Chart"), {}, [this] { SpcChartClicked(); });
  AddSeparator(view, QStringLiteral("ViewSep"));
  // Unlike the find dialog, this one and the next are not even created or shown while no sheet is
  // open.
  AddItem(view, QStringLiteral("ViewAllow"), QStringLiteral("&Allow..."), {}, [this] {
    if (HasSheets()) AllowDialog()->ShowModeless();
  });
  AddItem(view, QStringLiteral("ViewShow"), QStringLiteral("&Show..."), {}, [this] {
    if (HasSheets()) ShowDialog()->ShowModeless();
  });

  // Window.
  QMenu* window = menu(QStringLiteral("Window"), QStringLiteral("&Window"));
  // area_ is dereferenced when the item is clicked, not while the menu is built, so it only has to
  // exist by then.
  AddItem(window, QStringLiteral("WindowCascade"), QStringLiteral("&Cascade"), {}, [this] { CascadeSubWindows(*area_); });
  AddItem(window, QStringLiteral("WindowTileHorizontal"), QStringLiteral("Tile &Horizontal"), {},
          [this] { TileSubWindows(*area_, TileDirection::OneAboveAnother); });
  AddItem(window, QStringLiteral("WindowTileVertical"), QStringLiteral("Tile &Vertical"), {},
          [this] { TileSubWindows(*area_, TileDirection::SideBySide); });
  AddItem(window, QStringLiteral("WindowArrangeIcons"), QStringLiteral("&Arrange Icons"), {},
          [this] { ArrangeIcons(*area_); });

  // Help.
  QMenu* help = menu(QStringLiteral("mnuhelp"), QStringLiteral("&Help"));
  AddItem(help, QStringLiteral("mnutopicsearch"), QStringLiteral("&Spreadsheet Help"), {}, [this] { ShowHelpTopic(1); });
  AddSeparator(help, QStringLiteral("mnusep1"));
  AddItem(help, QStringLiteral("mnuabout"), QStringLiteral("&About"), {}, [this] { ShowAbout(); });
}

// ---- Handlers with steps of their own -------------------------------------------

void MainFrame::EditInsertClicked() {
  if (!HasSheets()) return;
  SheetControl* b = ActiveBook();
  if (b == nullptr) return;
  const spreadsheet::Book& book = b->book();
  // Both ends of the selection are inclusive, hence the + 1: rows 3 to 5 give 5 - 3 + 1 = 3 rows.
  // From the two counts InsertCode decides what kind of insertion the selection asks for.
  const InsertDeleteCode code = InsertCode(book.SelEndRow() - book.SelStartRow() + 1,
                                           book.SelEndCol() - book.SelStartCol() + 1);
  // A whole sheet leaves no room to insert into, so the command ends here, before the workbook is
  // touched or marked as changed.
  if (code == InsertDeleteCode::WholeSheet) {
    qbx::shell::Prompt().Message(QStringLiteral("Unable to insert when entire sheet is selected"),
                                 qbx::shell::MessageButtons::Ok, qbx::shell::MessageIcon::None,
                                 QString::fromLatin1(kSheetProgramTitle));
    return;
  }
  // The workbook takes the kind of insertion as a plain number, so the enum's values are part of
  // its interface and must not be renumbered on their own.
  const int rc = b->book().EditInsert(static_cast<int16_t>(code));
  b->BookChanged(rc);
  ReportControlError(static_cast<int16_t>(rc));
}

// Picks the kind of deletion from the size of the selection, as EditInsertClicked does for
// insertions, but has no refusal for a whole sheet. If any step throws, the selection is cleared
// instead and no error is shown.
void MainFrame::DeleteClicked() {
  if (!HasSheets()) return;
  SheetControl* b = ActiveBook();
  if (b == nullptr) return;
  try {
    const spreadsheet::Book& book = b->book();
    const InsertDeleteCode code = DeleteCode(book.SelEndRow() - book.SelStartRow() + 1,
                                             book.SelEndCol() - book.SelStartCol() + 1);
    const int rc = b->book().EditDelete(static_cast<int16_t>(code));
    b->BookChanged(rc);
    // A refusal that comes back as a code is reported here and does not lead to ClearSelection;
    // only an exception does.
    ReportControlError(static_cast<int16_t>(rc));
  } catch (const std::exception&) {
    ClearSelection();
  }
}

void MainFrame::EnableProtectionClicked() {
  if (!HasSheets()) return;
  SheetControl* b = ActiveBook();
  if (b == nullptr) return;
  // The workbook's own state is inverted, not the menu's mark, so the result is right even if the
  // mark had fallen out of step, for example after a switch to another workbook.
  b->book().SetEnableProtection(!b->book().EnableProtection());
  b->BookChanged(0);
  // Reading the state back makes the mark follow what the workbook holds and overrides the flip
  // that Qt made on the click.
  Item(QStringLiteral("FormatEnableProtection"))->setChecked(b->book().EnableProtection());
}

void MainFrame::DeleteSheetClicked() {
  if (!HasSheets()) return;
  SheetControl* b = ActiveBook();
  if (b == nullptr) return;
  // A workbook must keep at least one sheet, so with a single sheet left the command only beeps.
  if (b->book().NumSheets() > 1) {
    const spreadsheet::Book& book = b->book();
    // Sheet numbers start at 1 but Data counts from 0: for sheet 2 the cells are Data(1) while the
    // name is SheetName(2). An empty sheet is deleted without a question, since the test for cells
    // comes first, and any answer but Yes keeps the sheet.
    if (book.Data(book.Sheet() - 1).HasCells() &&
        qbx::shell::Prompt().Message(QStringLiteral("The sheet \"") + QString::fromStdString(book.SheetName(book.Sheet())) +
                                         QStringLiteral("\" holds data. Delete it?"),
                                     qbx::shell::MessageButtons::YesNo, qbx::shell::MessageIcon::Question,
                                     QString::fromLatin1(kSheetProgramTitle),
                                     qbx::shell::MessageAnswer::No) != qbx::shell::MessageAnswer::Yes)
      return;
    b->BookChanged(b->book().EditDeleteSheets());
    // After the deletion the old sheet number may belong to another sheet or to none, so the
    // control is moved to the one the workbook now calls current.
    b->SetSheet(b->book().Sheet());
  } else {
    qbx::shell::Prompt().Beep();
  }
}

// ControlItem repeats these tests, but they are needed here too: without them the swatches would
// be refreshed even when no workbook is active.
void MainFrame::ColorPaletteClicked() {
  if (!HasSheets()) return;
  SheetControl* b = ActiveBook();
  if (b == nullptr) return;
  ControlItem([](SheetControl& book) { return book.ColorPaletteDlg(); }, ChangeMark::kByControl);
  // The swatches show colors by palette index, so an edited palette can change their look while
  // the chosen indexes stay the same. The refresh also runs after a cancelled or failed dialog.
  RefreshColorSwatches();
}

void MainFrame::SpcChartClicked() {
  // The chart is opened through a function registered elsewhere, which keeps this menu free of a
  // direct dependency on it. While none is registered the item stays clickable and shows a
  // message.
  if (const auto& opener = SpcChartOpener()) {
    opener();
    return;
  }
  qbx::shell::Prompt().Message(QStringLiteral("The X-bar/R chart is not available yet."),
                               qbx::shell::MessageButtons::Ok, qbx::shell::MessageIcon::Information,
                               QString::fromLatin1(kSheetProgramTitle));
}

}  // namespace qbx::spreadsheet::ui
