/*
 * Holds one process-wide callback between whoever changes the editor font and the open windows;
 * installing another replaces the previous one.
 */
#include "shell/ui/editor_font_hook.h"

#include <utility>

namespace qbx::shell {

namespace {
std::function<void(const QFont&)>& Hook() {
  static std::function<void(const QFont&)> hook;
  return hook;
}
}  // namespace

void SetEditorFontHook(std::function<void(const QFont&)> hook) { Hook() = std::move(hook); }

void ApplyFontToOpenEditors(const QFont& font) {
  if (Hook()) Hook()(font);
}

}  // namespace qbx::shell
