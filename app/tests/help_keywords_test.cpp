// The words a new user types first into the help index of QBX2018.chm, each
// leading to its page of the compiled file.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "platform/help/chm_file.h"
#include "platform/help/help_viewer.h"

namespace qbx::help {
namespace {

TEST(HelpIndexKeywords, EveryPlainKeywordLeadsToItsPage) {
  std::unique_ptr<ChmFile> file = ChmFile::Open(QBX_HELP_FILE);
  ASSERT_NE(file, nullptr) << QBX_HELP_FILE;
  HelpViewer viewer(std::move(file));
  const std::vector<std::pair<const char*, const char*>> keywords = {
      {"macros", "/nc_macros.htm"},
      {"machines", "/machine_library.htm"},
      {"post", "/post_processor.htm"},
      {"posting", "/post_processor.htm"},
      {"renumber", "/resequence.htm"},
      {"drilling", "/drilling_parameters.htm"},
      {"holes", "/drilling_parameters.htm"},
      {"pockets", "/polygon_pocketing.htm"},
      {"threads", "/thread_data.htm"},
      {"settings", "/preferences.htm"},
      {"viewer", "/toolpath_viewer.htm"},
      {"feeds and speeds", "/speed_feed_calculator.htm"},
      {"tool path", "/workflow.htm"},
  };
  for (const auto& [keyword, page] : keywords) {
    SCOPED_TRACE(keyword);
    EXPECT_EQ(viewer.KeywordTopics(keyword), std::vector<std::string>{page});
    // Typed in any case, as a user types it.
    std::string upper = keyword;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(viewer.KeywordTopics(upper), std::vector<std::string>{page});
    EXPECT_TRUE(viewer.ShowTopic(page));
  }
}

}  // namespace
}  // namespace qbx::help
