#pragma once
// Contacts of the current resource as cards in columns 145 pixels wide,
// ordered by last name, with an A-Z bar at the right that jumps to the first
// contact from a letter on. A double click on a card edits it, on empty space
// adds a contact; Delete asks and deletes the selected card. Cards are not
// edited in place.
#include <QAbstractScrollArea>
#include <QWidget>

#include "platform/calendar/core/calendar_types.h"

class QButtonGroup;

namespace qbx::calendar {

class CalendarLink;

class ContactGrid : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit ContactGrid(CalendarLink& link, QWidget* parent = nullptr);

  static constexpr int kColumnWidth = 145;

  const std::vector<Contact>& Contacts() const { return contacts_; }
  RecordId SelectedContact() const { return selected_; }
  void SelectContact(RecordId id);
  // In viewport coordinates; empty when the card is not laid out.
  QRect CardRect(RecordId id) const;
  // Selects the first contact whose last name starts with letter or a later
  // one, and scrolls its column into view; false when there is none.
  bool JumpTo(QChar letter);

  void AddContact();
  void EditContact(const Contact& contact);
  void DeleteSelected();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Card {
    std::size_t index;
    QRect rect;  // content coordinates
    QStringList lines;
  };
  void Reload();
  // Reads the contact again: false, told, when the contact is no longer
  // stored as shown (another planner changed or deleted it meanwhile).
  bool StillAsShown(const Contact& shown);
  void Layout();
  RecordId CardAt(const QPoint& point) const;

  CalendarLink& link_;
  std::vector<Contact> contacts_;
  std::vector<Card> cards_;
  RecordId selected_ = kNoRecord;
  QString notLoaded_;  // why the contacts could not be read; empty when read
};

class ContactButtonBar : public QWidget {
  Q_OBJECT
 public:
  ContactButtonBar(ContactGrid& grid, QWidget* parent = nullptr);

 private:
  QButtonGroup* group_;
};

}  // namespace qbx::calendar
