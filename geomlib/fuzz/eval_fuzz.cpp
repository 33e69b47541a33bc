// Feeds arbitrary bytes to the expression evaluator, through the field entry
// point and directly, and checks the promises every result keeps.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "geomlib/core/evaluator.h"

namespace {

void Require(bool ok, const char* what, std::string_view text) {
  if (ok) return;
  std::fprintf(stderr, "eval_fuzz: %s (text of %zu bytes)\n", what, text.size());
  std::abort();
}

// Both entry points are held to the same contract: a finite value, a code from 0 to 9, value 0
// with an error and position 0 without one. maxPosition differs by caller because the two accept
// texts of different length.
void CheckOutcome(float value, int32_t error, int32_t position, std::size_t maxPosition,
                  std::string_view text) {
  Require(std::isfinite(value), "value not finite", text);
  Require(error >= 0 && error <= 9, "error code out of range", text);
  // The comparison lets -0.0 pass as zero.
  Require(error == 0 || value == 0.0f, "value not 0 on error", text);
  Require(error != 0 || position == 0, "position not 0 on success", text);
  Require(position >= 0 && static_cast<std::size_t>(position) <= maxPosition,
          "position out of range", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const qbx::geomlib::EvalOutcome field = qbx::geomlib::Eval(text);
  // The bound is one past the limit, since an overlong text is reported at kEvalMaxText + 1.
  CheckOutcome(field.value, field.error, field.position, qbx::geomlib::kEvalMaxText + 1, text);
  if (size > qbx::geomlib::kEvalMaxText) {
    Require(field.error == qbx::geomlib::kEvalIllegalCharacter &&
                field.position == static_cast<int16_t>(qbx::geomlib::kEvalMaxText + 1),
            "long text not refused", text);
  }

  // Neither -1 passes CheckOutcome, so a call that leaves an output unset is caught.
  int32_t error = -1;
  int32_t position = -1;
  const float value = qbx::geomlib::EvaluateExpression(text, error, position);
  CheckOutcome(value, error, position, size + 1, text);

  // Without lower-case letters both entry points read the same text.
  bool hasLower = false;
  for (char c : text) hasLower = hasLower || (c >= 'a' && c <= 'z');
  if (!hasLower && size <= qbx::geomlib::kEvalMaxText) {
    Require(error == field.error && position == field.position, "entry points disagree", text);
    // 0.0 == -0.0 holds, so the sign bits are compared as well to tell the two zeros apart.
    Require(std::signbit(value) == std::signbit(field.value) &&
                (value == field.value), "entry points disagree on the value", text);
  }
  return 0;
}
