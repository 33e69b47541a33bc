#pragma once
// The dialog kit as the program's windows name it. The kit lives beside the
// other platform widgets so that the calendar's dialogs, below the shell, are
// built from the same pieces.
#include "platform/widgets/dialog_kit.h"
#include "shell/ui/dialog_owner.h"
#include "shell/ui/window_placement.h"

namespace qbx::shell {

using widgets::AddCaptionedBox;
using widgets::AutoDefaultButton;
using widgets::BoxInFrame;
using widgets::ButtonRowLayout;
using widgets::CaptionedBox;
using widgets::DefaultButton;
using widgets::FramedBox;
using widgets::MakeFramedBox;
using widgets::MakeOkCancelHelp;
using widgets::Named;
using widgets::NamedButton;
using widgets::NamedFrame;
using widgets::NamedOption;
using widgets::OkCancelHelp;
using widgets::OkCancelHelpNames;
using widgets::OptionFrame;
using widgets::ShowInFront;
using widgets::SingleWindow;

// How a command's single window stands on its owner, the main window.
enum class TitleButtons {
  kCloseOnly,  // a dialog: caption and close button (OwnByMainWindow)
  kAsMade,     // a tool window keeps the buttons it was made with
};

// The one window of a command: made by make() at the first call, and again
// once it was deleted, then placed on the main window as buttons says.
template <typename Window, typename Make>
Window& SingleOwnedWindow(QPointer<Window>& holder, Make make,
                          TitleButtons buttons = TitleButtons::kCloseOnly) {
  return SingleWindow(holder, [&make, buttons] {
    Window* window = make();
    if (buttons == TitleButtons::kCloseOnly) {
      OwnByMainWindow(window);
    } else {
      PlaceOnOwner(window, DialogOwner());
    }
    return window;
  });
}

// The same for a window made by its default constructor.
template <typename Window>
Window& SingleOwnedWindow(QPointer<Window>& holder, TitleButtons buttons = TitleButtons::kCloseOnly) {
  return SingleOwnedWindow(holder, [] { return new Window; }, buttons);
}

}  // namespace qbx::shell
