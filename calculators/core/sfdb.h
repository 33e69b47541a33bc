#pragma once
// The speed and feed database: the table SFDB of recommended surface speeds
// and feeds per material and operation, and their turning into spindle speed
// and feed rate for the tool at hand, with a speed and a feed override.
#include <optional>
#include <string>

#include "platform/dbf/dbf_schema.h"

namespace qbx::calculators {

// The table: NAME, OPER, TOOLMAT C(80), SPEED N(10,3), FEED N(12,6),
// NOTES C(80), in this order; no memo. It lives in the program folder and
// the program never creates it (the build ships it empty).
inline constexpr const char* kSfdbFileName = "SFDB.DBF";
dbf::TableSchema SfdbSchema();

enum class SfdbTab : int { Milling = 0, Turning = 1, Drilling = 2, Tapping = 3 };

// The texts the calculation and the report read: the record's boxes, the
// overrides and the tool fields of the four tabs.
struct SfdbInputs {
  std::string name, oper, toolmat, notes, speed, feed;
  int speedOverride = 0, feedOverride = 0;  // -50..50
  SfdbTab tab = SfdbTab::Milling;
  std::string mtooldia = "0.5", mteeth = "4";
  std::string ldia = "1.5";
  std::string ddia = "0.5";
  std::string tpdia = "0.375", tptpi = "16", tppitch = "0.0625";
};

// The nine result labels; "Calc" until a calculation fills them.
struct SfdbResults {
  std::string mipm = "Calc", mspeed = "Calc";
  std::string lipm = "Calc", lipr = "Calc", lspeed = "Calc";
  std::string dipm = "Calc", dspeed = "Calc";
  std::string tpipm = "Calc", tpspeed = "Calc";
};

// Why a calculation stopped: the message and the object name of the box
// that should take the focus (empty when none).
struct SfdbStop {
  std::string message;
  std::string box;
};

// The calculation of the selected tab. On success the tab's results are
// written and nullopt returned; a stop leaves results as they were.
// Metric mode uses the factor 1000 (m/min and mm), inch mode 12.
std::optional<SfdbStop> CalculateSfdb(const SfdbInputs& in, bool metric, SfdbResults& results);

// The other field of the threads-per-unit / pitch pair: the reciprocal in
// single precision written "###0.0####"; nullopt when the value is near zero.
std::optional<std::string> ReciprocalText(const std::string& text);

// The report of Ok, lines joined and ended by CR LF.
std::string SfdbReport(const SfdbInputs& in, const SfdbResults& results, bool metric);

// True when text is empty or blank or one whole number (blanks aside): the
// SPEED and FEED boxes are read only then.
bool IsWholeNumberText(const std::string& text);

}  // namespace qbx::calculators
