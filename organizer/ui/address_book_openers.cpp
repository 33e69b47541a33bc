#include "organizer/ui/address_book_openers.h"

#include "shell/core/command_registry.h"
#include "organizer/ui/backup_form.h"
#include "organizer/ui/phone_form.h"
#include "organizer/ui/todo_form.h"

namespace qbx::organizer {

void RegisterAddressBookOpeners() {
  shell::RegisterOpener("MnuAddressBook_Click", [] { PhoneForm::ShowWindow(); });
  shell::RegisterOpener("mnutodolist_Click", [] { TodoForm::ShowWindow(); });
  shell::RegisterOpener("mnubackup_Click", [] { BackupForm::ShowDialog(); });
}

}  // namespace qbx::organizer
