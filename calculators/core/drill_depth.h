#pragma once
// The depth to program a twist drill so that its full diameter reaches a
// depth, and the plunge depth of a combined center drill whose 60-degree
// countersink is to reach a hole diameter.
#include <optional>
#include <string>
#include <vector>

namespace qbx::calculators {

// --- Drill depth ------------------------------------------------------------

// The depth plus the point allowance (D / 2) / tan(T / 2) in the depth's
// direction ("###0.0#####"); "N/A" when the tip angle gives no allowance.
std::string DrillDepthText(double diameter, double tipAngle, float depth);

struct DrillDepthFields {
  std::string diameter, tipAngle, depth, calculated;
};
std::string DrillDepthReport(const DrillDepthFields& fields);

// --- Center drill -----------------------------------------------------------

struct CenterDrillSpec {
  float body = 0, drill = 0, drillLength = 0, overall = 0;
};
// Sizes -1 (#00) to 8, in the current unit (inch values times 25.4 in metric
// mode); nullopt outside that range.
std::optional<CenterDrillSpec> GetCenterDrillSpec(int number, bool metric);

// The largest and the smallest hole a center drill cuts (the #00 drill's tip),
// in the current unit, and the message for a hole outside that range.
float CenterDrillHoleBound(bool metric);
float CenterDrillSmallestHole(bool metric);
std::string HoleSizeMessage(bool metric);

struct DrillRange {
  int lowest, highest;
};
// The sizes that can cut hole: drill diameter <= hole <= body diameter.
std::optional<DrillRange> FindCenterDrillRange(float hole, bool metric);

// The list entries of the sizes lowest..highest ("Drill #00 --", "Drill  # 3
// --", then " Body = " and " Tip = ").
std::vector<std::string> CenterDrillEntries(const DrillRange& range, bool metric);

// The plunge depth of size number for hole ("Depth     : " and the value);
// nullopt when the size cannot cut the hole.
std::optional<std::string> CenterDrillDepthText(int number, float hole, bool metric);

// The report's label of the chosen center drill line, as the report prints it.
inline constexpr const char* kCenterDrillLineLabel = "Drill Spec" "ifications : ";

struct CenterDrillFields {
  std::string hole, drill, result;  // DrillDia, CBcdrill's text, Label2
};
std::string CenterDrillReport(const CenterDrillFields& fields);

}  // namespace qbx::calculators
