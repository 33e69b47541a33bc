#pragma once
// Writes a hole pattern into the tool-path file: one drill record per hole in
// pattern order, the cancel line, the end line. The number of holes is
// checked against the record budget before anything is written; a refused or
// failed write leaves the earlier file as it was.
#include <filesystem>
#include <functional>

#include "generators/core/hole_patterns.h"
#include "platform/toolpath/drill_cycle.h"
#include "platform/toolpath/toolpath_outcome.h"

namespace qbx::generators {

// Visits the holes and answers the cancel line's X and Y.
using HoleSource = std::function<HolePoint(const HoleVisitor&)>;

toolpath::ToolpathOutcome WriteDrillFile(const std::filesystem::path& path,
                                         const toolpath::DrillCycleParams& params, long long holes,
                                         const HoleSource& source);

// The pattern writers, each over WriteDrillFile.
toolpath::ToolpathOutcome WriteGridPattern(const std::filesystem::path& path, const GridPattern& p,
                                           const toolpath::DrillCycleParams& params);
toolpath::ToolpathOutcome WriteBoltCircle(const std::filesystem::path& path,
                                          const BoltCirclePattern& p,
                                          const toolpath::DrillCycleParams& params);
toolpath::ToolpathOutcome WriteLinearPattern(const std::filesystem::path& path,
                                             const LinearPattern& p,
                                             const toolpath::DrillCycleParams& params);
toolpath::ToolpathOutcome WriteRectanglePattern(const std::filesystem::path& path,
                                                const RectanglePattern& p,
                                                const toolpath::DrillCycleParams& params);
toolpath::ToolpathOutcome WriteRandomHoles(const std::filesystem::path& path,
                                           const std::vector<HolePoint>& points,
                                           const toolpath::DrillCycleParams& params);

}  // namespace qbx::generators
