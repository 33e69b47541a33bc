/*
 * Builds a dialog that edits the print formats held by the calendar link in place: one column
 * lists the formats with their step fields, the other lists the chosen format's elements with
 * theirs. Control runs downward: filling the format list shows a format, which fills the element
 * list, which shows an element. In the other direction, a field change goes through a store method
 * straight into the record at the current list row, with no separate save step. The loading flag
 * separates the two directions, silencing the show and store methods while code rather than the
 * user changes the widgets. List rows and vector positions must stay the same, so adding or
 * deleting a record is followed by a refill.
 */
#include "platform/calendar/ui/print_format_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/calendar/ui/calendar_link.h"
#include "platform/widgets/dialog_kit.h"

namespace qbx::calendar {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Makes a spin box for a position or size as a percentage from 0 to 100 with one decimal. That
// range and precision bound what StoreElement can read back from it. The object name is given as
// Latin-1 text.
QDoubleSpinBox* PerCent(QWidget* parent, const char* name) {
  auto* box = new QDoubleSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setRange(0, 100);
  box->setDecimals(1);
  box->setSuffix(QStringLiteral(" %"));
  return box;
}

}  // namespace

// Builds the widgets and connects them but loads no records; the lists stay empty until Execute
// fills them.
PrintFormatEditor::PrintFormatEditor(CalendarLink& link, QWidget* parent)
    : QDialog(parent), link_(link) {
  setObjectName(QStringLiteral("VpPrintFormatEditDialog1"));
  setWindowTitle(QStringLiteral("Print Format Editor"));
  resize(640, 480);
  auto* outer = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  outer->addLayout(columns, 1);

  // Formats.
  auto* formatBox = new QGroupBox(QStringLiteral("Formats"), this);
  auto* formatLayout = new QVBoxLayout(formatBox);
  formats_ = new QListWidget(formatBox);
  formats_->setObjectName(QStringLiteral("FormatList"));
  formats_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  formatLayout->addWidget(formats_, 1);
  auto* formatButtons = new QHBoxLayout;
  QPushButton* addFormat = widgets::NamedButton(formatBox, QStringLiteral("Add"),
                                                QStringLiteral("AddFormat"));
  QPushButton* deleteFormat = widgets::NamedButton(formatBox, QStringLiteral("Delete"),
                                                   QStringLiteral("DeleteFormat"));
  formatButtons->addWidget(addFormat);
  formatButtons->addWidget(deleteFormat);
  formatLayout->addLayout(formatButtons);
  formatFields_ = new QWidget(formatBox);
  auto* formatForm = new QFormLayout(formatFields_);
  formatForm->setContentsMargins(0, 0, 0, 0);
  formatName_ = new QLineEdit(formatFields_);
  formatName_->setObjectName(QStringLiteral("FormatName"));
  dayIncrement_ = new QSpinBox(formatFields_);
  dayIncrement_->setObjectName(QStringLiteral("DayIncrement"));
  dayIncrement_->setRange(0, 10000);
  dayUnit_ = new QComboBox(formatFields_);
  dayUnit_->setObjectName(QStringLiteral("DayUnit"));
  // The index is cast directly to DayUnit and back, so the order of these texts must match the
  // enum's values.
  dayUnit_->addItems({QStringLiteral("Days"), QStringLiteral("Weeks"), QStringLiteral("Months"),
                      QStringLiteral("Years")});
  formatForm->addRow(QStringLiteral("Name:"), formatName_);
  formatForm->addRow(QStringLiteral("Step:"), dayIncrement_);
  formatForm->addRow(QStringLiteral("Unit:"), dayUnit_);
  formatLayout->addWidget(formatFields_);
  columns->addWidget(formatBox, 2);

  // Elements of the chosen format.
  auto* elementBox = new QGroupBox(QStringLiteral("Elements"), this);
  auto* elementLayout = new QHBoxLayout(elementBox);
  auto* listSide = new QVBoxLayout;
  elements_ = new QListWidget(elementBox);
  elements_->setObjectName(QStringLiteral("ElementList"));
  elements_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  listSide->addWidget(elements_, 1);
  auto* elementButtons = new QHBoxLayout;
  QPushButton* addElement = widgets::NamedButton(elementBox, QStringLiteral("Add"),
                                                 QStringLiteral("AddElement"));
  QPushButton* deleteElement = widgets::NamedButton(elementBox, QStringLiteral("Delete"),
                                                    QStringLiteral("DeleteElement"));
  elementButtons->addWidget(addElement);
  elementButtons->addWidget(deleteElement);
  listSide->addLayout(elementButtons);
  elementLayout->addLayout(listSide, 1);
  elementFields_ = new QWidget(elementBox);
  auto* form = new QFormLayout(elementFields_);
  form->setContentsMargins(0, 0, 0, 0);
  form->setVerticalSpacing(2);
  elementName_ = new QLineEdit(elementFields_);
  elementName_->setObjectName(QStringLiteral("ElementName"));
  itemType_ = new QComboBox(elementFields_);
  itemType_->setObjectName(QStringLiteral("ItemType"));
  // As with the day units, the position in this list is the ItemType value, so a new type has to
  // be added at the same place in both.
  itemType_->addItems({QStringLiteral("Day view"), QStringLiteral("Week view"),
                       QStringLiteral("Month view"), QStringLiteral("Calendar"),
                       QStringLiteral("Shape"), QStringLiteral("Caption"), QStringLiteral("Tasks"),
                       QStringLiteral("Contacts")});
  rotation_ = new QComboBox(elementFields_);
  rotation_->setObjectName(QStringLiteral("Rotation"));
  // Index times 90 gives the stored rotation, so the entries must stay in quarter-turn steps
  // starting from 0.
  rotation_->addItems({QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("180"),
                       QStringLiteral("270")});
  left_ = PerCent(elementFields_, "Left");
  top_ = PerCent(elementFields_, "Top");
  width_ = PerCent(elementFields_, "Width");
  height_ = PerCent(elementFields_, "Height");
  shape_ = new QComboBox(elementFields_);
  shape_->setObjectName(QStringLiteral("Shape"));
  // The index is stored as the ShapeKind value, so the order here has to follow that enum.
  shape_->addItems({QStringLiteral("Rectangle"), QStringLiteral("Ellipse")});
  penWidth_ = new QSpinBox(elementFields_);
  penWidth_->setObjectName(QStringLiteral("PenWidth"));
  penWidth_->setRange(0, 100);
  caption_ = new QLineEdit(elementFields_);
  caption_->setObjectName(QStringLiteral("Caption"));
  fontName_ = new QLineEdit(elementFields_);
  fontName_->setObjectName(QStringLiteral("FontName"));
  fontSize_ = new QSpinBox(elementFields_);
  fontSize_->setObjectName(QStringLiteral("FontSize"));
  // Stored as a pixel size, which Qt requires to be greater than zero, hence the minimum of 1.
  fontSize_->setRange(1, 500);
  bold_ = new QCheckBox(QStringLiteral("Bold"), elementFields_);
  bold_->setObjectName(QStringLiteral("Bold"));
  italic_ = new QCheckBox(QStringLiteral("Italic"), elementFields_);
  italic_->setObjectName(QStringLiteral("Italic"));
  dayOffset_ = new QSpinBox(elementFields_);
  dayOffset_->setObjectName(QStringLiteral("DayOffset"));
  dayOffset_->setRange(-3660, 3660);
  form->addRow(QStringLiteral("Name:"), elementName_);
  form->addRow(QStringLiteral("Item:"), itemType_);
  form->addRow(QStringLiteral("Rotation:"), rotation_);
  form->addRow(QStringLiteral("Left:"), left_);
  form->addRow(QStringLiteral("Top:"), top_);
  form->addRow(QStringLiteral("Width:"), width_);
  form->addRow(QStringLiteral("Height:"), height_);
  form->addRow(QStringLiteral("Shape:"), shape_);
  form->addRow(QStringLiteral("Pen width:"), penWidth_);
  form->addRow(QStringLiteral("Caption:"), caption_);
  form->addRow(QStringLiteral("Font:"), fontName_);
  form->addRow(QStringLiteral("Font size:"), fontSize_);
  auto* styles = new QHBoxLayout;
  styles->addWidget(bold_);
  styles->addWidget(italic_);
  form->addRow(QString(), styles);
  form->addRow(QStringLiteral("Day offset:"), dayOffset_);
  elementLayout->addWidget(elementFields_, 1);
  columns->addWidget(elementBox, 3);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // The Close button has the reject role, so its signal is rejected. It is tied to accept because
  // edits are already in the records by then and closing cancels nothing.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
  outer->addWidget(buttons);

  // The row passed by the signal is dropped; ShowFormat and ShowElement read the current row from
  // the list themselves, so they can also be called directly after a refill.
  connect(formats_, &QListWidget::currentRowChanged, this, [this] { ShowFormat(); });
  connect(elements_, &QListWidget::currentRowChanged, this, [this] { ShowElement(); });
  connect(addFormat, &QPushButton::clicked, this, &PrintFormatEditor::AddFormat);
  connect(deleteFormat, &QPushButton::clicked, this, &PrintFormatEditor::DeleteFormat);
  connect(addElement, &QPushButton::clicked, this, &PrintFormatEditor::AddElement);
  connect(deleteElement, &QPushButton::clicked, this, &PrintFormatEditor::DeleteElement);

  // Every field applies as it changes.
  auto format = [this] { StoreFormat(); };
  // textEdited fires only for typing, not for setText. The number, choice and check box signals
  // below also fire when code sets a value, which is why the store methods need the loading check.
  connect(formatName_, &QLineEdit::textEdited, this, format);
  connect(dayIncrement_, &QSpinBox::valueChanged, this, format);
  connect(dayUnit_, &QComboBox::currentIndexChanged, this, format);
  auto element = [this] { StoreElement(); };
  connect(elementName_, &QLineEdit::textEdited, this, element);
  connect(caption_, &QLineEdit::textEdited, this, element);
  connect(fontName_, &QLineEdit::textEdited, this, element);
  for (QComboBox* c : {itemType_, rotation_, shape_}) {
    connect(c, &QComboBox::currentIndexChanged, this, element);
  }
  for (QDoubleSpinBox* s : {left_, top_, width_, height_}) {
    connect(s, &QDoubleSpinBox::valueChanged, this, element);
  }
  for (QSpinBox* s : {penWidth_, fontSize_, dayOffset_}) {
    connect(s, &QSpinBox::valueChanged, this, element);
  }
  for (QCheckBox* c : {bold_, italic_}) connect(c, &QCheckBox::toggled, this, element);
}

// Reloads the lists on each run, so formats changed since the last one appear, then blocks in exec
// until the dialog closes.
void PrintFormatEditor::Execute() {
  FillFormats(0);
  if (QWidget* p = parentWidget()) {
    // Puts the dialog's centre on the parent's centre. A parent at 100,100 sized 800 by 600 has
    // its centre at 499,399; a 640 by 480 dialog has its own at 319,239, so it moves to 180,160.
    move(p->geometry().center() - rect().center());
  } else if (QScreen* s = screen()) {
    move(s->availableGeometry().center() - rect().center());
  }
  exec();
}

// Maps the selected row to the record in the link's list, or null when no row is selected. The
// pointer goes into a vector, so it must not be kept across an add or delete; callers fetch it
// afresh.
PrintFormat* PrintFormatEditor::CurrentFormat() {
  const int row = formats_->currentRow();
  auto& list = link_.PrintFormats();
  return row >= 0 && row < static_cast<int>(list.size()) ? &list[row] : nullptr;
}

// Null when either no format or no element is selected. The pointer is valid only until the format
// list or this format's element list changes.
PrintElement* PrintFormatEditor::CurrentElement() {
  PrintFormat* f = CurrentFormat();
  const int row = elements_->currentRow();
  return f && row >= 0 && row < static_cast<int>(f->elements.size()) ? &f->elements[row]
                                                                      : nullptr;
}

// Measures every item in the list's own font. With a widest text of 120, a frame of 1 and a scroll
// bar of 16, the minimum width is 120 + 2 + 16 + 8 = 146. An empty list gets just the fixed parts.
void PrintFormatEditor::FitWidthToItems(QListWidget* list) {
  // Wide enough for its longest text beside the vertical scroll bar, so
  // nothing is cut and the list never scrolls sideways.
  int widest = 0;
  for (int i = 0; i < list->count(); ++i) {
    widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->item(i)->text()));
  }
  list->setMinimumWidth(widest + 2 * list->frameWidth() +
                        list->verticalScrollBar()->sizeHint().width() + 8);
}

// Rebuilds the list from the records and selects the given row, limited to the last one. With no
// formats the limit is -1, which means no selection.
void PrintFormatEditor::FillFormats(int select) {
  // Clearing and filling can move the current row; the flag keeps those passing changes from
  // reaching ShowFormat.
  loading_ = true;
  formats_->clear();
  for (const PrintFormat& f : link_.PrintFormats()) formats_->addItem(Q(f.name));
  FitWidthToItems(formats_);
  loading_ = false;
  formats_->setCurrentRow(std::min(select, formats_->count() - 1));
  // Selecting a row signals only if the row really changes, for example not when it stays at -1.
  // The direct call makes sure the fields are refreshed in that case too.
  ShowFormat();
}

void PrintFormatEditor::ShowFormat() {
  if (loading_) return;
  PrintFormat* f = CurrentFormat();
  formatFields_->setEnabled(f != nullptr);
  // Without the flag, setting the step would trigger StoreFormat while the unit box still holds
  // the previous format's value, and that value would be written into this format.
  loading_ = true;
  formatName_->setText(f ? Q(f->name) : QString());
  // A negative step is shown as 0, the lowest value the box takes.
  dayIncrement_->setValue(f ? std::max(0, f->dayIncrement) : 0);
  dayUnit_->setCurrentIndex(f ? static_cast<int>(f->dayUnit) : 0);
  loading_ = false;
  // Must come after the flag is cleared, since ShowElement returns at once while it is set. With
  // no format this empties the element list.
  FillElements(0);
}

void PrintFormatEditor::FillElements(int select) {
  loading_ = true;
  elements_->clear();
  if (PrintFormat* f = CurrentFormat()) {
    for (const PrintElement& e : f->elements) elements_->addItem(Q(e.name));
  }
  FitWidthToItems(elements_);
  loading_ = false;
  elements_->setCurrentRow(std::min(select, elements_->count() - 1));
  ShowElement();
}

// Copies the selected element into the fields. With none selected the fields are disabled and show
// a default element's values, except for a blank name.
void PrintFormatEditor::ShowElement() {
  if (loading_) return;
  PrintElement* e = CurrentElement();
  elementFields_->setEnabled(e != nullptr);
  const PrintElement shown = e ? *e : PrintElement{};
  loading_ = true;
  elementName_->setText(e ? Q(shown.name) : QString());
  itemType_->setCurrentIndex(static_cast<int>(shown.itemType));
  // The enum value is the angle in degrees, so 270 / 90 selects index 3, the entry "270".
  rotation_->setCurrentIndex(static_cast<int>(shown.rotation) / 90);
  left_->setValue(shown.left);
  top_->setValue(shown.top);
  width_->setValue(shown.width);
  height_->setValue(shown.height);
  shape_->setCurrentIndex(static_cast<int>(shown.shape));
  penWidth_->setValue(shown.penWidth);
  caption_->setText(Q(shown.caption));
  fontName_->setText(Q(shown.font.family));
  fontSize_->setValue(shown.font.pixelSize);
  bold_->setChecked(shown.font.bold);
  italic_->setChecked(shown.font.italic);
  dayOffset_->setValue(shown.dayOffset);
  loading_ = false;
}

// Writes all format fields at once, whichever of them changed, so they must all belong to the
// current format when this runs.
void PrintFormatEditor::StoreFormat() {
  if (loading_) return;
  PrintFormat* f = CurrentFormat();
  if (f == nullptr) return;
  f->name = formatName_->text().toStdString();
  f->dayIncrement = dayIncrement_->value();
  f->dayUnit = static_cast<DayUnit>(dayUnit_->currentIndex());
  // A non-null format implies a valid row, so the current item exists. Changing its text keeps the
  // list in step with the name without a refill, which would reset the element selection.
  formats_->currentItem()->setText(formatName_->text());
}

// Counterpart of ShowElement: a field added to one has to be added to the other, or edits to it
// are lost or the previous element's value is carried over.
void PrintFormatEditor::StoreElement() {
  if (loading_) return;
  PrintElement* e = CurrentElement();
  if (e == nullptr) return;
  e->name = elementName_->text().toStdString();
  e->itemType = static_cast<ItemType>(itemType_->currentIndex());
  e->rotation = static_cast<Rotation>(rotation_->currentIndex() * 90);
  e->left = left_->value();
  e->top = top_->value();
  e->width = width_->value();
  e->height = height_->value();
  e->shape = static_cast<ShapeKind>(shape_->currentIndex());
  e->penWidth = penWidth_->value();
  e->caption = caption_->text().toStdString();
  e->font.family = fontName_->text().toStdString();
  e->font.pixelSize = fontSize_->value();
  e->font.bold = bold_->isChecked();
  e->font.italic = italic_->isChecked();
  e->dayOffset = dayOffset_->value();
  elements_->currentItem()->setText(elementName_->text());
}

void PrintFormatEditor::AddFormat() {
  auto& list = link_.PrintFormats();
  PrintFormat format;
  format.name = "New Format";
  // Tries numbered names until one is free: with "New Format" and "New Format 2" present, the new
  // one becomes "New Format 3".
  for (int n = 2; FindPrintFormat(list, format.name) >= 0; ++n) {
    format.name = "New Format " + std::to_string(n);
  }
  // A new format starts with one default element, so the element fields can be used at once.
  format.elements.push_back(PrintElement{});
  list.push_back(std::move(format));
  FillFormats(static_cast<int>(list.size()) - 1);
  formatName_->setFocus();
  // With the whole name selected, the first key typed replaces the generated one.
  formatName_->selectAll();
}

void PrintFormatEditor::DeleteFormat() {
  PrintFormat* f = CurrentFormat();
  if (f == nullptr) return;
  if (!link_.Ask(QStringLiteral("Delete the print format \"%1\"?").arg(Q(f->name)))) return;
  const int row = formats_->currentRow();
  auto& list = link_.PrintFormats();
  list.erase(list.begin() + row);
  // Keeps the selection at the same position, or on the new last row. Deleting row 2 of three
  // formats selects row 1; deleting the only one gives -1, which disables the fields.
  FillFormats(std::min(row, static_cast<int>(list.size()) - 1));
}

void PrintFormatEditor::AddElement() {
  PrintFormat* f = CurrentFormat();
  if (f == nullptr) return;
  PrintElement element;
  // Numbered by count, so the third element is "Element 3". Uniqueness is not checked, as this
  // dialog finds elements by row, not by name.
  element.name = "Element " + std::to_string(f->elements.size() + 1);
  f->elements.push_back(element);
  FillElements(static_cast<int>(f->elements.size()) - 1);
}

// Unlike deleting a format, this does not ask first. The next element moves into the freed row and
// becomes selected, or the new last one if the end was removed.
void PrintFormatEditor::DeleteElement() {
  PrintFormat* f = CurrentFormat();
  const int row = elements_->currentRow();
  if (f == nullptr || row < 0) return;
  f->elements.erase(f->elements.begin() + row);
  FillElements(std::min(row, static_cast<int>(f->elements.size()) - 1));
}

}  // namespace qbx::calendar
