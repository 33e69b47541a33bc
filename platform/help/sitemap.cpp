/*
 * Builds a flat list of entries from the callbacks of ScanHtml: an object tag opens an entry, its
 * param tags fill it and the closing tag stores it. Nesting survives only as a level number taken
 * from the open lists.
 */
#include "platform/help/sitemap.h"

#include "platform/help/help_paths.h"
#include "platform/help/html_scan.h"

namespace qbx::help {

std::vector<SitemapEntry> ParseSitemap(std::string_view html) {
  std::vector<SitemapEntry> entries;
  int depth = 0;  // open <ul> lists
  bool inEntry = false;
  bool pendingTitle = false;  // a second "Name" waits for its "Local"
  SitemapEntry current;

  ScanHtml(
      html,
      [&](const HtmlTag& tag) {
        if (tag.name == "ul") {
          ++depth;
        } else if (tag.name == "/ul") {
          if (depth > 0) --depth;
        } else if (tag.name == "object") {
          inEntry = EqualsNoCase(tag.Attribute("type"), "text/sitemap");
          current = SitemapEntry{};
          // An object in the outermost list has depth 1 and level 0; one outside any list gets 0
          // as well.
          current.level = depth > 0 ? depth - 1 : 0;
          pendingTitle = false;
        } else if (tag.name == "/object") {
          if (inEntry && !current.name.empty()) entries.push_back(std::move(current));
          inEntry = false;
          current = SitemapEntry{};
        } else if (tag.name == "param" && inEntry) {
          const std::string name = LowerAscii(tag.Attribute("name"));
          const std::string value = tag.Attribute("value");
          if (name == "name") {
            if (current.name.empty()) {
              current.name = value;
            } else {
              // The first Name titles the entry, later ones title links: Name "Pump", Name
              // "Start", Local "a.htm" gives entry "Pump" with the link "Start" to "a.htm".
              current.links.push_back(SitemapLink{value, std::string()});
              pendingTitle = true;
            }
          } else if (name == "local") {
            // A Local with no title waiting becomes a link with an empty title.
            if (pendingTitle) {
              current.links.back().local = value;
              pendingTitle = false;
            } else {
              current.links.push_back(SitemapLink{std::string(), value});
            }
          } else if (name == "see also") {
            current.seeAlso = value;
          }
        }
      },
      nullptr);

  // A title without a topic is no link.
  for (SitemapEntry& e : entries) {
    std::erase_if(e.links, [](const SitemapLink& l) { return l.local.empty(); });
  }
  return entries;
}

}  // namespace qbx::help
