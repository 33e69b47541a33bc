/*
 * Works out where long lines are cut for display and keeps those cuts in step with changes to the
 * box. Plan yields offsets in the text and WithBreaks puts an LF at such offsets, while the object
 * itself stores box positions, so the k-th cut (from 0) lies k bytes further on: text cuts 4000
 * and 8000 stand at 4000 and 8001 in the box. The conversions, edits and TextOf all rely on that
 * one vector staying strictly ascending.
 */
#include "shell/core/display_breaks.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace qbx::shell {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Where the piece that starts at from (room bytes at most) ends before end:
// after its last blank, else where the room runs out.
std::int64_t PieceEnd(std::string_view bytes, std::int64_t from, std::int64_t room, std::int64_t end) {
  const std::int64_t limit = std::min(from + room, end);
  // Searching backwards finds the last blank that fits, and returning the position after it keeps
  // the blank in the piece it ends. A blank at offset 3990 ends the piece at 3991.
  for (std::int64_t at = limit; at > from; --at) {
    if (IsBlank(bytes[static_cast<std::size_t>(at - 1)])) return at;
  }
  return limit;
}

}  // namespace

namespace {

// Cuts the line [start, end) of bytes, shown after lead bytes and before
// trail bytes, into pieces.
void CutLine(std::string_view bytes, std::int64_t start, std::int64_t end, std::int64_t lead, std::int64_t trail,
             std::vector<std::int64_t>& cuts) {
  if (lead + (end - start) + trail < DisplayBreaks::kLongLine) return;
  std::int64_t shown = lead;
  std::int64_t at = start;
  // Because trail counts too, a cut can fall at end itself: 3000 bytes without blanks before a
  // trail of 2000 get one break, at offset 3000.
  while (at < end && shown + (end - at) + trail > DisplayBreaks::kPieceBytes) {
    const std::int64_t room = DisplayBreaks::kPieceBytes - shown;
    // A lead of 4000 or more leaves no room, so the break goes before the first byte and the next
    // piece starts with the full 4000.
    const std::int64_t cut = room > 0 ? PieceEnd(bytes, at, room, end) : at;
    if (cut == at && shown == 0) break;
    cuts.push_back(cut);
    shown = 0;
    at = cut;
  }
}

// Where the next byte c stands in bytes from from on, else the end.
std::int64_t Next(std::string_view bytes, std::int64_t from, std::int64_t end, char c) {
  const void* found = std::memchr(bytes.data() + from, c, static_cast<std::size_t>(end - from));
  return found == nullptr ? end : static_cast<const char*>(found) - bytes.data();
}

}  // namespace

std::vector<std::int64_t> DisplayBreaks::Plan(std::string_view bytes, std::int64_t lead, std::int64_t trail) {
  // LF ends a line (found a block at a time); a line long enough to be cut
  // is looked at again for CR, which ends a line too.
  std::vector<std::int64_t> cuts;
  const auto size = static_cast<std::int64_t>(bytes.size());
  std::int64_t start = 0;
  while (true) {
    const std::int64_t lf = Next(bytes, start, size, '\n');
    const std::int64_t before = start == 0 ? lead : 0;
    const std::int64_t after = lf == size ? trail : 0;
    // This sum is at least as long as each CR-ended part of the line, so when it is below
    // kLongLine none of the parts can need cutting and the CR search is skipped.
    if (before + (lf - start) + after >= kLongLine) {
      std::int64_t from = start;
      while (true) {
        const std::int64_t cr = Next(bytes, from, lf, '\r');
        CutLine(bytes, from, cr, from == 0 ? lead : 0, cr == lf ? after : 0, cuts);
        if (cr == lf) break;
        from = cr + 1;
      }
    }
    if (lf == size) break;
    start = lf + 1;
  }
  return cuts;
}

DisplayBreaks::DisplayBreaks(std::vector<std::int64_t> boxPositions) : breaks_(std::move(boxPositions)) {}

namespace {

// The number of breaks (box positions, ascending) whose text position
// (its box position less the breaks before it) passes test.
template <typename Test>
std::int64_t CountByTextPosition(const std::vector<std::int64_t>& breaks, Test test) {
  // Halving works because box positions strictly ascend, so subtracting the index never makes a
  // later value smaller. With breaks at 4000 and 8001, ToBox(4000) counts one and gives 4001,
  // while ToBoxBefore(4000) counts none.
  std::size_t low = 0;
  std::size_t high = breaks.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (test(breaks[middle] - static_cast<std::int64_t>(middle))) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return static_cast<std::int64_t>(low);
}

}  // namespace

std::int64_t DisplayBreaks::ToBox(std::int64_t pos) const {
  return pos + CountByTextPosition(breaks_, [pos](std::int64_t at) { return at <= pos; });
}

std::int64_t DisplayBreaks::ToBoxBefore(std::int64_t pos) const {
  return pos + CountByTextPosition(breaks_, [pos](std::int64_t at) { return at < pos; });
}

std::int64_t DisplayBreaks::Before(std::int64_t pos) const {
  return std::lower_bound(breaks_.begin(), breaks_.end(), pos) - breaks_.begin();
}

std::int64_t DisplayBreaks::ToText(std::int64_t pos) const { return pos - Before(pos); }

bool DisplayBreaks::IsBreak(std::int64_t pos) const {
  return std::binary_search(breaks_.begin(), breaks_.end(), pos);
}

void DisplayBreaks::Inserted(std::int64_t pos, std::int64_t length) {
  for (auto it = std::lower_bound(breaks_.begin(), breaks_.end(), pos); it != breaks_.end(); ++it) {
    *it += length;
  }
}

std::vector<std::int64_t> DisplayBreaks::Deleted(std::int64_t pos, std::int64_t length) {
  const auto first = std::lower_bound(breaks_.begin(), breaks_.end(), pos);
  const auto last = std::lower_bound(first, breaks_.end(), pos + length);
  std::vector<std::int64_t> gone;
  gone.reserve(static_cast<std::size_t>(last - first));
  // Offsets are taken before the erase, which invalidates these iterators. With breaks at 4000 and
  // 8001, deleting 20 bytes at 3990 returns 10 and moves 8001 to 7981.
  for (auto it = first; it != last; ++it) gone.push_back(*it - pos);
  for (auto it = last; it != breaks_.end(); ++it) *it -= length;
  breaks_.erase(first, last);
  return gone;
}

void DisplayBreaks::Add(std::int64_t pos, const std::vector<std::int64_t>& offsets) {
  if (offsets.empty()) return;
  std::vector<std::int64_t> added;
  added.reserve(offsets.size());
  for (const std::int64_t offset : offsets) added.push_back(pos + offset);
  // All new breaks go in as one block, so no existing break may lie between them. For inserted
  // bytes, Inserted has to run before this, or it would shift the new breaks as well.
  const auto at = std::lower_bound(breaks_.begin(), breaks_.end(), added.front());
  breaks_.insert(at, added.begin(), added.end());
}

std::string DisplayBreaks::WithBreaks(std::string_view text, const std::vector<std::int64_t>& breaksBefore) {
  std::string out;
  out.reserve(text.size() + breaksBefore.size());
  std::size_t from = 0;
  for (const std::int64_t at : breaksBefore) {
    // Positions must ascend and stay within text, or the unsigned difference wraps. "abcdef" with
    // {2, 4} becomes "ab", LF, "cd", LF, "ef".
    out.append(text.substr(from, static_cast<std::size_t>(at) - from));
    out.push_back('\n');
    from = static_cast<std::size_t>(at);
  }
  out.append(text.substr(from));
  return out;
}

std::string DisplayBreaks::TextOf(std::string_view boxBytes) const {
  return TextOf(boxBytes, 0, static_cast<std::int64_t>(boxBytes.size()));
}

std::string DisplayBreaks::TextOf(std::string_view boxBytes, std::int64_t from, std::int64_t to) const {
  from = std::clamp<std::int64_t>(from, 0, static_cast<std::int64_t>(boxBytes.size()));
  to = std::clamp<std::int64_t>(to, from, static_cast<std::int64_t>(boxBytes.size()));
  std::string out;
  out.reserve(static_cast<std::size_t>(to - from));
  auto next = std::lower_bound(breaks_.begin(), breaks_.end(), from);
  while (from < to) {
    // Stops at the next break and then steps over its byte; the user's own LFs are kept, since
    // position alone decides. A range starting on a break first appends nothing.
    const std::int64_t end = next != breaks_.end() && *next < to ? *next : to;
    out.append(boxBytes.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(end - from)));
    from = end + 1;
    if (next != breaks_.end()) ++next;
  }
  return out;
}

}  // namespace qbx::shell
