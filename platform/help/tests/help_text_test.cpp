// Paths inside help files, the HTML scanner, contents/index files, popup
// texts and the words of topics.
#include "platform/help/help_paths.h"
#include "platform/help/html_scan.h"
#include "platform/help/popup_texts.h"
#include "platform/help/sitemap.h"
#include "platform/help/topic_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qbx::help {
namespace {

// Checks the parsing helpers of the help reader on literal strings, with no help file, window or
// disk access involved. Link resolution and file arguments run from tables, where a failure prints
// the input of its row. The scanner, contents parser, popup parser and topic words each get a
// small sample that packs several odd spellings together. The tests share no state and can run in
// any order.
struct ResolveCase {
  const char* base;
  const char* href;
  const char* expected;
};

TEST(HelpPaths, ResolvesLinksInsideTheFile) {
  // A link starts from the folder of its base: "/topics/drill.htm" with "../images/dot.png" starts
  // in /topics, goes up to the root and ends at "/images/dot.png". Query and fragment are cut off,
  // a backslash counts as "/", and "%20" becomes a space. Whatever stands before "::" is dropped,
  // so a link that names another help file yields just the path within it.
  const ResolveCase cases[] = {
      {"/topics/drill.htm", "mill.htm", "/topics/mill.htm"},
      {"/topics/drill.htm", "../images/dot.png", "/images/dot.png"},
      {"/topics/drill.htm", "../../../intro.htm", "/intro.htm"},  // never above the root
      {"/topics/drill.htm", "/intro.htm", "/intro.htm"},
      {"/topics/drill.htm", "./mill.htm#feed", "/topics/mill.htm"},
      {"/topics/drill.htm", "sub\\page.htm?x=1", "/topics/sub/page.htm"},
      {"/topics/drill.htm", "my%20page.htm", "/topics/my page.htm"},
      {"/topics/drill.htm", "ms-its:other.chm::/intro.htm", "/intro.htm"},
      {"/topics/drill.htm", "mk:@MSITStore:C:\\x.chm::/topics/a.htm", "/topics/a.htm"},
      {"", "topics/drill.htm", "/topics/drill.htm"},
      {"", "", "/"},
  };
  for (const ResolveCase& c : cases) {
    EXPECT_EQ(ResolveObjectPath(c.base, c.href), c.expected) << c.base << " + " << c.href;
  }
  // ResolveObjectPath drops the fragment, so it has to be taken from the link as written.
  EXPECT_EQ(FragmentOf("a.htm#depth"), "depth");
  EXPECT_EQ(FragmentOf("a.htm"), "");
  EXPECT_TRUE(IsExternalLink("HTTPS://example.org/"));
  EXPECT_TRUE(IsExternalLink("mailto:someone@example.org"));
  // "http" within a path is not a scheme.
  EXPECT_FALSE(IsExternalLink("topics/http.htm"));
}

TEST(HelpPaths, SplitsFileArguments) {
  struct Case {
    const char* argument;
    const char* file;
    const char* object;
    const char* window;
  };
  // The form is a file, then optionally "::" with an object, then optionally ">" with a window
  // type. Parts that are not given come back as empty strings.
  const Case cases[] = {
      {"/opt/q/QBX2018.chm", "/opt/q/QBX2018.chm", "", ""},
      {"/opt/q/QBX2018.chm>Main", "/opt/q/QBX2018.chm", "", "Main"},
      {"/opt/q/QBX2018.chm::/CSQBX2018.txt", "/opt/q/QBX2018.chm", "/CSQBX2018.txt", ""},
      {"/opt/q/QBX2018.chm::/a.htm>Main", "/opt/q/QBX2018.chm", "/a.htm", "Main"},
      {"/opt/a>b/QBX2018.chm", "/opt/a>b/QBX2018.chm", "", ""},  // ">" inside a folder name
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    const FileArgument a = ParseFileArgument(c.argument);
    EXPECT_EQ(a.file, c.file) << c.argument;
    EXPECT_EQ(a.object, c.object) << c.argument;
    EXPECT_EQ(a.windowType, c.window) << c.argument;
  }
}

TEST(HtmlScan, DecodesCharacterReferences) {
  EXPECT_EQ(DecodeEntities("A &amp; B &lt;C&gt; &quot;q&quot;"), "A & B <C> \"q\"");
  // The result is UTF-8: the degree sign U+00B0 becomes the bytes C2 B0, and hexadecimal D8
  // becomes C3 98. The literal is split before "0.1" because a hex escape takes in every hex digit
  // that follows, so "\xB10" would be read as one escape.
  EXPECT_EQ(DecodeEntities("10&deg; &#177;0.1 &#xD8;"), "10\xC2\xB0 \xC2\xB1" "0.1 \xC3\x98");
  // Unknown and malformed references stay as written.
  EXPECT_EQ(DecodeEntities("&bogus; &#; a&b &#99999999;"), "&bogus; &#; a&b &#99999999;");
}

TEST(HtmlScan, ReadsTagsAttributesAndTextWhateverTheQuoting) {
  std::vector<std::string> tags;
  std::string text;
  ScanHtml("<P class=x>One <!-- <b>not</b> --><A HREF='a.htm' title=\"x &amp; y\">two</A>"
           "<script>if (a<b) x();</script> three < four",
           [&](const HtmlTag& t) {
             tags.push_back(t.name);
             // These checks run only if an "a" tag is reported; the comparison of the tag list
             // below makes sure that it was.
             if (t.name == "a") {
               EXPECT_EQ(t.Attribute("href"), "a.htm");
               EXPECT_EQ(t.Attribute("title"), "x & y");
             }
           },
           [&](std::string_view s) { text += s; });
  // Names arrive in lower case and an end tag carries its "/". The "b" inside the comment and the
  // "<b" inside the script are not tags.
  EXPECT_EQ(tags, (std::vector<std::string>{"p", "a", "/a", "script", "/script"}));
  // The pieces are "One ", "two" and " three < four"; a "<" followed by a space stays text.
  EXPECT_EQ(text, "One two three < four");
  // Truncated markup ends the scan without harm.
  ScanHtml("<a href=\"never closed", nullptr, nullptr);
  ScanHtml("text <", nullptr, [](std::string_view) {});
}

TEST(Sitemap, ReadsNestingHeadingsAndKeywordsWithSeveralTopics) {
  const char* html = R"(<OBJECT type="text/site properties"><param name="X" value="y"></OBJECT>
<UL>
 <LI><OBJECT type="text/sitemap"><param name="Name" value="Start"><param name="Local" value="a.htm"></OBJECT>
 <LI><OBJECT type="text/sitemap"><param name="Name" value="Heading"></OBJECT>
 <UL>
  <LI><object TYPE="text/sitemap"><PARAM NAME="name" VALUE="Inner &amp; more"><param name="local" value="sub\b.htm"></object>
 </UL>
 <LI><OBJECT type="text/sitemap"><param name="Name" value="speed">
   <param name="Name" value="Drilling"><param name="Local" value="d.htm">
   <param name="Name" value="Milling"><param name="Local" value="m.htm"></OBJECT>
 <LI><OBJECT type="text/sitemap"><param name="Name" value="rpm"><param name="See Also" value="speed"></OBJECT>
</UL>)";
  // Six objects give five entries, as the site properties object is skipped.
  const std::vector<SitemapEntry> e = ParseSitemap(html);
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].name, "Start");
  EXPECT_EQ(e[0].Local(), "a.htm");
  EXPECT_EQ(e[0].level, 0);
  EXPECT_EQ(e[1].name, "Heading");
  EXPECT_TRUE(e[1].links.empty());
  EXPECT_EQ(e[2].name, "Inner & more");
  // The topic is kept as written, backslash included; turning it into an object path is the work
  // of ResolveObjectPath.
  EXPECT_EQ(e[2].Local(), "sub\\b.htm");
  EXPECT_EQ(e[2].level, 1);
  // The closing </UL> of the inner list brings the level back from 1 to 0.
  EXPECT_EQ(e[3].level, 0);
  // Of the three names in this object, "speed" is the keyword, while "Drilling" and "Milling"
  // title d.htm and m.htm.
  ASSERT_EQ(e[3].links.size(), 2u);
  EXPECT_EQ(e[3].links[0].title, "Drilling");
  EXPECT_EQ(e[3].links[0].local, "d.htm");
  EXPECT_EQ(e[3].links[1].title, "Milling");
  EXPECT_EQ(e[3].links[1].local, "m.htm");
  EXPECT_EQ(e[4].seeAlso, "speed");
  EXPECT_TRUE(ParseSitemap("").empty());
  // An object cut off before its end gives no entry, and stray bytes before the list do no harm.
  EXPECT_TRUE(ParseSitemap("\x01\xff<UL><LI><OBJECT").empty());
}

TEST(PopupTexts, ReadsNumberedTextsKeepingLineBreaks) {
  // A line ".topic" with a number starts a text, in either case of letters. Lines that begin with
  // ";" are dropped, blank lines around a text are trimmed, and the breaks inside it become "\n".
  const auto texts = ParsePopupTexts(
      "; header comment\r\n"
      ".topic 1\r\n\r\nFirst text.\r\n\r\n"
      ".TOPIC 20\nTwo\nlines.\n\n\n"
      ".topic IDH_NAMED\nskipped, no number\n"
      ".topic 3\n  indented stays\n; dropped comment\nend");
  // The text under the named topic is dropped altogether and not added to topic 20 before it.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts.at(1), "First text.");
  EXPECT_EQ(texts.at(20), "Two\nlines.");
  EXPECT_EQ(texts.at(3), "  indented stays\nend");
  // Text before the first ".topic" line belongs to no number and is ignored.
  EXPECT_TRUE(ParsePopupTexts("no topics here").empty());
}

TEST(TopicText, TitleWordsAndLinkNames) {
  const char* html =
      "<html><head><title> Drill\n Depth </title><style>p { color: red }</style></head>"
      "<body><p>Spot-drill FIRST; depth&nbsp;5mm at 10&deg;.</p>"
      "<object><param name=\"ALink Name\" value=\" Drilling ; Depth Calc \"></object></body></html>";
  // Runs of white space, line breaks included, shrink to one space, and the ends are trimmed.
  EXPECT_EQ(TopicTitle(html), "Drill Depth");
  const std::set<std::string> words = TopicWords(html);
  // "Spot-drill" counts as two words, "FIRST" is stored in lower case, and the non-breaking space
  // separates "depth" from "5mm".
  for (const char* w : {"drill", "depth", "spot", "first", "5mm", "at"}) {
    EXPECT_EQ(words.count(w), 1u) << w;
  }
  EXPECT_EQ(words.count("color"), 0u);  // style sheets are not text
  EXPECT_EQ(words.count("p"), 0u);      // nor is markup
  // Names are split at ";" only, so "depth calc" stays one name with its space.
  EXPECT_EQ(ALinkNames(html), (std::vector<std::string>{"drilling", "depth calc"}));
  // The second "spindle" is dropped as a duplicate. The "*" stays on "feed*" to mark a search by
  // first letters, while a lone "*" gives no word.
  EXPECT_EQ(QueryWords("  Spindle, SPEED spindle feed*  * "),
            (std::vector<std::string>{"spindle", "speed", "feed*"}));
  EXPECT_EQ(TopicTitle("<p>no title</p>"), "");
}

}  // namespace
}  // namespace qbx::help
