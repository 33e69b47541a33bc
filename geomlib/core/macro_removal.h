#pragma once
// Removal of one NC macro from a machine's section of the machine library.
#include <cstdint>
#include <string_view>

namespace qbx::geomlib {

inline constexpr const char* kMachineLibraryFile = "WPOSTS.INI";

// Deletes M<n>N and every line key M<n>L<j> of that macro (all of them, not only
// an unbroken run), so old lines can never reappear inside another macro.
// The macros after n are not renumbered.
void RemoveMacro(std::string_view machine, int32_t macroNumber);

}  // namespace qbx::geomlib
