#pragma once
// A new user's first contact with the machine library: every window that
// reads WPOSTS.INI calls EnsureMachineLibrary first.

namespace qbx::ncpost {

// When the Windows folder holds no WPOSTS.INI, writes the starter library
// (starter_library.h) and makes its mill the program's current machine. An
// existing library, however empty or damaged, is left as it is.
void EnsureMachineLibrary();

}  // namespace qbx::ncpost
