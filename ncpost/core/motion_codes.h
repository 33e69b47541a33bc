#pragma once
// The four motion codes of a G-code machine (rapid, linear, clockwise and
// counter-clockwise arc). Each motion needs a code of its own: a code shared
// by two motions makes the control run both as one (cuts posted as rapids,
// clockwise arcs run counter-clockwise).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace qbx::ncpost {

// True when the control reads the two codes as the same word: letter case,
// blanks and leading zeros of a number do not count ("G0", "g00", "G 00").
bool SameMotionCode(std::string_view a, std::string_view b);

// The first pair (i < j) of codes that are the same, by the index of each in
// codes (in the order rapid, linear, clockwise, counter-clockwise); nothing
// when every code is its own.
std::optional<std::pair<int, int>> SharedMotionCode(const std::array<std::string_view, 4>& codes);

}  // namespace qbx::ncpost
