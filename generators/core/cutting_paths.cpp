/*
 * Refuses unusable values before a cutting run, passes accepted ones to the library and turns its
 * answers into messages. The order is the matching Check, the entry point on Library(), then
 * StatusMessage on the result. A spline path needs one more step: FinishSplinePath reads the
 * written file back, measures its tool centres and either wraps the records in clearance rapids or
 * puts the earlier file back. Each check stops at its first refusal, which names the control and
 * the text to show.
 */
#include "generators/core/cutting_paths.h"

#include <cmath>
#include <filesystem>
#include <system_error>
#include <initializer_list>
#include <utility>
#include <vector>

#include "shell/core/library_binding.h"
#include "generators/core/spline_gouge.h"
#include "generators/core/tool_fit.h"
#include "platform/files/atomic_file.h"
#include "platform/toolpath/toolpath_file.h"

namespace qbx::generators {

namespace {

// Hands each argument struct over in the library's own parameter order. Many neighbours share the
// type float, so a swapped pair would still compile.
class RealLibrary : public CuttingLibrary {
 public:
  int16_t CutSpline(const SplineArgs& a) override {
    return shell::lib::CutSpline(a.tolerance, a.zDepth, a.feed, a.toolDiameter, a.side, a.count,
                                 a.points);
  }
  int32_t Do_Pocket(const PocketArgs& a) override {
    return shell::lib::Do_Pocket(a.direction, a.procedure, a.toolDiameter, a.stepover, a.stock,
                                 a.zDepth, a.zClear, a.feed, a.count, a.points);
  }
  int32_t BoreHole(const BoreArgs& a) override {
    return shell::lib::BoreHole(a.centerX, a.centerY, a.radius, a.zClear, a.zDepth, a.stepover,
                                a.stock, a.zTop, a.pilot, a.zStep, a.feed, a.toolDiameter,
                                a.spiral != 0, a.multiPass != 0, a.clockwise != 0, a.procedure);
  }
  int32_t DoMillFace(const FaceArgs& a) override {
    return shell::lib::DoMillFace(a.width, a.height, a.baseX, a.baseY, a.stepover, a.zClear,
                                  a.zDepth, a.sideClear, a.feed, a.loopFeed, a.toolDiameter);
  }
};

// Null selects the real library. The pointer is not owned, so a replacement must stay alive until
// another value is set.
CuttingLibrary* g_library = nullptr;

using Fields = std::initializer_list<std::pair<const char*, float>>;

// Beyond a billion no machine moves, and the post could not write the words.
constexpr float kLargestValue = 1e9f;

std::optional<Refusal> FirstNotFinite(Fields fields) {
  for (const auto& [control, value] : fields) {
    // The negated comparison also catches NaN, for which <= is false. Exactly 1e9 passes; infinity
    // does not.
    if (!(std::fabs(value) <= kLargestValue)) {
      return Refusal{control,
                     toolpath::ToolpathOutcomeMessage(toolpath::ToolpathOutcome::kNotFinite)};
    }
  }
  return std::nullopt;
}

// The tool comes first because it is the upper limit of the stepover: with a tool of 10, a
// stepover of 10 passes and 10.5 is refused.
std::optional<Refusal> ToolAndStep(const char* toolControl, float tool, float stepover) {
  if (auto r = RequirePositive(toolControl, "Tool Diameter", tool)) return r;
  if (stepover <= 0 || stepover > tool) return Refusal{"Stepover", kStepOverMessage};
  return std::nullopt;
}

std::optional<Refusal> ClearanceAbove(float zClear, float zDepth) {
  if (zClear > zDepth) return std::nullopt;
  return Refusal{"Zclear", kClearanceMessage};
}

}  // namespace

CuttingLibrary& Library() {
  static RealLibrary real;
  return g_library != nullptr ? *g_library : real;
}

void SetCuttingLibrary(CuttingLibrary* library) { g_library = library; }

// Finiteness is tested first because a NaN tolerance would slip through the <= 0 test below. The
// bend check runs last, on values that have passed everything before it.
std::optional<Refusal> CheckSpline(const SplineArgs& a) {
  if (auto r = FirstNotFinite({{"Cuttol", a.tolerance}, {"TDia", a.toolDiameter},
                               {"Zdepth", a.zDepth}, {"Zclear", a.zClear}, {"Feed", a.feed}})) {
    return r;
  }
  if (a.tolerance <= 0) return Refusal{"Cuttol", kToleranceMessage};
  // On the curve itself the tool diameter plays no part.
  if (a.side != 0) {
    if (auto r = RequirePositive("TDia", "Tool Diameter", a.toolDiameter)) return r;
  }
  if (auto r = ClearanceAbove(a.zClear, a.zDepth)) return r;
  if (auto r = RequirePositive("Feed", "Feedrate", a.feed)) return r;
  return CheckSplineBend(a);
}

std::optional<Refusal> CheckPocket(const PocketArgs& a) {
  if (auto r = FirstNotFinite({{"Tdia", a.toolDiameter}, {"Stepover", a.stepover},
                               {"Stock", a.stock}, {"Zdepth", a.zDepth}, {"Zclear", a.zClear},
                               {"Feed", a.feed}})) {
    return r;
  }
  if (auto r = ToolAndStep("Tdia", a.toolDiameter, a.stepover)) return r;
  // Stock may be negative here as long as some radius remains: with a tool of 10, -4.9 leaves 0.1
  // and passes, while -5 leaves 0 and is refused.
  if (a.toolDiameter / 2 + a.stock <= 0) return Refusal{"Stock", kToolRadiusStockMessage};
  if (auto r = ClearanceAbove(a.zClear, a.zDepth)) return r;
  if (auto r = RequirePositive("Feed", "Feedrate", a.feed)) return r;
  return CheckPocketCorners(a);
}

std::optional<Refusal> CheckBore(const BoreArgs& a) {
  if (auto r = FirstNotFinite({{"CenterX", a.centerX}, {"CenterY", a.centerY},
                               {"Radius", a.radius}, {"Pilot", a.pilot},
                               {"Tdia", a.toolDiameter}, {"Stepover", a.stepover},
                               {"Stock", a.stock}, {"Zdepth", a.zDepth}, {"Zclear", a.zClear},
                               {"Feed", a.feed}, {"ZTop", a.zTop}, {"Zstep", a.zStep}})) {
    return r;
  }
  if (auto r = RequirePositive("Radius", "Circle Radius", a.radius)) return r;
  if (auto r = RequireNotNegative("Pilot", "Existing Pilot Hole Radius", a.pilot)) return r;
  if (auto r = ToolAndStep("Tdia", a.toolDiameter, a.stepover)) return r;
  if (auto r = RequireNotNegative("Stock", "Stock Allowance", a.stock)) return r;
  // Applies only to roughing and finishing together: with a tool of 10, an allowance of 4.9 passes
  // and 5 is refused.
  if (a.procedure == kRoughAndFinish && !(a.stock < a.toolDiameter / 2)) {
    return Refusal{"Stock", kFinishStockMessage};
  }
  // A step of 0 would never get any deeper. Its sign is not judged, and with a single depth this
  // test is skipped.
  if (a.multiPass != 0 && a.zStep == 0) return Refusal{"Zstep", kDepthStepMessage};
  if (auto r = ClearanceAbove(a.zClear, a.zDepth)) return r;
  if (a.multiPass != 0 && !(a.zClear > a.zTop)) return Refusal{"Zclear", kClearanceTopMessage};
  return RequirePositive("Feed", "Feedrate", a.feed);
}

std::optional<Refusal> CheckFace(const FaceArgs& a) {
  if (auto r = FirstNotFinite({{"edtd", a.toolDiameter}, {"Bwidth", a.width},
                               {"Bheight", a.height}, {"BaseX", a.baseX}, {"Basey", a.baseY},
                               {"Stepover", a.stepover}, {"Zclear", a.zClear},
                               {"Zdepth", a.zDepth}, {"Sclear", a.sideClear}, {"Feed", a.feed},
                               {"Lfeed", a.loopFeed}})) {
    return r;
  }
  if (auto r = RequirePositive("edtd", "Tool Diameter", a.toolDiameter)) return r;
  if (auto r = RequirePositive("Bwidth", "Width", a.width)) return r;
  if (auto r = RequirePositive("Bheight", "Height", a.height)) return r;
  // Spelled out instead of calling ToolAndStep, so a bad width or height is reported ahead of a
  // bad stepover.
  if (a.stepover <= 0 || a.stepover > a.toolDiameter) {
    return Refusal{"Stepover", kStepOverMessage};
  }
  if (auto r = RequireNotNegative("Sclear", "Side Clearance", a.sideClear)) return r;
  if (auto r = ClearanceAbove(a.zClear, a.zDepth)) return r;
  if (auto r = RequirePositive("Feed", "Feed", a.feed)) return r;
  return RequirePositive("Lfeed", "Loop Feed", a.loopFeed);
}

// The same number means different things on different paths, so the path's own texts are tried
// first and the shared ones for 9, 6 and 5 after them. Status 3 is a fitting error for a spline
// but falls through to the bare number for a pocket.
std::string StatusMessage(CuttingPath path, int32_t status) {
  if (status == 0) return {};
  if (path == CuttingPath::kSpline) {
    if (status == 1) return "Greater than 50 Point Specified";
    if (status == 2) return "Bad Point Specified";
    if (status == 3) return "General Spline Fitting Error";
  }
  if (path == CuttingPath::kPocket) {
    if (status == 1) return "Points do not form a Regular Polygon";
    if (status == 2) return "Tool Diameter Too Large for Pocket";
  }
  if (path == CuttingPath::kCircularPocket && status == 1) {
    return "Tool Diameter Too Large for Circle Diameter";
  }
  if (status == 9) {
    return toolpath::ToolpathOutcomeMessage(toolpath::ToolpathOutcome::kCannotCreate);
  }
  if (status == 6) return toolpath::ToolpathOutcomeMessage(toolpath::ToolpathOutcome::kOverBudget);
  // The number as a signed decimal with a blank where a minus would stand.
  const std::string number = (status < 0 ? "" : " ") + std::to_string(status);
  if (status == 5) return "Error # " + number + ": a step or value of this tool path cannot be used";
  // The blank makes 7 read "Error #  7" with two spaces, and -4 read "Error # -4" with one.
  return "Error # " + number;
}

namespace {

// All or nothing: an unreadable file, a fault reported by the reader or a file without records
// gives nullopt. A returned list is therefore not empty, which WriteWithClearance relies on for
// front() and back().
std::optional<std::vector<toolpath::ToolpathRecord>> ReadPath(const std::string& path) {
  using toolpath::ReadOutcome;
  const auto text = toolpath::ReadWholeFile(path);
  if (!text) return std::nullopt;
  std::vector<toolpath::ToolpathRecord> records;
  toolpath::ToolpathReader reader(*text);
  toolpath::ToolpathRecord record;
  ReadOutcome outcome;
  while ((outcome = reader.Next(record)) == ReadOutcome::kRecord) records.push_back(record);
  if (outcome == ReadOutcome::kFault || records.empty()) return std::nullopt;
  return records;
}

// The records must already be in memory, since the file they came from is the one being written.
// Three records go out as five, the added rapids taking x and y from the first and last.
toolpath::ToolpathOutcome WriteWithClearance(const std::string& path,
                                             const std::vector<toolpath::ToolpathRecord>& records,
                                             float zClear) {
  using toolpath::ToolpathRecord;
  if (!std::isfinite(zClear)) return toolpath::ToolpathOutcome::kNotFinite;
  auto rapid = [zClear](const ToolpathRecord& at) {  // a rapid carries no feed
    ToolpathRecord r;
    r.code = toolpath::kRapid;
    r.x = at.x;
    r.y = at.y;
    r.z = zClear;
    r.feed = 0;
    return r;
  };
  toolpath::ToolpathFileWriter writer;
  // Once a step fails, ok stays false and the rest is skipped, Finish included.
  bool ok = writer.Open(path) && writer.Write(rapid(records.front()));
  for (const ToolpathRecord& r : records) ok = ok && writer.Write(r);
  ok = ok && writer.Write(rapid(records.back())) && writer.Finish();
  return ok ? toolpath::ToolpathOutcome::kWritten : toolpath::ToolpathOutcome::kCannotCreate;
}

}  // namespace

// Adds the rapids without measuring the centres, and does not notice rapids already there, so it
// belongs on a freshly written path, once.
toolpath::ToolpathOutcome AddSplineClearance(const std::string& path, float zClear) {
  const auto records = ReadPath(path);
  if (!records) return toolpath::ToolpathOutcome::kCannotCreate;
  return WriteWithClearance(path, *records, zClear);
}

// The earlier text has to be read before the library runs, because by now the path holds the
// library's output. The file is read once here, and the same records serve the measurement and the
// rewriting.
std::string FinishSplinePath(const std::string& path, const SplineArgs& a,
                             const std::optional<std::string>& earlier) {
  const auto records = ReadPath(path);
  if (!records) return toolpath::ToolpathOutcomeMessage(toolpath::ToolpathOutcome::kCannotCreate);
  std::vector<CentrePoint> centres;
  centres.reserve(records->size());
  for (const toolpath::ToolpathRecord& r : *records) centres.push_back({r.x, r.y});
  if (const auto refusal = CheckSplineCentres(a, centres)) {
    // The gouging path never stays: the file is put back as it was.
    if (earlier) {
      files::WriteFileAtomically(path, *earlier);
    } else {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
    return refusal->message;
  }
  const toolpath::ToolpathOutcome outcome = WriteWithClearance(path, *records, a.zClear);
  return outcome == toolpath::ToolpathOutcome::kWritten ? std::string()
                                                        : toolpath::ToolpathOutcomeMessage(outcome);
}

}  // namespace qbx::generators
