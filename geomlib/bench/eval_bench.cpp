// Throughput of the field evaluator on typical field texts.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "geomlib/core/evaluator.h"

namespace {

// DoNotOptimize keeps the compiler from dropping a result nobody reads; the item count adds
// evaluations per second to the report.
void EvalText(benchmark::State& state, std::string_view text) {
  for (auto _ : state) {
    const qbx::geomlib::EvalOutcome r = qbx::geomlib::Eval(text);
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(state.iterations());
}

// Fills up with trailing spaces to the evaluator's longest text; a longer text would be cut.
std::string Padded(std::string text) {
  text.resize(qbx::geomlib::kEvalMaxText, ' ');
  return text;
}

// Built once at namespace scope, so padding isn't timed and the string_view's text stays alive.
const std::string kPaddedFraction = Padded("1.25+3/64");
const std::string kPaddedTrig = Padded("2*sin(30*dr)");

}  // namespace

BENCHMARK_CAPTURE(EvalText, fraction, "1.25+3/64");
BENCHMARK_CAPTURE(EvalText, sine_degrees, "2*SIN(30*DR)");
BENCHMARK_CAPTURE(EvalText, bracket, "(1.5-.0625)/2");
BENCHMARK_CAPTURE(EvalText, plain_number, "0.375");
BENCHMARK_CAPTURE(EvalText, millimetres, "25.4%");
BENCHMARK_CAPTURE(EvalText, lower_case_mix, "sqrt(2)*cos(45*dr)+3/8");
BENCHMARK_CAPTURE(EvalText, padded_field_fraction, kPaddedFraction);
BENCHMARK_CAPTURE(EvalText, padded_field_trig, kPaddedTrig);
// Ends without an operand or closing bracket, to time the failing path.
BENCHMARK_CAPTURE(EvalText, syntax_error, "2*(3+");
