#include "platform/profile/ini_document.h"

#include <algorithm>
#include <unordered_set>

// How a line is read:
// - blanks are spaces and tabs; a line is looked at with them trimmed;
// - "[name]" is a section header: the name runs from the first "[" to the
//   last "]" of the line, trimmed (so a name that itself holds brackets reads
//   back as it was written); a "[" line without "]" is no header;
// - a line starting with ";" is a comment;
// - "key=value" is a key line: the key is the trimmed text before the first
//   "=", the value the trimmed text after it; an empty key makes no key line;
// - every other line (blank, comment, text without "=") belongs to no key and
//   is carried through a rewrite unchanged; lines before the first header
//   belong to no section.
// Only the first section of a name counts, and within it the first line of a
// key; later duplicates are kept in the file but never read or written.
// A UTF-8 byte order mark before the first line is skipped when reading it.

namespace qbx::profile {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
  return v;
}

// A name or value cannot carry a line break: it ends at the first CR or LF.
std::string_view ToLineEnd(std::string_view s) {
  std::size_t cut = s.find_first_of("\r\n");
  return cut == std::string_view::npos ? s : s.substr(0, cut);
}

enum class Kind { kOther, kSection, kKey };

struct LineInfo {
  Kind kind = Kind::kOther;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // key lines: value trimmed, quotes still on
};

constexpr std::string_view kBom = "\xEF\xBB\xBF";

LineInfo Classify(std::string_view line, std::size_t index) {
  if (index == 0 && line.substr(0, kBom.size()) == kBom) line.remove_prefix(kBom.size());
  std::string_view t = Trim(line);
  LineInfo info;
  if (t.empty()) return info;
  if (t.front() == '[') {
    std::size_t close = t.rfind(']');
    if (close == std::string_view::npos) return info;
    info.kind = Kind::kSection;
    info.name = Trim(t.substr(1, close - 1));
    return info;
  }
  if (t.front() == ';') return info;
  std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return info;
  std::string_view name = Trim(t.substr(0, eq));
  if (name.empty()) return info;
  info.kind = Kind::kKey;
  info.name = name;
  info.value = Trim(t.substr(eq + 1));
  return info;
}

bool IsBlankLine(std::string_view line) { return Trim(line).empty(); }

}  // namespace

IniDocument IniDocument::Parse(std::string_view bytes) {
  IniDocument doc;
  std::size_t start = 0;
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    char c = bytes[i];
    if (c == '\r' || c == '\n') {
      doc.lines_.emplace_back(bytes.substr(start, i - start));
      if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < n) doc.lines_.emplace_back(bytes.substr(start));
  return doc;
}

namespace {

// The first section of a name: its header line and its body [begin, end),
// the lines after the header up to the next header or the end of the file.
struct SectionRange {
  bool found = false;
  std::size_t header = 0;
  std::size_t begin = 0;
  std::size_t end = 0;
};

SectionRange FindSection(const std::vector<std::string>& lines, std::string_view section) {
  SectionRange r;
  section = Trim(ToLineEnd(section));
  const std::size_t n = lines.size();
  std::size_t i = 0;
  for (; i < n; ++i) {
    LineInfo info = Classify(lines[i], i);
    if (info.kind == Kind::kSection && EqualNoCase(info.name, section)) break;
  }
  if (i == n) {
    r.begin = r.end = n;
    return r;
  }
  r.found = true;
  r.header = i;
  r.begin = i + 1;
  std::size_t j = r.begin;
  while (j < n && Classify(lines[j], j).kind != Kind::kSection) ++j;
  r.end = j;
  return r;
}

}  // namespace

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
  SectionRange r = FindSection(lines_, section);
  if (!r.found) return std::nullopt;
  key = Trim(ToLineEnd(key));
  for (std::size_t i = r.begin; i < r.end; ++i) {
    LineInfo info = Classify(lines_[i], i);
    if (info.kind == Kind::kKey && EqualNoCase(info.name, key)) {
      return std::string(Unquote(info.value));
    }
  }
  return std::nullopt;
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  SectionRange r = FindSection(lines_, section);
  if (!r.found) return keys;
  std::unordered_set<std::string> seen;
  for (std::size_t i = r.begin; i < r.end; ++i) {
    LineInfo info = Classify(lines_[i], i);
    if (info.kind != Kind::kKey) continue;
    std::string folded(info.name);
    std::transform(folded.begin(), folded.end(), folded.begin(), Upper);
    if (seen.insert(std::move(folded)).second) keys.emplace_back(info.name);
  }
  return keys;
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  section = Trim(ToLineEnd(section));
  key = Trim(ToLineEnd(key));
  value = ToLineEnd(value);
  if (key.empty()) return;

  SectionRange r = FindSection(lines_, section);
  if (r.found) {
    std::size_t lastKey = r.header;
    for (std::size_t i = r.begin; i < r.end; ++i) {
      LineInfo info = Classify(lines_[i], i);
      if (info.kind != Kind::kKey) continue;
      if (EqualNoCase(info.name, key)) {
        // The key keeps the spelling it has in the file.
        std::string line(info.name);
        line += '=';
        line += value;
        lines_[i] = std::move(line);
        return;
      }
      lastKey = i;
    }
    std::string line(key);
    line += '=';
    line += value;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(lastKey + 1), std::move(line));
    return;
  }

  // A new section goes at the end, set off by a blank line from what is
  // before it (a new file starts with its header).
  if (!lines_.empty() && !IsBlankLine(lines_.back())) lines_.emplace_back();
  std::string header = "[";
  header += section;
  header += ']';
  lines_.push_back(std::move(header));
  std::string line(key);
  line += '=';
  line += value;
  lines_.push_back(std::move(line));
}

// Every line of the key in the first section goes, so that a duplicate line
// of the same key cannot come to light once the key is deleted.
bool IniDocument::Remove(std::string_view section, std::string_view key) {
  key = Trim(ToLineEnd(key));
  if (key.empty()) return false;
  return RemoveIf(section, [key](std::string_view k) { return EqualNoCase(k, key); }) > 0;
}

std::size_t IniDocument::RemoveIf(std::string_view section,
                                  const std::function<bool(std::string_view key)>& pred) {
  SectionRange r = FindSection(lines_, section);
  if (!r.found) return 0;
  std::size_t out = r.begin;
  for (std::size_t i = r.begin; i < r.end; ++i) {
    LineInfo info = Classify(lines_[i], i);
    if (info.kind == Kind::kKey && pred(info.name)) continue;
    if (out != i) lines_[out] = std::move(lines_[i]);
    ++out;
  }
  std::size_t removed = r.end - out;
  if (removed > 0) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(out),
                 lines_.begin() + static_cast<std::ptrdiff_t>(r.end));
  }
  return removed;
}

std::string IniDocument::Serialize() const {
  std::size_t size = 0;
  for (const std::string& line : lines_) size += line.size() + 2;
  std::string out;
  out.reserve(size);
  for (const std::string& line : lines_) {
    out += line;
    out += "\r\n";
  }
  return out;
}

}  // namespace qbx::profile
