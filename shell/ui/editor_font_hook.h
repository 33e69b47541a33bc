#pragma once
// How a new editor font reaches the open editor windows. The frame, which owns
// the editor windows, installs a hook that sets the font of every open one;
// whoever changes the editor font (the preferences) calls
// ApplyFontToOpenEditors without knowing the windows.
#include <QFont>

#include <functional>

namespace qbx::shell {

// Installs hook (an empty function removes it).
void SetEditorFontHook(std::function<void(const QFont&)> hook);

// Gives font, exactly as chosen (fractional sizes included), to every open
// editor window through the hook; does nothing while no hook is installed.
void ApplyFontToOpenEditors(const QFont& font);

}  // namespace qbx::shell
