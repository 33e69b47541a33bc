#include "geometry/core/file_commands.h"

#include <string>

#include "geometry/core/command_table.h"
#include "geometry/core/document_commands.h"
#include "geometry/core/dxf_export.h"
#include "geometry/core/dxf_import.h"
#include "geometry/core/text_engraving.h"

namespace qbx::geometry {

void RegisterFileCommands(CommandTable& table) {
  table.Add("Menunew", NewDrawingCommand);
  table.Add("mnuopen", OpenDrawingCommand);
  table.Add("mnusave", SaveDrawingCommand);
  table.Add("mnusaveas", SaveDrawingAsCommand);
  table.Add("mnuexit", ExitCommand);
  table.Add("inpdxf", ImportDxfCommand);
  table.Add("mnueng", TextEngravingCommand);
  table.Add("mnuprint", [](Drawing& drawing, WindowSeam& window) { window.Print(drawing, false); });
  table.Add("mnuprintgdp", [](Drawing& drawing, WindowSeam& window) { window.Print(drawing, true); });
  table.Add("mnudxf", [](Drawing& drawing, WindowSeam& window) { ExportDxfCommand(drawing, window); });
  // The recent entries 1..4 open the path their entry shows.
  for (int i = 1; i <= shell::kRecentFileCount; ++i) {
    table.Add("mnurecentfile" + std::to_string(i), [i](Drawing& drawing, WindowSeam& window) {
      const auto& caption = GeomRecentMenu().captions[static_cast<std::size_t>(i - 1)];
      if (caption) OpenRecentDrawingCommand(drawing, window, *caption);
    });
  }
}

}  // namespace qbx::geometry
