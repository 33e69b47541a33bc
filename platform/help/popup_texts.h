#pragma once
// The text file of a help file's text popups. Each popup starts with a line
// ".topic <number>"; its text is every following line up to the next ".topic"
// line, with blank lines at its start and end dropped and line breaks kept
// (as "\n"). Lines starting with ";" are comments. A ".topic" with a name
// instead of a number is skipped (the names are not kept in the help file).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace qbx::help {

std::map<std::int32_t, std::string> ParsePopupTexts(std::string_view text);

}  // namespace qbx::help
