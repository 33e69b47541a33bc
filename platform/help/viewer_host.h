#pragma once
// The help viewer behind the help class: keeps one viewer window per help
// file (reused by every request for that file, whatever the window type),
// shows text popups, and closes them all on request.
//
// Failures never reach the caller: a file that cannot be read as a compiled
// help file is reported through the message sink (caption "HTML Help") and
// nothing is shown; a context number or topic the file does not have shows a
// note in the viewer; a lookup that finds nothing shows the request's default
// topic, else its message.
#include <QPointer>

#include <map>
#include <string>
#include <vector>

#include "platform/help/help_host.h"
#include "platform/help/html_help.h"

class QWidget;

namespace qbx::help {

class HelpPopup;
class HelpViewer;

class ViewerHost : public HelpHost {
 public:
  // The viewer level of the help files this viewer reads: the version that
  // chmcmd stamps into the files it compiles.
  static constexpr const char* kViewerVersion = "4.74.8702.00";
  static constexpr const char* kCaption = "HTML Help";

  ViewerHost();
  ~ViewerHost() override;
  ViewerHost(const ViewerHost&) = delete;
  ViewerHost& operator=(const ViewerHost&) = delete;

  // The program's viewer.
  static ViewerHost& Instance();

  // Where the viewer's own messages go (empty: standard error).
  void SetMessageSink(MessageSink sink) { sink_ = std::move(sink); }

  WindowHandle HtmlHelp(const HelpRequest& request) override;
  bool IsWindow(WindowHandle window) const override;
  ScreenPoint CursorPosition() const override;
  void EnterContextHelpMode(WindowHandle window) override;
  std::string ViewerVersion() const override;
  std::string BrowserVersion() const override;

  // The open viewer of a help file (any spelling of its path), or null.
  HelpViewer* ViewerFor(const std::string& file) const;
  // Every open viewer.
  std::vector<HelpViewer*> Viewers() const;
  // The popup window (null before the first popup).
  HelpPopup* Popup() const;
  // Closes every viewer and the popup.
  void CloseAll();

  // The handle of a window, and back (null unless it is a live widget).
  static WindowHandle HandleOf(const QWidget* widget);
  static QWidget* WidgetOf(WindowHandle handle);

 private:
  HelpViewer* OpenViewer(const std::string& file, WindowHandle owner);
  WindowHandle ShowPopup(const HelpRequest& request);
  WindowHandle Lookup(const HelpRequest& request, const std::string& file);
  void Tell(const std::string& text, MessageIcon icon, const std::string& caption);

  MessageSink sink_;
  std::map<std::string, QPointer<HelpViewer>> viewers_;
  QPointer<HelpPopup> popup_;
};

}  // namespace qbx::help
