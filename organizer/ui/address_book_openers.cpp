/*
 * Ties three editor commands to the organizer windows they open: the address book, the to-do list
 * and the backup dialog are reached when a registered callback runs, not before.
 */
#include "organizer/ui/address_book_openers.h"

#include "shell/core/command_registry.h"
#include "organizer/ui/backup_dialog.h"
#include "organizer/ui/address_book.h"
#include "organizer/ui/todo_list.h"

namespace qbx::organizer {

void RegisterAddressBookOpeners() {
  shell::RegisterOpener(shell::EditorCommand::AddressBook, [] { AddressBook::ShowWindow(); });
  shell::RegisterOpener(shell::EditorCommand::ToDoList, [] { TodoList::ShowWindow(); });
  shell::RegisterOpener(shell::EditorCommand::BackupDatabases, [] { BackupDialog::ShowDialog(); });
}

}  // namespace qbx::organizer
