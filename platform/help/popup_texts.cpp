/*
 * Reads the text line by line, gathering lines under the current number until the next heading or
 * the end, when finish joins and stores them. The gathered lines are views into the caller's text;
 * only the stored bodies are copies.
 */
#include "platform/help/popup_texts.h"

#include "platform/help/help_paths.h"

#include <charconv>
#include <optional>
#include <vector>

namespace qbx::help {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::map<std::int32_t, std::string> ParsePopupTexts(std::string_view text) {
  std::map<std::int32_t, std::string> popups;
  std::optional<std::int32_t> current;
  std::vector<std::string_view> lines;

  // Stores the popup being read, if there is one, and clears the state for the next. A number seen
  // twice keeps its last text, and a heading with no lines below it stores an empty one.
  auto finish = [&]() {
    if (current) {
      std::size_t first = 0, last = lines.size();
      while (first < last && Trim(lines[first]).empty()) ++first;
      while (last > first && Trim(lines[last - 1]).empty()) --last;
      std::string body;
      for (std::size_t i = first; i < last; ++i) {
        if (i > first) body.push_back('\n');
        std::string_view line = lines[i];
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        body += line;
      }
      popups[*current] = std::move(body);
    }
    current.reset();
    lines.clear();
  };

  bool skipping = false;  // inside a popup whose number could not be read
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t nl = text.find('\n', start);
    const std::size_t end = nl == std::string_view::npos ? text.size() : nl;
    const std::string_view line = text.substr(start, end - start);
    const std::string_view trimmed = Trim(line);
    // The seventh character must be a blank or absent, so ".TOPIC 12" is a heading and ".topics"
    // is ordinary text.
    if (trimmed.size() >= 6 && EqualsNoCase(trimmed.substr(0, 6), ".topic") &&
        (trimmed.size() == 6 || trimmed[6] == ' ' || trimmed[6] == '\t')) {
      finish();
      const std::string_view arg = Trim(trimmed.substr(6));
      std::int32_t number = 0;
      const auto [ptr, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), number);
      // The whole argument must be a number in range; "12a" or nothing sets skipping, which drops
      // lines up to the next heading.
      skipping = !(ec == std::errc() && ptr == arg.data() + arg.size() && !arg.empty());
      if (!skipping) current = number;
    } else if (!skipping && current && !(trimmed.size() > 0 && trimmed.front() == ';')) {
      lines.push_back(line);
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  finish();
  return popups;
}

}  // namespace qbx::help
