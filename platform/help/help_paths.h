#pragma once
// Paths inside a compiled help file and the file arguments of help requests.
//
// Objects inside a help file are named by absolute paths with "/" ("/intro.htm",
// "/topics/drill.htm"). Links in topics and in the contents and index files are
// written relative to the topic that holds them, may use "\" and may carry a
// "#fragment"; help requests name a topic relative to the file's root, or in
// the long form "file.chm::/topic.htm".
#include <string>
#include <string_view>

namespace qbx::help {

// What a help request's file argument addresses: "file.chm", "file.chm>Main",
// "file.chm::/popups.txt", "file.chm::/topic.htm>Main". The window type is the
// text after a ">" that follows the last "/" (a folder may contain ">");
// the object is the part after "::".
struct FileArgument {
  std::string file;
  std::string object;      // "" when none
  std::string windowType;  // "" when none
};
FileArgument ParseFileArgument(std::string_view argument);

// The object path that href names when written inside the object base
// ("/topics/drill.htm" + "../images/a.png" = "/images/a.png"). "\" counts as
// "/", "%xx" escapes are decoded, the fragment and query are dropped, "." and
// ".." are resolved (".." never climbs above the root). An href with "::"
// (a link in the long form) names the object after "::". An empty base means
// the root.
std::string ResolveObjectPath(std::string_view base, std::string_view href);

// The "#fragment" of href without the "#" ("" when none).
std::string FragmentOf(std::string_view href);

// True for "http:", "https:", "ftp:", "mailto:" and "news:" links, which leave
// the help file.
bool IsExternalLink(std::string_view href);

// ASCII lower case, for names compared without regard to case.
std::string LowerAscii(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);

}  // namespace qbx::help
