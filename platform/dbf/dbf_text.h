#pragma once
// Small text helpers of the table code: blanks around a stored value, and a
// value as a message quotes it.
#include <string>
#include <string_view>

#include "platform/dbf/dbf_value.h"

namespace qbx::dbf {

// The stored bytes without the blanks and NULs that pad them.
inline std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\0')) s.remove_prefix(1);
  return s;
}

// A value as a message shows it: at most 40 characters, then "...".
inline std::string ShortText(const Value& v) {
  std::string t = DisplayText(v);
  if (t.size() > 40) t = t.substr(0, 40) + "...";
  return t;
}

}  // namespace qbx::dbf
