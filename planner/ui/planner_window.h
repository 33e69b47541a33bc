#pragma once
// The planner's main window: the resource combo on top, the navigation bar at
// the left, and one of four pages: the calendar (day view, month view and an
// editable task list), contacts, tasks, and resource maintenance.
#include <QMainWindow>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "platform/calendar/core/calendar_store.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSlider;
class QToolButton;
class QWidget;

namespace qbx::calendar {
class CalendarLink;
class ContactGrid;
class DayView;
class MonthView;
class ResourceCombo;
class TaskList;
}  // namespace qbx::calendar

namespace qbx::planner {

class NavBar;
class SqliteStore;

inline constexpr const char* kPlannerTitle = "QUILLBEX 2009 PIM";

// The planner's pictures ("ROLODEX", "TODOLIST", "JOURNAL", "CALENDAR",
// "PEOPLE", "VPPLUS") with olive made see-through.
QPixmap PlannerPicture(const QString& name);

// The menu commands other parts of the planner plug into the window.
enum class PlannerCommand {
  Print,
  PrintPreview,
  PrintSetup,
  ReportSetup,
  EditPrintFormats,
  LoadPrintFormats,
  HelpContents,
  HelpIndex,
  About,
};

class PlannerWindow : public QMainWindow {
  Q_OBJECT
 public:
  // Opens the store in databaseFile; when it cannot be used the reason is
  // told when the window shows, and the views stay empty.
  explicit PlannerWindow(const std::filesystem::path& databaseFile, QWidget* parent = nullptr);
  ~PlannerWindow() override;

  // The commands of the printing, print-format, help and about windows; an
  // unset one says so.
  void SetCommand(PlannerCommand id, std::function<void()> command);

  void ShowPanel(int index);
  void ShowResourceData();
  calendar::CalendarLink& Link() { return *link_; }
  bool StoreIsOpen() const { return storeOpen_; }
  // The title shown over the page.
  QString HeaderTitle() const;
  // The picture shown over the page, by name.
  QString HeaderPictureName() const { return headerPicture_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  QWidget* BuildCalendarPage();
  QWidget* BuildContactsPage();
  QWidget* BuildTasksPage();
  QWidget* BuildMaintenancePage();
  void OnFirstShown();
  // Makes the first resource current; when the resources cannot be read yet,
  // once they can.
  void SelectFirstResource();
  void OnNavItemClicked(int folder, int index);
  void AddResource();
  void DeleteResource();
  // Stores the typed resource fields, or shows the stored ones again. False
  // when the typed text could not be stored and stays in the fields.
  bool ApplyOrUndoResourceEdit(bool apply);
  void RunCommand(PlannerCommand id, const QString& what);
  void SetFieldsEnabled(bool enabled);
  // Typed but not applied resource fields: offered for storing before they
  // would be replaced or the window closes. False when they stay typed: the
  // user cancelled, or they could not be stored.
  bool OfferPendingChanges(bool canCancel);

  // Takes the database's read-only reason, once it is known: the message,
  // the status line and the refusal of changes; tellNow tells it at once.
  void TakeReadOnlyReason(bool tellNow);
  void ShowReadOnlyNote();

  std::unique_ptr<calendar::CalendarStore> store_;
  SqliteStore* database_ = nullptr;  // store_ when it opened
  bool readOnlyKnown_ = false;
  bool storeOpen_ = false;
  QString storeError_;
  QString readOnlyStatus_;  // shown in the status line for the whole run
  bool waitingForResources_ = false;
  bool returningToTyped_ = false;  // back to the resource of unstored text
  bool shown_ = false;
  std::unique_ptr<calendar::CalendarLink> link_;
  std::map<PlannerCommand, std::function<void()>> commands_;

  NavBar* navBar_ = nullptr;
  QLabel* headerImage_ = nullptr;
  QLabel* headerTitle_ = nullptr;
  QString headerPicture_;
  QWidget* panels_[4] = {};
  calendar::DayView* dayView_ = nullptr;
  QSlider* dayCountSlider_ = nullptr;
  QToolButton* addButton_ = nullptr;
  QToolButton* deleteButton_ = nullptr;
  QToolButton* undoButton_ = nullptr;
  QToolButton* applyButton_ = nullptr;
  QLineEdit* resourceIdBox_ = nullptr;
  QLineEdit* resourceDescriptionBox_ = nullptr;
  QPlainTextEdit* resourceNotesBox_ = nullptr;
  calendar::RecordId shownResourceId_ = 0;  // whose data the fields hold
  calendar::Resource shownResource_;        // as it was read for the fields
};

}  // namespace qbx::planner
