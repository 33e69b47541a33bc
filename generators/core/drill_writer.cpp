#include "generators/core/drill_writer.h"

#include "platform/toolpath/toolpath_file.h"

namespace qbx::generators {

namespace {

shell::ToolpathOutcome OutcomeOf(const toolpath::ToolpathFileWriter& writer) {
  using Fault = toolpath::ToolpathFileWriter::WriteFault;
  return writer.Fault() == Fault::kNotFinite ? shell::ToolpathOutcome::kNotFinite
                                             : shell::ToolpathOutcome::kCannotCreate;
}

}  // namespace

shell::ToolpathOutcome WriteDrillFile(const std::filesystem::path& path,
                                      const shell::DrillCycleParams& params, long long holes,
                                      const HoleSource& source) {
  if (!shell::WithinRecordBudget(holes)) return shell::ToolpathOutcome::kOverBudget;
  toolpath::ToolpathFileWriter writer;
  if (!writer.Open(path)) return shell::ToolpathOutcome::kCannotCreate;
  bool ok = true;
  const HolePoint last = source([&](float x, float y) {
    if (ok) {
      ok = writer.WriteDrill(params.Cycle, x, y, params.Depth, params.Feed, params.Clearance,
                             params.Peck);
    }
  });
  if (ok) ok = writer.WriteCancel(last.x, last.y, params.Depth, params.Feed);
  if (ok) ok = writer.Finish();
  return ok ? shell::ToolpathOutcome::kWritten : OutcomeOf(writer);
}

shell::ToolpathOutcome WriteGridPattern(const std::filesystem::path& path, const GridPattern& p,
                                        const shell::DrillCycleParams& params) {
  return WriteDrillFile(path, params, CountGrid(p),
                        [&](const HoleVisitor& visit) { return VisitGrid(p, visit); });
}

shell::ToolpathOutcome WriteBoltCircle(const std::filesystem::path& path,
                                       const BoltCirclePattern& p,
                                       const shell::DrillCycleParams& params) {
  return WriteDrillFile(path, params, CountBoltCircle(p),
                        [&](const HoleVisitor& visit) { return VisitBoltCircle(p, visit); });
}

shell::ToolpathOutcome WriteLinearPattern(const std::filesystem::path& path,
                                          const LinearPattern& p,
                                          const shell::DrillCycleParams& params) {
  return WriteDrillFile(path, params, CountLinear(p),
                        [&](const HoleVisitor& visit) { return VisitLinear(p, visit); });
}

shell::ToolpathOutcome WriteRectanglePattern(const std::filesystem::path& path,
                                             const RectanglePattern& p,
                                             const shell::DrillCycleParams& params) {
  return WriteDrillFile(path, params, CountRectangle(p),
                        [&](const HoleVisitor& visit) { return VisitRectangle(p, visit); });
}

shell::ToolpathOutcome WriteRandomHoles(const std::filesystem::path& path,
                                        const std::vector<HolePoint>& points,
                                        const shell::DrillCycleParams& params) {
  return WriteDrillFile(path, params, static_cast<long long>(points.size()),
                        [&](const HoleVisitor& visit) { return VisitPoints(points, visit); });
}

}  // namespace qbx::generators
