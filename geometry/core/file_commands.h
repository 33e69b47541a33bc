#pragma once
// The File menu of the window (and Tool Path > Text Engraving, which adds
// the engraver's strokes as the import adds a drawing).
namespace qbx::geometry {

class CommandTable;

void RegisterFileCommands(CommandTable& table);

}  // namespace qbx::geometry
