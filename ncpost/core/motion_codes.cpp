#include "ncpost/core/motion_codes.h"

namespace qbx::ncpost {

namespace {

// The code as the control reads it: upper case, no blanks, each number
// without its leading zeros ("g 01" reads "G1", "G00" reads "G0").
std::string ReadAs(std::string_view code) {
  std::string read;
  bool zeros = false;  // a number of zeros so far
  for (const char c : code) {
    if (c == ' ' || c == '\t') continue;
    if (c == '0' && (read.empty() || read.back() < '0' || read.back() > '9' || zeros)) {
      zeros = true;
      continue;
    }
    if (c >= '0' && c <= '9') {
      zeros = false;
      read += c;
      continue;
    }
    if (zeros) read += '0';
    zeros = false;
    read += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  if (zeros) read += '0';
  return read;
}

}  // namespace

bool SameMotionCode(std::string_view a, std::string_view b) { return ReadAs(a) == ReadAs(b); }

std::optional<std::pair<int, int>> SharedMotionCode(const std::array<std::string_view, 4>& codes) {
  for (int i = 0; i < 4; ++i) {
    for (int j = i + 1; j < 4; ++j) {
      if (SameMotionCode(codes[i], codes[j])) return std::pair{i, j};
    }
  }
  return std::nullopt;
}

}  // namespace qbx::ncpost
