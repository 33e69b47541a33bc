#pragma once
// The text of help topics: titles, words for the search, associative-link
// names, and the search itself.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qbx::help {

class ChmFile;

// The text of the <title> element, blanks collapsed ("" when none).
std::string TopicTitle(std::string_view html);

// The words of a topic's text (title and body, not markup, scripts or
// styles), in lower case. A word is a run of letters and digits; bytes of
// 0x80 and above (characters beyond ASCII) count as letters.
std::set<std::string> TopicWords(std::string_view html);

// The same splitting applied to typed text: the words to look for, in lower
// case, in the order typed, each once. A word may end in "*" (any ending).
std::vector<std::string> QueryWords(std::string_view typed);

// The associative-link names a topic declares (<param name="ALink Name"
// value="a; b">), in lower case and trimmed.
std::vector<std::string> ALinkNames(std::string_view html);

struct TopicHit {
  std::string path;   // object path
  std::string title;  // the topic's title, or its path when it has none
};

// Full-text search over the topics of a help file. The words of each topic
// are read once, at the first search.
class TopicSearch {
 public:
  explicit TopicSearch(const ChmFile& file) : file_(file) {}

  // The topics that contain every typed word (without regard to case), sorted
  // by title. No words: no topics.
  std::vector<TopicHit> Find(std::string_view typed);

  // The topics that declare one of the associative-link names (";" between
  // names), sorted by title.
  std::vector<TopicHit> FindALinks(std::string_view names);

 private:
  struct TopicInfo {
    std::string title;
    std::set<std::string> words;
    std::vector<std::string> aLinks;
  };
  void Load();
  std::vector<TopicHit> Sorted(std::vector<TopicHit> hits) const;

  const ChmFile& file_;
  bool loaded_ = false;
  std::map<std::string, TopicInfo> topics_;
};

}  // namespace qbx::help
