#include "organizer/ui/organizer_openers.h"

#include "organizer/ui/appt_form.h"

namespace qbx::organizer {

void RegisterOrganizerOpeners() {
  ui::RegisterApptBookOpener();  // Corvalen > Appointment Book
}

}  // namespace qbx::organizer
