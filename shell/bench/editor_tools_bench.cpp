// Speed of the editor's tools on a large NC program: renumbering and finding
// a word at its end. A generated mill program of a million lines (N words of
// several lengths, comments, blank lines, "%" lines) is renumbered with and
// without leading zeros, stripped of its numbers, and searched from its start
// for a word on its last line, with and without case. Each must stay well
// under a second for a million lines; the time grows linearly with the lines.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "shell/core/find_text.h"
#include "shell/core/program_state.h"
#include "shell/core/resequence.h"

namespace {

using namespace qbx::shell;

std::u16string GenerateProgram(std::int64_t lines) {
  static const std::u16string_view kLines[] = {
      u"N10 G01 X12.5 Y-3.25 F200", u"G02 X20.0 Y0 I5.0 J0", u"(ROUGH PASS)",
      u"N123456 G00 Z5.0",          u"",                     u"X40.0 Y25.0",
      u"N0007G01 Z-2.0 F150",       u"M05",
  };
  std::u16string text;
  text.reserve(static_cast<std::size_t>(lines) * 24);
  text += u"%\r\nO1000 (BENCH)\r\n";
  for (std::int64_t i = 2; i < lines - 2; ++i) {
    text += kLines[i % 8];
    text += u"\r\n";
  }
  text += u"M30 (END OF PROGRAM QZX)\r\n%\r\n";
  return text;
}

const std::u16string& Program1M() {
  static const std::u16string text = GenerateProgram(1000000);
  return text;
}

void Renumber(benchmark::State& state, ReseqSettings settings) {
  const std::u16string text = GenerateProgram(state.range(0));
  for (auto _ : state) {
    std::u16string out = Resequence(text, settings);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["chars"] = static_cast<double>(text.size());
}

void BM_RenumberDefaults(benchmark::State& state) { Renumber(state, ReseqSettings{}); }
void BM_RenumberLeadingZeros(benchmark::State& state) {
  ReseqSettings s;
  s.leadingZeros = true;
  s.digits = 6;
  Renumber(state, s);
}
void BM_RemoveNumbers(benchmark::State& state) {
  ReseqSettings s;
  s.removeAll = true;
  Renumber(state, s);
}

void FindDown(benchmark::State& state, bool matchCase) {
  const std::u16string& text = Program1M();
  ProgramState find;
  find.FindText = matchCase ? "QZX" : "qzx";
  find.FindMatchCase = matchCase;
  find.FindDirection = 1;
  for (auto _ : state) {
    find.FindFirstTime = true;
    const FindOutcome out = FindNextMatch(text, 0, find);  // from the start to the last line
    if (!out.found) state.SkipWithError("not found");
    benchmark::DoNotOptimize(out.start);
  }
  state.counters["chars"] = static_cast<double>(text.size());
}

void BM_FindAtEndMatchCase(benchmark::State& state) { FindDown(state, 1); }
void BM_FindAtEndIgnoreCase(benchmark::State& state) { FindDown(state, 0); }
void BM_FindUpToStartIgnoreCase(benchmark::State& state) {
  const std::u16string& text = Program1M();
  ProgramState find;
  find.FindText = "o1000";
  find.FindDirection = 0;
  for (auto _ : state) {
    const FindOutcome out = FindNextMatch(text, static_cast<std::int64_t>(text.size()), find);
    if (!out.found) state.SkipWithError("not found");
    benchmark::DoNotOptimize(out.start);
  }
}

}  // namespace

BENCHMARK(BM_RenumberDefaults)->Arg(100000)->Arg(300000)->Arg(1000000)->Arg(3000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenumberLeadingZeros)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveNumbers)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAtEndMatchCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAtEndIgnoreCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindUpToStartIgnoreCase)->Unit(benchmark::kMillisecond);
