/*
 * Keeps one object and resets it by assignment, so references stay valid.
 */
#include "geomlib/core/library_state.h"

namespace qbx::geomlib {

namespace {
LibraryState g_state;
}

LibraryState& State() { return g_state; }

void ResetLibraryState() { g_state = LibraryState{}; }

}  // namespace qbx::geomlib
