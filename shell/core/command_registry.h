#pragma once
// Where the windows of later subsystems plug into the command table. A menu
// entry or toolbar button that shows a dialog of another subsystem runs the
// opener registered for its command (EditorCommand::NcCodeSetup, see
// core/command_ids.h); the menu code never names those dialogs. Register the
// openers of a subsystem from one function of that subsystem, called by the
// main program at start-up (app/command_openers.cpp lists those calls).
//
// An entry whose command has no opener yet tells the user so
// ("Angle Conversions is not available yet") instead of doing nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/toolpath/drill_cycle.h"
#include "shell/core/command_ids.h"

namespace qbx::shell {

using Opener = std::function<void()>;

// Registers opener for command, replacing an earlier one; an empty opener
// removes the entry.
void RegisterOpener(EditorCommand command, Opener opener);

// The opener of command, or null when none is registered.
const Opener* FindOpener(EditorCommand command);

// The commands that have an opener, in the order of the ids.
std::vector<EditorCommand> RegisteredCommands();

// Removes every opener, the post window's too (tests).
void ClearOpeners();

// The message shown for a command whose opener is not there yet: the entry's
// caption without its access-key marks, then " is not available yet".
std::string NotAvailableMessage(std::string_view caption);

// Leaving the program. Every way out (editor File > Exit, the frame's File >
// Exit, the frame's close box) first runs the exit hooks, in the order they
// were set, until one answers false, which stops the exit. The geometry
// window's hook offers to save a changed drawing; each open organizer window
// runs its close step. A hook answers false when the user cancels. With no
// hook set the exit goes on.
using ExitHook = std::function<bool()>;
// Sets the hook named name (replacing one of that name in its place); an
// empty hook removes it.
void SetExitHook(std::string_view name, ExitHook hook);
// Runs the hooks; false as soon as one answers false (later ones not asked).
// again, when given, carries this same way out on from its start; a hook that
// stops the exit only until its own work has unwound (the geometry window's
// command waiting for a click) takes it with StoppedExit() and calls it later.
bool ExitHooksAllowExit(std::function<void()> again = {});
// While a hook runs: the way out that asked it (empty when none was given).
std::function<void()> StoppedExit();
// Removes every hook (tests).
void ClearExitHooks();

inline constexpr const char* kGeometryExitHook = "geometry";
// The geometry window's hook: SetExitHook(kGeometryExitHook, hook).
void SetGeometryExitHook(ExitHook hook);

// The post-processor window ("NC-Code Generator"), shown by the generators and
// the geometry window once they have written NCCODE.DAT. The post-processor
// registers it with RegisterOpener(kPostWindowOpener, opener); ShowPostWindow
// answers false while no post window is part of the program.
struct PostWindowSlot {};
inline constexpr PostWindowSlot kPostWindowOpener{};
void RegisterOpener(PostWindowSlot, Opener opener);
bool ShowPostWindow();

// The drilling parameters dialog ("Drilling Parameters"), shown modally by the
// hole patterns and the geometry window's drilling before they write. The
// generators install it; it answers the parameters of its OK, nothing after
// Cancel. Without a hook ShowDrillingDialog answers nothing, as a Cancel would.
using DrillingDialogHook = std::function<std::optional<toolpath::DrillCycleParams>()>;
void SetDrillingDialogHook(DrillingDialogHook hook);
std::optional<toolpath::DrillCycleParams> ShowDrillingDialog();

}  // namespace qbx::shell
