/*
 * Posts one tool-path text for a fixed table of machines and returns the first broken rule as
 * text, an empty string meaning none was found. The text is first read without posting, and
 * whether the reader faulted is then held against each machine's result. For each machine the arc
 * tolerance check and the chord count come before the post, and either can end that machine's
 * check early without a fault.
 */
#include "ncpost/core/post_sanity.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "ncpost/core/arc_tolerance.h"
#include "ncpost/core/machine_library.h"
#include "ncpost/core/post_processor.h"
#include "platform/toolpath/toolpath_file.h"

namespace qbx::ncpost {
namespace {

struct CheckedMachine {
  const char* name;
  MachineSettings settings;
};

MachineSettings Settings(int16_t type, bool absolute, int16_t arcType) {
  MachineSettings s;
  s.MTYPE = type;
  // Absolute holds -1 for true, not 1; on the DXF entries of the table this flag picks the
  // orientation instead.
  s.Absolute = absolute ? -1 : 0;
  s.ARCTYPE = arcType;
  return s;
}

// Order matters when several machines fail: only the first one's fault is reported.
const CheckedMachine kMachines[] = {
    {"mill", Settings(kMill, true, 5)},
    {"lathe", Settings(kLathe, true, 5)},
    {"incremental mill", Settings(kMill, false, 1)},
    {"DXF file (mill orientation)", Settings(kDxfFile, true, 5)},
    {"DXF file (lathe orientation)", Settings(kDxfFile, false, 5)},
};

// The tolerance check, the chord count and the post must all use this same value, or the first two
// would judge a different post.
constexpr float kArcTolerance = 0.001f;
// A post of more chord blocks than this is allowed (up to the record budget)
// but too slow to check on every input; the budget itself is tested apart.
constexpr long long kLargestCheckedPost = 50000;

bool ContainsWord(std::string_view text, std::string_view lowerWord) {
  const auto at = std::search(text.begin(), text.end(), lowerWord.begin(), lowerWord.end(),
                              [](char a, char b) {
                                // Only the text is folded, so the word must be given in lower
                                // case; the cast keeps bytes above 127 from reaching tolower as
                                // negative values.
                                return std::tolower(static_cast<unsigned char>(a)) == b;
                              });
  return at != text.end();
}

bool LinesEndWithCrLf(std::string_view text) {
  if (text.empty()) return true;
  if (!text.ends_with("\r\n")) return false;
  // The test above covers only the end of the text; this finds a bare LF further in, as in
  // "G90\nX1\r\n", where the character before index 3 is '0'.
  for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
    if (at == 0 || text[at - 1] != '\r') return false;
  }
  return true;
}

// The record where the reader refuses the text, if it does.
std::optional<long> ReaderFault(std::string_view toolpath) {
  toolpath::ToolpathReader reader(toolpath);
  toolpath::ToolpathRecord record;
  for (;;) {
    switch (reader.Next(record)) {
      case toolpath::ReadOutcome::kRecord: continue;
      case toolpath::ReadOutcome::kFault: return reader.RecordNumber();
      default: return std::nullopt;
    }
  }
}

std::string MachineFault(const CheckedMachine& machine, std::string_view toolpath,
                         std::optional<long> readerFault) {
  if (auto refusal = CheckArcTolerance(machine.settings, toolpath, kArcTolerance)) {
    // A refusal that gives its reason is a proper outcome, so the empty string here means no fault
    // and nothing is posted.
    return refusal->empty() ? "the arc tolerance was refused without a word" : std::string();
  }
  if (CutsArcsIntoChords(machine.settings) &&
      CountChordBlocks(toolpath, kArcTolerance, kLargestCheckedPost) > kLargestCheckedPost) {
    return {};
  }
  const PostOutput out = RunPost(machine.settings, toolpath, kArcTolerance);
  const PostResult& result = out.result;
  // Complete must go with an empty reason and stopped with a non-empty one; equal flags are the
  // two valid pairs.
  if (result.complete != result.reason.empty()) {
    return result.complete ? "a complete post gave a reason: " + result.reason
                           : "the post stopped without a reason";
  }
  if (readerFault && result.complete) {
    return "the reader refuses record " + std::to_string(*readerFault) +
           " but the post is complete";
  }
  if (ContainsWord(out.text, "nan")) return "the output holds \"nan\"";
  if (ContainsWord(out.text, "inf")) return "the output holds \"inf\"";
  if (!LinesEndWithCrLf(out.text)) return "an output line does not end with CR LF";
  return {};
}

}  // namespace

std::string PostFault(std::string_view toolpath) {
  const std::optional<long> readerFault = ReaderFault(toolpath);
  for (const CheckedMachine& machine : kMachines) {
    if (auto fault = MachineFault(machine, toolpath, readerFault); !fault.empty()) {
      return std::string(machine.name) + ": " + fault;
    }
  }
  return {};
}

}  // namespace qbx::ncpost
