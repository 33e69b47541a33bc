#pragma once
// The contents (.hhc) and index (.hhk) files of a help file: nested lists of
// entries, each an <OBJECT type="text/sitemap"> with <param> children.
#include <string>
#include <string_view>
#include <vector>

namespace qbx::help {

struct SitemapLink {
  std::string title;  // the link's own name ("" when the entry names only one topic)
  std::string local;  // the topic as written ("topics/drill.htm", "a.htm#part")
};

struct SitemapEntry {
  std::string name;                // the entry's text (contents heading, index keyword)
  int level = 0;                   // nesting: 0 for the outermost list
  std::vector<SitemapLink> links;  // empty for a heading without a topic
  std::string seeAlso;             // an index entry that refers to another keyword

  // The first link's topic, "" when none.
  std::string Local() const { return links.empty() ? std::string() : links.front().local; }
};

// The entries in document order. The first "Name" of an entry is its name; a
// later "Name" titles the "Local" that follows it (index keywords that lead
// to several topics). Objects of other types (site properties) are skipped.
std::vector<SitemapEntry> ParseSitemap(std::string_view html);

}  // namespace qbx::help
