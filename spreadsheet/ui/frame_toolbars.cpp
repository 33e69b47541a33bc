// The frame's three toolbars and their handlers.
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include <cmath>

#include "spreadsheet/control/sheet_control.h"
#include "spreadsheet/ui/image_button.h"
#include "spreadsheet/ui/main_frame.h"
#include "spreadsheet/ui/pickers.h"
#include "spreadsheet/ui/program_state.h"
#include "spreadsheet/ui/sheet_window.h"
#include "shell/core/numeric_helpers.h"
#include "shell/ui/prompter.h"
#include "shell/ui/twips.h"
#include "shell/ui/dialog_kit.h"

namespace qbx::spreadsheet::ui {

using spreadsheet::control::SheetControl;
using qbx::shell::PlaceTwips;

namespace {

// Distance in twips from the top of a panel to its buttons and combos, shared so that every row
// lines up.
constexpr int kButtonTop = 30;

QFont ComboFont() {
  QFont f(QStringLiteral("Sans Serif"));
  f.setPointSizeF(8.25);
  f.setBold(true);
  return f;
}

// These two commands create or open a sheet and so must work when none is active; ImageCommand
// ignores the other images in that state.
bool NeedsNoSheet(const QString& name) {
  return name == QLatin1String("imgNew") || name == QLatin1String("imgOpen");
}

// Reads the active cell's font.
struct FontValues {
  std::string name;
  // In twentieths of a point, as GetFont delivers it: 240 stands for 12 points. Callers divide by
  // 20.0 before they hand the size to SetFontPoints.
  int16_t size = 0;
  bool bold = false, italic = false, underline = false, strikeout = false;
  uint32_t color = 0;
  bool outline = false, shadow = false;
  // SetFont replaces the whole font at once, so callers read all values first, change one and
  // write everything back.
  void Read(const spreadsheet::Book& b) { b.GetFont(name, size, bold, italic, underline, strikeout, color, outline, shadow); }
};

// SetFont with the size in points (as the toolbar gives it).
int SetFontPoints(SheetControl& b, const FontValues& f, const std::string& name, double points) {
  // The workbook keeps sizes in twentieths of a point: a negative size says so.
  const long twentieths = std::lround(points * 20.0);
  // Rounding comes first, so 0.02 points becomes 0 and is refused, while 12 points becomes 240 and
  // is passed on as -240. The limits also make sure that the negated value fits in int16_t.
  if (twentieths <= 0 || twentieths > 32767) {
    throw std::runtime_error("Font sizes go from 0.05 to 409 points.");
  }
  const int rc = b.book().SetFont(name, static_cast<int16_t>(-twentieths), f.bold, f.italic, f.underline, f.strikeout,
                                  f.color, f.outline, f.shadow);
  // BookChanged gets the code of a refused change as well, and only then is the refusal turned
  // into an exception, so that the callers' catch blocks handle both kinds of failure in one
  // place.
  b.BookChanged(rc);
  if (rc != 0) throw std::runtime_error(b.ErrorText(rc).toStdString());
  return rc;
}

}  // namespace

// Creates the three empty panels first and then fills them. The names, the heights and panels_ all
// share the index of the Panel enum, so a change to its order has to be made in each table,
// including the one in ToggleToolbar.
void MainFrame::BuildToolbars() {
  static const char* const kPanelNames[3] = {"Panel3D1", "Panel3D5", "Panel3D3"};
  for (int i = 0; i < 3; ++i) {
    auto* panel = new QFrame(picture1_);
    panel->setObjectName(QString::fromLatin1(kPanelNames[i]));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAutoFillBackground(true);
    panel->setFixedHeight(qbx::shell::TwipsToPixelsY(kPanelHeightTwips[i], this));
    panels_[i] = panel;
  }
  BuildFilePanel(panels_[FilePanel]);
  BuildDrawingPanel(panels_[DrawingPanel]);
  BuildFormatPanel(panels_[FormatPanel]);
}

// Returns null for an unknown name, as Button does. The names are built from strings in several
// handlers, so renaming an image means changing those too.
ImageButton* MainFrame::Image(const QString& name) const { return images_.value(name, nullptr); }
QPushButton* MainFrame::Button(const QString& name) const { return buttons_.value(name, nullptr); }

// Places and registers an image button but connects nothing. The caller chooses between the press
// and release pair of AddCommandImage and the single Clicked signal used by the face and alignment
// images.
ImageButton* MainFrame::AddImage(QWidget* panel, const ImageDef& def) {
  const QString name = QString::fromLatin1(def.name);
  auto* img = new ImageButton(name, QString::fromLatin1(def.glyph), QString::fromLatin1(def.tip), panel);
  PlaceTwips(img, def.x, kButtonTop, ImageButton::kWidthTwips, ImageButton::kHeightTwips);
  images_.insert(name, img);
  return img;
}

// For images that act like push buttons: the press only changes the picture and the release runs
// the command. The name is captured by value because it selects the command in RunImageCommand.
void MainFrame::AddCommandImage(QWidget* panel, const ImageDef& def) {
  ImageButton* img = AddImage(panel, def);
  const QString name = img->objectName();
  connect(img, &ImageButton::MouseDown, this, [this, name] { ImageCommand(name, true); });
  connect(img, &ImageButton::MouseUp, this, [this, name] { ImageCommand(name, false); });
}

QPushButton* MainFrame::AddButton(QWidget* panel, const char* name, int x, int width, const QString& text,
                                  const char* tip, std::function<void()> handler) {
  auto* b = qbx::shell::AutoDefaultButton(panel, text, QString::fromLatin1(name));
  b->setToolTip(QString::fromLatin1(tip));
  // Without a focus policy a click leaves the keyboard focus where it was, normally in the sheet,
  // so typing can go on there.
  b->setFocusPolicy(Qt::NoFocus);
  PlaceTwips(b, x, kButtonTop, width, 324);
  connect(b, &QPushButton::clicked, this, [handler = std::move(handler)] { handler(); });
  buttons_.insert(b->objectName(), b);
  return b;
}

void MainFrame::BuildFilePanel(QWidget* panel) {
  static const ImageDef kImages[] = {
      {"imgNew", 120, "new", "New File"},           {"imgOpen", 450, "open", "Open File"},
      {"imgSave", 795, "save", "Save File"},        {"imgPrint", 1245, "print", "Print Worksheet"},
      {"imgCut", 2040, "cut", "Cut"},               {"imgCopy", 2385, "copy", "Copy"},
      {"imgPaste", 2730, "paste", "Paste"},         {"imgClear", 3075, "clear", "Clear"},
      {"imgSortDescending", 3900, "sortdown", "Sort Descending"},
      {"imgSortAscending", 4260, "sortup", "Sort Ascending"},
      {"imgAutoSum", 4620, "sum", "Auto Sum"},
  };
  for (const ImageDef& i : kImages) AddCommandImage(panel, i);
  AddButton(panel, "btnFmtPainter", 3420, 360, QStringLiteral("\u270E"), "Format Painter", [this] { FormatPainterClicked(); });
  AddButton(panel, "btnChart", 5100, 360, QStringLiteral("\u2587"), "Insert Chart", [this] { DrawingMode(5); });
  // The second argument is left out because this click doesn't come from the menu, so
  // ToggleToolbar has to flip the menu's check mark itself.
  AddButton(panel, "btnObjTB", 5520, 360, QStringLiteral("\u25AD"), "Toggle Drawing Tool Bar", [this] { ToggleToolbar(DrawingPanel); });
  cboZoom_ = new QComboBox(panel);
  cboZoom_->setObjectName(QStringLiteral("cboZoom"));
  cboZoom_->setToolTip(QStringLiteral("Worksheet Display Scale"));
  cboZoom_->setFont(ComboFont());
  PlaceTwips(cboZoom_, 6000, kButtonTop, 1650, 315);
  // activated is sent only for a choice made by the user, so code that sets the combo to match the
  // active sheet doesn't start a zoom. The font and size combos rely on the same rule.
  connect(cboZoom_, &QComboBox::activated, this, [this] { ZoomComboClicked(); });
}

void MainFrame::BuildDrawingPanel(QWidget* panel) {
  struct Btn { const char* name; int x; const char* text; const char* tip; int mode; };
  static const Btn kButtons[] = {
      {"btnLine", 120, "\u2571", "Line", 1},          {"btnRect", 480, "\u25AD", "Rectangle", 2},
      {"btnOval", 840, "\u25EF", "Ellipse / Circle", 3}, {"btnArc", 1200, "\u25DC", "Arc Segment", 4},
      {"btnPoly", 1560, "\u2B20", "Polygon", 8},      {"btnButton", 2040, "\u25A2", "Command Button", 7},
      {"btnCheckBox", 2400, "\u2611", "Check Box", 9}, {"btnListBox", 2760, "\u25BE", "Drop Down List", 10},
  };
  for (const Btn& d : kButtons) {
    auto* b = qbx::shell::AutoDefaultButton(panel, QString::fromUtf8(d.text), QString::fromLatin1(d.name));
    b->setToolTip(QString::fromLatin1(d.tip));
    b->setFocusPolicy(Qt::NoFocus);
    PlaceTwips(b, d.x, kButtonTop, 360, 324);
    // The mode is copied so that the connection holds a plain number instead of a reference to the
    // loop variable.
    const int mode = d.mode;
    connect(b, &QPushButton::clicked, this, [this, mode] { DrawingMode(mode); });
    buttons_.insert(b->objectName(), b);
  }
  auto* poly = new ImageButton(QStringLiteral("imgEditPoly"), QStringLiteral("polyedit"), QStringLiteral("Polygon Editor"), panel);
  PlaceTwips(poly, 3240, kButtonTop, ImageButton::kWidthTwips, ImageButton::kHeightTwips);
  images_.insert(poly->objectName(), poly);
  // upper tells which picture was showing when the image was clicked. The upper one starts polygon
  // editing and needs a sheet; the other one ends it, and then the picture and cursor are restored
  // even if the sheet has been closed meanwhile.
  connect(poly, &ImageButton::Clicked, this, [this, poly](bool upper) {
    SheetWindow* sheet = ActiveSheet();
    if (upper) {
      if (sheet == nullptr) return;
      sheet->SS().SetPolyEditMode(1);
      poly->SetUpperShown(false);
      poly->setCursor(Qt::ArrowCursor);
    } else {
      if (sheet) sheet->SS().SetPolyEditMode(0);
      poly->SetUpperShown(true);
      poly->unsetCursor();
    }
  });
  auto order = [&](const char* name, int x, const char* text, const char* tip, bool front) {
    auto* b = qbx::shell::AutoDefaultButton(panel, QString::fromUtf8(text), QString::fromLatin1(name));
    b->setToolTip(QString::fromLatin1(tip));
    b->setFocusPolicy(Qt::NoFocus);
    PlaceTwips(b, x, kButtonTop, 360, 324);
    // This lambda outlives the helper around it, so it takes front by value; capturing the
    // helper's locals by reference would leave it with dangling references.
    connect(b, &QPushButton::clicked, this, [this, front] {
      SheetWindow* sheet = ActiveSheet();
      if (sheet == nullptr) return;
      // Both members return a code, which goes to BookChanged only. Unlike the menu items for the
      // same commands, this path catches no exception.
      sheet->SS().BookChanged(front ? sheet->SS().ObjBringToFront() : sheet->SS().ObjSendToBack());
      sheet->SS().setFocus();
    });
    buttons_.insert(b->objectName(), b);
  };
  order("btnToFront", 3552, "\u2191", "Move to Front", true);
  order("btnToBack", 3900, "\u2193", "Move To Back", false);
}

void MainFrame::BuildFormatPanel(QWidget* panel) {
  cboFont_ = new QComboBox(panel);
  cboFont_->setObjectName(QStringLiteral("cboFont"));
  cboFont_->setToolTip(QStringLiteral("Select Font"));
  cboFont_->setFont(ComboFont());
  PlaceTwips(cboFont_, 108, kButtonTop, 1650, 315);
  connect(cboFont_, &QComboBox::activated, this, [this] { FontComboClicked(); });

  cboSize_ = new QComboBox(panel);
  cboSize_->setObjectName(QStringLiteral("cboSize"));
  cboSize_->setToolTip(QStringLiteral("Font Size"));
  cboSize_->setFont(ComboFont());
  cboSize_->setEditable(true);
  // A size typed by hand is used but not added to the list, which keeps its fixed entries.
  cboSize_->setInsertPolicy(QComboBox::NoInsert);
  PlaceTwips(cboSize_, 1800, kButtonTop, 870, 315);
  connect(cboSize_, &QComboBox::activated, this, [this] { SizeComboClicked(); });
  // lineEdit() is null until the combo has been made editable, so this must come after
  // setEditable. The filter brings Enter to SizeComboEnter.
  cboSize_->lineEdit()->installEventFilter(this);

  static const ImageDef kFaces[] = {{"imgFace0", 2805, "bold", "Bold Text"},
                                 {"imgFace1", 3150, "italic", "Italic Text"},
                                 {"imgFace2", 3480, "underline", "Underline text"}};
  // The index ties three things together: the table entry, the digit at the end of the image name
  // and the style that FaceClicked changes. The signal says whether the upper picture was showing,
  // the handler wants to know whether it was pressed, hence the negation.
  for (int i = 0; i < 3; ++i) {
    connect(AddImage(panel, kFaces[i]), &ImageButton::Clicked, this,
            [this, i](bool upper) { FaceClicked(i, !upper); });
  }
  static const ImageDef kAligns[] = {{"imgAlign0", 3945, "left", "Left Justify"},
                                  {"imgAlign1", 4290, "center", "Center Justify"},
                                  {"imgAlign2", 4620, "right", "Right Justify"},
                                  {"imgAlign3", 4965, "across", "Align"}};
  // The position in this table also selects the alignment code in AlignClicked, so the two orders
  // must match.
  for (int i = 0; i < 4; ++i) {
    connect(AddImage(panel, kAligns[i]), &ImageButton::Clicked, this,
            [this, i](bool upper) { AlignClicked(i, !upper); });
  }
  static const ImageDef kFormats[] = {{"imgFormatCurrency", 5415, "currency", "Currency Format"},
                                   {"imgFormatPercent", 5760, "percent", "Percent Format"},
                                   {"imgFormatComma", 6105, "comma", "Coma Format"},
                                   {"imgFormatFraction", 6450, "fraction", "Fractional Format"}};
  for (const ImageDef& i : kFormats) AddCommandImage(panel, i);
  // The argument of ShiftDecimal is a direction flag, -1 for left and 0 for right, not a number of
  // places.
  AddButton(panel, "SSCommand1", 6780, 372, QStringLiteral(".0\u2190"), "Shift Decimal Point Left", [this] {
    if (ActiveSheet()) ShiftDecimal(-1);
  });
  AddButton(panel, "SSCommand2", 7188, 372, QStringLiteral(".0\u2192"), "Shift Decimal Point Right", [this] {
    if (ActiveSheet()) ShiftDecimal(0);
  });
  AddButton(panel, "btnBorder", 7620, 360, QStringLiteral("\u25A6"), "Borders Dialog ...", [this] { BorderButtonClicked(); });
  auto label = [&](const char* name, int x) {
    auto* l = new QLabel(panel);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::Box);
    l->setAutoFillBackground(true);
    PlaceTwips(l, x, kButtonTop + 30, 255, 264);
    // A QLabel has no click signal, so presses on the two color swatches are caught in
    // eventFilter.
    l->installEventFilter(this);
    return l;
  };
  lblFillColor_ = label("lblFillColor", 8100);
  AddButton(panel, "btnFillColor", 8340, 252, QStringLiteral("\u25BE"), "Fill Color", [this] { FillColorButtonClicked(); });
  lblTextColor_ = label("lblTextColor", 8640);
  AddButton(panel, "btnTextColor", 8880, 252, QStringLiteral("\u25BE"), "Text Color", [this] { TextColorButtonClicked(); });
}

// Serves the two swatches and the line edit of the size combo. Handled events return true and go
// no further; everything else is left to QMainWindow.
bool MainFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    if (watched == lblFillColor_ || watched == lblTextColor_) {
      const bool text = watched == lblTextColor_;
      ProgramState& s = Program();
      // A press on a swatch applies the color it stands for at once, without the picker. The flag
      // is set first, as the arrow buttons do before they open the picker, so that the program
      // state says whether text or fill is meant.
      s.colorTargetIsText = text ? 1 : 0;
      ApplyColor(text ? s.textColorIndex : s.fillColorIndex);
      return true;
    }
  }
  // cboSize_ is tested before lineEdit() is called through it, because the filter can run before
  // the format panel has been built.
  if (event->type() == QEvent::KeyPress && cboSize_ && watched == cboSize_->lineEdit()) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      SizeComboEnter();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---- Image buttons ------------------------------------------------------------

void MainFrame::ImageCommand(const QString& name, bool down) {
  ImageButton* img = Image(name);
  if (img == nullptr) return;
  const bool sheet = ActiveSheet() != nullptr;
  // The press only shows the lower picture, and only if the command could run in the present
  // state. Nothing is executed until the release.
  if (down) {
    if (sheet || NeedsNoSheet(name)) img->SetUpperShown(false);
    return;
  }
  if (!sheet && !NeedsNoSheet(name)) return;
  // The picture goes back up before the command starts, so the button doesn't look pressed while a
  // dialog of the command is open.
  img->SetUpperShown(true);
  RunImageCommand(name);
  FocusActiveSheet();
}

// Maps image names to commands. The first group calls frame methods directly and returns; only the
// number formats at the end need the workbook here and share the handling of the result code. An
// unknown name does nothing.
void MainFrame::RunImageCommand(const QString& name) {
  // The cast drops the method's result, which allows a return in one line from a void function.
  if (name == QLatin1String("imgNew")) return void(NewSheet());
  if (name == QLatin1String("imgOpen")) return OpenSheet(QString());
  if (name == QLatin1String("imgSave")) return void(SaveSheet());
  if (name == QLatin1String("imgPrint")) return PrintSheet();
  if (name == QLatin1String("imgCut")) return CutSelection();
  if (name == QLatin1String("imgCopy")) return CopySelection();
  if (name == QLatin1String("imgPaste")) return PasteClipboard();
  if (name == QLatin1String("imgClear")) return ClearSelection();
  // The argument gives the sort direction: 0 is descending and -1 ascending.
  if (name == QLatin1String("imgSortDescending")) return SortSelection(0);
  if (name == QLatin1String("imgSortAscending")) return SortSelection(-1);
  if (name == QLatin1String("imgAutoSum")) return AutoSum();
  SheetControl* b = ActiveBook();
  if (b == nullptr) return;
  int rc = 0;
  if (name == QLatin1String("imgFormatCurrency")) rc = b->book().FormatCurrency2();
  else if (name == QLatin1String("imgFormatPercent")) rc = b->book().FormatPercent();
  else if (name == QLatin1String("imgFormatComma")) rc = b->book().FormatFixed();
  else if (name == QLatin1String("imgFormatFraction")) rc = b->book().FormatFraction();
  else return;
  b->BookChanged(rc);
  // A refusal of the control (a locked cell, ...) is shown with its text.
  if (rc != 0) ShowControlError(b->ErrorText(rc));
}

// ---- Combos ---------------------------------------------------------------------

void MainFrame::FontComboClicked() {
  SheetWindow* sheet = ActiveSheet();
  if (sheet == nullptr) return;
  SheetControl& b = sheet->SS();
  try {
    FontValues f;
    f.Read(b.book());
    const QString text = cboFont_->currentText();
    // Choosing the font the cell already has, in whatever case it is written, changes nothing and
    // so doesn't mark the workbook. An empty entry is ignored too.
    if (!text.isEmpty() && text.compare(QString::fromStdString(f.name), Qt::CaseInsensitive) != 0) {
      // The size makes a round trip: a stored 240 is passed as 12.0 points, and SetFontPoints
      // turns it back into twentieths. Dividing by 20.0 instead of 20 keeps half points such as
      // 210 / 20.0 = 10.5.
      SetFontPoints(b, f, text.toStdString(), f.size / 20.0);
    }
  } catch (const std::exception& e) {
    ShowControlError(QString::fromStdString(e.what()));
  }
  // The focus returns to the sheet after an error as well, so the combo never keeps the keyboard.
  b.setFocus();
}

void MainFrame::SizeComboClicked() {
  SheetWindow* sheet = ActiveSheet();
  if (sheet == nullptr) return;
  SheetControl& b = sheet->SS();
  try {
    FontValues f;
    f.Read(b.book());
    const QString text = cboSize_->currentText();
    if (!text.isEmpty()) {
      // The text may come from the list or be typed: 10.5 becomes 210 twentieths. A size out of
      // range throws in SetFontPoints and is shown by the catch below.
      SetFontPoints(b, f, f.name, qbx::shell::LeadingNumber(text.toStdString()));
    }
  } catch (const std::exception& e) {
    ShowControlError(QString::fromStdString(e.what()));
  }
  b.setFocus();
}

void MainFrame::SizeComboEnter() {
  if (ActiveSheet() == nullptr) {
    // With no sheet to receive the focus, it is moved to the toolbar area so that Enter still
    // leaves the edit line.
    picture1_->setFocus();
    return;
  }
  SizeComboClicked();
}

void MainFrame::ZoomComboClicked() {
  SheetControl* b = ActiveBook();
  if (b == nullptr) return;
  const double scale = qbx::shell::LeadingNumber(cboZoom_->currentText().toStdString());
  // The scale is rounded to a whole number. It concerns only the view, so BookChanged is not
  // called and just a refusal is reported.
  const int rc = b->SetViewScale(static_cast<int>(std::lround(scale)));
  ReportControlError(static_cast<int16_t>(rc));
}

// ---- Faces and alignment -----------------------------------------------------------

void MainFrame::FaceClicked(int index, bool down) {
  SheetWindow* sheet = ActiveSheet();
  ImageButton* img = Image(QStringLiteral("imgFace%1").arg(index));
  if (sheet == nullptr || img == nullptr) return;
  SheetControl& b = sheet->SS();
  try {
    FontValues f;
    f.Read(b.book());
    // With the upper picture showing, upper is true, down arrives as false and on becomes true, so
    // the style is switched on and the lower picture shown. The next click runs the other way
    // round.
    const bool on = !down;  // the up picture turns the style on, the pressed one off
    if (index == 0) f.bold = on;
    if (index == 1) f.italic = on;
    if (index == 2) f.underline = on;
    SetFontPoints(b, f, f.name, f.size / 20.0);
    // Reached only if SetFontPoints didn't throw, so after a refusal the picture still matches the
    // cell.
    img->SetUpperShown(!on);
  } catch (const std::exception& e) {
    ShowControlError(QString::fromStdString(e.what()));
    return;
  }
  b.setFocus();
}

void MainFrame::AlignClicked(int index, bool down) {
  SheetWindow* sheet = ActiveSheet();
  if (sheet == nullptr) return;
  SheetControl& b = sheet->SS();
  // Alignment codes for the four images in their order. Clicking the pressed image again sets code
  // 1 instead, which takes the chosen alignment away.
  static const int16_t kCodes[4] = {2, 3, 4, 7};
  try {
    if (!down) {
      // The four images exclude each other, so all are raised before the chosen one is shown
      // pressed below. When a pressed image is released the others are already up.
      for (int i = 0; i < 4; ++i) Image(QStringLiteral("imgAlign%1").arg(i))->SetUpperShown(true);
    }
    int16_t h = 0, v = 0, o = 0;
    bool wrap = false;
    // SetAlignment writes all four values, so wrap, v and o are read first and handed back
    // unchanged; the h read here is replaced.
    b.book().GetAlignment(h, wrap, v, o);
    const int rc = b.book().SetAlignment(down ? 1 : kCodes[index], wrap, v, o);
    b.BookChanged(rc);
    if (rc != 0) throw std::runtime_error(b.ErrorText(rc).toStdString());
    Image(QStringLiteral("imgAlign%1").arg(index))->SetUpperShown(down);
  } catch (const std::exception& e) {
    ShowControlError(QString::fromStdString(e.what()));
    return;
  }
  b.setFocus();
}

// ---- Drawing, painter, toggles, pickers ------------------------------------------------

void MainFrame::DrawingMode(int mode) {
  SheetWindow* sheet = ActiveSheet();
  if (sheet == nullptr) return;
  // The mode numbers come from the button tables and are passed to the control as they are. The
  // focus then moves to the sheet, where the drawing takes place.
  sheet->SS().SetMode(mode);
  sheet->SS().setFocus();
}

void MainFrame::FormatPainterClicked() {
  SheetWindow* sheet = ActiveSheet();
  if (sheet == nullptr) return;
  SheetControl& b = sheet->SS();
  // With nothing selected there is no format to pick up, so the painter is not armed.
  if (b.SelectionCount() == 0) {
    qbx::shell::Prompt().Beep();
  } else {
    ProgramState& s = Program();
    s.painterState = 1;
    // The bounds are stored in the order first row, last row, first column, last column. They are
    // kept in the program state rather than in this frame, and taken now because the selection
    // will move to the target.
    s.painterSource = {b.book().SelStartRow(), b.book().SelEndRow(), b.book().SelStartCol(), b.book().SelEndCol()};
    b.SetMousePointer(13);
  }
  b.setFocus();
}

// Shows or hides one panel and keeps its menu item in step. Setting the mark from code sends no
// triggered signal, so the item's handler doesn't run a second time.
void MainFrame::ToggleToolbar(Panel p, bool fromItem) {
  static const char* const kItems[3] = {"ViewFOT", "ViewOBT", "ViewFMT"};
  QAction* item = Item(QString::fromLatin1(kItems[p]));
  // A checkable menu item has inverted its check mark itself.
  if (!fromItem) item->setChecked(!item->isChecked());
  // isHidden reports the panel's own setting, whereas isVisible would also be false while the
  // frame itself isn't shown, and the toggle would then go wrong. The layout has to follow so that
  // the other panels close the gap or make room.
  panels_[p]->setHidden(!panels_[p]->isHidden());
  LayoutToolbars();
}

QPoint MainFrame::PickerPlaceTwips(QWidget* button, int pickerWidthTwips) const {
  // The button's place in its toolbar, taken to the screen (the frame need
  // not stand at the corner of the screen), in twips.
  const QPoint screen = button->mapToGlobal(QPoint(0, 0));
  // Twips per pixel depend on the screen: at 96 dots per inch it is 1440 / 96 = 15.
  const double perPixelX = static_cast<double>(qbx::shell::kTwipsPerInch) / button->logicalDpiX();
  const double perPixelY = static_cast<double>(qbx::shell::kTwipsPerInch) / button->logicalDpiY();
  // Half the picker's width is taken off, which centers it on the button's left edge. At 15 twips
  // per pixel, a button at pixel 400 and a picker 3000 twips wide give 6000 - 1500 = 4500.
  const int left = static_cast<int>(std::lround(screen.x() * perPixelX - pickerWidthTwips / 2.0));
  // The top comes from the lower edge of the whole toolbar area, not of the button, so a picker
  // never covers a toolbar row below its button.
  const int top = static_cast<int>(std::lround((picture1_->mapToGlobal(QPoint(0, picture1_->height())).y()) * perPixelY));
  return {left, top};
}

void MainFrame::FillColorButtonClicked() {
  // The fill and text buttons share one picker, and this flag is what tells them apart, so it must
  // be set before the picker is shown.
  Program().colorTargetIsText = 0;
  const QPoint at = PickerPlaceTwips(Button(QStringLiteral("btnFillColor")), ColorForm::kWidthTwips);
  ShowColorPicker(at.x(), at.y());
}

void MainFrame::TextColorButtonClicked() {
  Program().colorTargetIsText = 1;
  const QPoint at = PickerPlaceTwips(Button(QStringLiteral("btnTextColor")), ColorForm::kWidthTwips);
  ShowColorPicker(at.x(), at.y());
}

void MainFrame::BorderButtonClicked() {
  // Borders need a sheet to act on, so the picker is neither fetched nor shown without one; the
  // color buttons make no such test.
  if (ActiveSheet() == nullptr) return;
  BorderForm* picker = BorderPicker();
  const QPoint at = PickerPlaceTwips(Button(QStringLiteral("btnBorder")), BorderForm::kWidthTwips);
  picker->ShowAt(at.x(), at.y());
}

}  // namespace qbx::spreadsheet::ui
