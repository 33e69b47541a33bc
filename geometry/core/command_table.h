#pragma once
// The geometry window's commands by control name ("mnulcoords"): plain
// functions over the drawing and the window seam. The window's menu entries
// and toolbar keys and geom-script's "run NAME" all look commands up here, so
// a command is written once and runs on the window and headless alike.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "geometry/core/window_state.h"
#include "geometry/core/window_seam.h"

namespace qbx::geometry {

using GeomCommand = std::function<void(Drawing& drawing, WindowSeam& window)>;

class CommandTable {
 public:
  // Adds or replaces the command of a control name.
  void Add(std::string name, GeomCommand command);
  // The command of a control name, or null.
  const GeomCommand* Find(std::string_view name) const;
  std::size_t Size() const { return commands_.size(); }

 private:
  std::map<std::string, GeomCommand, std::less<>> commands_;
};

// Every command of the window, registered once on first use.
const CommandTable& GeometryCommands();

}  // namespace qbx::geometry
