#pragma once
// The main program's help: one help object for the whole program, set up at
// start-up before the frame shows and closed when the frame unloads. Every
// Help button and the Help menu reach it through the help seam
// (core/help_service.h).
namespace qbx::help {
class HTMLHelp;
}

namespace qbx::app {

// Creates the program's help object with the start-up settings (the help file
// QBX2018.chm in the program folder, window type "Main", popup file
// CSQBX2018.txt and the popup style), routes its messages through Prompt()
// and installs it as the help service. Calling it again starts afresh.
void SetUpHelp();

// The program's help object; null before SetUpHelp and after CloseHelp.
qbx::help::HTMLHelp* HelpObject();

// Closes every help window, uninstalls the service and releases the help
// object (the frame's unload).
void CloseHelp();

}  // namespace qbx::app
