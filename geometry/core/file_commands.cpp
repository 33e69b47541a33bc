/*
 * Ties the commands of the File menu, and text engraving, to the functions that carry them out.
 * Nothing runs at registration: the table is given handlers that take the drawing and the window
 * when a command is called.
 */
#include "geometry/core/file_commands.h"

#include "geometry/core/command_table.h"
#include "geometry/core/document_commands.h"
#include "geometry/core/dxf_export.h"
#include "geometry/core/dxf_import.h"
#include "geometry/core/text_engraving.h"

namespace qbx::geometry {

void RegisterFileCommands(CommandTable& table) {
  table.Add(GeometryCommand::NewDrawing, NewDrawingCommand);
  table.Add(GeometryCommand::OpenDrawing, OpenDrawingCommand);
  table.Add(GeometryCommand::SaveDrawing, SaveDrawingCommand);
  table.Add(GeometryCommand::SaveDrawingAs, SaveDrawingAsCommand);
  table.Add(GeometryCommand::Exit, ExitCommand);
  table.Add(GeometryCommand::ImportDxf, ImportDxfCommand);
  table.Add(GeometryCommand::TextEngraving, TextEngravingCommand);
  // Both print commands end in the same window call and differ only in the flag passed.
  table.Add(GeometryCommand::Print,
            [](Drawing& drawing, WindowSeam& window) { window.Print(drawing, false); });
  table.Add(GeometryCommand::PrintGdp,
            [](Drawing& drawing, WindowSeam& window) { window.Print(drawing, true); });
  table.Add(GeometryCommand::ExportDxf,
            [](Drawing& drawing, WindowSeam& window) { ExportDxfCommand(drawing, window); });
  // The recent entries 1..4 open the path their entry shows.
  static_assert(static_cast<int>(GeometryCommand::RecentFile4) -
                    static_cast<int>(GeometryCommand::RecentFile1) + 1 ==
                shell::kRecentFileCount);
  // The assertion above makes the ids from RecentFile1 to RecentFile4 match the number of entries
  // registered here.
  for (int i = 1; i <= shell::kRecentFileCount; ++i) {
    // The number is captured by value because the handler outlives the loop. The caption is looked
    // up when the command runs, so it follows later menu changes; entry 1 uses index 0, and an
    // entry without a caption does nothing.
    table.Add(RecentFileCommand(i), [i](Drawing& drawing, WindowSeam& window) {
      const auto& caption = GeomRecentMenu().captions[static_cast<std::size_t>(i - 1)];
      if (caption) OpenRecentDrawingCommand(drawing, window, *caption);
    });
  }
}

}  // namespace qbx::geometry
