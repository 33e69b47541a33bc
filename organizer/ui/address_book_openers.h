#pragma once
// The organizer's menu entries built here: the address book, the to-do list
// and the backup of the tables.
namespace qbx::organizer {

void RegisterAddressBookOpeners();

}  // namespace qbx::organizer
