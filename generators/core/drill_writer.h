#pragma once
// Writes a hole pattern into the tool-path file: one drill record per hole in
// pattern order, the cancel line, the end line. The number of holes is
// checked against the record budget before anything is written; a refused or
// failed write leaves the earlier file as it was.
#include <filesystem>
#include <functional>

#include "generators/core/hole_patterns.h"
#include "shell/core/program_state.h"
#include "shell/core/toolpath_outcome.h"

namespace qbx::generators {

// Visits the holes and answers the cancel line's X and Y.
using HoleSource = std::function<HolePoint(const HoleVisitor&)>;

shell::ToolpathOutcome WriteDrillFile(const std::filesystem::path& path,
                                      const shell::DrillCycleParams& params, long long holes,
                                      const HoleSource& source);

// The pattern writers, each over WriteDrillFile.
shell::ToolpathOutcome WriteGridPattern(const std::filesystem::path& path, const GridPattern& p,
                                        const shell::DrillCycleParams& params);
shell::ToolpathOutcome WriteBoltCircle(const std::filesystem::path& path,
                                       const BoltCirclePattern& p,
                                       const shell::DrillCycleParams& params);
shell::ToolpathOutcome WriteLinearPattern(const std::filesystem::path& path,
                                          const LinearPattern& p,
                                          const shell::DrillCycleParams& params);
shell::ToolpathOutcome WriteRectanglePattern(const std::filesystem::path& path,
                                             const RectanglePattern& p,
                                             const shell::DrillCycleParams& params);
shell::ToolpathOutcome WriteRandomHoles(const std::filesystem::path& path,
                                        const std::vector<HolePoint>& points,
                                        const shell::DrillCycleParams& params);

}  // namespace qbx::generators
