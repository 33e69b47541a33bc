/*
 * Keeps one shared set of values, made on first use; a reset assigns over it, so references stay
 * valid.
 */
#include "organizer/core/organizer_values.h"

namespace qbx::organizer {

OrganizerValues& Organizer() {
  static OrganizerValues values;
  return values;
}

void ResetOrganizerValues() { Organizer() = OrganizerValues{}; }

}  // namespace qbx::organizer
