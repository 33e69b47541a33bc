#pragma once
// The program does not start without its library: this check runs before any
// window exists and reports a missing library on stderr, and in a message box
// when a display is there to show one.
namespace qbx::app {

// True when the library loads from the program folder. Otherwise reports why
// and returns false.
bool CheckLibraryAtStartup(int argc, char** argv);

}  // namespace qbx::app
