#pragma once
// The planner's help: its own help file beside the program, opened on its
// contents or its index from the Help menu.
#include <QObject>

#include <memory>
#include <string>

namespace qbx::help {
class HelpHost;
class HTMLHelp;
}  // namespace qbx::help

namespace qbx::planner {

class PlannerWindow;

// The program folder and "qbxpim.chm".
std::string HelpFilePath();

class PlannerHelp : public QObject {
  Q_OBJECT
 public:
  // host: the help viewer (null: the program's viewer).
  explicit PlannerHelp(PlannerWindow& window, help::HelpHost* host = nullptr);
  ~PlannerHelp() override;

  const std::string& FilePath() const { return helpFilePath_; }
  void ShowContents();
  void ShowIndex();

 private:
  std::string helpFilePath_;
  std::unique_ptr<help::HTMLHelp> help_;
};

}  // namespace qbx::planner
