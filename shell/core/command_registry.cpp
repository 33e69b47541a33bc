#include "core/command_registry.h"

#include <map>
#include <utility>

#include "core/command_table.h"

namespace qbx::shell {

namespace {

std::map<std::string, Opener, std::less<>>& Openers() {
  static std::map<std::string, Opener, std::less<>> openers;
  return openers;
}

std::function<bool()>& GeometryExitHook() {
  static std::function<bool()> hook;
  return hook;
}

std::function<int16_t()>& DrillingDialogHook() {
  static std::function<int16_t()> hook;
  return hook;
}

}  // namespace

void RegisterOpener(std::string_view handler, Opener opener) {
  if (opener) {
    Openers().insert_or_assign(std::string(handler), std::move(opener));
  } else if (auto it = Openers().find(handler); it != Openers().end()) {
    Openers().erase(it);
  }
}

const Opener* FindOpener(std::string_view handler) {
  const auto it = Openers().find(handler);
  return it == Openers().end() ? nullptr : &it->second;
}

void ClearOpeners() { Openers().clear(); }

std::string NotAvailableMessage(std::string_view caption) {
  return CaptionWithoutAccessKeys(caption) + " is not available yet";
}

void SetGeometryExitHook(std::function<bool()> hook) { GeometryExitHook() = std::move(hook); }

bool GeometryWindowAllowsExit() {
  const auto& hook = GeometryExitHook();
  return hook ? hook() : true;
}

bool ShowPostWindow() {
  const Opener* opener = FindOpener(kPostWindowOpener);
  if (opener == nullptr) return false;
  (*opener)();
  return true;
}

void SetDrillingDialogHook(std::function<int16_t()> hook) {
  DrillingDialogHook() = std::move(hook);
}

int16_t ShowDrillingDialog() {
  const auto& hook = DrillingDialogHook();
  return hook ? hook() : int16_t{0};
}

}  // namespace qbx::shell
