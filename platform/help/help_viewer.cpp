/*
 * Shows one help file in a window of its own, with navigation tabs beside the page. The
 * constructor builds the widgets and fills the contents and the index from file_; the items carry
 * their topic paths in data roles, and the Open methods hand such a path to ShowTopic. ShowTopic
 * finds the path in the file and sets the browser's source; the browser's signal then leads to
 * SourceChanged, which selects the matching contents entry. Searches go through search_, which
 * works on the same file. The name kept by SetWindowType decides the caption, the default topic
 * and the home topic.
 */
#include "platform/help/help_viewer.h"

#include "platform/help/help_browser.h"
#include "platform/help/help_paths.h"
#include "platform/widgets/dialog_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qbx::help {

namespace {

// In the index list this role holds the plain entry name instead of a path; see BuildIndex.
constexpr int kPathRole = Qt::UserRole;       // a topic's object path with fragment
constexpr int kLinksRole = Qt::UserRole + 1;  // the topics of an index entry

QString Text(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// "topics/a.htm#x" written in a contents or index file -> "/topics/a.htm#x".
QString TopicReference(const std::string& local) {
  const std::string fragment = FragmentOf(local);
  std::string path = ResolveObjectPath("", local);
  if (!fragment.empty()) path += "#" + fragment;
  return Text(path);
}

QToolButton* MakeToolButton(QWidget* parent, const char* name, const QString& text, QStyle::StandardPixmap icon) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(text);
  b->setIcon(parent->style()->standardIcon(icon));
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  b->setAutoRaise(true);
  return b;
}

}  // namespace

// file must not be null: search_ is built from *file_ in the initializer list, which works because
// the class declares file_ before search_. Qt::Window keeps this a separate window even when a
// parent is given.
HelpViewer::HelpViewer(std::unique_ptr<ChmFile> file, QWidget* parent)
    : QWidget(parent, Qt::Window), file_(std::move(file)), search_(*file_) {
  setObjectName(QStringLiteral("HelpViewer"));
  // Closing the window deletes the object, so it has to live on the heap, and a pointer kept
  // elsewhere is dead after the close.
  setAttribute(Qt::WA_DeleteOnClose);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);

  auto* bar = new QHBoxLayout();
  back_ = MakeToolButton(this, "BackButton", tr("Back"), QStyle::SP_ArrowBack);
  forward_ = MakeToolButton(this, "ForwardButton", tr("Forward"), QStyle::SP_ArrowForward);
  QToolButton* home = MakeToolButton(this, "HomeButton", tr("Home"), QStyle::SP_DirHomeIcon);
  bar->addWidget(back_);
  bar->addWidget(forward_);
  bar->addWidget(home);
  bar->addStretch(1);
  layout->addLayout(bar);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter_ = splitter;
  layout->addWidget(splitter, 1);

  tabs_ = new QTabWidget(splitter);
  tabs_->setObjectName(QStringLiteral("NavigationTabs"));

  // Contents.
  contents_ = new QTreeWidget();
  contents_->setObjectName(QStringLiteral("ContentsTree"));
  contents_->setHeaderHidden(true);
  // The pages are added in the order of the Tab enum, since ShowTab passes the enum value on as
  // the tab index.
  tabs_->addTab(contents_, tr("Contents"));

  // Index.
  auto* indexPage = new QWidget();
  auto* indexLayout = new QVBoxLayout(indexPage);
  indexLayout->addWidget(new QLabel(tr("Type in the keyword to find:"), indexPage));
  indexText_ = new QLineEdit(indexPage);
  indexText_->setObjectName(QStringLiteral("IndexText"));
  indexLayout->addWidget(indexText_);
  index_ = new QListWidget(indexPage);
  index_->setObjectName(QStringLiteral("IndexList"));
  indexLayout->addWidget(index_, 1);
  auto* indexDisplay =
      widgets::AutoDefaultButton(indexPage, tr("&Display"), QStringLiteral("IndexDisplay"));
  indexLayout->addWidget(indexDisplay, 0, Qt::AlignRight);
  tabs_->addTab(indexPage, tr("Index"));

  // Search.
  auto* searchPage = new QWidget();
  auto* searchLayout = new QVBoxLayout(searchPage);
  searchLayout->addWidget(new QLabel(tr("Type in the words to search for:"), searchPage));
  searchText_ = new QLineEdit(searchPage);
  searchText_->setObjectName(QStringLiteral("SearchText"));
  searchLayout->addWidget(searchText_);
  auto* searchButton =
      widgets::AutoDefaultButton(searchPage, tr("&List Topics"), QStringLiteral("SearchButton"));
  searchLayout->addWidget(searchButton, 0, Qt::AlignRight);
  searchStatus_ = new QLabel(searchPage);
  searchStatus_->setObjectName(QStringLiteral("SearchStatus"));
  searchLayout->addWidget(searchStatus_);
  searchResults_ = new QListWidget(searchPage);
  searchResults_->setObjectName(QStringLiteral("SearchResults"));
  searchLayout->addWidget(searchResults_, 1);
  auto* searchDisplay =
      widgets::AutoDefaultButton(searchPage, tr("D&isplay"), QStringLiteral("SearchDisplay"));
  searchLayout->addWidget(searchDisplay, 0, Qt::AlignRight);
  tabs_->addTab(searchPage, tr("Search"));

  browser_ = new HelpBrowser(splitter);
  browser_->setObjectName(QStringLiteral("TopicView"));
  browser_->SetFile(file_.get());
  // Tabs first, page second: the stretch factors, the starting sizes and resizeEvent address the
  // two by position. With factor 0 the tabs keep their width while the page takes up the change.
  splitter->addWidget(tabs_);
  splitter->addWidget(browser_);
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({260, 640});

  BuildContents();
  BuildIndex();

  connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
  connect(home, &QToolButton::clicked, this, &HelpViewer::Home);
  // The browser keeps the history and reports only changes of it, so both buttons are switched off
  // by hand at the start.
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
  connect(browser_, &QTextBrowser::sourceChanged, this, &HelpViewer::SourceChanged);
  back_->setEnabled(false);
  forward_->setEnabled(false);

  connect(contents_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { OpenContentsItem(item); });
  connect(contents_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { OpenContentsItem(item); });
  connect(indexText_, &QLineEdit::textEdited, this, &HelpViewer::IndexTextEdited);
  connect(indexText_, &QLineEdit::returnPressed, this, [this] { OpenIndexItem(index_->currentItem()); });
  connect(index_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { OpenIndexItem(item); });
  connect(indexDisplay, &QPushButton::clicked, this, [this] { OpenIndexItem(index_->currentItem()); });
  connect(searchText_, &QLineEdit::returnPressed, this, &HelpViewer::RunSearch);
  connect(searchButton, &QPushButton::clicked, this, &HelpViewer::RunSearch);
  connect(searchResults_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { OpenSearchItem(item); });
  connect(searchDisplay, &QPushButton::clicked, this, [this] { OpenSearchItem(searchResults_->currentItem()); });

  SetWindowType({});
  resize(920, 640);
}

HelpViewer::~HelpViewer() = default;

// Limits the tabs to two fifths of the width. Example: 260 and 340 pixels make 600; 260 * 5 = 1300
// is more than 600 * 2 = 1200, so the tabs get 240 and the page 360. A total of 0, with nothing
// laid out yet, is left alone.
void HelpViewer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // In a narrow window (beside a dialog, say) the page keeps the larger part.
  const QList<int> sizes = splitter_->sizes();
  const int total = sizes.value(0) + sizes.value(1);
  if (total > 0 && sizes.value(0) * 5 > total * 2) {
    const int navigation = total * 2 / 5;
    splitter_->setSizes({navigation, total - navigation});
  }
}

// The name is kept even when the file does not define it; DefaultTopic and Home look it up again.
// The caption is the first of these that is not empty: the type's title, the file's title, the
// file name.
void HelpViewer::SetWindowType(const std::string& windowType) {
  windowType_ = windowType;
  const WindowType* type = file_->FindWindowType(windowType);
  std::string caption = type != nullptr && !type->title.empty() ? type->title : file_->Title();
  if (caption.empty()) caption = file_->Path().filename().string();
  setWindowTitle(Text(caption));
}

// Tries the window type's topic, then the file's own, then the first topic listed. The result is
// empty when the file lists no topics.
std::string HelpViewer::DefaultTopic() const {
  if (const WindowType* type = file_->FindWindowType(windowType_)) {
    if (!type->defaultTopic.empty()) return type->defaultTopic;
  }
  if (!file_->DefaultTopic().empty()) return file_->DefaultTopic();
  const std::vector<std::string> topics = file_->Topics();
  return topics.empty() ? std::string() : topics.front();
}

// The fragment is read from wanted again for the URL, so the page opens at the right place. The
// URL is made from the path that Find returns, not from the one asked for.
bool HelpViewer::ShowTopic(const std::string& topic) {
  const std::string wanted = topic.empty() ? DefaultTopic() : topic;
  const std::string path = ResolveObjectPath("", wanted);
  const std::optional<std::string> found = file_->Find(path);
  if (!found) {
    browser_->ShowNote(tr("Page not found"),
                       tr("The page %1 is not in this help file.").arg(Text(path)));
    return false;
  }
  browser_->setSource(HelpBrowser::UrlFor(*found, FragmentOf(wanted)));
  return true;
}

bool HelpViewer::ShowContext(std::uint32_t contextId) {
  const std::optional<std::string> topic = file_->TopicForContext(contextId);
  if (!topic) {
    browser_->ShowNote(tr("No topic"),
                       tr("This help file has no topic for the help context number %1.").arg(contextId));
    return false;
  }
  return ShowTopic(*topic);
}

// The document is tested besides the source, so that a text shown without a source is not replaced
// by the default topic.
void HelpViewer::EnsureTopic() {
  if (browser_->source().isEmpty() && browser_->document()->isEmpty()) ShowTopic({});
}

std::string HelpViewer::CurrentTopic() const {
  return browser_->ShowingNote() ? std::string() : HelpBrowser::ObjectPathOf(browser_->source());
}

void HelpViewer::ShowTab(Tab tab) {
  tabs_->setCurrentIndex(tab);
  if (tab == IndexTab) indexText_->setFocus();
  if (tab == SearchTab) searchText_->setFocus();
}

// parents holds the path from the top to the item added last; cut to an entry's level, it ends
// with that entry's parent. Levels 0, 1, 1, 0 give a top item, two children of it and a second top
// item. A level that jumps too deep is clamped: 5 right after a top item counts as 1. The tree
// owns the items, the vector only points to them.
void HelpViewer::BuildContents() {
  std::vector<QTreeWidgetItem*> parents;  // the last item of each level
  for (const SitemapEntry& e : file_->Contents()) {
    const int level = std::clamp(e.level, 0, static_cast<int>(parents.size()));
    parents.resize(static_cast<std::size_t>(level));
    auto* item = parents.empty() ? new QTreeWidgetItem(contents_) : new QTreeWidgetItem(parents.back());
    item->setText(0, Text(e.name));
    // An entry without a topic gets no path, which OpenContentsItem takes as the sign to fold or
    // unfold it.
    if (!e.Local().empty()) item->setData(0, kPathRole, TopicReference(e.Local()));
    parents.push_back(item);
  }
  // Books carry the folder icon, pages the file icon.
  QTreeWidgetItemIterator it(contents_);
  // The icons need a second pass, because childCount is final only when the whole tree stands.
  for (; *it != nullptr; ++it) {
    (*it)->setIcon(0, style()->standardIcon((*it)->childCount() > 0 ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
  }
}

// The visible text is indented by four spaces for each level, 8 for level 2. The plain name is
// therefore stored as well, and IndexTextEdited and KeywordTopics compare that.
void HelpViewer::BuildIndex() {
  for (const SitemapEntry& e : file_->Index()) {
    QStringList links;
    for (const SitemapLink& l : e.links) links << TopicReference(l.local);
    auto* item = new QListWidgetItem(QString(e.level * 4, QLatin1Char(' ')) + Text(e.name), index_);
    item->setData(kLinksRole, links);
    item->setData(kPathRole, Text(e.name));
  }
}

void HelpViewer::OpenContentsItem(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  const QString path = item->data(0, kPathRole).toString();
  if (path.isEmpty()) {
    item->setExpanded(!item->isExpanded());
    return;
  }
  ShowTopic(path.toStdString());
}

// item is null when nothing is selected, for example after IndexTextEdited found no match. Of
// several topics the first is opened.
void HelpViewer::OpenIndexItem(QListWidgetItem* item) {
  if (item == nullptr) return;
  const QStringList links = item->data(kLinksRole).toStringList();
  if (!links.isEmpty()) ShowTopic(links.front().toStdString());
}

void HelpViewer::OpenSearchItem(QListWidgetItem* item) {
  if (item == nullptr) return;
  ShowTopic(item->data(kPathRole).toString().toStdString());
}

void HelpViewer::IndexTextEdited(const QString& text) {
  const QString wanted = text.trimmed();
  if (wanted.isEmpty()) return;
  for (int i = 0; i < index_->count(); ++i) {
    QListWidgetItem* item = index_->item(i);
    if (item->data(kPathRole).toString().startsWith(wanted, Qt::CaseInsensitive)) {
      index_->setCurrentItem(item);
      index_->scrollToItem(item, QAbstractItemView::PositionAtTop);
      return;
    }
  }
  // No entry starts so: none is selected (an entry chosen for fewer letters
  // would be wrong now); the list shows where the text would stand.
  index_->setCurrentItem(nullptr);
  index_->clearSelection();
  // The first entry that sorts after the text marks its place, which relies on an index in
  // alphabetical order. With the entries Copy and Paste, "cu" starts neither; Copy sorts before
  // it, so the list scrolls to Paste.
  for (int i = 0; i < index_->count(); ++i) {
    QListWidgetItem* item = index_->item(i);
    if (item->data(kPathRole).toString().compare(wanted, Qt::CaseInsensitive) > 0) {
      index_->scrollToItem(item, QAbstractItemView::PositionAtTop);
      break;
    }
  }
}

// A caller may pass a text that was not typed, so the box is brought in line with it; an equal
// text is left alone, as setText would move the cursor. The first hit is selected so that the
// Display button has an item to open.
std::vector<TopicHit> HelpViewer::Search(const QString& typed) {
  if (searchText_->text() != typed) searchText_->setText(typed);
  const std::vector<TopicHit> hits = search_.Find(typed.toStdString());
  searchResults_->clear();
  for (const TopicHit& h : hits) {
    auto* item = new QListWidgetItem(Text(h.title), searchResults_);
    item->setData(kPathRole, Text(h.path));
  }
  if (!hits.empty()) searchResults_->setCurrentRow(0);
  searchStatus_->setText(hits.empty() ? tr("No topics found.")
                                      : tr("Topics found: %1").arg(static_cast<int>(hits.size())));
  return hits;
}

void HelpViewer::RunSearch() { Search(searchText_->text()); }

// Walks the index after splitting the keywords, so the order of the keywords does not matter.
// Whole names are compared, trimmed and in lower case. "Copy; paste;" gives copy and paste; the
// empty piece after the last semicolon is dropped.
std::vector<std::string> HelpViewer::KeywordTopics(const std::string& keywords) const {
  std::vector<std::string> wanted;
  std::size_t start = 0;
  while (start <= keywords.size()) {
    const std::size_t semi = keywords.find(';', start);
    const std::size_t end = semi == std::string::npos ? keywords.size() : semi;
    const QString k = Text(keywords.substr(start, end - start)).trimmed();
    if (!k.isEmpty()) wanted.push_back(k.toLower().toStdString());
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  std::vector<std::string> topics;
  for (int i = 0; i < index_->count(); ++i) {
    const QListWidgetItem* item = index_->item(i);
    const std::string name = item->data(kPathRole).toString().trimmed().toLower().toStdString();
    if (std::find(wanted.begin(), wanted.end(), name) == wanted.end()) continue;
    for (const QString& link : item->data(kLinksRole).toStringList()) {
      const std::string t = link.toStdString();
      if (std::find(topics.begin(), topics.end(), t) == topics.end()) topics.push_back(t);
    }
  }
  return topics;
}

std::vector<TopicHit> HelpViewer::ALinkTopics(const std::string& names) { return search_.FindALinks(names); }

void HelpViewer::Home() {
  if (const WindowType* type = file_->FindWindowType(windowType_)) {
    if (!type->homeTopic.empty()) {
      ShowTopic(type->homeTopic);
      return;
    }
  }
  ShowTopic({});
}

// Also runs for links followed in the page and for Back and Forward. setCurrentItem sends neither
// of the signals that open a contents item, so this does not lead back to ShowTopic.
void HelpViewer::SourceChanged(const QUrl& url) {
  // Keep the contents in step with the topic shown.
  const QString current = QString::fromStdString(HelpBrowser::ObjectPathOf(url));
  if (current.isEmpty()) return;
  QTreeWidgetItemIterator it(contents_);
  for (; *it != nullptr; ++it) {
    // Without its fragment "/a.htm#x" matches the page "/a.htm"; the first entry for a page wins.
    const QString path = (*it)->data(0, kPathRole).toString().section(QLatin1Char('#'), 0, 0);
    if (path.compare(current, Qt::CaseInsensitive) == 0) {
      contents_->setCurrentItem(*it);
      contents_->scrollToItem(*it);
      return;
    }
  }
}

}  // namespace qbx::help
