#pragma once
// What the calendar views share: the store, the current resource and the
// shown date. A view changes them through the link and redraws on its
// signals, so picking a day or a resource anywhere moves every view. Questions
// and messages go through a callback that the program connects to its own
// message boxes; store failures are told there and change nothing.
#include <QDate>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "calendar/core/calendar_store.h"
#include "calendar/core/print_format.h"

namespace qbx::calendar {

// Whether the user answered Yes to a question; for a plain message the
// answer is not used.
enum class AskKind { Information, Warning, Question };
using AskFunction = std::function<bool(const QString& text, AskKind kind)>;

QDate ToQDate(const Date& date);
Date FromQDate(const QDate& date);
QString ToQString(const std::string& text);
std::string FromQString(const QString& text);

class CalendarLink : public QObject {
  Q_OBJECT
 public:
  explicit CalendarLink(QObject* parent = nullptr);

  // The store (not owned); null shows nothing and stores nothing.
  void SetStore(CalendarStore* store);
  CalendarStore* Store() const { return store_; }

  void SetAsk(AskFunction ask) { ask_ = std::move(ask); }
  void SetBeep(std::function<void()> beep) { beep_ = std::move(beep); }
  bool Ask(const QString& question);  // Yes/No
  void Tell(const QString& message, AskKind kind = AskKind::Warning);
  void Beep();

  RecordId ResourceId() const { return resourceId_; }
  std::optional<Resource> CurrentResource() const;
  std::vector<Resource> Resources() const;
  // Makes the resource current (kNoRecord: none) and tells every view.
  void SetResourceId(RecordId id);

  QDate Date() const { return date_; }
  void SetDate(const QDate& date);

  // The print formats and printer settings the views print with.
  std::vector<PrintFormat>& PrintFormats() { return printFormats_; }
  const std::vector<PrintFormat>& PrintFormats() const { return printFormats_; }
  PrinterSettings& Printer() { return printer_; }

  // Runs a change of the store; a StoreError is told to the user and gives
  // false. Views refresh after a successful change.
  bool Change(const std::function<void(CalendarStore&)>& change);
  // Refuses, with "Add a resource first", when no resource is current.
  bool RequireResource();
  // Reads from the store; a failure is told and gives fallback.
  template <typename T>
  T Read(const std::function<T(CalendarStore&)>& read, T fallback = T()) {
    if (store_ == nullptr) return fallback;
    try {
      return read(*store_);
    } catch (const StoreError& e) {
      Tell(QString::fromStdString(e.what()));
      return fallback;
    }
  }

 signals:
  void resourceChanged(qbx::calendar::RecordId id);
  void dateChanged(const QDate& date);
  // Records were added, changed or deleted.
  void dataChanged();

 private:
  CalendarStore* store_ = nullptr;
  RecordId resourceId_ = kNoRecord;
  QDate date_;
  std::vector<PrintFormat> printFormats_;
  PrinterSettings printer_;
  AskFunction ask_;
  std::function<void()> beep_;
};

}  // namespace qbx::calendar
