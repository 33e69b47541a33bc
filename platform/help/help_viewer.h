#pragma once
// The help viewer: one window per help file, with Contents, Index and Search
// tabs beside the page view, and Back, Forward and Home buttons.
//
// Controls (object names): NavigationTabs; ContentsTree; IndexText, IndexList,
// IndexDisplay; SearchText, SearchButton, SearchStatus, SearchResults,
// SearchDisplay; TopicView (the page); BackButton, ForwardButton, HomeButton.
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/help/chm_file.h"
#include "platform/help/topic_text.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QSplitter;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

namespace qbx::help {

class HelpBrowser;

class HelpViewer : public QWidget {
  Q_OBJECT

 public:
  enum Tab { ContentsTab = 0, IndexTab = 1, SearchTab = 2 };

  explicit HelpViewer(std::unique_ptr<ChmFile> file, QWidget* parent = nullptr);
  ~HelpViewer() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 public:

  const ChmFile& File() const { return *file_; }
  HelpBrowser* Browser() const { return browser_; }

  // The window type the file was addressed with ("" none): its caption and
  // default topic are used when the file defines it.
  void SetWindowType(const std::string& windowType);

  // Shows a topic: an object path ("/topics/a.htm"), a path relative to the
  // file's root, either with "#fragment"; "" shows the default topic. A topic
  // the file does not have shows a note instead and gives false.
  bool ShowTopic(const std::string& topic);
  // The topic mapped to the context number; a note when there is none.
  bool ShowContext(std::uint32_t contextId);
  // The default topic when no topic is shown yet.
  void EnsureTopic();
  // The object path of the topic shown ("" for a note).
  std::string CurrentTopic() const;

  void ShowTab(Tab tab);
  // Fills the search tab: the topics that contain every word of typed.
  std::vector<TopicHit> Search(const QString& typed);
  // The topics of the index entries named like one of the keywords (";"
  // between keywords, case ignored), in index order, each once.
  std::vector<std::string> KeywordTopics(const std::string& keywords) const;
  // The topics that declare one of the associative-link names.
  std::vector<TopicHit> ALinkTopics(const std::string& names);

 private:
  void BuildContents();
  void BuildIndex();
  void OpenContentsItem(QTreeWidgetItem* item);
  void OpenIndexItem(QListWidgetItem* item);
  void OpenSearchItem(QListWidgetItem* item);
  void IndexTextEdited(const QString& text);
  void RunSearch();
  void Home();
  void SourceChanged(const QUrl& url);
  std::string DefaultTopic() const;

  std::unique_ptr<ChmFile> file_;
  TopicSearch search_;
  std::string windowType_;
  HelpBrowser* browser_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QTreeWidget* contents_ = nullptr;
  QLineEdit* indexText_ = nullptr;
  QListWidget* index_ = nullptr;
  QLineEdit* searchText_ = nullptr;
  QLabel* searchStatus_ = nullptr;
  QListWidget* searchResults_ = nullptr;
  QToolButton* back_ = nullptr;
  QToolButton* forward_ = nullptr;
};

}  // namespace qbx::help
