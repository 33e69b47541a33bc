/*
 * Turns a pattern into a drill file by joining two halves of the pattern code: a count worked out
 * from the inputs alone, and a visitor that produces the holes one at a time. The pattern writers
 * pair these two for the same input and hand them to WriteDrillFile, which tests the count, then
 * streams the holes straight to the writer without storing them. The visitor's answer places the
 * cancel line, so the visit has to finish first.
 */
#include "generators/core/drill_writer.h"

#include "platform/toolpath/toolpath_file.h"

namespace qbx::generators {

toolpath::ToolpathOutcome WriteDrillFile(const std::filesystem::path& path,
                                         const toolpath::DrillCycleParams& params, long long holes,
                                         const HoleSource& source) {
  if (!toolpath::WithinRecordBudget(holes)) return toolpath::ToolpathOutcome::kOverBudget;
  return toolpath::WriteToolpath(path, [&](toolpath::ToolpathFileWriter& writer) {
    // The hole visitor returns nothing and so cannot stop the source. After a failed write this
    // flag makes the remaining calls do nothing, and the failure is kept for the result.
    bool ok = true;
    const HolePoint last = source([&](float x, float y) {
      if (ok) {
        ok = writer.WriteDrill(params.Cycle, x, y, params.Depth, params.Feed, params.Clearance,
                               params.Peck);
      }
    });
    // The cancel line is tried only when no drill record failed. It follows even when the source
    // visited no hole, at whatever point the source answered.
    return ok && writer.WriteCancel(last.x, last.y, params.Depth, params.Feed);
  });
}

toolpath::ToolpathOutcome WriteGridPattern(const std::filesystem::path& path, const GridPattern& p,
                                           const toolpath::DrillCycleParams& params) {
  return WriteDrillFile(path, params, CountGrid(p),
                        [&](const HoleVisitor& visit) { return VisitGrid(p, visit); });
}

toolpath::ToolpathOutcome WriteBoltCircle(const std::filesystem::path& path,
                                          const BoltCirclePattern& p,
                                          const toolpath::DrillCycleParams& params) {
  return WriteDrillFile(path, params, CountBoltCircle(p),
                        [&](const HoleVisitor& visit) { return VisitBoltCircle(p, visit); });
}

toolpath::ToolpathOutcome WriteLinearPattern(const std::filesystem::path& path,
                                             const LinearPattern& p,
                                             const toolpath::DrillCycleParams& params) {
  return WriteDrillFile(path, params, CountLinear(p),
                        [&](const HoleVisitor& visit) { return VisitLinear(p, visit); });
}

toolpath::ToolpathOutcome WriteRectanglePattern(const std::filesystem::path& path,
                                                const RectanglePattern& p,
                                                const toolpath::DrillCycleParams& params) {
  return WriteDrillFile(path, params, CountRectangle(p),
                        [&](const HoleVisitor& visit) { return VisitRectangle(p, visit); });
}

toolpath::ToolpathOutcome WriteRandomHoles(const std::filesystem::path& path,
                                           const std::vector<HolePoint>& points,
                                           const toolpath::DrillCycleParams& params) {
  // The list's size is the hole count, since VisitPoints visits repeated points again.
  return WriteDrillFile(path, params, static_cast<long long>(points.size()),
                        [&](const HoleVisitor& visit) { return VisitPoints(points, visit); });
}

}  // namespace qbx::generators
