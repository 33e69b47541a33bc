/*
 * String functions without shared state that split the file arguments of help requests and turn
 * links into absolute object paths. ResolveObjectPath cuts a link down to its target, decodes it
 * and then walks its pieces from the root or from the folder of the base object. The case-blind
 * comparisons all rest on LowerAscii, which also makes the keys of ChmFile's name table, so a
 * change to its folding changes which objects are found.
 */
#include "platform/help/help_paths.h"

#include <vector>

namespace qbx::help {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string DecodePercent(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must exist and be valid, else the "%" stays as text: "a%20b" becomes "a b",
    // while "100%" is unchanged.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = HexValue(text[i + 1]);
      const int lo = HexValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Only A to Z change, whatever the locale; the bytes of UTF-8 characters pass through
    // untouched.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && LowerAscii(a) == LowerAscii(b);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

FileArgument ParseFileArgument(std::string_view argument) {
  FileArgument result;
  const std::size_t lastSlash = argument.find_last_of("/\\");
  const std::size_t gt = argument.rfind('>');
  // The window type is cut off before the object, or ">Main" would end up in the object's name. In
  // "C:/a>b/help.chm" the ">" stands before the last slash and belongs to the folder.
  if (gt != std::string_view::npos && (lastSlash == std::string_view::npos || gt > lastSlash)) {
    result.windowType = std::string(argument.substr(gt + 1));
    argument = argument.substr(0, gt);
  }
  const std::size_t sep = argument.find("::");
  if (sep != std::string_view::npos) {
    result.object = std::string(argument.substr(sep + 2));
    argument = argument.substr(0, sep);
  }
  result.file = std::string(argument);
  return result;
}

std::string FragmentOf(std::string_view href) {
  const std::size_t hash = href.find('#');
  return hash == std::string_view::npos ? std::string() : std::string(href.substr(hash + 1));
}

bool IsExternalLink(std::string_view href) {
  // Eight characters are enough, as the longest scheme, "mailto:", has seven.
  const std::string lower = LowerAscii(href.substr(0, 8));
  for (std::string_view scheme : {"http:", "https:", "ftp:", "mailto:", "news:"}) {
    if (lower.rfind(scheme, 0) == 0) return true;
  }
  return false;
}

std::string ResolveObjectPath(std::string_view base, std::string_view href) {
  std::string_view target = href;
  // The cut comes before decoding, so an escaped "%23" becomes a "#" in the name and does not
  // start a fragment.
  if (const std::size_t cut = target.find_first_of("#?"); cut != std::string_view::npos) {
    target = target.substr(0, cut);
  }
  // The long form names the object after "::", from the root.
  bool fromRoot = false;
  if (const std::size_t sep = target.find("::"); sep != std::string_view::npos) {
    target = target.substr(sep + 2);
    fromRoot = true;
  }
  std::string path = DecodePercent(target);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  if (!path.empty() && path.front() == '/') fromRoot = true;

  std::vector<std::string> parts;
  auto push = [&parts](std::string_view text, bool dropLast) {
    std::size_t start = 0;
    std::vector<std::string_view> pieces;
    // "<=" lets a text that ends in "/" give an empty last piece. dropLast then removes that
    // piece, so "/topics/" keeps "topics", just as "/topics/drill.htm" does.
    while (start <= text.size()) {
      const std::size_t slash = text.find('/', start);
      const std::size_t end = slash == std::string_view::npos ? text.size() : slash;
      pieces.push_back(text.substr(start, end - start));
      if (slash == std::string_view::npos) break;
      start = slash + 1;
    }
    if (dropLast && !pieces.empty()) pieces.pop_back();
    for (std::string_view p : pieces) {
      if (p.empty() || p == ".") continue;
      if (p == "..") {
        // With no folder left, ".." is ignored, so the path stays at the root.
        if (!parts.empty()) parts.pop_back();
        continue;
      }
      parts.emplace_back(p);
    }
  };
  if (!fromRoot) {
    std::string baseText(base);
    for (char& c : baseText) {
      if (c == '\\') c = '/';
    }
    push(baseText, /*dropLast=*/true);  // the folder of the base object
  }
  // With "topics" already taken from the base, "..\images\a.png" removes it and adds two pieces,
  // giving "/images/a.png".
  push(path, false);

  std::string result;
  for (const std::string& p : parts) result += "/" + p;
  if (result.empty()) result.push_back('/');
  return result;
}

}  // namespace qbx::help
