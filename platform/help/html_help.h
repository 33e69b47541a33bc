#pragma once
// HTMLHelp: a help file's settings kept as properties, one method per kind of
// help request, popups, a registry of help-file folders, and version checks.
//
// Properties start empty, 0 or false; flags are 16-bit values, -1 true and 0
// false. All requests go to a HelpHost (the viewer); without one, display
// requests do nothing. Every message goes to the message sink as a box with
// an OK button, the caption "HTML Help Class" and a stop, exclamation or
// information icon; a request never throws.
//
// Paths use "/". A "bare" file name is one without "/" or "\".
//
// The registry of help files is an INI file in the Windows folder:
// HTMLHELP.INI, section [HTML Help], one key per registered help file: the
// bare file name = its folder with a trailing "/". A value may name
// environment variables as %NAME%; they are expanded when it is read.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/help/help_host.h"

namespace qbx::help {

enum class MessageIcon { Stop, Exclamation, Information };

// Shows one message: text (lines joined by "\n"), icon and caption.
using MessageSink =
    std::function<void(const std::string& text, MessageIcon icon, const std::string& caption)>;

inline constexpr const char* kMessageCaption = "HTML Help Class";
inline constexpr const char* kRegistryFile = "HTMLHELP.INI";
inline constexpr const char* kRegistrySection = "HTML Help";

class HTMLHelp {
 public:
  // host: the viewer (not owned; null: none). sink: where messages go (empty:
  // standard error).
  explicit HTMLHelp(HelpHost* host = nullptr, MessageSink sink = {});

  void SetHost(HelpHost* host) { host_ = host; }
  void SetMessageSink(MessageSink sink) { sink_ = std::move(sink); }

  // --- Requests. window is the caller's window: it becomes the help window's
  // owner only when HHShowOnTop is true.

  // Shows the topic HHTopicURL / the topic of context number HHTopicID / the
  // search, index or contents page. Each first checks the help file: a name
  // not ending in "chm" and a missing file are reported and nothing is shown.
  void HHDisplayTopicURL(WindowHandle window);
  void HHDisplayTopicID(WindowHandle window);
  void HHDisplaySearch(WindowHandle window);
  void HHDisplayIndex(WindowHandle window);
  void HHDisplayContents(WindowHandle window);
  // Opens the help file, then looks up HHKeyword in its index.
  void HHDisplayKeyword(WindowHandle window);
  // Looks up the associative links HHALink.
  void HHDisplayALink(WindowHandle window);
  // Shows a text popup at the mouse cursor (HHPopupType), then resets the
  // popup colours, font, size and style.
  void HHDisplayPopup(WindowHandle window);
  // Closes every help window; never reports anything.
  void HHClose();
  void HHDeleteJumpURLSysMenu(WindowHandle window);
  void HHInvokeWhatsThisHelp(WindowHandle window);

  // --- The help file.

  // Completes a bare name (from the registry, else with the program folder)
  // and checks that the file exists; reports a missing file and returns false.
  bool EnsureFileExists(std::string& file);
  // 1: the program folder and "/Library.chm"; 2: "Library.txt"; else "".
  std::string HHSetHelpFile(int choice) const;

  // --- The registry.

  // Registers the folder of file (completed as EnsureFileExists does).
  void HHRegister(const std::string& file);
  void HHUnRegister(const std::string& file);
  // Fills HHRegFileName, HHRegFilePath and HHRegFileExists; returns false.
  bool HHCheckRegistry(const std::string& file);

  // --- Versions.
  bool HHVerifyMinConfig(int minimumHelpCode, int minimumBrowserCode);
  std::int16_t HHInstalled() const;
  std::string HHVersion();
  std::string IEVersion();
  std::string HHFriendlyName();
  std::string IEFriendlyName();

  // The window of the last display request (0 with a message when there is
  // none or it was closed).
  WindowHandle HHWndHandle();

  // --- Properties.
  const std::string& CHMFile() const { return chmFile_; }
  void SetCHMFile(std::string v) { chmFile_ = std::move(v); }
  const std::string& HHWindow() const { return window_; }
  void SetHHWindow(std::string v) { window_ = std::move(v); }
  const std::string& HHTopicURL() const { return topicUrl_; }
  void SetHHTopicURL(std::string v) { topicUrl_ = std::move(v); }
  std::int32_t HHTopicID() const { return topicId_; }
  void SetHHTopicID(std::int32_t v) { topicId_ = v; }
  const std::string& HHMsgTitle() const { return msgTitle_; }
  void SetHHMsgTitle(std::string v) { msgTitle_ = std::move(v); }
  const std::string& HHMsgText() const { return msgText_; }
  void SetHHMsgText(std::string v) { msgText_ = std::move(v); }
  const std::string& HHKeyword() const { return keyword_; }
  void SetHHKeyword(std::string v) { keyword_ = std::move(v); }
  const std::string& HHDefaultURL() const { return defaultUrl_; }
  void SetHHDefaultURL(std::string v) { defaultUrl_ = std::move(v); }
  const std::string& HHALink() const { return aLink_; }
  void SetHHALink(std::string v) { aLink_ = std::move(v); }
  std::int16_t HHShowOnTop() const { return showOnTop_; }
  void SetHHShowOnTop(std::int16_t v) { showOnTop_ = v; }

  const std::string& HHRegFileName() const { return regFileName_; }
  const std::string& HHRegFilePath() const { return regFilePath_; }
  std::int16_t HHRegFileExists() const { return regFileExists_; }

  void SetHHPopupFile(std::string v) { popupFile_ = std::move(v); }
  void SetHHPopupID(std::int32_t v) { popupId_ = v; }
  void SetHHPopupText(std::string v) { popupText_ = std::move(v); }
  void SetHHPopupType(std::int32_t v) { popupType_ = v; }
  void SetHHPopupTextColor(std::int32_t v) { popupTextColor_ = v; }
  void SetHHPopupBackColor(std::int32_t v) { popupBackColor_ = v; }
  void SetHHPopupCustomTextColor(std::int32_t v) { popupCustomTextColor_ = v; }
  void SetHHPopupCustomBackColor(std::int32_t v) { popupCustomBackColor_ = v; }
  std::int16_t HHPopupCustomColors() const { return popupCustomColors_; }
  void SetHHPopupCustomColors(std::int16_t v) { popupCustomColors_ = v; }
  void SetHHPopupTextFont(std::string v) { popupFont_ = std::move(v); }
  void SetHHPopupTextSize(std::string v) { popupSize_ = std::move(v); }
  void SetHHPopupTextBold(std::int16_t v) { popupBold_ = v; }
  void SetHHPopupTextItalic(std::int16_t v) { popupItalic_ = v; }
  void SetHHPopupTextUnderline(std::int16_t v) { popupUnderline_ = v; }

 private:
  bool IsChmFile(const std::string& file);
  bool IsTxtFile(const std::string& file);
  void ShowHelpError(const std::string& text);
  void ShowHelpWarning(const std::string& text);
  void ShowHelpInfo(const std::string& text);
  void Show(const std::string& text, MessageIcon icon);

  // Steps 1 to 4 of every display request; false when the request stops.
  bool PrepareDisplay(WindowHandle window, HelpRequest& request);
  // Step 5: the call, keeping the window it returns.
  void Display(const HelpRequest& request);
  WindowHandle Call(const HelpRequest& request);
  void LinkLookup(WindowHandle window, HelpCommand command, const std::string& names);
  void ReadHHVersion();
  void ReadIEVersion();
  void ResetPopupStyle();

  HelpHost* host_ = nullptr;
  MessageSink sink_;

  std::string chmFile_, window_, topicUrl_, msgTitle_, msgText_, keyword_, defaultUrl_, aLink_;
  std::int32_t topicId_ = 0;
  std::int16_t showOnTop_ = 0;
  std::string regFileName_, regFilePath_;
  std::int16_t regFileExists_ = 0;
  std::string popupFile_, popupText_, popupFont_, popupSize_;
  std::int32_t popupId_ = 0, popupType_ = 0;
  std::int32_t popupTextColor_ = 0, popupBackColor_ = 0;
  std::int32_t popupCustomTextColor_ = 0, popupCustomBackColor_ = 0;
  std::int16_t popupCustomColors_ = 0, popupBold_ = 0, popupItalic_ = 0, popupUnderline_ = 0;
  std::string hhVersion_, ieVersion_, hhFriendly_, ieFriendly_;
  WindowHandle lastWindow_ = 0;
};

}  // namespace qbx::help
