#pragma once
// The open-belt length over two pulleys and the parts count of one bar.
#include <string>

namespace qbx::calculators {

// L = 2C + 1.57 (D1 + D2) + (D2 - D1)^2 / 4C, "###0.0#####"; "N/A" for a
// centre distance near zero.
std::string BeltLengthText(float dia1, float dia2, float centerDistance);
std::string BeltReport(const std::string& dia1, const std::string& dia2,
                       const std::string& centerDistance, const std::string& length);

// Int((bar - holding) / (part + face + cutoff)), "#####" (0 shows empty);
// "N/A" when the part length or the whole length a part takes is near zero.
std::string BarPartsText(float bar, float holding, float part, float face, float cutoff);
std::string BarStockReport(const std::string& bar, const std::string& holding,
                           const std::string& part, const std::string& face,
                           const std::string& cutoff, const std::string& count);

}  // namespace qbx::calculators
