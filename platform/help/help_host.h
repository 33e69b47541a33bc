#pragma once
// The help viewer as the help class sees it: one call that takes a command
// with its file argument and data and returns the help window it shows, plus
// the few window services the class needs. The Qt viewer implements it
// (viewer_host.h); tests record the calls.
#include <cstdint>
#include <optional>
#include <string>

namespace qbx::help {

// An opaque window identity: 0 is no window.
using WindowHandle = std::uintptr_t;

// The commands, with their classic numbers.
enum class HelpCommand : int {
  DisplayTopic = 0,      // data: topic path ("" shows the file's default topic)
  DisplayToc = 1,        // contents page
  DisplayIndex = 2,      // index page
  DisplaySearch = 3,     // search page, data: query
  KeywordLookup = 13,    // data: link record (keywords)
  DisplayTextPopup = 14, // data: popup record
  HelpContext = 15,      // data: context number
  CloseAll = 18,         // closes every help window
  ALinkLookup = 19,      // data: link record (associative-link names)
};

// The search page's query.
struct SearchQuery {
  int size = 32;
  bool unicode = false;
  std::string text;
  long proximity = 0;
  bool stemmed = false;
  bool titleOnly = false;
  bool execute = true;
  std::string windowType;
};

// Keyword and associative-link lookups. Absent texts are "no text".
struct LinkLookup {
  int size = 28;
  bool reserved = false;
  std::string keywords;  // ";" between keywords or link names
  std::optional<std::string> defaultTopic;  // shown when nothing matches
  std::optional<std::string> messageText;   // shown (with messageTitle) when nothing matches and there is no default topic
  std::optional<std::string> messageTitle;
  std::optional<std::string> windowType;
  bool indexOnFail = false;
};

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// A text popup. Colours are 0x00BBGGRR; -1 is the viewer's default colour.
struct TextPopup {
  int size = 52;
  int instance = 0;
  std::uint32_t textId = 0;         // the text's number in the popup text file
  std::optional<std::string> text;  // the text itself, when given
  ScreenPoint position;             // screen position of its top left corner
  std::int32_t textColor = -1;
  std::int32_t backColor = -1;
  int marginLeft = -1, marginTop = -1, marginRight = -1, marginBottom = -1;
  std::string font;  // "name, size, charset, styles" ("Arial, 10, ascii, Bold Italic ")
};

struct HelpRequest {
  WindowHandle owner = 0;
  // The help file, addressed as "file", "file>windowtype" or "file::/object";
  // none for popups whose text comes with the request.
  std::optional<std::string> file;
  HelpCommand command = HelpCommand::DisplayTopic;
  std::string topic;             // DisplayTopic
  std::uint32_t contextId = 0;   // HelpContext
  SearchQuery query;             // DisplaySearch
  LinkLookup link;               // KeywordLookup, ALinkLookup
  TextPopup popup;               // DisplayTextPopup
};

class HelpHost {
 public:
  virtual ~HelpHost() = default;

  // Carries out the request; returns the help window shown, 0 when none.
  virtual WindowHandle HtmlHelp(const HelpRequest& request) = 0;
  // Whether window is a help window that is still open.
  virtual bool IsWindow(WindowHandle window) const = 0;
  // The mouse cursor's position on the screen.
  virtual ScreenPoint CursorPosition() const = 0;
  // Puts the window into context-help ("what's this") mode.
  virtual void EnterContextHelpMode(WindowHandle window) = 0;
  // Removes the "jump to address" item of a help window's system menu (the
  // Qt viewer has no such item).
  virtual void RemoveJumpItem(WindowHandle /*window*/) {}
  // Version texts of the viewer and of its page renderer ("" when unknown).
  virtual std::string ViewerVersion() const = 0;
  virtual std::string BrowserVersion() const = 0;
  // The program's string resource of that number (none: the program has none).
  virtual std::optional<std::string> StringResource(std::uint16_t /*id*/) const { return std::nullopt; }
};

}  // namespace qbx::help
