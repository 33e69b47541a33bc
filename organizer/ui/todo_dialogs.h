#pragma once
// The to-do list's two dialogs: one item's fields, and what to print.
#include <functional>

#include "organizer/core/todo_items.h"
#include "shell/ui/dialog_base.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace qbx::organizer {

// "Edit Todo Item". Ok checks the fields (a priority that fits, a real date
// or none, text the table can hold) and hands the item to the writer; the
// dialog stays open with everything typed when a check or the write fails.
class TodoItemDialog : public shell::DialogBase {
  Q_OBJECT

 public:
  explicit TodoItemDialog(QWidget* parent = nullptr);

  void Load(const TodoItem& item);
  // Writes the item Ok accepted; false (after its message) keeps the dialog.
  void SetWriter(std::function<bool(const TodoItem&)> writer) { writer_ = std::move(writer); }
  // The fields as read by Ok (valid only after the dialog answered Accepted).
  const TodoItem& Result() const { return result_; }

  QLineEdit* DescBox() const { return desc_; }
  QLineEdit* PriorityBox() const { return priority_; }
  QLineEdit* DuedateBox() const { return duedate_; }

 protected:
  bool AcceptDialog() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RoundPriority();
  QLineEdit* desc_ = nullptr;
  QLineEdit* priority_ = nullptr;
  QLineEdit* duedate_ = nullptr;
  QPlainTextEdit* notes_ = nullptr;
  QCheckBox* done_ = nullptr;
  TodoItem result_;
  std::function<bool(const TodoItem&)> writer_;
};

// "Print Todo List": all items or the current one; keeps its last choice.
class PrintTodoDialog : public shell::DialogBase {
  Q_OBJECT

 public:
  explicit PrintTodoDialog(QWidget* parent = nullptr);
  bool AllItems() const;

 private:
  QRadioButton* all_ = nullptr;
  QRadioButton* one_ = nullptr;
};

}  // namespace qbx::organizer
