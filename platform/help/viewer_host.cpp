/*
 * Turns help requests into viewer windows and popups. HtmlHelp handles closing and popups first,
 * as they need no viewer; the other commands go through OpenViewer, which finds or creates the
 * window for the file, and end in Present once a topic or tab is chosen. viewers_ is keyed by
 * KeyOf, and its QPointers turn null when a window is destroyed, so an entry in the map does not
 * prove that a viewer is still there. A window handle is the widget's address, and 0 means that
 * nothing was shown.
 */
#include "platform/help/viewer_host.h"

#include "platform/help/chm_file.h"
#include "platform/help/help_paths.h"
#include "platform/help/help_popup.h"
#include "platform/help/help_viewer.h"
#include "platform/help/modal_companion.h"
#include "platform/help/popup_texts.h"

#include <QApplication>
#include <QCursor>
#include <QWhatsThis>
#include <QWidget>

#include <filesystem>
#include <iostream>
#include <system_error>

namespace qbx::help {

namespace {

// Spellings of one existing file share a key: "help/../a.chm" and "a.chm" both resolve to the same
// absolute path. When resolving fails, the spelling itself is the key.
std::string KeyOf(const std::string& file) {
  std::error_code ec;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(file, ec);
  return ec ? file : canonical.string();
}

void Present(QWidget* window) {
  // Asked for from a modal dialog: usable beside it while it waits.
  TieToActiveModal(window);
  PlaceOnScreenAtFirstShow(window);
  // show() keeps a minimized window minimized, so that state has to be undone first.
  if (window->isMinimized()) window->showNormal();
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace

ViewerHost::ViewerHost() = default;

ViewerHost::~ViewerHost() {
  // Windows outlive nothing but the application: at the program's end they
  // are left to it.
  if (QCoreApplication::instance() == nullptr) return;
  // A viewer destroyed earlier, for instance along with its owner window, reads as null here, and
  // deleting null does nothing.
  for (auto& [key, viewer] : viewers_) delete viewer.data();
  delete popup_.data();
}

ViewerHost& ViewerHost::Instance() {
  static ViewerHost host;
  return host;
}

void ViewerHost::Tell(const std::string& text, MessageIcon icon, const std::string& caption) {
  if (sink_) {
    sink_(text, icon, caption);
  } else {
    std::cerr << caption << ": " << text << '\n';
  }
}

WindowHandle ViewerHost::HandleOf(const QWidget* widget) { return reinterpret_cast<WindowHandle>(widget); }

// Searches the live widgets instead of casting the handle back, so a handle whose window is gone
// is never dereferenced.
QWidget* ViewerHost::WidgetOf(WindowHandle handle) {
  if (handle == 0) return nullptr;
  for (QWidget* w : QApplication::allWidgets()) {
    if (HandleOf(w) == handle) return w;
  }
  return nullptr;
}

HelpViewer* ViewerHost::ViewerFor(const std::string& file) const {
  const auto it = viewers_.find(KeyOf(file));
  return it == viewers_.end() ? nullptr : it->second.data();
}

std::vector<HelpViewer*> ViewerHost::Viewers() const {
  std::vector<HelpViewer*> open;
  for (const auto& [key, viewer] : viewers_) {
    if (viewer) open.push_back(viewer.data());
  }
  return open;
}

HelpPopup* ViewerHost::Popup() const { return popup_.data(); }

// Compares addresses only, so a stale handle is harmless. A viewer or popup that exists but is
// hidden does not count as a window.
bool ViewerHost::IsWindow(WindowHandle window) const {
  if (window == 0) return false;
  for (const auto& [key, viewer] : viewers_) {
    if (viewer && HandleOf(viewer.data()) == window) return viewer->isVisible();
  }
  return popup_ && HandleOf(popup_.data()) == window && popup_->isVisible();
}

ScreenPoint ViewerHost::CursorPosition() const {
  const QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

void ViewerHost::EnterContextHelpMode(WindowHandle) { QWhatsThis::enterWhatsThisMode(); }

std::string ViewerHost::ViewerVersion() const { return kViewerVersion; }

std::string ViewerHost::BrowserVersion() const { return qVersion(); }

void ViewerHost::CloseAll() {
  for (auto& [key, viewer] : viewers_) {
    if (viewer) viewer->close();  // deletes itself
  }
  // Dropping the entries at once makes the next request build a new viewer, even if a closed one
  // still awaits its deletion. The popup is only hidden and gets reused.
  viewers_.clear();
  if (popup_) popup_->hide();
}

HelpViewer* ViewerHost::OpenViewer(const std::string& file, WindowHandle owner) {
  const std::string key = KeyOf(file);
  HelpViewer* viewer = nullptr;
  if (auto it = viewers_.find(key); it != viewers_.end() && it->second) {
    viewer = it->second.data();
  } else {
    // A file that fails to open leaves no viewer behind, so the next request for it tries again.
    std::unique_ptr<ChmFile> chm = ChmFile::Open(file);
    if (!chm) {
      Tell("The help file " + file + " cannot be opened: it is not a compiled help file.",
           MessageIcon::Exclamation, kCaption);
      return nullptr;
    }
    viewer = new HelpViewer(std::move(chm));
    viewers_[key] = viewer;
  }
  // The owner keeps the viewer above itself; without one the viewer stands alone.
  QWidget* ownerWindow = owner != 0 ? WidgetOf(owner) : nullptr;
  // The handle may name a control inside a window; the owner has to be the top-level window around
  // it.
  if (ownerWindow != nullptr) ownerWindow = ownerWindow->window();
  // A request that comes from the viewer itself must not make it its own parent.
  if (ownerWindow == viewer) ownerWindow = nullptr;
  if (viewer->parentWidget() != ownerWindow) {
    // setParent hides the widget, so a visible viewer is shown again. Qt::Window keeps it a
    // separate window instead of a child area inside the owner. From then on the owner deletes the
    // viewer with itself.
    const bool visible = viewer->isVisible();
    viewer->setParent(ownerWindow, Qt::Window);
    if (visible) viewer->show();
  }
  return viewer;
}

WindowHandle ViewerHost::HtmlHelp(const HelpRequest& request) {
  if (request.command == HelpCommand::CloseAll) {
    CloseAll();
    return 0;
  }
  if (request.command == HelpCommand::DisplayTextPopup) return ShowPopup(request);
  if (!request.file || request.file->empty()) return 0;

  const FileArgument argument = ParseFileArgument(*request.file);
  HelpViewer* viewer = OpenViewer(argument.file, request.owner);
  if (viewer == nullptr) return 0;
  std::string windowType = argument.windowType;
  if (request.command == HelpCommand::KeywordLookup || request.command == HelpCommand::ALinkLookup) {
    if (request.link.windowType) windowType = *request.link.windowType;
  }
  // A visible viewer keeps its window type when the request names none; a hidden or new one is set
  // even to the empty type.
  if (!windowType.empty() || viewer->isHidden()) viewer->SetWindowType(windowType);

  switch (request.command) {
    case HelpCommand::DisplayTopic: {
      // A topic given in the request wins over the one named in the file argument.
      const std::string topic = !request.topic.empty() ? request.topic : argument.object;
      viewer->ShowTopic(topic);
      break;
    }
    case HelpCommand::HelpContext:
      viewer->ShowContext(request.contextId);
      break;
    case HelpCommand::DisplayToc:
      viewer->EnsureTopic();
      viewer->ShowTab(HelpViewer::ContentsTab);
      break;
    case HelpCommand::DisplayIndex:
      viewer->EnsureTopic();
      viewer->ShowTab(HelpViewer::IndexTab);
      break;
    case HelpCommand::DisplaySearch:
      viewer->EnsureTopic();
      viewer->ShowTab(HelpViewer::SearchTab);
      if (request.query.execute && !request.query.text.empty()) {
        const std::vector<TopicHit> hits = viewer->Search(QString::fromStdString(request.query.text));
        if (!hits.empty()) viewer->ShowTopic(hits.front().path);
      }
      break;
    case HelpCommand::KeywordLookup:
    case HelpCommand::ALinkLookup:
      // Lookup presents the viewer itself, because it can also end with nothing to show.
      return Lookup(request, argument.file);
    default:
      return 0;
  }
  Present(viewer);
  return HandleOf(viewer);
}

// Expects HtmlHelp to have opened the viewer already. The first topic found wins; after that the
// fallbacks are tried in order: default topic, message, index tab. With both a message and
// indexOnFail set, only the message appears.
WindowHandle ViewerHost::Lookup(const HelpRequest& request, const std::string& file) {
  HelpViewer* viewer = ViewerFor(file);
  if (viewer == nullptr) return 0;
  std::vector<std::string> topics;
  if (request.command == HelpCommand::KeywordLookup) {
    topics = viewer->KeywordTopics(request.link.keywords);
  } else {
    for (const TopicHit& hit : viewer->ALinkTopics(request.link.keywords)) topics.push_back(hit.path);
  }
  if (!topics.empty()) {
    viewer->ShowTopic(topics.front());
    if (request.command == HelpCommand::KeywordLookup) viewer->ShowTab(HelpViewer::IndexTab);
  } else if (request.link.defaultTopic) {
    viewer->ShowTopic(*request.link.defaultTopic);
  } else if (request.link.messageText) {
    Tell(*request.link.messageText, MessageIcon::Information,
         request.link.messageTitle ? *request.link.messageTitle : std::string(kCaption));
    // Returns 0 although the viewer exists: one just created stays hidden in viewers_, ready for
    // the next request.
    return 0;
  } else if (request.link.indexOnFail) {
    viewer->EnsureTopic();
    viewer->ShowTab(HelpViewer::IndexTab);
  } else {
    return 0;
  }
  Present(viewer);
  return HandleOf(viewer);
}

WindowHandle ViewerHost::ShowPopup(const HelpRequest& request) {
  QString text;
  if (request.popup.text) {
    text = QString::fromStdString(*request.popup.text);
  } else if (request.file && !request.file->empty()) {
    // The text numbered textId in a text file inside the help file.
    const FileArgument argument = ParseFileArgument(*request.file);
    // Declared outside the branches because a file opened only for this read is closed again when
    // its branch ends.
    std::optional<std::string> bytes;
    if (HelpViewer* viewer = ViewerFor(argument.file)) {
      bytes = viewer->File().Read(argument.object);
    } else if (std::unique_ptr<ChmFile> chm = ChmFile::Open(argument.file)) {
      bytes = chm->Read(argument.object);
    } else {
      Tell("The help file " + argument.file + " cannot be opened: it is not a compiled help file.",
           MessageIcon::Exclamation, kCaption);
      return 0;
    }
    const auto texts = ParsePopupTexts(bytes.value_or(std::string()));
    // Ids are looked up as signed 32-bit numbers: 0xFFFFFFFF finds the text numbered -1.
    const auto it = texts.find(static_cast<std::int32_t>(request.popup.textId));
    text = it != texts.end() ? QString::fromStdString(it->second)
                             : QStringLiteral("No help text is available for this item.");
  }
  // An empty text returns before the popup is touched, so one already on screen stays as it is.
  if (text.isEmpty()) return 0;
  if (!popup_) popup_ = new HelpPopup();
  popup_->ShowPopup(text, request.popup);
  return HandleOf(popup_.data());
}

}  // namespace qbx::help
