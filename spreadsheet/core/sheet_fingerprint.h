#pragma once
// A fingerprint of each sheet's contents (values and formulas), so that a
// caller can tell later which sheets changed.
#include <cstdint>
#include <map>

#include "spreadsheet/core/book.h"

namespace qbx::spreadsheet {

// Sheet id -> fingerprint of its cells, for every sheet of the book.
std::map<uint32_t, uint64_t> SheetFingerprints(const Book& book);

}  // namespace qbx::spreadsheet
