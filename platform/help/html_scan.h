#pragma once
// A forgiving scanner for the HTML of help topics and of the contents and
// index files: it never fails, whatever the bytes.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qbx::help {

struct HtmlTag {
  std::string name;  // lower case; an end tag starts with "/" ("/ul")
  std::vector<std::pair<std::string, std::string>> attributes;  // names lower case, values decoded

  // The value of the attribute, "" when the tag has none.
  std::string Attribute(std::string_view attributeName) const;
};

// Calls onTag for every tag and onText for every run of text between tags, in
// document order. Comments, "<!...>" and "<?...>" declarations are skipped.
// Text is passed raw (character references not decoded).
void ScanHtml(std::string_view html, const std::function<void(const HtmlTag&)>& onTag,
              const std::function<void(std::string_view)>& onText);

// Replaces character references ("&amp;", "&#176;", "&#xB0;", "&deg;", ...)
// by their characters in UTF-8; an unknown reference stays as written.
std::string DecodeEntities(std::string_view text);

}  // namespace qbx::help
