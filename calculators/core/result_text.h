#pragma once
// Result texts of the calculators: a number through a picture, or "N/A" when
// the value is undefined (not finite), so that no "inf" or "nan" is shown.
#include <cmath>
#include <string>
#include <string_view>

#include "platform/format/picture_format.h"

namespace qbx::calculators {

inline constexpr const char* kNotAvailable = "N/A";
inline constexpr const char* kResultPicture = "###0.0#####";

inline std::string ResultText(double value, std::string_view picture = kResultPicture) {
  if (!std::isfinite(value)) return kNotAvailable;
  return format::FormatNumber(value, picture);
}

}  // namespace qbx::calculators
