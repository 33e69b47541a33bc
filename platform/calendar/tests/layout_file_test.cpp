/*
 * Checks the print layout XML in both directions: formats written out must read back equal, a
 * hand-written text must get its defaults, and anything that is not a layout file must be refused
 * with a LayoutFileError. All but the last test work on strings in memory; that one goes through a
 * path. Refusals are matched by a piece of the message, so a change to the wording of an error can
 * fail a test here.
 */
#include "platform/calendar/core/layout_file.h"

#include <gtest/gtest.h>

#include <fstream>

namespace qbx::calendar {
namespace {

TEST(LayoutFile, WrittenFormatsReadBackTheSame) {
  auto formats = DesignPrintFormats();
  AddTestPrintFormats(formats);
  // Ampersand, angle brackets and quotes would break an attribute if written raw, and the German
  // letters take more than one byte each in UTF-8.
  formats[3].name = "Größe & <Maß> \"1\"";
  formats[3].dayIncrement = 2;
  formats[3].dayUnit = DayUnit::Week;
  // By the rules of XML a raw line break in an attribute reads as a space, so this caption shows
  // whether the break survives the round trip.
  formats[10].elements[0].caption = "Line 1\nLine 2";
  formats[10].elements[0].left = 12.5;
  formats[10].elements[0].dayOffset = -3;
  EXPECT_EQ(ReadPrintLayouts(WritePrintLayouts(formats)), formats);
  // No formats at all is still a valid file, unlike an empty text, which is refused below.
  EXPECT_TRUE(ReadPrintLayouts(WritePrintLayouts({})).empty());
}

TEST(LayoutFile, ReadsAHandWrittenFileWithDefaults) {
  // Starts with a UTF-8 byte order mark and uses single quotes, a comment and both ways of closing
  // an element, none of which may trip the reader.
  const auto formats = ReadPrintLayouts(
      "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?>\n"
      "<!-- two formats -->\n"
      "<PrintLayouts>\n"
      "  <Format name='Week &amp; tasks'>\n"
      "    <Element itemType='1' height='60'/>\n"
      "    <Element itemType='6' top='60' height='40' rotation='90'></Element>\n"
      "  </Format>\n"
      "  <Format name='Empty'/>\n"
      "</PrintLayouts>\n");
  ASSERT_EQ(formats.size(), 2u);
  EXPECT_EQ(formats[0].name, "Week & tasks");
  ASSERT_EQ(formats[0].elements.size(), 2u);
  EXPECT_EQ(formats[0].elements[0].itemType, ItemType::WeekView);
  // The text gives no width, so this is the default.
  EXPECT_EQ(formats[0].elements[0].width, 100);
  EXPECT_EQ(formats[0].elements[1].rotation, Rotation::R90);
  EXPECT_TRUE(formats[1].elements.empty());
}

TEST(LayoutFile, RefusesWhatIsNotALayoutFile) {
  // Leaves the format open, so that a case can put its own content before the tail; used alone it
  // is a file cut short.
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><PrintLayouts><Format name=\"F\">";
  const std::string tail = "</Format></PrintLayouts>";
  struct Case {
    std::string text;
    std::string reason;
  };
  // The limits are tried from both sides, as with itemType 8 and -1. The nan case needs its own
  // refusal, since NaN compares false with any limit and could slip through a plain range test.
  // The lone C3 byte opens a two-byte UTF-8 character that the closing quote then cuts off.
  const Case cases[] = {
      {"", "no <PrintLayouts>"},
      {"hello", "text outside"},
      {"<Layouts/>", "not a print layout file"},
      {head, "ends before"},                                          // truncated
      {head + "<Element itemType=\"1\"", "has no end"},                // truncated in a tag
      {head + "<Element itemType=1/>" + tail, "not quoted"},           // malformed
      {head + "</PrintLayouts>", "</Format> was expected"},           // wrong nesting
      {head + "<Element><Element><Element>" + tail, "inside <Element>"},  // nested on
      {head + "<Format name=\"G\">" + tail, "not expected here"},
      {head + "<Element itemType=\"8\"/>" + tail, "itemType 8 is out of range"},
      {head + "<Element itemType=\"-1\"/>" + tail, "out of range"},
      {head + "<Element rotation=\"45\"/>" + tail, "rotation 45 is not"},
      {head + "<Element width=\"100.5\"/>" + tail, "out of range"},
      {head + "<Element left=\"-1\"/>" + tail, "out of range"},
      {head + "<Element height=\"nan\"/>" + tail, "not a number"},
      {head + "<Element colour=\"red\"/>" + tail, "unknown attribute"},
      {head + "<Element name=\"a\" name=\"b\"/>" + tail, "given twice"},
      {head + "<Element name=\"&bogus;\"/>" + tail, "unknown entity"},
      {head + "<Element name=\"\xC3\"/>" + tail, "not UTF-8"},
      {head + tail + "<PrintLayouts/>", "more follows"},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><PrintLayouts/>", "not in UTF-8"},
      {head + "text" + tail, "text outside"},
  };
  for (const Case& c : cases) {
    try {
      ReadPrintLayouts(c.text);
      // Reached only when nothing was thrown; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const LayoutFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
          << c.text << " -> " << e.what();
    }
  }
}

TEST(LayoutFile, DeepNestingIsRefusedWithoutRecursion) {
  std::string text = "<PrintLayouts><Format><Element>";
  // A reader that called itself once per level could run out of stack here, which would end the
  // whole test program and not just this test.
  for (int i = 0; i < 200000; ++i) text += "<Element>";
  EXPECT_THROW(ReadPrintLayouts(text), LayoutFileError);
}

TEST(LayoutFile, LoadNamesAFileThatCannotBeRead) {
  try {
    LoadPrintLayouts("/nonexistent/layouts.xml");
    // Returns from the test when the load did not throw, so the handler below sees only the error
    // of the load itself.
    FAIL();
  } catch (const LayoutFileError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot be read"), std::string::npos);
  }
}

}  // namespace
}  // namespace qbx::calendar
