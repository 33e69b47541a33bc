#pragma once
// The circle calculators whose reports the editor's commands compose: the
// circle through three points, the circular chord (segment) solver, true
// position and turning finish.
#include <optional>
#include <string>

namespace qbx::calculators {

// --- Three-point circle -----------------------------------------------------

inline constexpr const char* kCollinearMessage = "Error, Points form a straight line";

// The results label after a successful Ok: "Results:" and five lines, each
// ending in CR LF ("Circle Permimeter" as spelled).
std::string ThreePointResults(float centerX, float centerY, float radius);

struct ThreePointFields {
  std::string p1x, p1y, p2x, p2y, p3x, p3y, results;
};
// The points through "###0.0#####", then the results label unchanged.
std::string ThreePointReport(const ThreePointFields& fields);

// --- Circular chord ---------------------------------------------------------

enum class ChordPair { RH = 0, RC = 1, HC = 2, RL = 3, RA = 4 };
inline constexpr const char* kChordPairs[] = {"R & H", "R & C", "H & C", "R & L", "R & A"};
inline constexpr const char* kChordZeroMessage = "Error, Known Values must be greater than 0.0";
inline constexpr const char* kChordSegmentMessage =
    "Error, Known Values do not form a Circular Segment";

struct ChordTexts {
  std::string angle, radius, arcLength, chord, height;  // EdA, EdR, EdL, EdC, EdH
};
struct ChordOutcome {
  std::optional<ChordTexts> texts;  // the five fields, "###0.0####"
  std::string message;              // the refusal
};
// Calculate: from the known pair (R, H, C, L as lengths, A in degrees).
ChordOutcome SolveChord(ChordPair pair, double r, double h, double c, double l, double a);
std::string ChordReport(const ChordTexts& fields);

// --- True position and turning finish ---------------------------------------

// The diametral position tolerance 2 sqrt(dx^2 + dy^2), "###0.0#####".
std::string TruePositionText(float dx, float dy);
std::string TruePositionReport(const std::string& xdiff, const std::string& ydiff,
                               const std::string& tolerance);

struct FinishTexts {
  std::string microInches, cuspHeight;  // Mi, Rms
};
// The theoretical finish f^2 / (32 r) in microinches (the feed and radius in
// millimetres in metric mode) and the cusp height f^2 / (8 r) in the current
// unit; "N/A" for a tool radius near zero.
FinishTexts TurningFinish(float feed, float radius, bool metric);
std::string TurningFinishReport(const std::string& ipr, const std::string& radius,
                                const std::string& microInches, const std::string& cusp);

}  // namespace qbx::calculators
