/*
 * Turns the HTML of help topics into a searchable index and answers two kinds of lookup on it:
 * full text and associative link names. Load fills the index from the help file at the first
 * lookup that has something to look for, and later lookups reuse it. Topic words and typed words
 * go through the same splitter, and link names get the same trimming and lower-casing on both
 * sides, so plain comparisons are enough. Both lookups return their hits through Sorted.
 */
#include "platform/help/topic_text.h"

#include "platform/help/chm_file.h"
#include "platform/help/help_paths.h"
#include "platform/help/html_scan.h"

#include <algorithm>

namespace qbx::help {

namespace {

// Bytes from 0x80 up count as word bytes, so a UTF-8 letter of several bytes is never cut. The
// cast matters where char is signed: such bytes would be negative and fail the test.
bool IsWordByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 0x80;
}

// Splits text into lower-case words; "*" right after a word stays with it when
// keepStar is set.
template <typename Out>
void SplitWords(std::string_view text, bool keepStar, Out out) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsWordByte(text[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && IsWordByte(text[j])) ++j;
    std::string word = LowerAscii(text.substr(i, j - i));
    // A no-break space (UTF-8 C2 A0) separates words too.
    std::size_t nbsp;
    // Both bytes of the no-break space pass IsWordByte, so the scan above runs across it and the
    // word is cut here: "bolt", C2 A0, "circle" gives "bolt" and leaves "circle" in word.
    while ((nbsp = word.find("\xC2\xA0")) != std::string::npos) {
      if (nbsp > 0) out(word.substr(0, nbsp));
      word.erase(0, nbsp + 2);
    }
    if (keepStar && j < text.size() && text[j] == '*') {
      word.push_back('*');
      ++j;
    }
    if (!word.empty()) out(std::move(word));
    i = j;
  }
}

// A blank is only noted, and written when a further character follows, so leading and trailing
// blanks vanish and inner runs become one space: "  Bolt \n circle " gives "Bolt circle".
std::string CollapseBlanks(std::string_view text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      blank = !out.empty();
    } else {
      if (blank) out.push_back(' ');
      blank = false;
      out.push_back(c);
    }
  }
  return out;
}

bool WordMatches(const std::set<std::string>& words, const std::string& query) {
  if (!query.empty() && query.back() == '*') {
    const std::string stem = query.substr(0, query.size() - 1);
    // The set is sorted, so if any word begins with the stem, the first one not less than it does:
    // "dri*" among "bolt", "drill", "hole" lands on "drill".
    const auto it = words.lower_bound(stem);
    return it != words.end() && it->compare(0, stem.size(), stem) == 0;
  }
  return words.count(query) != 0;
}

}  // namespace

std::string TopicTitle(std::string_view html) {
  bool inTitle = false;
  bool done = false;
  std::string title;
  ScanHtml(
      html,
      [&](const HtmlTag& tag) {
        if (tag.name == "title" && !done) inTitle = true;
        if (tag.name == "/title" && inTitle) {
          inTitle = false;
          // Later title elements are ignored once the first has closed.
          done = true;
        }
      },
      [&](std::string_view text) {
        if (inTitle) title += text;
      });
  return CollapseBlanks(DecodeEntities(title));
}

// Title text arrives through the same callback, so words of the title are found too.
std::set<std::string> TopicWords(std::string_view html) {
  std::set<std::string> words;
  ScanHtml(html, nullptr, [&](std::string_view text) {
    SplitWords(DecodeEntities(text), false, [&](std::string w) { words.insert(std::move(w)); });
  });
  return words;
}

std::vector<std::string> QueryWords(std::string_view typed) {
  std::vector<std::string> words;
  SplitWords(typed, true, [&](std::string w) {
    // A bare "*" is left when a no-break space stands right before the star; as a prefix it would
    // match any topic that has words.
    if (w == "*") return;
    if (std::find(words.begin(), words.end(), w) == words.end()) words.push_back(std::move(w));
  });
  return words;
}

std::vector<std::string> ALinkNames(std::string_view html) {
  std::vector<std::string> names;
  ScanHtml(
      html,
      [&](const HtmlTag& tag) {
        if (tag.name != "param" || !EqualsNoCase(tag.Attribute("name"), "ALink Name")) return;
        const std::string value = tag.Attribute("value");
        std::size_t start = 0;
        // A value ending in ";" leaves start equal to the size, which substr accepts; the empty
        // piece is then dropped.
        while (start <= value.size()) {
          const std::size_t semi = value.find(';', start);
          const std::size_t end = semi == std::string::npos ? value.size() : semi;
          std::string name = CollapseBlanks(value.substr(start, end - start));
          if (!name.empty()) names.push_back(LowerAscii(name));
          if (semi == std::string::npos) break;
          start = semi + 1;
        }
      },
      nullptr);
  return names;
}

void TopicSearch::Load() {
  if (loaded_) return;
  loaded_ = true;
  for (const std::string& path : file_.Topics()) {
    // A topic that cannot be read stays in the index with no words, under its path as title.
    const std::string html = file_.Read(path).value_or(std::string());
    TopicInfo info;
    info.title = TopicTitle(html);
    // Drops the first character of the path, its leading slash; the path must not be empty, or
    // substr throws.
    if (info.title.empty()) info.title = path.substr(1);
    info.words = TopicWords(html);
    info.aLinks = ALinkNames(html);
    topics_.emplace(path, std::move(info));
  }
}

std::vector<TopicHit> TopicSearch::Sorted(std::vector<TopicHit> hits) const {
  std::sort(hits.begin(), hits.end(), [](const TopicHit& a, const TopicHit& b) {
    const std::string la = LowerAscii(a.title), lb = LowerAscii(b.title);
    // Equal titles are ordered by path, so the order of hits is definite.
    return la != lb ? la < lb : a.path < b.path;
  });
  return hits;
}

std::vector<TopicHit> TopicSearch::Find(std::string_view typed) {
  const std::vector<std::string> query = QueryWords(typed);
  // Without this, all_of over no words would be true and every topic would be a hit.
  if (query.empty()) return {};
  Load();
  std::vector<TopicHit> hits;
  for (const auto& [path, info] : topics_) {
    const bool all = std::all_of(query.begin(), query.end(),
                                 [&](const std::string& q) { return WordMatches(info.words, q); });
    if (all) hits.push_back(TopicHit{path, info.title});
  }
  return Sorted(std::move(hits));
}

// One shared name is enough here, where Find needs every word. Names are compared whole, blanks
// included: "Lathe  Work; mill" looks for "lathe work" and "mill".
std::vector<TopicHit> TopicSearch::FindALinks(std::string_view names) {
  std::vector<std::string> wanted;
  std::size_t start = 0;
  while (start <= names.size()) {
    const std::size_t semi = names.find(';', start);
    const std::size_t end = semi == std::string_view::npos ? names.size() : semi;
    std::string name = CollapseBlanks(names.substr(start, end - start));
    if (!name.empty()) wanted.push_back(LowerAscii(name));
    if (semi == std::string_view::npos) break;
    start = semi + 1;
  }
  if (wanted.empty()) return {};
  Load();
  std::vector<TopicHit> hits;
  for (const auto& [path, info] : topics_) {
    const bool any = std::any_of(info.aLinks.begin(), info.aLinks.end(), [&](const std::string& a) {
      return std::find(wanted.begin(), wanted.end(), a) != wanted.end();
    });
    if (any) hits.push_back(TopicHit{path, info.title});
  }
  return Sorted(std::move(hits));
}

}  // namespace qbx::help
