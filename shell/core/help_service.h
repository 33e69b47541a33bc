#pragma once
// The seam through which windows ask for help: a topic by context number,
// contents, index, search, close. The real service is installed at start-up;
// until then (and in tests) a recording stand-in answers.
#include <vector>

namespace qbx::shell {

class HelpService {
 public:
  virtual ~HelpService() = default;
  virtual void DisplayTopic(int contextId) = 0;
  virtual void DisplayContents() = 0;
  virtual void DisplayIndex() = 0;
  virtual void DisplaySearch() = 0;
  virtual void CloseAll() = 0;
};

// Records every request; the default service until a real one is installed.
class RecordingHelpService : public HelpService {
 public:
  void DisplayTopic(int contextId) override { topics.push_back(contextId); }
  void DisplayContents() override { ++contents; }
  void DisplayIndex() override { ++index; }
  void DisplaySearch() override { ++search; }
  void CloseAll() override { ++closes; }

  std::vector<int> topics;
  int contents = 0, index = 0, search = 0, closes = 0;
};

// The service in use (never null).
HelpService& Help();
// Installs service (not owned); null puts the recording stand-in back.
void SetHelpService(HelpService* service);

}  // namespace qbx::shell
