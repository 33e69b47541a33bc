#pragma once
// A task list of the current resource: its name on top, then one row per
// task with a check box, the description and the due date ("M/d/yyyy");
// overdue tasks red, completed ones grey, at most 250 rows. An editable list
// adds a task on Insert, edits on a double click, completes a task through its
// check box (the completion date set) and deletes on Delete after asking.
#include <QWidget>

#include "platform/calendar/core/calendar_types.h"

class QLabel;
class QTableWidget;
class QTableWidgetItem;

namespace qbx::calendar {

class CalendarLink;

struct TaskListOptions {
  bool readOnly = false;
  bool showCompleted = true;
  int maxVisible = 250;
};

class TaskList : public QWidget {
  Q_OBJECT
 public:
  TaskList(CalendarLink& link, TaskListOptions options, QWidget* parent = nullptr);

  QTableWidget* Grid() const { return grid_; }
  QString ResourceCaption() const;
  const std::vector<Task>& Shown() const { return shown_; }
  // The colour a row of the task is drawn in.
  static QColor RowColour(const Task& task, const Date& today);

  void AddTask();
  void EditTask(int row);
  void DeleteTask(int row);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Reload();
  // Edits the task (new when its id is kNoRecord); OK stores it.
  void RunDialog(const Task& task);
  void CheckChanged(QTableWidgetItem* item);

  CalendarLink& link_;
  TaskListOptions options_;
  QLabel* caption_;
  QTableWidget* grid_;
  // Reads the task again: false, told, when the task is no longer stored
  // as shown (another planner changed or deleted it meanwhile).
  bool StillAsShown(const Task& shown);
  std::vector<Task> shown_;
  bool filling_ = false;
};

}  // namespace qbx::calendar
