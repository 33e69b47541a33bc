#include "organizer/ui/address_book_openers.h"

#include "shell/core/command_registry.h"
#include "organizer/ui/backup_dialog.h"
#include "organizer/ui/address_book.h"
#include "organizer/ui/todo_list.h"

namespace qbx::organizer {

void RegisterAddressBookOpeners() {
  shell::RegisterOpener("MnuAddressBook_Click", [] { AddressBook::ShowWindow(); });
  shell::RegisterOpener("mnutodolist_Click", [] { TodoList::ShowWindow(); });
  shell::RegisterOpener("mnubackup_Click", [] { BackupDialog::ShowDialog(); });
}

}  // namespace qbx::organizer
