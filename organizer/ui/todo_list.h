#pragma once
// The to-do list window: a grid of the items by due date and priority, with
// add, edit, delete and print. Every change is written at once, the table is
// read again and the grid refilled.
#include <QWidget>

#include <optional>
#include <string>
#include <utility>

#include "shell/core/table_notices.h"
#include "organizer/core/todo_items.h"

class QLabel;
class QRadioButton;
class QTableWidget;

namespace qbx::dbf {
class RecordSet;
}
namespace qbx::dbf::ui {
class DataControl;
}

namespace qbx::organizer {

class TodoList : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 47;
  explicit TodoList(QWidget* parent = nullptr);
  ~TodoList() override;

  // Shows the one window (loaded afresh when it was unloaded).
  static TodoList* ShowWindow();
  static TodoList* Existing();

  bool OpenTodoTable();
  void FillTodoGrid();
  void AddTodoItem();
  void EditTodoItem();
  void DeleteTodoItem();
  void PrintTodoList();
  // The text PrintTodoList shows (nullopt when nothing is to be printed,
  // after its message).
  std::optional<std::string> BuildPrintText(bool allItems);
  QTableWidget* Grid() const { return grid_; }
  // Number of items in the table (all, also those beyond the grid).
  size_t ItemCount() const;
  // Writes item as a new record (adding) or over the current record (the
  // record current after ItemAtRow), then reads the table again and refills.
  bool WriteItem(const TodoItem& item, bool adding);
  // The record an edit dialog was opened for: its number and what it held.
  struct EditedRecord {
    long record = -1;  // -1: gone, written as a new item
    TodoItem read;
  };
  // Writes edited over target, found again by its number and values (or,
  // moved, by its values alone); a record gone is written as a new item.
  // After a refusal target is the record as the table holds it now, so that
  // the next Ok stores the typing there.
  bool WriteEditedItem(EditedRecord& target, const TodoItem& edited);
  std::optional<TodoItem> ItemAtRow(int row);

 private:
  bool TableMissing();
  static void WriteFields(dbf::RecordSet& set, const TodoItem& item);

  QTableWidget* grid_ = nullptr;
  QRadioButton* printAll_ = nullptr;
  dbf::ui::DataControl* data_ = nullptr;
  bool open_ = false;
  std::pair<int, QString> lastError_;  // the table error of the last opening
  shell::TablesReplacedSubscription replaced_;
};

TodoItem ReadTodoItem(const dbf::RecordSet& set);

}  // namespace qbx::organizer
