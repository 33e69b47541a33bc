/*
 * Fills forms from a Book and writes what the user entered back to it. A constructor builds its
 * widgets under Body() and shows the book's current state where there is one to show. Apply then
 * reads the widgets, calls the book, and returns an empty string on success or a sentence saying
 * why the entry was refused. Failing book codes become that sentence through Why. The Recalculate,
 * Add and Delete buttons change the book at once, without waiting for OK. The object names matter:
 * the dialog tests find the widgets by them, so renaming one breaks its lookup.
 */
#include "spreadsheet/control/sheet_dialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <set>

#include "spreadsheet/core/book.h"
#include "spreadsheet/core/sheet_data.h"
#include "shell/ui/dialog_kit.h"

namespace qbx::spreadsheet::control {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
// Prefers the book's detail on the last error and falls back to the general text for the code. The
// detail belongs to the book, so ask for it before making another book call.
QString Why(const Book& b, int code) {
  return Q(b.LastErrorDetail().empty() ? b.ErrorNumberToText(code) : b.LastErrorDetail());
}
// Reads a number typed in the C form ("." decimal point), whatever the locale.
bool ReadNumber(const QString& text, double& out) { return ParseNumber(text.trimmed().toStdString(), out); }
}  // namespace

// ---- Go to ------------------------------------------------------------------

GotoDlg::GotoDlg(Book& b, const QString& title, QWidget* parent) : ControlDialog(b, "Go To", title, parent) {
  auto* form = new QFormLayout;
  reference_ = new QLineEdit(this);
  reference_->setObjectName("reference");
  names_ = new QListWidget(this);
  names_->setObjectName("names");
  for (const auto& n : b.DefinedNames()) names_->addItem(Q(n));
  // Choosing a name only copies it into the reference box, so Apply has a single field to read.
  connect(names_, &QListWidget::currentTextChanged, reference_, &QLineEdit::setText);
  form->addRow("&Reference:", reference_);
  form->addRow("&Names:", names_);
  Body()->addLayout(form);
  // Typing a reference and Enter goes there.
  reference_->setFocus();
}

// Resolves the text in steps: a defined name is replaced by what it stands for, a sheet part is
// split off, and the rest must parse as a range. With Stock defined as $C$7:$D$9, typing Stock
// selects C7:D9 and makes C7 the active cell. The book is not touched until both the range and the
// sheet have been accepted.
QString GotoDlg::Apply() {
  std::string text = reference_->text().trimmed().toStdString();
  if (text.empty()) return "Type a reference or choose a name.";
  std::string target = text;
  // The name lookup comes before parsing, so a defined name wins over a reference spelled the same
  // way. An empty result means that the text is taken as it was typed.
  std::string defined = book_.DefinedName(text);
  if (!defined.empty()) target = defined;
  // a name may hold a sheet: 'Sheet'!$A$1
  size_t bang = target.rfind('!');
  // Splitting at the last "!" keeps one inside a sheet name with the name: 'A!B'!$C$1 gives the
  // sheet 'A!B' and the cells $C$1.
  std::string sheetName = bang == std::string::npos ? std::string() : target.substr(0, bang);
  std::string cells = bang == std::string::npos ? target : target.substr(bang + 1);
  // Drops the quote at each end. The length test matters because size() - 2 is unsigned and would
  // wrap for a single quote character.
  if (sheetName.size() >= 2 && sheetName.front() == '\'') sheetName = sheetName.substr(1, sheetName.size() - 2);
  Range r;
  if (!ParseRangeText(cells, r)) return "\"" + reference_->text() + "\" is not a reference or a name.";
  if (!sheetName.empty()) {
    int found = 0;
    // Sheets count from 1 here, which leaves 0 free to mean not found. The comparison ignores
    // case.
    for (int i = 1; i <= book_.NumSheets(); ++i) if (CompareNoCase(book_.SheetName(i), sheetName) == 0) found = i;
    if (!found) return "There is no sheet \"" + Q(sheetName) + "\".";
    // The sheet has to change first: the two calls below take rows and columns only, with no
    // sheet.
    book_.SetSheet(found);
  }
  book_.SetActiveCell(r.r1, r.c1);
  book_.SetSelection(r.r1, r.c1, r.r2, r.c2);
  return {};
}

// ---- Sort -------------------------------------------------------------------

SortDlg::SortDlg(Book& b, const QString& title, QWidget* parent) : ControlDialog(b, "Sort", title, parent) {
  byRows_ = new QRadioButton("Sort &rows", this);
  byRows_->setObjectName("byRows");
  auto* byCols = new QRadioButton("Sort &columns", this);
  byCols->setObjectName("byColumns");
  // Only byRows_ is kept as a member. The two buttons share a parent and exclude each other, so
  // Apply takes an unchecked byRows_ to mean columns.
  byRows_->setChecked(true);
  Body()->addWidget(byRows_);
  Body()->addWidget(byCols);
  const char* labels[3] = {"&1st key:", "&2nd key:", "&3rd key:"};
  auto* form = new QFormLayout;
  for (int i = 0; i < 3; ++i) {
    auto* row = new QHBoxLayout;
    key_[i] = new QSpinBox(this);
    key_[i]->setObjectName(QString("key%1").arg(i + 1));
    // A key is a column number when rows are sorted and a row number when columns are, so the
    // limit is the larger of the two. The minimum, 0, is shown as "(none)".
    key_[i]->setRange(0, kMaxCol > kMaxRow ? kMaxCol : kMaxRow);
    key_[i]->setSpecialValueText("(none)");
    descending_[i] = new QCheckBox("&Descending", this);
    descending_[i]->setObjectName(QString("descending%1").arg(i + 1));
    row->addWidget(key_[i]);
    row->addWidget(descending_[i]);
    // A row over a layout gets no buddy from the form: its label names the key.
    auto* label = new QLabel(labels[i], this);
    label->setBuddy(key_[i]);
    form->addRow(label, row);
  }
  key_[0]->setValue(1);
  Body()->addLayout(form);
}

QString SortDlg::Apply() {
  if (book_.SelectionCount() != 1) return "Sort works on one range.";
  int keys[3];
  // The sign carries the direction: key 2 with Descending checked becomes -2, and unchecked it
  // stays 2. A key of 0 stays 0 either way, so an unused key needs no separate flag.
  for (int i = 0; i < 3; ++i) keys[i] = key_[i]->value() * (descending_[i]->isChecked() ? -1 : 1);
  if (!keys[0]) return "Choose the first key.";
  int rc = book_.Sort3(book_.SelStartRow(), book_.SelStartCol(), book_.SelEndRow(), book_.SelEndCol(), byRows_->isChecked(),
                       keys[0], keys[1], keys[2]);
  return rc == kOk ? QString() : Why(book_, rc);
}

// ---- Calculation ------------------------------------------------------------

CalculationDlg::CalculationDlg(Book& b, const QString& title, QWidget* parent) : ControlDialog(b, "Calculation", title, parent) {
  const CalcSettings& c = b.Calc();
  automatic_ = new QRadioButton("&Automatic", this);
  automatic_->setObjectName("automatic");
  manual_ = new QRadioButton("&Manual", this);
  manual_->setObjectName("manual");
  (c.automatic ? automatic_ : manual_)->setChecked(true);
  iteration_ = new QCheckBox("&Iteration", this);
  iteration_->setObjectName("iteration");
  iteration_->setChecked(c.iteration);
  maxIterations_ = new QSpinBox(this);
  maxIterations_->setObjectName("maxIterations");
  maxIterations_->setRange(1, 32767);
  maxIterations_->setValue(c.maxIterations);
  maxChange_ = new QLineEdit(Q(ShortestText(c.maxChange)), this);
  maxChange_->setObjectName("maxChange");
  auto* recalc = qbx::shell::NamedButton(this, "&Recalculate now", "recalcButton");
  // Recalculates with the settings the book holds now; changes made in this dialog count only
  // after Apply.
  connect(recalc, &QPushButton::clicked, this, [this] { book_.Recalc(); });
  Body()->addWidget(automatic_);
  Body()->addWidget(manual_);
  Body()->addWidget(iteration_);
  auto* form = new QFormLayout;
  form->addRow("Maximum i&terations:", maxIterations_);
  form->addRow("Maximum &change:", maxChange_);
  Body()->addLayout(form);
  Body()->addWidget(recalc);
}

// Collects the settings in a local struct and hands them over in one call, so a maximum change
// that is refused leaves the book's settings as they were.
QString CalculationDlg::Apply() {
  CalcSettings c;
  c.automatic = automatic_->isChecked();
  c.iteration = iteration_->isChecked();
  c.maxIterations = maxIterations_->value();
  if (!ReadNumber(maxChange_->text(), c.maxChange) || c.maxChange < 0) return "The maximum change is a number of 0 or more.";
  int rc = book_.SetCalcSettings(c);
  // A circular reference is not treated as a refusal, so the user can still leave the dialog with
  // OK.
  return rc == kOk || rc == kCircularReference ? QString() : Why(book_, rc);
}

// ---- Defined names ----------------------------------------------------------

DefinedNameDlg::DefinedNameDlg(Book& b, const QString& title, QWidget* parent) : ControlDialog(b, "Define Name", title, parent) {
  name_ = new QLineEdit(this);
  name_->setObjectName("name");
  formula_ = new QLineEdit(this);
  formula_->setObjectName("formula");
  std::string sel = b.Selection();
  // The selection text can list several ranges separated by commas, and only the first is offered:
  // C7:D9,F1 gives =C7:D9. Without a comma, find returns npos and the whole text is kept.
  formula_->setText("=" + Q(sel.substr(0, sel.find(','))));
  list_ = new QListWidget(this);
  list_->setObjectName("names");
  connect(list_, &QListWidget::currentTextChanged, this, [this](const QString& n) {
    name_->setText(n);
    // The book returns the definition without its leading "=", so it is put back for display.
    formula_->setText("=" + Q(book_.DefinedName(n.toStdString())));
  });
  auto* add = qbx::shell::NamedButton(this, "&Add", "addButton");
  auto* del = qbx::shell::NamedButton(this, "&Delete", "deleteButton");
  // Add goes through the same Apply as OK. A refusal leaves the list alone and stays readable as
  // the tooltip of the name box and as the lastRefusal property.
  connect(add, &QPushButton::clicked, this, [this] {
    QString why = Apply();
    if (!why.isEmpty()) { name_->setFocus(); name_->setToolTip(why); setProperty("lastRefusal", why); return; }
    Refill();
  });
  connect(del, &QPushButton::clicked, this, [this] {
    // Setting an empty definition is how a name is removed. It takes effect at once, not on OK.
    book_.SetDefinedName(name_->text().trimmed().toStdString(), "");
    Refill();
  });
  auto* form = new QFormLayout;
  form->addRow("&Name:", name_);
  form->addRow("&Refers to:", formula_);
  Body()->addLayout(form);
  Body()->addWidget(list_);
  auto* row = new QHBoxLayout;
  row->addWidget(add);
  row->addWidget(del);
  Body()->addLayout(row);
  Refill();
}

void DefinedNameDlg::Refill() {
  // Clearing the list can change its current item, and the connected slot would then overwrite the
  // name and formula boxes. Blocking the list's signals keeps what the user typed.
  QSignalBlocker block(list_);
  list_->clear();
  for (const auto& n : book_.DefinedNames()) list_->addItem(Q(n));
}

QString DefinedNameDlg::Apply() {
  std::string name = name_->text().trimmed().toStdString();
  if (name.empty()) return {};  // OK without a name: only the deletions made
  std::string formula = formula_->text().trimmed().toStdString();
  // An empty definition has to stop here, because passing one to SetDefinedName deletes the name,
  // as the Delete button does.
  if (formula.empty() || formula == "=") return "Type what the name refers to.";
  int rc = book_.SetDefinedName(name, formula);
  return rc == kOk || rc == kCircularReference ? QString() : Why(book_, rc);
}

// ---- Number format ----------------------------------------------------------

FormatNumberDlg::FormatNumberDlg(Book& b, const QString& title, QWidget* parent) : ControlDialog(b, "Number Format", title, parent) {
  codes_ = new QListWidget(this);
  codes_->setObjectName("codes");
  std::set<std::string> seen;
  // insert().second is true only the first time a code is seen, so the list has no duplicates and
  // the codes from the workbook follow the common ones in the order they are met.
  auto add = [&](const std::string& c) { if (seen.insert(c).second) codes_->addItem(Q(c)); };
  for (const char* c : {"General", "0", "0.00", "#,##0", "#,##0.00", "#,##0.00_);[Red](#,##0.00)", "0%", "0.00%", "0.00E+00",
                        "# ?/?", "# ?\?/??", "m/d/yy", "d-mmm-yy", "h:mm AM/PM", "h:mm:ss", "@"})
    add(c);
  // the codes in use in the workbook
  for (int s = 0; s < b.NumSheets(); ++s) {
    // Data counts sheets from 0, unlike SheetName, which counts from 1.
    const SheetData& d = b.Data(s);
    for (const auto& col : d.cols)
      for (const auto& [r, cell] : col)
        if (cell.format) add(cell.format->numberFormat);
    for (const auto& [k, f] : d.rowFormats) add(f->numberFormat);
    for (const auto& [k, f] : d.colFormats) add(f->numberFormat);
  }
  code_ = new QLineEdit(Q(b.NumberFormat()), this);
  code_->setObjectName("code");
  preview_ = new QLabel(this);
  preview_->setObjectName("preview");
  // A choice in the list sets the code box, whose textChanged then refreshes the sample. Typing in
  // the box takes the same path from its second step.
  connect(codes_, &QListWidget::currentTextChanged, code_, &QLineEdit::setText);
  connect(code_, &QLineEdit::textChanged, this, &FormatNumberDlg::Preview);
  Body()->addWidget(codes_);
  auto* form = new QFormLayout;
  form->addRow("&Code:", code_);
  form->addRow("Sample:", preview_);
  Body()->addLayout(form);
  // The code box got its text before its signal was connected, so the first sample has to be asked
  // for.
  Preview();
}

// Parses the code at each change and renders the active cell's value with it. A code that does not
// parse puts the parser's message where the sample would be.
void FormatNumberDlg::Preview() {
  std::string error;
  auto f = NumberFormat::Parse(code_->text().toStdString(), &error);
  if (!f) { preview_->setText(Q(error)); return; }
  Value v = book_.ValueRC(book_.Row(), book_.Col());
  // An empty cell would show little, so a negative number with thousands and decimals stands in:
  // #,##0.00;(#,##0.00) shows it as (1,234.57).
  if (v.IsEmpty()) v = Value::Num(-1234.567);
  preview_->setText(Q(f->Render(v, book_.Dates()).text));
}

QString FormatNumberDlg::Apply() {
  // The code is passed untrimmed, so a space at either end stays part of the format.
  int rc = book_.SetNumberFormat(code_->text().toStdString());
  return rc == kOk ? QString() : Why(book_, rc);
}

// ---- Column width and row height --------------------------------------------

SizeDlg::SizeDlg(Book& b, bool columns, const QString& title, QWidget* parent)
    : ControlDialog(b, columns ? "Column Width" : "Row Height", title, parent), columns_(columns) {
  size_ = new QLineEdit(this);
  size_->setObjectName(columns ? "width" : "height");
  // The book keeps widths in 1/256 of a character and heights in 1/20 of a point: 3200 shows as
  // 12.5 characters and 600 as 30 points. The first column or row of the selection supplies the
  // number.
  double now = columns ? b.ColWidth(b.SelStartCol()) / 256.0 : b.RowHeight(b.SelStartRow()) / 20.0;
  size_->setText(Q(ShortestText(now)));
  auto* form = new QFormLayout;
  form->addRow(columns ? "Column &width (characters):" : "Row &height (points):", size_);
  Body()->addLayout(form);
}

QString SizeDlg::Apply() {
  double v;
  if (!ReadNumber(size_->text(), v) || v < 0) return columns_ ? "The width is a number from 0 to 255." : "The height is a number from 0 to 409.";
  int rc = kOk;
  // Applies the size to each selected range in turn and stops at the first failure; ranges before
  // it keep their new size.
  for (const Range& r : book_.Ranges()) {
    // Adding 0.5 before the cast rounds to the nearest unit: a height of 10.03 points is 200.6
    // units and becomes 201.
    rc = columns_ ? book_.SetColWidth(r.c1, r.c2, static_cast<int>(v * 256 + 0.5)) : book_.SetRowHeight(r.r1, r.r2, static_cast<int>(v * 20 + 0.5));
    if (rc != kOk) break;
  }
  return rc == kOk ? QString() : Why(book_, rc);
}

// ---- Protection -------------------------------------------------------------

ProtectionDlg::ProtectionDlg(Book& b, const QString& title, QWidget* parent) : ControlDialog(b, "Cell Protection", title, parent) {
  bool locked, hidden;
  // Fills both flags, which have no value until this call, so it must come before the check boxes
  // are set.
  b.GetProtection(locked, hidden);
  locked_ = new QCheckBox("&Locked", this);
  locked_->setObjectName("locked");
  locked_->setChecked(locked);
  hidden_ = new QCheckBox("&Hidden", this);
  hidden_->setObjectName("hidden");
  hidden_->setChecked(hidden);
  Body()->addWidget(locked_);
  Body()->addWidget(hidden_);
}

QString ProtectionDlg::Apply() {
  int rc = book_.SetProtection(locked_->isChecked(), hidden_->isChecked());
  return rc == kOk ? QString() : Why(book_, rc);
}

// ---- Validation rule --------------------------------------------------------

ValidationRuleDlg::ValidationRuleDlg(Book& b, const QString& title, QWidget* parent) : ControlDialog(b, "Validation Rule", title, parent) {
  std::string rule, message;
  b.GetValidationRule(rule, message);
  rule_ = new QLineEdit(Q(rule), this);
  rule_->setObjectName("rule");
  message_ = new QLineEdit(Q(message), this);
  message_->setObjectName("message");
  auto* form = new QFormLayout;
  form->addRow("&Rule:", rule_);
  form->addRow("&Message:", message_);
  Body()->addLayout(form);
}

QString ValidationRuleDlg::Apply() {
  // The rule is trimmed but the message is kept as typed. The book judges the rule, and its
  // refusal comes back through Why.
  int rc = book_.SetValidationRule(rule_->text().trimmed().toStdString(), message_->text().toStdString());
  return rc == kOk ? QString() : Why(book_, rc);
}

}  // namespace qbx::spreadsheet::control
