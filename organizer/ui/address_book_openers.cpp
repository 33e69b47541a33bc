#include "organizer/ui/address_book_openers.h"

#include "shell/core/command_registry.h"
#include "organizer/ui/backup_form.h"
#include "organizer/ui/phone_form.h"
#include "organizer/ui/todo_form.h"

namespace qbx::organizer {

void RegisterAddressBookOpeners() {
  shell::RegisterOpener(shell::EditorCommand::AddressBook, [] { PhoneForm::ShowWindow(); });
  shell::RegisterOpener(shell::EditorCommand::ToDoList, [] { TodoForm::ShowWindow(); });
  shell::RegisterOpener(shell::EditorCommand::BackupDatabases, [] { BackupForm::ShowDialog(); });
}

}  // namespace qbx::organizer
