#pragma once
// The groups of the window's dialogs; each group registers its own presenters
// (ui/dialog_presenters.h).
namespace qbx::geometry {

// Registers every dialog of the window (once; later calls do nothing).
void RegisterGeometryDialogs();

}  // namespace qbx::geometry
