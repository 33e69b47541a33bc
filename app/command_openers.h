#pragma once
namespace qbx::app {

// Registers the opener of every command whose window belongs to a subsystem
// (core/command_registry.h): one call per subsystem, made once at start-up.
void RegisterAllOpeners();

}  // namespace qbx::app
