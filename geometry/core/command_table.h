#pragma once
// The geometry window's commands (core/command_ids.h): plain functions over
// the drawing and the window seam, registered by id. The window's menu entries
// and toolbar keys look commands up here by id, geom-script's "run NAME" by
// their control name ("mnulcoords"), so a command is written once and runs on
// the window and headless alike. The command groups (core/command_groups.h)
// fill the table at the start of whatever runs the commands.
#include <functional>
#include <map>
#include <string_view>

#include "geometry/core/command_ids.h"
#include "geometry/core/drawing_state.h"
#include "geometry/core/window_seam.h"

namespace qbx::geometry {

using GeomCommand = std::function<void(Drawing& drawing, WindowSeam& window)>;

class CommandTable {
 public:
  // Adds or replaces the command of an id.
  void Add(GeometryCommand id, GeomCommand command);
  // The command of an id, or null.
  const GeomCommand* Find(GeometryCommand id) const;
  // The command of a control name, or null (the script driver's lookup).
  const GeomCommand* Find(std::string_view name) const;
  std::size_t Size() const { return commands_.size(); }

 private:
  std::map<GeometryCommand, GeomCommand> commands_;
};

// The window's commands: empty until RegisterGeometryCommands()
// (core/command_groups.h) has run.
CommandTable& GeometryCommands();

}  // namespace qbx::geometry
