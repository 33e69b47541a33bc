/*
 * Shows the selection's formats, or the workbook's page settings, in dialog fields and writes them
 * back on OK. The constructors read the book once into the widgets; Apply() turns the widgets back
 * into codes and returns an empty text or the reason for a refusal. List positions stand for
 * codes, so the order of the entries and the offsets in constructor and Apply() must change
 * together. Colours travel as palette entries from 1 to 56. The page setup checks its own fields
 * and writes straight into the book's settings, while the other dialogs pass everything to one
 * setter.
 */
#include "spreadsheet/control/format_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

#include "spreadsheet/core/book.h"

namespace qbx::spreadsheet::control {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
// The book's own detail about the last error is preferred; the general text for the code serves
// when there is no detail.
QString Why(const Book& b, int code) { return Q(b.LastErrorDetail().empty() ? b.ErrorNumberToText(code) : b.LastErrorDetail()); }
// The position in this list is the border style code, from 0 for None to 7 for Hair, so the order
// must not change.
const char* kLines[] = {"None", "Thin", "Medium", "Dashed", "Dotted", "Thick", "Double", "Hair"};
// The palette entry of a colour, or 1 (black) when it is not in the palette.
int EntryOf(const Book& b, uint32_t color) {
  // When two entries hold the same colour, the lower one is shown.
  for (int e = 1; e <= 56; ++e) if (b.PaletteEntry(e) == color) return e;
  return 1;
}
QSpinBox* PaletteBox(QWidget* parent, const char* name, int value) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(name);
  // The range is set before the value because a spin box forces a new value into the range it has
  // at that moment.
  s->setRange(1, 56);
  s->setValue(value);
  return s;
}
}  // namespace

FormatAlignmentDlg::FormatAlignmentDlg(Book& b, const QString& title, QWidget* parent) : ControlDialog(b, "Alignment", title, parent) {
  int16_t h, v, o;
  bool wrap;
  b.GetAlignment(h, wrap, v, o);
  horizontal_ = new QComboBox(this);
  horizontal_->setObjectName("horizontal");
  horizontal_->addItems({"General", "Left", "Center", "Right", "Fill", "Justify", "Center across selection"});
  // Codes start at 1 and list positions at 0: code 3 selects position 2, "Center". A code outside
  // the list is pulled to the nearest end, so 0 shows as "General".
  horizontal_->setCurrentIndex(std::clamp<int>(h, 1, 7) - 1);
  vertical_ = new QComboBox(this);
  vertical_->setObjectName("vertical");
  vertical_->addItems({"Top", "Center", "Bottom"});
  vertical_->setCurrentIndex(std::clamp<int>(v, 1, 3) - 1);
  orientation_ = new QComboBox(this);
  orientation_->setObjectName("orientation");
  orientation_->addItems({"Horizontal", "Top to bottom", "Upward", "Downward"});
  // Orientation codes start at 0 and so equal the list position, without the shift used for the
  // two alignments.
  orientation_->setCurrentIndex(std::clamp<int>(o, 0, 3));
  wrap_ = new QCheckBox("&Wrap text", this);
  wrap_->setObjectName("wrap");
  wrap_->setChecked(wrap);
  auto* form = new QFormLayout;
  form->addRow("&Horizontal:", horizontal_);
  form->addRow("&Vertical:", vertical_);
  form->addRow("&Orientation:", orientation_);
  form->addRow(wrap_);
  Body()->addLayout(form);
}

QString FormatAlignmentDlg::Apply() {
  // Reverses the constructor's mapping: position 2 of the horizontal list goes back as code 3,
  // while the orientation goes back unshifted.
  int rc = book_.SetAlignment(static_cast<int16_t>(horizontal_->currentIndex() + 1), wrap_->isChecked(),
                              static_cast<int16_t>(vertical_->currentIndex() + 1), static_cast<int16_t>(orientation_->currentIndex()));
  return rc == kOk ? QString() : Why(book_, rc);
}

FormatFontDlg::FormatFontDlg(Book& b, const QString& title, QWidget* parent) : ControlDialog(b, "Font", title, parent) {
  std::string name;
  int16_t size;
  bool bold, italic, underline, strike, outline, shadow;
  uint32_t color;
  b.GetFont(name, size, bold, italic, underline, strike, color, outline, shadow);
  name_ = new QLineEdit(Q(name), this);
  name_->setObjectName("fontName");
  // The font size is held in twentieths of a point, so 210 is shown as 10.5.
  size_ = new QLineEdit(Q(ShortestText(size / 20.0)), this);
  size_->setObjectName("fontSize");
  bold_ = new QCheckBox("&Bold", this);
  bold_->setObjectName("bold");
  bold_->setChecked(bold);
  italic_ = new QCheckBox("&Italic", this);
  italic_->setObjectName("italic");
  italic_->setChecked(italic);
  underline_ = new QCheckBox("&Underline", this);
  underline_->setObjectName("underline");
  underline_->setChecked(underline);
  strikeout_ = new QCheckBox("Stri&keout", this);
  strikeout_->setObjectName("strikeout");
  strikeout_->setChecked(strike);
  color_ = PaletteBox(this, "color", EntryOf(b, color));
  auto* form = new QFormLayout;
  form->addRow("&Font:", name_);
  form->addRow("&Size (points):", size_);
  form->addRow(bold_);
  form->addRow(italic_);
  form->addRow(underline_);
  form->addRow(strikeout_);
  form->addRow("&Colour (palette entry):", color_);
  Body()->addLayout(form);
}

QString FormatFontDlg::Apply() {
  double pt;
  // The order of the tests matters: pt has no value until ParseNumber() has succeeded. The upper
  // limit also keeps the size within 16 bits, as 409 points make 8180 twentieths.
  if (!ParseNumber(size_->text().trimmed().toStdString(), pt) || pt < 1 || pt > 409) return "The size is a number of points from 1 to 409.";
  if (name_->text().trimmed().isEmpty()) return "Type the name of a font.";
  // The size goes to the book as a negative number of twentieths, rounded by the added half: 10.5
  // points become -(210.5), which the cast cuts to -210.
  int rc = book_.SetFont(name_->text().trimmed().toStdString(), static_cast<int16_t>(-(pt * 20 + 0.5)), bold_->isChecked(), italic_->isChecked(),
                         underline_->isChecked(), strikeout_->isChecked(), book_.PaletteEntry(color_->value()), false, false);
  return rc == kOk ? QString() : Why(book_, rc);
}

FormatBorderDlg::FormatBorderDlg(Book& b, const QString& title, QWidget* parent) : ControlDialog(b, "Border", title, parent) {
  const char* names[5] = {"outline", "left", "right", "top", "bottom"};
  const char* labels[5] = {"&Outline:", "&Left:", "&Right:", "&Top:", "&Bottom:"};
  // GetBorder() reports the four sides but no outline, so the first place keeps -1, the code for
  // leaving a border as it is.
  int16_t cur[5] = {-1, 0, 0, 0, 0};
  int16_t shade;
  uint32_t colors[4];
  b.GetBorder(cur[1], cur[2], cur[3], cur[4], shade, colors[0], colors[1], colors[2], colors[3]);
  auto* form = new QFormLayout;
  for (int i = 0; i < 5; ++i) {
    side_[i] = new QComboBox(this);
    side_[i]->setObjectName(names[i]);
    side_[i]->addItem("(unchanged)");
    for (const char* l : kLines) side_[i]->addItem(l);
    // Position 0 is "(unchanged)", which moves the styles up by one: None (0) is at position 1 and
    // Thin (1) at position 2. The outline starts as unchanged.
    side_[i]->setCurrentIndex(i == 0 ? 0 : cur[i] + 1);
    form->addRow(labels[i], side_[i]);
  }
  color_ = PaletteBox(this, "color", 1);
  form->addRow("&Colour (palette entry):", color_);
  Body()->addLayout(form);
}

QString FormatBorderDlg::Apply() {
  int16_t v[5];
  // Undoes the shift of the list: "(unchanged)" becomes -1, None 0 and Thin 1.
  for (int i = 0; i < 5; ++i) v[i] = static_cast<int16_t>(side_[i]->currentIndex() - 1);
  uint32_t c = book_.PaletteEntry(color_->value());
  // A side left unchanged passes 0xFFFFFFFF in place of a colour, together with its style of -1.
  // The outline's colour is passed in either case.
  int rc = book_.SetBorder(v[0], v[1], v[2], v[3], v[4], -1, c, v[1] >= 0 ? c : 0xFFFFFFFF, v[2] >= 0 ? c : 0xFFFFFFFF, v[3] >= 0 ? c : 0xFFFFFFFF,
                           v[4] >= 0 ? c : 0xFFFFFFFF);
  return rc == kOk ? QString() : Why(book_, rc);
}

FormatPatternDlg::FormatPatternDlg(Book& b, const QString& title, QWidget* parent) : ControlDialog(b, "Pattern", title, parent) {
  int16_t pattern;
  uint32_t fg, bg;
  b.GetPattern(pattern, fg, bg);
  pattern_ = new QSpinBox(this);
  pattern_->setObjectName("pattern");
  pattern_->setRange(0, kPatternLast);
  // The special text replaces the number at the minimum of the range, so pattern 0 reads "None".
  pattern_->setSpecialValueText("None");
  pattern_->setValue(pattern);
  foreground_ = PaletteBox(this, "foreground", EntryOf(b, fg));
  background_ = PaletteBox(this, "background", EntryOf(b, bg));
  auto* form = new QFormLayout;
  form->addRow("&Pattern:", pattern_);
  form->addRow("&Foreground (palette entry):", foreground_);
  form->addRow("&Background (palette entry):", background_);
  Body()->addLayout(form);
}

QString FormatPatternDlg::Apply() {
  int rc = book_.SetPattern(static_cast<int16_t>(pattern_->value()), book_.PaletteEntry(foreground_->value()), book_.PaletteEntry(background_->value()));
  return rc == kOk ? QString() : Why(book_, rc);
}

FilePageSetupDlg::FilePageSetupDlg(Book& b, QSizeF paper, const QString& title, QWidget* parent)
    : ControlDialog(b, "Page Setup", title, parent), paper_(paper) {
  const PageSetup& p = b.Page();
  orientation_ = new QComboBox(this);
  orientation_->setObjectName("orientation");
  orientation_->addItems({"Portrait", "Landscape"});
  orientation_->setCurrentIndex(p.landscape ? 1 : 0);
  const char* names[4] = {"leftMargin", "rightMargin", "topMargin", "bottomMargin"};
  // Names, values and labels share the order left, right, top, bottom. Apply() counts on it when
  // it addresses the margins by number.
  const double values[4] = {p.leftMargin, p.rightMargin, p.topMargin, p.bottomMargin};
  auto* form = new QFormLayout;
  form->addRow("&Orientation:", orientation_);
  const char* labels[4] = {"&Left margin (in):", "&Right margin (in):", "&Top margin (in):", "&Bottom margin (in):"};
  for (int i = 0; i < 4; ++i) {
    margin_[i] = new QLineEdit(Q(ShortestText(values[i])), this);
    margin_[i]->setObjectName(names[i]);
    form->addRow(labels[i], margin_[i]);
  }
  scale_ = new QSpinBox(this);
  scale_->setObjectName("scale");
  scale_->setRange(10, 400);
  scale_->setValue(p.scale);
  header_ = new QLineEdit(Q(p.header), this);
  header_->setObjectName("header");
  footer_ = new QLineEdit(Q(p.footer), this);
  footer_->setObjectName("footer");
  gridlines_ = new QCheckBox("&Gridlines", this);
  gridlines_->setObjectName("gridlines");
  gridlines_->setChecked(p.gridlines);
  headings_ = new QCheckBox("Row and column &headings", this);
  headings_->setObjectName("headings");
  headings_->setChecked(p.headings);
  order_ = new QComboBox(this);
  order_->setObjectName("pageOrder");
  order_->addItems({"Down, then over", "Over, then down"});
  order_->setCurrentIndex(p.leftToRight ? 1 : 0);
  form->addRow("&Scale (%):", scale_);
  form->addRow("H&eader:", header_);
  form->addRow("&Footer:", footer_);
  form->addRow(gridlines_);
  form->addRow(headings_);
  form->addRow("&Page order:", order_);
  Body()->addLayout(form);
}

QString FilePageSetupDlg::Apply() {
  double m[4];
  // The four margins are parsed and checked before anything is written to the book, so a refusal
  // leaves the page settings untouched.
  for (int i = 0; i < 4; ++i)
    if (!ParseNumber(margin_[i]->text().trimmed().toStdString(), m[i]) || m[i] < 0 || m[i] > 10) return "Margins are 0 to 10 inches.";
  // Margins that leave no room on the paper would print nothing at all.
  const bool landscape = orientation_->currentIndex() == 1;
  // paper_ is held upright, so landscape swaps its sides: 8.5 by 11 inches becomes 11 across and
  // 8.5 down.
  const double across = landscape ? paper_.height() : paper_.width();
  const double down = landscape ? paper_.width() : paper_.height();
  struct Pair {
    int first, second;
    const char* names;
    double room;
    const char* direction;
  };
  // first and second are positions in m and margin_, so the same loop body checks the widths and
  // then the heights.
  for (const Pair& pair : {Pair{0, 1, "Left margin and Right margin", across, "wide"},
                           Pair{2, 3, "Top margin and Bottom margin", down, "high"}}) {
    // On a page 8.5 inches wide with 1 inch to be kept free, margins of 3 and 3 pass, while 4 and
    // 4 make 8 and are refused.
    if (m[pair.first] + m[pair.second] <= pair.room - kLeastPrintable) continue;
    // The second field of the pair gets the focus with its text selected, so that typing replaces
    // it at once.
    margin_[pair.second]->setFocus();
    margin_[pair.second]->selectAll();
    return QStringLiteral("%1 leave less than %2 in to print on a page %3 in %4: together they must be under %5 in.")
        .arg(QString::fromLatin1(pair.names), QString::number(kLeastPrintable), QString::number(pair.room),
             QString::fromLatin1(pair.direction), QString::number(pair.room - kLeastPrintable));
  }
  PageSetup& p = book_.Page();
  // The copy must be taken before the assignments below, because p refers to the book's own
  // settings. They are written without a setter, so the modified flag has to be set here, and
  // pressing OK without a change leaves it alone.
  const PageSetup before = p;
  p.landscape = orientation_->currentIndex() == 1;
  p.leftMargin = m[0];
  p.rightMargin = m[1];
  p.topMargin = m[2];
  p.bottomMargin = m[3];
  p.scale = scale_->value();
  p.header = header_->text().toStdString();
  p.footer = footer_->text().toStdString();
  p.gridlines = gridlines_->isChecked();
  p.headings = headings_->isChecked();
  p.leftToRight = order_->currentIndex() == 1;
  if (!(p == before)) book_.SetModified(true);
  return {};
}

}  // namespace qbx::spreadsheet::control
