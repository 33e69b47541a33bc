#include "organizer/ui/organizer_openers.h"

#include "organizer/ui/address_book_openers.h"
#include "organizer/ui/appointment_book.h"

namespace qbx::organizer {

void RegisterOrganizerOpeners() {
  RegisterApptBookOpener();  // Corvalen > Appointment Book
  RegisterAddressBookOpeners();  // address book, to-do list, backup
}

}  // namespace qbx::organizer
