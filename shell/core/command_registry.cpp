/*
 * Keeps the functions that other parts of the program plug in: openers by command, the post
 * window's opener, named exit hooks and the drilling dialog. Each store is a static inside an
 * accessor function, created on first use, so registration works however early it is called. The
 * show functions and ExitHooksAllowExit read those stores, and an empty function counts as nothing
 * registered.
 */
#include "shell/core/command_registry.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "shell/core/command_table.h"

namespace qbx::shell {

namespace {

std::map<EditorCommand, Opener>& Openers() {
  static std::map<EditorCommand, Opener> openers;
  return openers;
}

Opener& PostWindowOpener() {
  static Opener opener;
  return opener;
}

std::vector<std::pair<std::string, ExitHook>>& ExitHooks() {
  static std::vector<std::pair<std::string, ExitHook>> hooks;
  return hooks;
}

DrillingDialogHook& InstalledDrillingDialog() {
  static DrillingDialogHook hook;
  return hook;
}

}  // namespace

void RegisterOpener(EditorCommand command, Opener opener) {
  if (opener) {
    Openers().insert_or_assign(command, std::move(opener));
  } else {
    Openers().erase(command);
  }
}

// The pointer leads into the map: registering other commands leaves it valid, while removing this
// one or calling ClearOpeners ends it.
const Opener* FindOpener(EditorCommand command) {
  const auto it = Openers().find(command);
  return it == Openers().end() ? nullptr : &it->second;
}

std::vector<EditorCommand> RegisteredCommands() {
  std::vector<EditorCommand> out;
  // The map is sorted by id, which gives the order of the result.
  for (const auto& entry : Openers()) out.push_back(entry.first);
  return out;
}

void ClearOpeners() {
  Openers().clear();
  PostWindowOpener() = nullptr;
}

std::string NotAvailableMessage(std::string_view caption) {
  return CaptionWithoutAccessKeys(caption) + " is not available yet";
}

void SetExitHook(std::string_view name, ExitHook hook) {
  auto& hooks = ExitHooks();
  const auto it = std::find_if(hooks.begin(), hooks.end(),
                               [&](const auto& entry) { return entry.first == name; });
  // Empty hooks are never stored, so the exit loop can call each one without testing it.
  if (!hook) {
    if (it != hooks.end()) hooks.erase(it);
  } else if (it != hooks.end()) {
    it->second = std::move(hook);
  } else {
    hooks.emplace_back(std::string(name), std::move(hook));
  }
}

namespace {
std::function<void()>& ExitBeingAsked() {
  static std::function<void()> again;
  return again;
}
}  // namespace

bool ExitHooksAllowExit(std::function<void()> again) {
  // A copy: a hook may close its window, which removes its own hook.
  const auto hooks = ExitHooks();
  // The earlier value is kept because a hook may itself start a way out; when the inner one ends,
  // StoppedExit answers for the outer one again.
  auto previous = std::exchange(ExitBeingAsked(), std::move(again));
  bool allowed = true;
  try {
    for (const auto& [name, hook] : hooks) {
      if (!hook()) {
        allowed = false;
        break;
      }
    }
  } catch (...) {
    // Needed on a throw too, or StoppedExit would keep answering for an exit that is over.
    ExitBeingAsked() = std::move(previous);
    throw;
  }
  ExitBeingAsked() = std::move(previous);
  return allowed;
}

// Answers a copy, which a hook can keep after the earlier value has been put back.
std::function<void()> StoppedExit() { return ExitBeingAsked(); }

void ClearExitHooks() { ExitHooks().clear(); }

void SetGeometryExitHook(ExitHook hook) { SetExitHook(kGeometryExitHook, std::move(hook)); }

void RegisterOpener(PostWindowSlot, Opener opener) { PostWindowOpener() = std::move(opener); }

bool ShowPostWindow() {
  const Opener& opener = PostWindowOpener();
  if (!opener) return false;
  opener();
  return true;
}

void SetDrillingDialogHook(DrillingDialogHook hook) {
  InstalledDrillingDialog() = std::move(hook);
}

std::optional<toolpath::DrillCycleParams> ShowDrillingDialog() {
  const DrillingDialogHook& hook = InstalledDrillingDialog();
  return hook ? hook() : std::nullopt;
}

}  // namespace qbx::shell
