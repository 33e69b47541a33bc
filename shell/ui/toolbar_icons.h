#pragma once
// The pictures of the toolbar buttons, drawn by the program itself:
// small line drawings of what a button does, or a short label on a coloured
// tile (blue for the tool-path generators, green for the calculators).
#include <QIcon>
#include <QString>

namespace qbx::shell {

// The picture of the button with key (either toolbar of the frame, or the
// geometry window's, whose New, Open, Save and Print look like the frame's);
// a plain tile for a key it does not know.
QIcon ToolbarIcon(const QString& key);

}  // namespace qbx::shell
