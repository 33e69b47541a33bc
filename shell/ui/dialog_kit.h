#pragma once
// The dialog kit as the program's windows name it. The kit lives beside the
// other platform widgets so that the calendar's dialogs, below the shell, are
// built from the same pieces.
#include "platform/widgets/dialog_kit.h"

namespace qbx::shell {

using widgets::AddCaptionedBox;
using widgets::BoxInFrame;
using widgets::ButtonRowLayout;
using widgets::CaptionedBox;
using widgets::FramedBox;
using widgets::MakeFramedBox;
using widgets::MakeOkCancelHelp;
using widgets::NamedButton;
using widgets::NamedFrame;
using widgets::OkCancelHelp;
using widgets::OkCancelHelpNames;
using widgets::OptionFrame;
using widgets::SingleWindow;

}  // namespace qbx::shell
