/*
 * Shows the contacts of the current resource as cards in columns that scroll sideways, beside a
 * bar of letters that jumps to a name. Reload fills contacts_ from the store and Layout derives
 * cards_ from it; painting, hit testing and scrolling to a selection work on those cards. A card
 * refers to its contact by index, so a change of contacts_ must be followed by Layout. The
 * selection is kept as a record number and so outlives a reload. Edits and deletions go through
 * the link, whose dataChanged leads back to Reload.
 */
#include "platform/calendar/ui/contact_grid.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/calendar/core/record_label.h"
#include "platform/calendar/ui/calendar_dialogs.h"
#include "platform/calendar/ui/calendar_link.h"
#include "platform/calendar/ui/not_loaded_note.h"

namespace qbx::calendar {

namespace {
QString CardTitle(const Contact& c) {
  const QString last = ToQString(c.lastName);
  const QString first = ToQString(c.firstName);
  if (last.isEmpty()) return first;
  if (first.isEmpty()) return last;
  return last + QStringLiteral(", ") + first;
}

// Empty fields give no line, and Layout sizes each card by the number of lines returned here.
QStringList CardLines(const Contact& c) {
  QStringList lines;
  auto add = [&](const std::string& text, const char* prefix = "") {
    if (!text.empty()) lines << QString::fromLatin1(prefix) + ToQString(text);
  };
  add(c.title);
  add(c.company);
  add(c.workAddress);
  // City, state and zip share one line, with separators only after something: "Salem", "OR",
  // "97301" gives "Salem, OR 97301", and without the city "OR 97301".
  std::string place = c.workCity;
  if (!c.workState.empty()) place += (place.empty() ? "" : ", ") + c.workState;
  if (!c.workZip.empty()) place += (place.empty() ? "" : " ") + c.workZip;
  add(place);
  add(c.workPhone, "W: ");
  add(c.homePhone, "H: ");
  add(c.mobilePhone, "M: ");
  add(c.fax, "F: ");
  add(c.email);
  return lines;
}
}  // namespace

ContactGrid::ContactGrid(CalendarLink& link, QWidget* parent)
    : QAbstractScrollArea(parent), link_(link) {
  setObjectName(QStringLiteral("VpContactGrid1"));
  setFrameShape(QFrame::NoFrame);  // flat
  setFocusPolicy(Qt::StrongFocus);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(),
          qOverload<>(&QWidget::update));
  connect(&link_, &CalendarLink::resourceChanged, this, &ContactGrid::Reload);
  connect(&link_, &CalendarLink::dataChanged, this, &ContactGrid::Reload);
  Reload();
}

void ContactGrid::Reload() {
  // Both are cleared first, so a failed read leaves the note alone and no cards from before.
  contacts_.clear();
  notLoaded_.clear();
  if (const RecordId resource = link_.ResourceId(); resource != kNoRecord) {
    auto read = link_.TryRead<std::vector<Contact>>(
        [&](CalendarStore& store) { return store.Contacts(resource); });
    if (read) {
      contacts_ = std::move(*read);
    } else {
      notLoaded_ = link_.NotLoadedText();
    }
  } else if (link_.ResourcesUnreadable()) {
    notLoaded_ = link_.NotLoadedText();
  }
  // Drops a selection whose contact is no longer in the list. A failed read leaves the list empty
  // and so clears the selection too.
  if (std::none_of(contacts_.begin(), contacts_.end(),
                   [&](const Contact& c) { return c.id == selected_; })) {
    selected_ = kNoRecord;
  }
  Layout();
}

void ContactGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  Layout();
}

// Fills columns from top to bottom, in content coordinates that ignore scrolling. With a line
// height of 16, a card of 3 lines is 4 * 16 + 10 = 74 high; the first starts at 4 and the next
// would start at 84. In a view 150 high that one would end at 158, so it opens a new column.
void ContactGrid::Layout() {
  cards_.clear();
  const int lineH = fontMetrics().height();
  const int height = std::max(lineH * 3, viewport()->height());
  int x = 0, y = 4;
  for (std::size_t i = 0; i < contacts_.size(); ++i) {
    Card card{i, {}, CardLines(contacts_[i])};
    const int h = (static_cast<int>(card.lines.size()) + 1) * lineH + 10;
    // The test y > 4 keeps a card taller than the view at the top of its column; without it such a
    // card would leave an empty column before it.
    if (y > 4 && y + h > height) {
      x += kColumnWidth;
      y = 4;
    }
    card.rect = QRect(x + 4, y, kColumnWidth - 8, h);
    y += h + 6;
    cards_.push_back(std::move(card));
  }
  // x is the left edge of the last column, so its width is added to get the full content width.
  const int contentW = cards_.empty() ? 0 : x + kColumnWidth;
  horizontalScrollBar()->setRange(0, std::max(0, contentW - viewport()->width()));
  horizontalScrollBar()->setPageStep(kColumnWidth);
  horizontalScrollBar()->setSingleStep(kColumnWidth);
  viewport()->update();
}

// Gives the place on screen, scrolling included; an id without a card gives an empty rectangle.
QRect ContactGrid::CardRect(RecordId id) const {
  for (const Card& c : cards_) {
    if (contacts_[c.index].id == id) return c.rect.translated(-horizontalScrollBar()->value(), 0);
  }
  return {};
}

RecordId ContactGrid::CardAt(const QPoint& point) const {
  // The reverse shift of CardRect: with the bar at 200, a click at x 10 means content x 210.
  const QPoint content = point + QPoint(horizontalScrollBar()->value(), 0);
  for (const Card& c : cards_) {
    if (c.rect.contains(content)) return contacts_[c.index].id;
  }
  return kNoRecord;
}

// Scrolls only when the card's column is not fully in view. The id needs a card in the current
// layout for that, so after a change the reload must come first.
void ContactGrid::SelectContact(RecordId id) {
  selected_ = id;
  for (const Card& c : cards_) {
    if (contacts_[c.index].id == id) {
      // Takes off the margin of 4 that Layout added, which gives the left edge of the column.
      const int left = c.rect.left() - 4;
      QScrollBar* bar = horizontalScrollBar();
      if (left < bar->value() || left + kColumnWidth > bar->value() + viewport()->width()) {
        bar->setValue(left);
      }
    }
  }
  viewport()->update();
}

bool ContactGrid::JumpTo(QChar letter) {
  const QChar wanted = letter.toUpper();
  // Takes the first name at or past the letter: with Adams and Clark, B selects Clark. This relies
  // on the list being in name order. When no name qualifies, the selection stays as it is.
  for (const Contact& c : contacts_) {
    const QString name = ToQString(c.lastName.empty() ? c.firstName : c.lastName);
    if (!name.isEmpty() && name.at(0).toUpper() >= wanted) {
      SelectContact(c.id);
      return true;
    }
  }
  return false;
}

void ContactGrid::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  const QPalette& pal = palette();
  p.fillRect(viewport()->rect(), pal.color(QPalette::Base));
  // Returns before the painter is shifted, so the note stays in place whatever the scroll value.
  if (!notLoaded_.isEmpty()) {
    PaintNotLoaded(p, viewport()->rect(), notLoaded_);
    return;
  }
  p.translate(-horizontalScrollBar()->value(), 0);
  const int lineH = fontMetrics().height();
  QFont bold = font();
  bold.setBold(true);
  for (const Card& card : cards_) {
    const Contact& c = contacts_[card.index];
    const bool selected = c.id == selected_;
    const QRect title(card.rect.left(), card.rect.top(), card.rect.width(), lineH + 4);
    p.fillRect(title, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Button));
    p.setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::ButtonText));
    p.setFont(bold);
    // The painter's own metrics are used because its font is bold here; the widget's metrics would
    // measure the regular font.
    p.drawText(title.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(CardTitle(c), Qt::ElideRight, title.width() - 6));
    p.setFont(font());
    p.setPen(pal.color(QPalette::Text));
    // Matches the height set in Layout: with a line height of 16 and the card at 4, the title ends
    // at 23, the lines start at 25 and three of them reach 73, inside the card's end at 78.
    int y = title.bottom() + 2;
    for (const QString& line : card.lines) {
      p.drawText(QRect(card.rect.left() + 3, y, card.rect.width() - 6, lineH),
                 Qt::AlignLeft | Qt::AlignVCenter,
                 fontMetrics().elidedText(line, Qt::ElideRight, card.rect.width() - 6));
      y += lineH;
    }
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    // The outline is drawn one pixel beyond the rectangle's width and height, so both are reduced
    // by one to stay within the card.
    p.drawRect(card.rect.adjusted(0, 0, -1, -1));
  }
}

void ContactGrid::mousePressEvent(QMouseEvent* event) {
  setFocus();
  // A press beside the cards gives kNoRecord and so clears the selection.
  selected_ = CardAt(event->position().toPoint());
  viewport()->update();
}

void ContactGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  const RecordId hit = CardAt(event->position().toPoint());
  for (const Contact& c : contacts_) {
    if (c.id == hit) {
      EditContact(c);
      // The loop must end here: the edit can reload the grid, which replaces contacts_ and leaves
      // c dangling.
      return;
    }
  }
  AddContact();
}

void ContactGrid::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete) {
    DeleteSelected();
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void ContactGrid::AddContact() {
  // Makes sure a resource is current, so the new contact is given the number of a real one.
  if (!link_.RequireResource()) return;
  Contact c;
  c.resourceId = link_.ResourceId();
  EditContact(c);
}

bool ContactGrid::StillAsShown(const Contact& shown) {
  const auto reread = link_.TryRead<std::vector<Contact>>(
      [&](CalendarStore& store) { return store.Contacts(shown.resourceId); });
  return link_.StillAsShown(shown, reread ? &*reread : nullptr);
}

void ContactGrid::EditContact(const Contact& contact) {
  const Contact asRead = contact;  // contact may be one of the shown, which a reload replaces
  if (!link_.RequireWritable()) return;
  // A new contact has nothing stored to compare with, so only one with a number is checked.
  if (asRead.id != kNoRecord && !StillAsShown(asRead)) return;
  ContactDialog dialog(link_, asRead, this);
  // Starts as the number of the edited record and is overwritten only when the store step adds
  // one, so it names the right card after a change, an addition or a deleted record stored as new.
  RecordId id = asRead.id;
  StoreOnOk(link_, dialog, asRead, &CalendarStore::AddContact, &CalendarStore::UpdateContact,
            &id);
  // By now the store step's Change has emitted dataChanged and the grid has reloaded, so
  // SelectContact works on the new cards.
  if (dialog.exec() == QDialog::Accepted) {
    SelectContact(id);
  } else {
    Reload();  // the cards as stored now
  }
}

void ContactGrid::DeleteSelected() {
  const auto it = std::find_if(contacts_.begin(), contacts_.end(),
                               [&](const Contact& c) { return c.id == selected_; });
  if (it == contacts_.end()) return;
  // A copy, because the check below can emit dataChanged, and the reload would invalidate the
  // iterator.
  const Contact asRead = *it;
  // Checked before the question, so the user is not asked about a card that no longer matches the
  // store.
  if (!link_.RequireWritable() || !StillAsShown(asRead)) return;
  if (!link_.Ask(ToQString(DeleteQuestion(RecordLabel(asRead))))) return;
  // Needs no Reload of its own: Change emits dataChanged whether the store accepts or refuses, and
  // Reload drops the selection once the contact is gone.
  link_.Change([&](CalendarStore& store) { store.DeleteContact(asRead); });
}

ContactButtonBar::ContactButtonBar(ContactGrid& grid, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("VpContactButtonBar1"));
  setFixedWidth(40);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(0);
  group_ = new QButtonGroup(this);
  group_->setExclusive(true);  // radio style
  QFont bold = font();
  bold.setBold(true);
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("Letter") + QChar(letter));
    button->setText(QString(QChar(letter)));
    button->setCheckable(true);
    button->setFont(bold);
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    group_->addButton(button);
    layout->addWidget(button);
    // The grid is the context object, so the connection ends with it and the captured reference is
    // not used afterwards. The letter is captured by value because the loop goes on changing it.
    connect(button, &QToolButton::clicked, &grid, [&grid, letter] { grid.JumpTo(QChar(letter)); });
  }
}

}  // namespace qbx::calendar
