#pragma once
// What the calendar views share: the store, the current resource and the
// shown date. A view changes them through the link and redraws on its
// signals, so picking a day or a resource anywhere moves every view. Questions
// and messages go through a callback that the program connects to its own
// message boxes; a failed change is told there once and changes nothing. A
// read that fails is not told: the view shows that it is not loaded and why,
// and every view reloads by itself a moment later, until the store answers.
#include <QDate>
#include <QObject>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "platform/calendar/core/calendar_store.h"
#include "platform/calendar/core/print_format.h"
#include "platform/calendar/core/record_label.h"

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

  // Why nothing can be changed (a read-only or unopened database); empty
  // while changes are allowed. RequireWritable tells the reason and gives
  // false, before any dialog opens.
  void SetReadOnlyReason(const QString& reason) { readOnlyReason_ = reason; }
  const QString& ReadOnlyReason() const { return readOnlyReason_; }
  bool RequireWritable();

  RecordId ResourceId() const { return resourceId_; }
  // The current resource; nullopt when there is none or it could not be read.
  std::optional<Resource> CurrentResource();
  // The resources; nullopt when they could not be read (ReadError says why).
  std::optional<std::vector<Resource>> Resources();
  // Whether there is no current resource only because the resources could
  // not be read yet (another program holds the store at start): the views
  // then say that they are not loaded, not that there is nothing.
  bool ResourcesUnreadable() { return resourceId_ == kNoRecord && !Resources(); }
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
  // Refuses, with the read-only reason, "Add a resource first" (or, the
  // store not read yet, that the data is not loaded), when
  // nothing can be stored for the current resource.
  bool RequireResource();
  // Reads from the store; nullopt when it failed: ReadError() then says why
  // and a reload of every view follows a moment later. Until then further
  // reads fail at once, so that a locked database holds up the window for
  // one wait, not one per view.
  template <typename T>
  std::optional<T> TryRead(const std::function<T(CalendarStore&)>& read) {
    if (store_ == nullptr) return T();
    if (retry_.isActive()) return std::nullopt;
    try {
      return read(*store_);
    } catch (const StoreError& e) {
      readError_ = QString::fromStdString(e.what());
      retry_.start();
      return std::nullopt;
    }
  }
  // Whether a record a view showed is still stored as shown, judged by the
  // records read again that would hold it (null: they could not be read, and
  // the store checks the record when it is stored). When another planner
  // changed or deleted it, says so and gives false; the views then show what
  // is stored.
  template <typename Record>
  bool StillAsShown(const Record& shown, const std::vector<Record>* reread) {
    if (reread == nullptr) return true;
    const auto it = std::find_if(reread->begin(), reread->end(),
                                 [&](const Record& r) { return r.id == shown.id; });
    if (it != reread->end() && *it == shown) return true;
    Tell(ToQString(ChangedElsewhereMessage(RecordLabel(shown))));
    emit dataChanged();  // every view shows what is stored now
    return false;
  }
  // The reason of the last failed read.
  const QString& ReadError() const { return readError_; }
  // What a view shows in place of records it could not read.
  QString NotLoadedText() const;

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
  QString readOnlyReason_;
  QString readError_;
  QTimer retry_;
};

}  // namespace qbx::calendar
