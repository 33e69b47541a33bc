#include "organizer/ui/organizer_openers.h"

#include "organizer/ui/address_book_openers.h"
#include "organizer/ui/appt_form.h"

namespace qbx::organizer {

void RegisterOrganizerOpeners() {
  ui::RegisterApptBookOpener();  // Corvalen > Appointment Book
  RegisterAddressBookOpeners();  // address book, to-do list, backup
}

}  // namespace qbx::organizer
