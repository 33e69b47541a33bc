// The reader on the sample help file compiled by chmcmd at build time.
#include "platform/help/chm_file.h"
#include "platform/help/popup_texts.h"
#include "platform/help/topic_text.h"
#include "platform/testing/temp_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qbx::help {
namespace {

namespace fs = std::filesystem;

// Checks that a compiled help file can be read end to end, from its object list and settings
// through context numbers, contents and index to search and popup texts, against the exact values
// of the sample. The sample is opened once for the suite and shared through one static pointer, so
// the tests must leave it unchanged. SetUp stops a test before it would use a null pointer if the
// sample did not open. The test for bad files stands outside the fixture, because it writes its
// own broken files into a temporary folder.
class SampleFile : public ::testing::Test {
 protected:
  // release() hands the opened file over to the raw static pointer, so TearDownTestSuite has to
  // delete it.
  static void SetUpTestSuite() { file_ = ChmFile::Open(QBX_HELP_SAMPLE_CHM).release(); }
  static void TearDownTestSuite() {
    delete file_;
    file_ = nullptr;
  }
  void SetUp() override { ASSERT_NE(file_, nullptr) << "cannot open " << QBX_HELP_SAMPLE_CHM; }
  static ChmFile* file_;
};
ChmFile* SampleFile::file_ = nullptr;

TEST_F(SampleFile, ListsAndReadsObjectsByPath) {
  // The image and the popup text file, read from the same sample by other checks, are not topics
  // and must not appear here.
  EXPECT_EQ(file_->Topics(), (std::vector<std::string>{"/intro.htm", "/topics/drill.htm",
                                                       "/topics/lathe.htm", "/topics/mill.htm"}));
  // Names that begin with "#" or "$" after the slash are the format's own internal objects. For a
  // path of just "/", o[1] is the terminating null, which passes both checks.
  for (const std::string& o : file_->Objects()) {
    EXPECT_NE(o[1], '#') << o;
    EXPECT_NE(o[1], '$') << o;
  }
  const auto intro = file_->Read("/intro.htm");
  ASSERT_TRUE(intro.has_value());
  EXPECT_NE(intro->find("Welcome to the sample help."), std::string::npos);
  // Without the leading "/", and without regard to case.
  EXPECT_EQ(file_->Read("topics/MILL.HTM"), file_->Read("/topics/mill.htm"));
  EXPECT_EQ(file_->Find("TOPICS/Drill.htm"), "/topics/drill.htm");
  const auto png = file_->Read("/images/dot.png");
  ASSERT_TRUE(png.has_value());
  // A PNG begins with one non-letter byte followed by "PNG", so the comparison starts at offset 1.
  // It also shows that binary content comes through unchanged.
  EXPECT_EQ(png->substr(1, 3), "PNG");
  EXPECT_FALSE(file_->Read("/nothing.htm").has_value());
  EXPECT_FALSE(file_->Find("/topics").has_value());  // a folder is no object
}

TEST_F(SampleFile, ReadsTitleDefaultTopicAndWindowTypes) {
  EXPECT_EQ(file_->Title(), "Sample Help");
  // The default topic has no leading "/", unlike the paths from Topics(), so the two cannot be
  // compared as plain strings.
  EXPECT_EQ(file_->DefaultTopic(), "intro.htm");
  EXPECT_EQ(file_->ContentsFile(), "toc.hhc");
  EXPECT_EQ(file_->IndexFile(), "index.hhk");
  // The lookup ignores case, while the entry found keeps the spelling stored in the file.
  const WindowType* main = file_->FindWindowType("MAIN");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->name, "Main");
  EXPECT_EQ(main->title, "Sample Help Viewer");
  EXPECT_EQ(main->contentsFile, "toc.hhc");
  EXPECT_EQ(main->defaultTopic, "intro.htm");
  EXPECT_EQ(file_->FindWindowType("Other"), nullptr);
}

// chmcmd names each mapped topic by the absolute path of its source file; the
// map still leads to the objects of the file.
TEST_F(SampleFile, MapsContextNumbersToTopics) {
  // The maps are compared as a whole, so an extra number fails the test just as a missing one
  // does.
  const std::map<std::uint32_t, std::string> expected{
      {3, "/intro.htm"}, {14, "/topics/drill.htm"}, {21, "/topics/mill.htm"}, {10100, "/topics/lathe.htm"}};
  EXPECT_EQ(file_->ContextMap(), expected);
  EXPECT_EQ(file_->TopicForContext(10100), "/topics/lathe.htm");
  EXPECT_FALSE(file_->TopicForContext(99).has_value());
}

TEST_F(SampleFile, ReadsContentsAndIndex) {
  const std::vector<SitemapEntry> toc = file_->Contents();
  ASSERT_EQ(toc.size(), 5u);
  // Levels carry the tree: Drilling and Milling at level 1 belong to Cycles, the nearest level 0
  // entry before them. The size check above keeps the loop inside these five rows.
  const std::pair<const char*, int> shape[] = {
      {"Introduction", 0}, {"Cycles", 0}, {"Drilling", 1}, {"Milling", 1}, {"Turning", 0}};
  for (std::size_t i = 0; i < toc.size(); ++i) {
    EXPECT_EQ(toc[i].name, shape[i].first);
    EXPECT_EQ(toc[i].level, shape[i].second) << toc[i].name;
  }
  EXPECT_EQ(toc[2].Local(), "topics/drill.htm");
  EXPECT_TRUE(toc[1].links.empty());

  const std::vector<SitemapEntry> index = file_->Index();
  ASSERT_EQ(index.size(), 5u);
  EXPECT_EQ(index[1].name, "depth");
  // The fragment stays part of the link, so a reader of the index can jump to a place inside the
  // topic.
  EXPECT_EQ(index[1].Local(), "topics/drill.htm#depth");
  EXPECT_EQ(index[3].name, "spindle speed");
  EXPECT_EQ(index[3].links.size(), 2u);
  EXPECT_EQ(index[4].name, "for turning");
  EXPECT_EQ(index[4].level, 1);
}

TEST_F(SampleFile, SearchFindsTheTopicsWithAllWords) {
  TopicSearch search(*file_);
  // Keeps the paths in the order Find returns them, so the comparisons below also fix the order of
  // the hits.
  auto paths = [&](const char* typed) {
    std::vector<std::string> out;
    for (const TopicHit& h : search.Find(typed)) out.push_back(h.path);
    return out;
  };
  EXPECT_EQ(paths("spindle speed"), (std::vector<std::string>{"/topics/drill.htm", "/topics/mill.htm"}));
  // The drill topic comes before the intro, so hits are not in path order.
  EXPECT_EQ(paths("SPEED"), (std::vector<std::string>{"/topics/drill.htm", "/intro.htm", "/topics/mill.htm"}));
  EXPECT_EQ(paths("feed spindle"), (std::vector<std::string>{"/topics/mill.htm"}));
  EXPECT_EQ(paths("revol*"), (std::vector<std::string>{"/topics/lathe.htm"}));
  // Both words occur in the sample, but no single topic has both.
  EXPECT_TRUE(paths("spindle lathe").empty());
  EXPECT_TRUE(paths("  ").empty());
  EXPECT_TRUE(paths("html").empty());  // markup is not text
  const std::vector<TopicHit> hits = search.Find("flat");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].title, "Milling");

  // Names are split at ";", trimmed and matched without regard to case; the unknown "nothing" does
  // not spoil the rest of the list.
  const std::vector<TopicHit> links = search.FindALinks("nothing; LATHE WORK");
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].path, "/topics/lathe.htm");
  // "Drilling" is the title of a topic, but a title is not an associative link name.
  EXPECT_TRUE(search.FindALinks("drilling").empty());
}

TEST_F(SampleFile, HoldsThePopupTextFile) {
  const auto text = file_->Read("/CSSAMPLE.txt");
  ASSERT_TRUE(text.has_value());
  const auto popups = ParsePopupTexts(*text);
  EXPECT_EQ(popups.at(2), "The diameter of the bolt circle,\nin the program's units.");
  EXPECT_EQ(popups.size(), 3u);
}

TEST(ChmFileOpen, RefusesWhatIsNoHelpFile) {
  const qbx::tests::TempFolder temp("qbx-chm");
  const fs::path dir = temp.Path();
  auto write = [&](const char* name, const std::string& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are written
    // before the path goes to Open.
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return dir / name;
  };
  std::ifstream in(QBX_HELP_SAMPLE_CHM, std::ios::binary);
  // Without the extra parentheses around the first iterator this line would declare a function
  // instead of a string.
  const std::string sample((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  EXPECT_EQ(ChmFile::Open(dir / "missing.chm"), nullptr);
  EXPECT_EQ(ChmFile::Open(dir), nullptr);  // a folder
  EXPECT_EQ(ChmFile::Open(write("empty.chm", "")), nullptr);
  EXPECT_EQ(ChmFile::Open(write("text.chm", "This is not a compiled help file.\n")), nullptr);
  // A damaged file opens or not, but reading it never crashes.
  for (std::size_t keep : {std::size_t{100}, sample.size() / 2, sample.size() - 10}) {
    // The name is reused, but the file opened in the previous pass is already closed, since cut is
    // destroyed at the end of each pass.
    const auto cut = ChmFile::Open(write("cut.chm", sample.substr(0, keep)));
    if (cut) {
      for (const std::string& o : cut->Objects()) (void)cut->Read(o);
      (void)cut->Contents();
      (void)cut->Index();
    }
  }
}

}  // namespace
}  // namespace qbx::help
