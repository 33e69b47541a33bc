/*
 * Checks single numeric inputs and words the refusals: an empty optional means the value is
 * accepted, otherwise the Refusal carries the control's name and a message built from the caption.
 */
#include "generators/core/field_domain.h"

namespace qbx::generators {

namespace {

Refusal Refuse(std::string_view control, std::string message) {
  return Refusal{std::string(control), std::move(message)};
}

}  // namespace

std::string GreaterThanZeroMessage(std::string_view caption) {
  return std::string(caption) + " must be greater than 0";
}

std::string NotBelowZeroMessage(std::string_view caption) {
  return std::string(caption) + " must not be below 0";
}

std::optional<Refusal> RequirePositive(std::string_view control, std::string_view caption,
                                       float value) {
  // A comparison with NaN is false, so NaN falls through to the refusal.
  if (value > 0.0f) return std::nullopt;
  return Refuse(control, GreaterThanZeroMessage(caption));
}

std::optional<Refusal> RequireNotNegative(std::string_view control, std::string_view caption,
                                          float value) {
  if (value >= 0.0f) return std::nullopt;
  return Refuse(control, NotBelowZeroMessage(caption));
}

std::optional<Refusal> RequireNotZero(std::string_view control, std::string_view caption,
                                      float value) {
  // Two comparisons stand in for a test against 0 because NaN != 0 is true and would let NaN pass.
  if (value > 0.0f || value < 0.0f) return std::nullopt;
  return Refuse(control, std::string(caption) + " must not be 0");
}

}  // namespace qbx::generators
