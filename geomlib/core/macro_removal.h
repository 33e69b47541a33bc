#pragma once
// Removal of one NC macro from a machine's section of the machine library.
#include <cstdint>
#include <string_view>

namespace qbxlib {

inline constexpr const char* kMachineLibraryFile = "WPOSTS.INI";

// Deletes M<n>N and M<n>L<j> for j = 1, 2, ... while such a key exists.
// The macros after n are not renumbered.
void RemoveMacro(std::string_view machine, int32_t macroNumber);

}  // namespace qbxlib
