#pragma once
// The organizer's windows in the command table.
namespace qbx::organizer {

// Registers the openers of the organizer's menu entries.
void RegisterOrganizerOpeners();

}  // namespace qbx::organizer
