// The RTF reader: small snippets to text and formats; hostile input ends.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/rtf/rtf_document.h"

namespace qbx::rtf {
namespace {

std::string Text(const std::string& rtf) { return ParseRtf(rtf).PlainText(); }

// Each expected text ends in a line break because PlainText ends every paragraph with one, even
// where the snippet has no final \par. "World\par" must not yield a further empty paragraph.
TEST(RtfReader, SnippetsToText) {
  struct Case {
    const char* rtf;
    const char* text;
  };
  // Some expected strings are split, as in "\xA0" "bc", because a hex escape would otherwise
  // swallow the letters b and c as digits. The last snippet is an ordinary literal, so its \r\n
  // are real bytes.
  const Case cases[] = {
      {R"({\rtf1\ansi Hello\par World\par})", "Hello\nWorld\n"},
      {R"({\rtf1 a\line b\tab c})", "a\nb\tc\n"},
      {R"({\rtf1\ansi\ansicpg1252 caf\'e9 \'80 \'93q\'94})", "caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D\n"},
      {R"({\rtf1\uc1 \u956?m \u-3913?x})", "\xCE\xBCm \xEF\x82\xB7x\n"},
      {R"({\rtf1\uc2 \u181\'b5\'b5 ok})", "\xC2\xB5 ok\n"},
      {R"({\rtf1\uc0 \u181 m})", "\xC2\xB5m\n"},
      {R"({\rtf1 a\~b\-c\_d})", "a\xC2\xA0" "bc\xE2\x80\x91" "d\n"},
      {R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})",
       "\xE2\x80\x94\xE2\x80\x93\xE2\x80\xA2\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D\n"},
      {R"({\rtf1 \{x\}\\})", "{x}\\\n"},
      {R"({\rtf1{\fonttbl{\f0\fswiss Arial;}{\f1 Courier New;}}{\colortbl;\red255\green0\blue0;}T})",
       "T\n"},
      {R"({\rtf1{\*\generator Writer;}{\info{\title x}}{\stylesheet{\s0 Normal;}}A})", "A\n"},
      {R"({\rtf1 see {\field{\*\fldinst HYPERLINK "x"}{\fldrslt page 2}} now})", "see page 2 now\n"},
      {R"({\rtf1 a{\pict\pngblip 89504e47}b})", "ab\n"},
      {"{\\rtf1 a\\bin3 {}}b}", "ab\n"},
      {R"({\rtf1 a{\unknowndest}b})", "ab\n"},
      {"{\\rtf1 line\r\none}", "lineone\n"},
  };
  for (const auto& c : cases) {
    // Names the failing snippet in the output.
    SCOPED_TRACE(c.rtf);
    EXPECT_EQ(Text(c.rtf), c.text);
  }
}

TEST(RtfReader, CharacterAndParagraphFormats) {
  const Document d = ParseRtf(
      R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Courier New;}}{\colortbl;\red255\green0\blue0;})"
      R"(\pard\qc\li720\ri360\fi-180\sb120\sa240 plain {\b bold} {\i\ul it\ulnone al}\par)"
      R"(\pard\qr\plain\f1\fs32\cf1\highlight1\strike big\b0 red\par})");
  // Stops here on a mismatch, since the lines below index the blocks.
  ASSERT_EQ(d.blocks.size(), 2u);
  const auto& p1 = std::get<Paragraph>(d.blocks[0]);
  EXPECT_EQ(p1.format.align, Align::Center);
  EXPECT_EQ(p1.format.leftIndent, 720);
  EXPECT_EQ(p1.format.rightIndent, 360);
  EXPECT_EQ(p1.format.firstIndent, -180);
  EXPECT_EQ(p1.format.spaceBefore, 120);
  EXPECT_EQ(p1.format.spaceAfter, 240);
  ASSERT_GE(p1.runs.size(), 4u);
  EXPECT_EQ(p1.runs[0].text, "plain ");
  EXPECT_FALSE(p1.runs[0].format.bold);
  EXPECT_EQ(p1.runs[1].text, "bold");
  EXPECT_TRUE(p1.runs[1].format.bold);
  // Run 2 is the lone space between the two groups, so the italic text starts at run 3.
  EXPECT_EQ(p1.runs[3].text, "it");
  EXPECT_TRUE(p1.runs[3].format.italic && p1.runs[3].format.underline);
  EXPECT_FALSE(p1.runs[4].format.underline);
  const auto& p2 = std::get<Paragraph>(d.blocks[1]);
  // The second \pard has cleared the centring of the first paragraph.
  EXPECT_EQ(p2.format.align, Align::Right);
  // \plain already cleared bold, so \b0 changes nothing and the whole paragraph stays one run.
  const CharFormat& f = p2.runs[0].format;
  EXPECT_EQ(f.halfPoints, 32);
  // Looks the name up by the number from \f1, not by position in the table.
  EXPECT_EQ(d.FontName(f.font), "Courier New");
  // The empty entry before the first semicolon counts, which is why \cf1 means red.
  ASSERT_EQ(d.colors.size(), 2u);
  EXPECT_TRUE(d.colors[0].automatic);
  EXPECT_EQ(d.colors[f.color], (Color{255, 0, 0, false}));
  EXPECT_EQ(f.highlight, 1);
  EXPECT_TRUE(f.strike);
}

TEST(RtfReader, TablesAsRowsOfCells) {
  const Document d = ParseRtf(
      R"({\rtf1 Before\par)"
      R"(\trowd\cellx1000\cellx2000\intbl {\b Size}\cell Drill\cell\row)"
      R"(\trowd\cellx1000\cellx2000\intbl 1/4-20\cell #7\par 0.201\cell\row)"
      R"(\pard After\par})");
  // Both rows join one table between the two paragraphs, as no body text parts them.
  ASSERT_EQ(d.blocks.size(), 3u);
  const auto& t = std::get<Table>(d.blocks[1]);
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.Columns(), 2u);
  EXPECT_EQ(t.rows[0].cells[0].Text(), "Size");
  EXPECT_TRUE(t.rows[0].cells[0].paragraphs[0].runs[0].format.bold);
  // A \par inside a cell starts a second paragraph there and does not end the row.
  EXPECT_EQ(t.rows[1].cells[1].Text(), "#7\n0.201");
  // The break inside the last cell and the end of a row look the same in plain text.
  EXPECT_EQ(d.PlainText(), "Before\nSize\tDrill\n1/4-20\t#7\n0.201\nAfter\n");
}

// Input shorter than the five-character prefix must throw too, not give an empty document.
TEST(RtfReader, RefusesWhatIsNotRtf) {
  for (const char* bad : {"", "hello", "{\\rt", "<html>"})
    EXPECT_THROW(ParseRtf(bad), RtfError) << bad;
}

TEST(RtfReader, HostileInputEndsQuickly) {
  const auto start = std::chrono::steady_clock::now();
  // Far more groups than the depth cap. The x must survive, and the closing braces must still
  // match up.
  std::string deep = "{\\rtf1 " + std::string(200000, '{') + "x" + std::string(200000, '}') + "}";
  EXPECT_EQ(Text(deep), "x\n");
  EXPECT_EQ(Text("{\\rtf1 a\\bin999999999 xyz"), "a\n");  // past the end: stops
  // Oversized numbers, then a hex escape cut off before its digits.
  EXPECT_NO_THROW(Text("{\\rtf1 \\fs99999999999999999999 \\u99999999 \\uc99999 \\'"));
  // Surplus closing braces leave the base state in place, so the table words after them still have
  // a state to work on.
  EXPECT_NO_THROW(Text("{\\rtf1 }}}}}}} \\cell\\row\\cell\\row \\par"));
  EXPECT_NO_THROW(Text("{\\rtf1 \\" ));
  // A generous limit on a clock that never jumps back, meant to catch runaway growth and not small
  // slowdowns.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, so ParseRtf throws and the test fails.
Document Fixture(const char* name) {
  std::ifstream in(std::string(QBX_RTF_FIXTURES) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return ParseRtf(bytes.str());
}

// Files written by LibreOffice Writer: text, bold and italic runs, alignment.
TEST(RtfReader, WriterFormatsFixture) {
  const Document d = Fixture("formats.rtf");
  EXPECT_EQ(d.PlainText(),
            "Cutting Oil\n"
            "Use sulphur oil for steel and kerosene for aluminium.\n"
            "Keep the sump at 5 \xC2\xB0" "C to 30 \xC2\xB0" "C \xE2\x80\x94 never colder.\n"
            "\xE2\x80\xA2\tClean chips daily\n"
            "\xE2\x80\xA2\tCheck the mix weekly\n");
  // These start false, so a run that is absent or split differently fails the test.
  bool sawBold = false, sawItalic = false, sawCentred = false;
  for (const Block& b : d.blocks) {
    // Throws if a block is a table, so this also checks that the fixture yields paragraphs only.
    const auto& p = std::get<Paragraph>(b);
    sawCentred = sawCentred || (p.format.align == Align::Center && p.Text().rfind("Keep", 0) == 0);
    for (const rtf::Run& r : p.runs) {
      // Compares the whole run, so the format change must fall exactly at these words.
      if (r.text == "sulphur oil") sawBold = r.format.bold && !r.format.italic;
      if (r.text == "kerosene") sawItalic = r.format.italic && !r.format.bold;
      if (r.text == " for steel and ") {
        EXPECT_FALSE(r.format.bold);
      }
    }
  }
  EXPECT_TRUE(sawBold);
  EXPECT_TRUE(sawItalic);
  EXPECT_TRUE(sawCentred);
}

TEST(RtfReader, WriterTableFixture) {
  const Document d = Fixture("table.rtf");
  // Points into d and ends up at the last table found.
  const Table* table = nullptr;
  for (const Block& b : d.blocks)
    if (const auto* t = std::get_if<Table>(&b)) table = t;
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->rows.size(), 4u);
  EXPECT_EQ(table->Columns(), 3u);
  EXPECT_EQ(table->rows[0].cells[0].Text(), "Size");
  EXPECT_TRUE(table->rows[0].cells[0].paragraphs[0].runs[0].format.bold);
  EXPECT_EQ(table->rows[1].cells[1].Text(), "#7");
  EXPECT_EQ(table->rows[3].cells[0].Text(), "M10 x 1.5");
  EXPECT_EQ(table->rows[3].cells[2].Text(), "0.3346");
  // Bold from the first row must not carry over into the last.
  EXPECT_FALSE(table->rows[3].cells[2].paragraphs[0].runs[0].format.bold);
  EXPECT_NE(d.PlainText().find("After the table.\n"), std::string::npos);
}

}  // namespace
}  // namespace qbx::rtf
