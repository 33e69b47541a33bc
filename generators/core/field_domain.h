#pragma once
// The domain checks that the generator dialogs share: a refused value names
// the control whose value is refused (the dialog puts the focus there) and a
// message that names the field by its caption.
#include <optional>
#include <string>
#include <string_view>

namespace qbx::generators {

// A run refused before anything is written: the message, and the control
// whose value is refused.
struct Refusal {
  std::string control;
  std::string message;
};

// "<caption> must be greater than 0".
std::string GreaterThanZeroMessage(std::string_view caption);
// "<caption> must not be below 0".
std::string NotBelowZeroMessage(std::string_view caption);

// Refuses a value that is not above 0 (a NaN among them).
std::optional<Refusal> RequirePositive(std::string_view control, std::string_view caption,
                                       float value);
// Refuses a value below 0 (or a NaN).
std::optional<Refusal> RequireNotNegative(std::string_view control, std::string_view caption,
                                          float value);
// Refuses a value of 0 (or a NaN); either sign is taken.
std::optional<Refusal> RequireNotZero(std::string_view control, std::string_view caption,
                                      float value);

}  // namespace qbx::generators
