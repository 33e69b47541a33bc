/*
 * Shows the current resource's tasks in a grid and sends edits made there to the store through the
 * link. Reload copies the tasks to show into shown_ and builds one row for each, so a row number
 * is also an index into shown_. Edits start from a copy of the task as shown, and the store gets
 * that copy along with the change. The link's signals for a changed resource or changed data lead
 * back to Reload.
 */
#include "platform/calendar/ui/task_list.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/calendar/core/record_label.h"
#include "platform/calendar/ui/calendar_dialogs.h"
#include "platform/calendar/ui/calendar_link.h"
#include "platform/format/picture_format.h"

namespace qbx::calendar {

TaskList::TaskList(CalendarLink& link, TaskListOptions options, QWidget* parent)
    : QWidget(parent), link_(link), options_(options) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  caption_ = new QLabel(this);
  caption_->setObjectName(QStringLiteral("ResourceName"));
  caption_->setAlignment(Qt::AlignCenter);
  caption_->setAutoFillBackground(true);
  caption_->setBackgroundRole(QPalette::Button);
  // A long caption (a note that the tasks are not loaded) wraps instead of
  // widening the window.
  caption_->setWordWrap(true);
  caption_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  layout->addWidget(caption_);
  grid_ = new QTableWidget(0, 3, this);
  grid_->setObjectName(QStringLiteral("Grid"));
  grid_->setHorizontalHeaderLabels({QString(), QStringLiteral("Task"), QStringLiteral("Due")});
  grid_->verticalHeader()->hide();
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  grid_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  // Key presses go to the focused grid, not to this widget, so Insert and Delete have to be caught
  // by a filter on it.
  grid_->installEventFilter(this);
  layout->addWidget(grid_);
  connect(grid_, &QTableWidget::itemChanged, this, &TaskList::CheckChanged);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { EditTask(row); });
  connect(&link_, &CalendarLink::resourceChanged, this, &TaskList::Reload);
  connect(&link_, &CalendarLink::dataChanged, this, &TaskList::Reload);
  Reload();
}

QString TaskList::ResourceCaption() const { return caption_->text(); }

// Completion is tested first, so a finished task is grey even when its due date has passed.
QColor TaskList::RowColour(const Task& task, const Date& today) {
  if (task.complete) return Qt::gray;
  if (IsOverdue(task, today)) return Qt::red;
  return Qt::black;
}

void TaskList::Reload() {
  const auto resource = link_.CurrentResource();
  caption_->setText(resource ? ToQString(resource->description) : QString());
  shown_.clear();
  const RecordId resourceId = link_.ResourceId();
  // Stays empty both without a current resource and after a failed read; either way the grid ends
  // up with no rows, and the caption tells the two apart.
  std::optional<std::vector<Task>> read;
  if (resourceId != kNoRecord) {
    read = link_.TryRead<std::vector<Task>>(
        [&](CalendarStore& store) { return store.Tasks(resourceId); });
    if (!read) caption_->setText(link_.NotLoadedText());
  } else if (link_.ResourcesUnreadable()) {
    caption_->setText(link_.NotLoadedText());
  }
  if (read) {
    for (Task& t : *read) {
      // Hidden tasks are skipped before the limit is tested, so they use up no places: with a
      // limit of 2 and completed tasks hidden, one done and two open tasks still give two rows.
      if (!options_.showCompleted && t.complete) continue;
      if (static_cast<int>(shown_.size()) >= options_.maxVisible) break;
      shown_.push_back(std::move(t));
    }
  }
  // Filling the grid raises itemChanged as well; the flag keeps CheckChanged from taking that for
  // a click by the user.
  filling_ = true;
  grid_->setRowCount(static_cast<int>(shown_.size()));
  const Date today = FromQDate(QDate::currentDate());
  for (int row = 0; row < static_cast<int>(shown_.size()); ++row) {
    const Task& t = shown_[static_cast<std::size_t>(row)];
    const QColor colour = RowColour(t, today);
    auto* check = new QTableWidgetItem;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A read-only list still draws the box, because the check state is set below, but a click does
    // not change it.
    if (!options_.readOnly) flags |= Qt::ItemIsUserCheckable;
    check->setFlags(flags);
    check->setCheckState(t.complete ? Qt::Checked : Qt::Unchecked);
    auto* text = new QTableWidgetItem(ToQString(t.description));
    text->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    auto* due = new QTableWidgetItem(
        t.dueDate ? QString::fromStdString(format::FormatDate(
                        {t.dueDate->year, t.dueDate->month, t.dueDate->day}, "m/d/yyyy"))
                  : QString());
    due->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    for (QTableWidgetItem* item : {check, text, due}) item->setForeground(colour);
    grid_->setItem(row, 0, check);
    grid_->setItem(row, 1, text);
    grid_->setItem(row, 2, due);
  }
  filling_ = false;
}

void TaskList::CheckChanged(QTableWidgetItem* item) {
  if (filling_ || options_.readOnly || item->column() != 0) return;
  const int row = item->row();
  if (row < 0 || row >= static_cast<int>(shown_.size())) return;
  // A copy, since the queued change runs later and a reload may have replaced shown_ by then.
  const Task asRead = shown_[static_cast<std::size_t>(row)];
  if (!link_.RequireWritable()) {
    // The box goes back to what is stored.
    QMetaObject::invokeMethod(this, &TaskList::Reload, Qt::QueuedConnection);
    return;
  }
  Task t = asRead;
  t.complete = item->checkState() == Qt::Checked;
  // Clearing the box also drops the completion date, so a date is stored only with a completed
  // task.
  t.completedOn = t.complete ? std::optional<Date>(FromQDate(QDate::currentDate())) : std::nullopt;
  // The change is queued: the list is rebuilt afterwards, outside the
  // item's own signal.
  QMetaObject::invokeMethod(
      this,
      [this, asRead, t] {
        link_.Change([&](CalendarStore& store) { store.UpdateTask(asRead, t); });
      },
      Qt::QueuedConnection);
}

void TaskList::AddTask() {
  if (options_.readOnly || !link_.RequireResource()) return;
  Task t;
  t.resourceId = link_.ResourceId();
  t.createdOn = FromQDate(QDate::currentDate());
  RunDialog(t);
}

void TaskList::EditTask(int row) {
  if (options_.readOnly || row < 0 || row >= static_cast<int>(shown_.size())) return;
  RunDialog(shown_[static_cast<std::size_t>(row)]);
}

bool TaskList::StillAsShown(const Task& shown) {
  // If the tasks cannot be read again, the link is given a null pointer in place of the list.
  const auto reread = link_.TryRead<std::vector<Task>>(
      [&](CalendarStore& store) { return store.Tasks(shown.resourceId); });
  return link_.StillAsShown(shown, reread ? &*reread : nullptr);
}

// Serves both new and existing tasks. The checks run before the dialog opens, so nobody fills in a
// form for a store that cannot be written or a task that has changed meanwhile.
void TaskList::RunDialog(const Task& task) {
  const Task asRead = task;  // task may be one of the shown, which a reload replaces
  if (!link_.RequireWritable()) return;
  // A new task has no stored record to compare with.
  if (asRead.id != kNoRecord && !StillAsShown(asRead)) return;
  TaskDialog dialog(link_, asRead, this);
  // Must come before exec, which blocks until the dialog is closed.
  StoreOnOk(link_, dialog, asRead, &CalendarStore::AddTask, &CalendarStore::UpdateTask);
  if (dialog.exec() != QDialog::Accepted) Reload();  // the list as stored now
}

// The question comes last, so the user is asked only about a task that can be written and still
// stands as shown. The copy keeps its values even if shown_ is rebuilt meanwhile.
void TaskList::DeleteTask(int row) {
  if (options_.readOnly || row < 0 || row >= static_cast<int>(shown_.size())) return;
  const Task asRead = shown_[static_cast<std::size_t>(row)];
  if (!link_.RequireWritable() || !StillAsShown(asRead)) return;
  if (!link_.Ask(ToQString(DeleteQuestion(RecordLabel(asRead))))) return;
  link_.Change([&](CalendarStore& store) { store.DeleteTask(asRead); });
}

bool TaskList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress && !options_.readOnly) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Insert) {
      AddTask();
      // True stops the event here, so the grid does not act on the key too.
      return true;
    }
    if (key == Qt::Key_Delete) {
      // With no current cell the row is -1, which DeleteTask ignores.
      DeleteTask(grid_->currentRow());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace qbx::calendar
