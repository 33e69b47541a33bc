/*
 * Turns help calls into HelpRequest values for a host, which does the displaying. The display
 * methods check and complete the file name in chmFile_, build a request from the other fields and
 * pass it through Call. A file name without a folder is looked up in a profile section that
 * HHRegister and HHUnRegister maintain, with the program folder as the fallback. Exceptions from
 * the host and the profile calls end here, as a zero handle, a message or no effect. Yes/no
 * numbers returned or stored here use -1 for yes.
 */
#include "platform/help/html_help.h"

#include "platform/help/help_paths.h"
#include "platform/paths/program_folder.h"
#include "platform/paths/windows_folder.h"
#include "platform/profile/profile.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <utility>

namespace qbx::help {

namespace {

bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

bool HasFolder(const std::string& file) { return file.find_first_of("/\\") != std::string::npos; }

std::string BareName(const std::string& file) {
  const std::size_t cut = file.find_last_of("/\\");
  return cut == std::string::npos ? file : file.substr(cut + 1);
}

std::string JoinFolder(std::string folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() != '/' && folder.back() != '\\') folder.push_back('/');
  return folder + name;
}

// %NAME% references to environment variables are replaced by their values;
// unknown ones stay as written.
std::string ExpandEnvironment(const std::string& text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find('%', i);
    if (open == std::string::npos) break;
    const std::size_t close = text.find('%', open + 1);
    if (close == std::string::npos) break;
    out.append(text, i, open - i);
    const std::string name = text.substr(open + 1, close - open - 1);
    const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
    if (value != nullptr) {
      out += value;
      i = close + 1;
    } else {
      // An unknown name is copied without its closing percent sign, since that sign may open the
      // next reference. In "100%/%HELP%" the first pair encloses only "/"; "%/" is copied and the
      // scan goes on at the second sign, so %HELP% is still replaced.
      out.append(text, open, close - open);
      i = close;
    }
  }
  out.append(text, i, std::string::npos);
  return out;
}

// Text comparison without regard to case: a >= b.
bool AtLeast(const std::string& a, const std::string& b) { return LowerAscii(a) >= LowerAscii(b); }

// HHVerifyMinConfig indexes this table by code - 16 and the next one by code - 256, so the order
// is fixed and the counts have to fit the ranges tested there.
constexpr std::array<const char*, 11> kHelpMinimum = {
    "4.72.7290", "4.72.7323", "4.72.7325", "4.72.8164.0", "4.73.8252", "4.73.8412",
    "4.73.8474", "4.73.8561", "4.74.8566", "4.74.8637", "4.74.8702"};

constexpr std::array<const char*, 18> kBrowserMinimum = {
    "4.70.1155",      "4.70.1158",      "4.70.1215",      "4.70.1300",      "4.71.1008.3",
    "4.71.1712.5",    "4.72.2106.7",    "4.72.3110.03",   "4.72.3612.1707", "5.00.0518.5",
    "5.00.0910.1308", "5.00.2014.213",  "5.00.2314.1000", "5.00.2614.3500", "5.0.2717.2000",
    "5.00.2721.1400", "5.00.2919.800",  "5.00.2919.3800"};

struct Release {
  const char* version;
  const char* name;
};

constexpr Release kHelpReleases[] = {
    {"4.72.7290.00", "1.0"},   {"4.72.7323.00", "1.1"},   {"4.72.7325.00", "1.1a"},
    {"4.72.8164.00", "1.1b"},  {"4.73.8252.00", "1.2"},   {"4.73.8412.00", "1.21"},
    {"4.73.8474.00", "1.21a"}, {"4.73.8561.00", "1.22"},  {"4.74.8566.00", "1.3 Windows 2000 Beta"},
    {"4.74.8637.00", "1.3 IE 5.5 Platform Preview Beta"}, {"4.74.8702.00", "1.3"},
};

constexpr Release kBrowserReleases[] = {
    {"4.70.1155.0000", "3.0"},
    {"4.70.1158.0000", "3.0 OSR2"},
    {"4.70.1215.0000", "3.02"},
    {"4.70.1300.0000", "3.02"},
    {"4.71.1008.3000", "4.0 PP2"},
    {"4.71.1712.5000", "4.0"},
    {"4.72.2106.7000", "4.01"},
    {"4.72.3110.0300", "4.0 SP1"},
    {"4.72.3612.1707", "4.0 SP2"},
    {"5.00.0518.5000", "5.0 beta 1"},
    {"5.00.0910.1308", "5.0 beta 2"},
    {"5.00.2014.2130", "5.0"},
    {"5.00.2314.1000", "5.0a (Office 2000)"},
    {"5.00.2614.3500", "5.0b (Windows 98 SE)"},
    {"5.00.2717.2000", "5.0c (Icon Security Issue Update)"},
    {"5.00.2721.1400", "5.0d (ImportExport Favorites Issue Update)"},
    {"5.00.2919.800", "5.x (Windows 2000 RC1, build 5.00.2072)"},
    {"5.00.2919.3800", "5.x (Windows 2000 RC2, build 5.00.2128)"},
    {"5.00.2919.6307", "5.01"},
    {"5.50.3825.1300", "5.5 Platform Preview"},
};

// Looks for the whole version text, case aside: "4.72.7290.00" gives "1.0", while "4.72.7290" is
// unknown.
template <std::size_t N>
std::string ReleaseName(const Release (&table)[N], const std::string& version) {
  for (const Release& r : table) {
    if (EqualsNoCase(version, r.version)) return r.name;
  }
  return "unknown";
}

}  // namespace

// host may be null; the methods test it before use. Only the pointer is kept, so the host has to
// last as long as calls are made. With an empty sink the messages go to standard error.
HTMLHelp::HTMLHelp(HelpHost* host, MessageSink sink) : host_(host), sink_(std::move(sink)) {}

// ---------------------------------------------------------------------------
// Messages and file-name checks.

void HTMLHelp::Show(const std::string& text, MessageIcon icon) {
  try {
    if (sink_) {
      sink_(text, icon, kMessageCaption);
    } else {
      std::cerr << kMessageCaption << ": " << text << '\n';
    }
  } catch (...) {
    // A message that cannot be shown is dropped; help never stops the program.
  }
}

void HTMLHelp::ShowHelpError(const std::string& text) { Show(text, MessageIcon::Stop); }
void HTMLHelp::ShowHelpWarning(const std::string& text) { Show(text, MessageIcon::Exclamation); }
void HTMLHelp::ShowHelpInfo(const std::string& text) { Show(text, MessageIcon::Information); }

bool HTMLHelp::IsChmFile(const std::string& file) {
  if (EndsWithNoCase(file, "chm")) return true;
  ShowHelpWarning(file + " is not a valid HTML Help file.");
  return false;
}

bool HTMLHelp::IsTxtFile(const std::string& file) {
  if (EndsWithNoCase(file, "txt")) return true;
  ShowHelpWarning("The file specified as the text popup source, '" + file +
                  "', is not a valid popup file.");
  return false;
}

// file is both input and result. A bare name is completed from the registry store, or else with
// the program folder; a name with a folder is taken as given. On success file holds the path as
// spelled on disk, on failure the completed path that the warning names. The display methods pass
// chmFile_ itself, so a bare name set there is replaced by the path found.
bool HTMLHelp::EnsureFileExists(std::string& file) {
  if (!HasFolder(file)) {
    HHCheckRegistry(file);
    if (!regFileName_.empty()) {
      file = JoinFolder(regFilePath_, regFileName_);
    } else {
      file = (paths::ProgramFolder() / file).string();
    }
  }
  // Names match without regard to case, as on the original platform; the
  // file's own spelling is kept so that the viewer opens it.
  std::error_code ec;
  const std::filesystem::path asGiven(file);
  std::filesystem::path found = asGiven;
  if (!std::filesystem::exists(found, ec) && asGiven.has_filename()) {
    // An empty parent means the current folder: it is searched as ".", and only the file name is
    // kept afterwards, so the result stays relative.
    found = paths::FindNoCase(asGiven.parent_path().empty() ? "." : asGiven.parent_path(),
                              asGiven.filename().string());
    if (asGiven.parent_path().empty()) found = found.filename();
  }
  if (file.empty() || file.back() == '/' || !std::filesystem::exists(found, ec) ||
      std::filesystem::is_directory(found, ec)) {
    ShowHelpWarning("The file " + file + " does not exist.\n" +
                    "Please make sure the correct path and file name have been specified.");
    return false;
  }
  file = found.string();
  return true;
}

std::string HTMLHelp::HHSetHelpFile(int choice) const {
  switch (choice) {
    case 1: return (paths::ProgramFolder() / "Library.chm").string();
    case 2: return "Library.txt";
    default: return {};
  }
}

// ---------------------------------------------------------------------------
// Display requests.

WindowHandle HTMLHelp::Call(const HelpRequest& request) {
  // 0 stands for no window, be it for a missing host, an exception or the host's own answer.
  if (host_ == nullptr) return 0;
  try {
    return host_->HtmlHelp(request);
  } catch (...) {
    return 0;
  }
}

// Completes a request the caller has begun, or gives false after a warning. With the window type
// main the file becomes "/help/a.chm>main"; a blank type adds nothing. The window is passed as
// owner only while showOnTop_ is set.
bool HTMLHelp::PrepareDisplay(WindowHandle window, HelpRequest& request) {
  if (!IsChmFile(chmFile_)) return false;
  if (!EnsureFileExists(chmFile_)) return false;
  request.file = IsBlank(window_) ? chmFile_ : chmFile_ + ">" + window_;
  request.owner = showOnTop_ != 0 ? window : 0;
  return true;
}

// Sets lastWindow_, the handle that HHWndHandle reports; a failed request stores 0. Lookups,
// popups and HHClose use Call directly and leave the handle as it is.
void HTMLHelp::Display(const HelpRequest& request) { lastWindow_ = Call(request); }

void HTMLHelp::HHDisplayTopicURL(WindowHandle window) {
  HelpRequest request;
  request.command = HelpCommand::DisplayTopic;
  request.topic = topicUrl_;
  if (PrepareDisplay(window, request)) Display(request);
}

void HTMLHelp::HHDisplayTopicID(WindowHandle window) {
  HelpRequest request;
  request.command = HelpCommand::HelpContext;
  request.contextId = static_cast<std::uint32_t>(topicId_);
  if (PrepareDisplay(window, request)) Display(request);
}

void HTMLHelp::HHDisplaySearch(WindowHandle window) {
  HelpRequest request;
  request.command = HelpCommand::DisplaySearch;
  request.query = SearchQuery{};  // empty query, execute flag set
  if (PrepareDisplay(window, request)) Display(request);
}

void HTMLHelp::HHDisplayIndex(WindowHandle window) {
  HelpRequest request;
  request.command = HelpCommand::DisplayIndex;
  if (PrepareDisplay(window, request)) Display(request);
}

void HTMLHelp::HHDisplayContents(WindowHandle window) {
  HelpRequest request;
  request.command = HelpCommand::DisplayToc;
  if (PrepareDisplay(window, request)) Display(request);
}

// A keyword lookup is sent as two requests: the first opens the file, the second carries the
// names. An associative-link lookup sends the second alone. The window type is not joined to the
// file name here but goes into link.windowType.
void HTMLHelp::LinkLookup(WindowHandle window, HelpCommand command, const std::string& names) {
  if (!IsChmFile(chmFile_)) return;
  if (!EnsureFileExists(chmFile_)) return;
  const WindowHandle owner = showOnTop_ != 0 ? window : 0;
  if (command == HelpCommand::KeywordLookup) {
    HelpRequest open;
    open.owner = owner;
    open.file = chmFile_;
    open.command = HelpCommand::DisplayTopic;
    Call(open);
  }
  HelpRequest request;
  request.owner = owner;
  request.file = chmFile_;
  request.command = command;
  request.link.keywords = names;
  // An empty text is passed as no text.
  if (!defaultUrl_.empty()) request.link.defaultTopic = defaultUrl_;
  if (!msgText_.empty()) request.link.messageText = msgText_;
  if (!msgTitle_.empty()) request.link.messageTitle = msgTitle_;
  if (!IsBlank(window_)) request.link.windowType = window_;
  Call(request);
}

void HTMLHelp::HHDisplayKeyword(WindowHandle window) {
  LinkLookup(window, HelpCommand::KeywordLookup, keyword_);
}

void HTMLHelp::HHDisplayALink(WindowHandle window) {
  LinkLookup(window, HelpCommand::ALinkLookup, aLink_);
}

void HTMLHelp::HHClose() {
  HelpRequest request;
  request.file = std::string();
  request.command = HelpCommand::CloseAll;
  Call(request);
}

void HTMLHelp::HHDeleteJumpURLSysMenu(WindowHandle window) {
  if (host_ == nullptr) return;
  try {
    host_->RemoveJumpItem(window);
  } catch (...) {
  }
}

void HTMLHelp::HHInvokeWhatsThisHelp(WindowHandle window) {
  if (host_ == nullptr) return;
  try {
    host_->EnterContextHelpMode(window);
  } catch (...) {
  }
}

// ---------------------------------------------------------------------------
// Popups.

void HTMLHelp::ResetPopupStyle() {
  popupTextColor_ = 0;
  popupBackColor_ = 0;
  popupCustomTextColor_ = 0;
  popupCustomBackColor_ = 0;
  popupFont_ = "Arial";
  popupSize_ = "10";
  popupBold_ = 0;
  popupItalic_ = 0;
  popupUnderline_ = 0;
}

// Type 1 takes the text by number from a text file inside the help file, type 2 from a string
// resource, type 4 from popupText_. Type 0, a failed file check and an empty popupText_ return
// before anything is sent, and the popup style then stays as set.
void HTMLHelp::HHDisplayPopup(WindowHandle window) {
  if (popupType_ == 0) return;
  HelpRequest request;
  request.owner = window;
  request.command = HelpCommand::DisplayTextPopup;
  TextPopup& popup = request.popup;
  switch (popupType_) {
    case 1:
      if (!IsChmFile(chmFile_)) return;
      if (!EnsureFileExists(chmFile_)) return;
      if (!IsTxtFile(popupFile_)) return;
      request.file = chmFile_ + "::/" + popupFile_;
      popup.textId = static_cast<std::uint32_t>(popupId_);
      break;
    case 2:
      if (host_ != nullptr) {
        try {
          // The low 16 bits name the resource: 65537 asks for number 1. If the host throws, the
          // text stays empty and the request is still sent.
          popup.text = host_->StringResource(static_cast<std::uint16_t>(popupId_ & 0xFFFF));
        } catch (...) {
        }
      }
      break;
    case 4:
      if (popupText_.empty()) return;
      popup.text = popupText_;
      break;
    default:  // no source: the viewer shows nothing
      break;
  }
  if (host_ != nullptr) {
    try {
      popup.position = host_->CursorPosition();
    } catch (...) {
    }
  }
  const bool custom = popupCustomColors_ == -1;
  popup.textColor = custom ? popupCustomTextColor_ : popupTextColor_;
  popup.backColor = custom ? popupCustomBackColor_ : popupBackColor_;
  // Gives, for example, "Arial, 10, ascii, Bold Underline". An empty name or size is replaced by
  // its default, so each part keeps its place between the commas.
  popup.font = (popupFont_.empty() ? std::string("Arial") : popupFont_) + ", " +
               (popupSize_.empty() ? std::string("10") : popupSize_) + ", ascii, " +
               (popupBold_ != 0 ? "Bold " : "") + (popupItalic_ != 0 ? "Italic " : "") +
               (popupUnderline_ != 0 ? "Underline" : "");
  Call(request);
  // The style holds for one popup. popupCustomColors_ and the fields that name the text are not
  // part of the reset.
  ResetPopupStyle();
}

// ---------------------------------------------------------------------------
// The registry store.

bool HTMLHelp::HHCheckRegistry(const std::string& file) {
  // Callers read the outcome from the regFile fields: regFileName_ is empty when the file is not
  // registered. For an empty name, or one that is not a help file, the method returns before it
  // touches the stored name and folder, which then still describe the lookup before.
  if (file.empty()) return false;
  regFileExists_ = 0;
  if (!IsChmFile(file)) return false;
  const std::string bare = BareName(file);
  std::string storedName;
  std::string folder;
  try {
    for (const std::string& key : profile::GetKeys(kRegistrySection, kRegistryFile)) {
      // The keys are bare file names, so a folder in file plays no part. The key's own spelling is
      // kept, since HHUnRegister deletes by it.
      if (EqualsNoCase(key, bare)) {
        storedName = key;
        folder = profile::GetString(kRegistrySection, key, "", kRegistryFile);
        break;
      }
    }
  } catch (...) {
    storedName.clear();
  }
  if (storedName.empty()) {
    regFileName_.clear();
    regFilePath_.clear();
    return false;
  }
  regFileName_ = storedName;
  regFilePath_ = ExpandEnvironment(folder);
  // A separate copy is checked, because EnsureFileExists rewrites its argument and the fields
  // should keep the registered values.
  std::string registered = JoinFolder(regFilePath_, regFileName_);
  regFileExists_ = EnsureFileExists(registered) ? -1 : 0;
  return false;
}

// The name is tested before the lookup, because HHCheckRegistry leaves regFileName_ alone for a
// name it rejects, and the test below would then see the result for an earlier file.
void HTMLHelp::HHRegister(const std::string& file) {
  if (file.empty() || !IsChmFile(file)) return;
  HHCheckRegistry(file);
  if (!regFileName_.empty()) {
    ShowHelpInfo("The file " + file + " is already registered.  " +
                 "HHRegister will not be run as no action need be taken.");
    return;
  }
  std::string completed = file;
  if (!EnsureFileExists(completed)) return;
  const std::size_t cut = completed.find_last_of("/\\");
  // The folder keeps its last separator: "/help/a.chm" is stored as the key "a.chm" with the value
  // "/help/". Without a separator cut + 1 wraps to 0, which gives an empty folder and the whole
  // name.
  const std::string folder = completed.substr(0, cut + 1);
  const std::string bare = completed.substr(cut + 1);
  std::error_code ec;
  const std::filesystem::path store = paths::WindowsFolder();
  std::filesystem::create_directories(store, ec);
  if (!std::filesystem::is_directory(store, ec)) {
    ShowHelpWarning("HTML Help Class: HHRegister Error");
    return;
  }
  bool written = false;
  try {
    written = profile::WriteString(kRegistrySection, bare, folder, kRegistryFile);
  } catch (...) {
    written = false;
  }
  if (!written) HHCheckRegistry(file);
}

// Deletes by the key as stored, since file may have a folder or other letter case. The second
// lookup brings the fields in line with the store, whether or not the deletion worked.
void HTMLHelp::HHUnRegister(const std::string& file) {
  if (file.empty() || !IsChmFile(file)) return;
  HHCheckRegistry(file);
  if (regFileName_.empty()) {
    ShowHelpInfo("The file " + file + " is not registered.  " +
                 "HHUnRegister will not be run as no action need be taken.");
    return;
  }
  try {
    profile::DeleteKey(kRegistrySection, regFileName_, kRegistryFile);
  } catch (...) {
  }
  HHCheckRegistry(file);
}

// ---------------------------------------------------------------------------
// Versions.

std::int16_t HTMLHelp::HHInstalled() const { return host_ != nullptr ? -1 : 0; }

// On failure hhVersion_ keeps its earlier value, which HHVersion returns after the message.
// ReadIEVersion does the same for ieVersion_.
void HTMLHelp::ReadHHVersion() {
  std::string version;
  if (host_ != nullptr) {
    try {
      version = host_->ViewerVersion();
    } catch (...) {
    }
  }
  if (version.empty()) {
    ShowHelpError("Hhctrl.ocx is not registered.  Please install HTML Help.");
    return;
  }
  hhVersion_ = version;
}

void HTMLHelp::ReadIEVersion() {
  std::string version;
  if (host_ != nullptr) {
    try {
      version = host_->BrowserVersion();
    } catch (...) {
    }
  }
  if (version.empty()) {
    ShowHelpError("Shdocvw.dll is not registered.  Please install Internet Explorer.");
    return;
  }
  ieVersion_ = version;
}

std::string HTMLHelp::HHVersion() {
  ReadHHVersion();
  return hhVersion_;
}

std::string HTMLHelp::IEVersion() {
  ReadIEVersion();
  return ieVersion_;
}

std::string HTMLHelp::HHFriendlyName() {
  if (hhVersion_.empty()) ReadHHVersion();
  hhFriendly_ = ReleaseName(kHelpReleases, hhVersion_);
  return hhFriendly_;
}

std::string HTMLHelp::IEFriendlyName() {
  if (ieVersion_.empty()) ReadIEVersion();
  ieFriendly_ = ReleaseName(kBrowserReleases, ieVersion_);
  return ieFriendly_;
}

// Versions compare as text: "4.72.7290.00" reaches "4.72.7290", because of two texts with the same
// start the longer is greater. Code 18 picks entry 18 - 16 = 2, "4.72.7325". A code out of range
// counts as not met and sets that version to "unknown", which gives the friendly name "unknown"
// too.
bool HTMLHelp::HHVerifyMinConfig(int minimumHelpCode, int minimumBrowserCode) {
  ReadHHVersion();
  ReadIEVersion();
  bool helpMet = false;
  if (minimumHelpCode >= 16 && minimumHelpCode <= 26) {
    helpMet = AtLeast(hhVersion_, kHelpMinimum[static_cast<std::size_t>(minimumHelpCode - 16)]);
  } else {
    hhVersion_ = "unknown";
  }
  bool browserMet = false;
  if (minimumBrowserCode >= 256 && minimumBrowserCode <= 273) {
    browserMet =
        AtLeast(ieVersion_, kBrowserMinimum[static_cast<std::size_t>(minimumBrowserCode - 256)]);
  } else {
    ieVersion_ = "unknown";
    hhFriendly_ = ReleaseName(kHelpReleases, hhVersion_);
    ieFriendly_ = ReleaseName(kBrowserReleases, ieVersion_);
    return false;
  }
  hhFriendly_ = ReleaseName(kHelpReleases, hhVersion_);
  ieFriendly_ = ReleaseName(kBrowserReleases, ieVersion_);
  return helpMet && browserMet;
}

// Tells two cases apart: no handle held, and a window closed since. In the second the handle is
// dropped, so a further call reports the first case. If the host throws, the window counts as
// closed.
WindowHandle HTMLHelp::HHWndHandle() {
  if (lastWindow_ == 0) {
    ShowHelpInfo("No HTML Help window handle to retrieve.");
    return 0;
  }
  bool open = false;
  if (host_ != nullptr) {
    try {
      open = host_->IsWindow(lastWindow_);
    } catch (...) {
    }
  }
  if (!open) {
    ShowHelpInfo("The last HTML Help window opened has been closed.");
    lastWindow_ = 0;
    return 0;
  }
  return lastWindow_;
}

}  // namespace qbx::help
