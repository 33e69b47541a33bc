// The help class against a recording viewer: the display rule, its messages,
// completing file names, the registry store, popups and versions.
#include "platform/help/html_help.h"

#include "platform/profile/profile.h"
#include "platform/testing/temp_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace qbx::help {
namespace {

namespace fs = std::filesystem;

// Tests the help class against a host that records each request and gives back values a test can
// set beforehand, so no real viewer opens. The fixture points the program and Windows folders into
// a temporary folder and collects the messages meant for the user. A test sets properties, calls a
// method and then looks at both lists: the requests show what reached the viewer, the messages
// what the user was told. The class keeps its window handle, registry results and popup settings
// between calls, so the order of calls within a test matters.
class RecordingHost : public HelpHost {
 public:
  WindowHandle HtmlHelp(const HelpRequest& request) override {
    // The request is stored before the throw, so even a failing call can be seen in the list.
    requests.push_back(request);
    if (fail) throw std::runtime_error("viewer failed");
    return nextWindow;
  }
  // One handle at most counts as open. A test closes the window by setting openWindow to 0.
  bool IsWindow(WindowHandle window) const override { return window != 0 && window == openWindow; }
  // A fixed point, which the popup test expects to find as the position of the popup.
  ScreenPoint CursorPosition() const override { return {120, 45}; }
  void EnterContextHelpMode(WindowHandle window) override { whatsThis.push_back(window); }
  std::string ViewerVersion() const override { return viewerVersion; }
  std::string BrowserVersion() const override { return browserVersion; }
  // The id has 16 bits, so a larger popup number has to be cut down before it gets here.
  std::optional<std::string> StringResource(std::uint16_t id) const override {
    if (id == 7) return std::string("Resource seven");
    return std::nullopt;
  }

  std::vector<HelpRequest> requests;
  std::vector<WindowHandle> whatsThis;
  WindowHandle nextWindow = 0x5150;
  // Equal to nextWindow, so a window the class has just opened counts as open unless a test
  // changes this.
  WindowHandle openWindow = 0x5150;
  std::string viewerVersion = "4.74.8702.00";
  std::string browserVersion = "6.4.2";
  bool fail = false;
};

struct Message {
  std::string text;
  MessageIcon icon;
  std::string caption;
};

// Begins with a space, as it is appended directly to the file name in a message.
constexpr const char* kMissingTail =
    " does not exist.\nPlease make sure the correct path and file name have been specified.";

// Gives each test its own folders, host and help object, so registrations and settings of one test
// cannot reach another.
class HtmlHelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = root_ / "program";
    fs::create_directories(program_);
    ::setenv("QBX_PROGRAM_DIR", program_.c_str(), 1);
    ::setenv("QBX_WINDOWS_DIR", (root_ / "windows").c_str(), 1);
    help_.SetHost(&host_);
    // The messages are collected here in place of being shown, so tests can compare their exact
    // text, icon and caption.
    help_.SetMessageSink([this](const std::string& text, MessageIcon icon, const std::string& caption) {
      messages_.push_back({text, icon, caption});
    });
  }
  void TearDown() override {
    ::unsetenv("QBX_PROGRAM_DIR");
    ::unsetenv("QBX_WINDOWS_DIR");
  }
  // Creates a file (its content does not matter to the class).
  std::string Touch(const fs::path& path) {
    // An output stream does not create folders, so they have to exist before the file is opened.
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
    return path.string();
  }
  // The start-up settings of the main program.
  void StartUpSettings() {
    // Sets names only. A test that expects a request also has to create the file with Touch, since
    // a missing file is reported and not shown.
    help_.SetCHMFile((program_ / "QBX2018.chm").string());
    help_.SetHHPopupFile("CSQBX2018.txt");
    help_.SetHHWindow("Main");
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const Message& m : messages_) out.push_back(m.text);
    return out;
  }

  // Has to stay before root_, which is initialized from it; members are initialized in the order
  // of their declaration.
  qbx::tests::TempFolder temp_{"qbx-htmlhelp"};
  fs::path root_ = temp_.Path();
  fs::path program_;
  // Declared before help_, so it is destroyed later and the pointer given to SetHost stays valid
  // for the life of help_.
  RecordingHost host_;
  HTMLHelp help_;
  std::vector<Message> messages_;
};

TEST_F(HtmlHelpTest, EveryDisplayRequestAddressesTheFileWithItsWindowType) {
  StartUpSettings();
  const std::string chm = Touch(program_ / "QBX2018.chm");
  help_.SetHHTopicID(24);
  help_.SetHHTopicURL("topics/cpocket.htm");
  struct Case {
    // A pointer to a member function lets the five display methods run through the same checks.
    void (HTMLHelp::*method)(WindowHandle);
    HelpCommand command;
  };
  const Case cases[] = {
      {&HTMLHelp::HHDisplayTopicURL, HelpCommand::DisplayTopic},
      {&HTMLHelp::HHDisplayTopicID, HelpCommand::HelpContext},
      {&HTMLHelp::HHDisplaySearch, HelpCommand::DisplaySearch},
      {&HTMLHelp::HHDisplayIndex, HelpCommand::DisplayIndex},
      {&HTMLHelp::HHDisplayContents, HelpCommand::DisplayToc},
  };
  for (const Case& c : cases) {
    // Cleared for each method, so a size of 1 below means exactly one request per call.
    host_.requests.clear();
    (help_.*c.method)(77);
    ASSERT_EQ(host_.requests.size(), 1u);
    const HelpRequest& r = host_.requests[0];
    EXPECT_EQ(r.command, c.command);
    // The window type is joined to the file name with ">", as in "QBX2018.chm>Main".
    EXPECT_EQ(r.file, chm + ">Main");
    EXPECT_EQ(r.owner, 0u);  // HHShowOnTop is false: no owner
  }
  EXPECT_TRUE(messages_.empty());

  // From here the three calls fill requests 0, 1 and 2 in this order: context number, topic,
  // search.
  host_.requests.clear();
  help_.HHDisplayTopicID(0);
  help_.HHDisplayTopicURL(0);
  help_.HHDisplaySearch(0);
  EXPECT_EQ(host_.requests[0].contextId, 24u);
  EXPECT_EQ(host_.requests[1].topic, "topics/cpocket.htm");
  const SearchQuery& q = host_.requests[2].query;
  EXPECT_EQ(q.size, 32);
  // The search opens with no text of its own; the user types it in the viewer.
  EXPECT_TRUE(q.text.empty());
  EXPECT_TRUE(q.execute);
  EXPECT_FALSE(q.unicode || q.stemmed || q.titleOnly);
  EXPECT_EQ(help_.HHWndHandle(), 0x5150u);  // kept from the last request
}

TEST_F(HtmlHelpTest, BlankWindowTypeAndShowOnTop) {
  const std::string chm = Touch(program_ / "QBX2018.chm");
  help_.SetCHMFile(chm);
  // A window type of spaces counts as none: the file goes out without the ">" suffix.
  for (const char* window : {"", "   "}) {
    host_.requests.clear();
    help_.SetHHWindow(window);
    help_.HHDisplayContents(5);
    ASSERT_EQ(host_.requests.size(), 1u);
    EXPECT_EQ(host_.requests[0].file, chm) << "window '" << window << "'";
  }
  // True is -1 here, as in the results of HHRegFileExists and HHInstalled. With it the caller's
  // window 5 becomes the owner in place of 0.
  help_.SetHHShowOnTop(-1);
  host_.requests.clear();
  help_.HHDisplayIndex(5);
  EXPECT_EQ(host_.requests.at(0).owner, 5u);
}

TEST_F(HtmlHelpTest, MissingOrWronglyNamedFileIsReportedAndNothingShown) {
  struct Case {
    std::string chmFile;
    std::string message;
  };
  const std::string inProgram = (program_ / "QBX2018.chm").string();
  // The name is judged first: without the extension .chm, in either case of letters, it is refused
  // and quoted as given. A bare name that passes is then completed with a folder, and only after
  // that does the file have to exist. The empty name gives a message that begins with a space.
  const Case cases[] = {
      {inProgram, "The file " + inProgram + kMissingTail},
      // A bare name is completed with the program folder before the check.
      {"QBX2018.chm", "The file " + inProgram + kMissingTail},
      {"/no/such/folder/help.CHM", "The file /no/such/folder/help.CHM" + std::string(kMissingTail)},
      {program_.string() + "/", program_.string() + "/ is not a valid HTML Help file."},
      {"notes.txt", "notes.txt is not a valid HTML Help file."},
      {"", " is not a valid HTML Help file."},
  };
  for (const Case& c : cases) {
    messages_.clear();
    host_.requests.clear();
    help_.SetCHMFile(c.chmFile);
    help_.HHDisplayTopicID(0);
    ASSERT_EQ(messages_.size(), 1u) << c.chmFile;
    EXPECT_EQ(messages_[0].text, c.message);
    EXPECT_EQ(messages_[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(messages_[0].caption, "HTML Help Class");
    EXPECT_TRUE(host_.requests.empty());
  }
  // A folder named like a help file is not one.
  fs::create_directories(program_ / "folder.chm");
  messages_.clear();
  help_.SetCHMFile((program_ / "folder.chm").string());
  help_.HHDisplayContents(0);
  // The name is valid and the path exists, so this message shows that a regular file is required.
  EXPECT_EQ(Texts(), std::vector<std::string>{"The file " + (program_ / "folder.chm").string() + kMissingTail});
}

TEST_F(HtmlHelpTest, EnsureFileExistsCompletesFromTheRegistryElseTheProgramFolder) {
  const std::string inProgram = Touch(program_ / "Tools.chm");
  const std::string elsewhere = Touch(root_ / "shared" / "Tools.chm");
  // Not registered: the program folder.
  std::string file = "Tools.chm";
  EXPECT_TRUE(help_.EnsureFileExists(file));
  EXPECT_EQ(file, inProgram);
  // Registered (as HHRegister writes it: the folder with a trailing "/").
  ASSERT_TRUE(profile::WriteString("HTML Help", "tools.CHM", (root_ / "shared").string() + "/", "HTMLHELP.INI"));
  file = "Tools.chm";
  EXPECT_TRUE(help_.EnsureFileExists(file));
  // Both folders hold a Tools.chm, so this shows that the registered folder goes before the
  // program folder.
  EXPECT_EQ(file, elsewhere);
  // The lookup ignores case and leaves the registered spelling behind, not the one that was asked
  // for.
  EXPECT_EQ(help_.HHRegFileName(), "tools.CHM");
  // A path is left as it is; its name matches without regard to case.
  file = (program_ / "TOOLS.CHM").string();
  EXPECT_TRUE(help_.EnsureFileExists(file));
  // The path comes back in the spelling found on disk, "Tools.chm" for "TOOLS.CHM".
  EXPECT_EQ(file, inProgram);
  EXPECT_TRUE(messages_.empty());
  file = (program_ / "Other.chm").string();
  EXPECT_FALSE(help_.EnsureFileExists(file));
  EXPECT_EQ(Texts(), std::vector<std::string>{"The file " + file + kMissingTail});
}

TEST_F(HtmlHelpTest, DisplayUsesTheRegisteredFolderOfABareName) {
  const std::string registered = Touch(root_ / "shared" / "QBX2018.chm");
  help_.HHRegister(registered);
  EXPECT_TRUE(messages_.empty());
  // The program folder holds no such file, so the bare name can be found only through the
  // registration.
  help_.SetCHMFile("QBX2018.chm");
  help_.SetHHWindow("Main");
  help_.HHDisplayTopicID(0);
  ASSERT_EQ(host_.requests.size(), 1u);
  EXPECT_EQ(host_.requests[0].file, registered + ">Main");
  EXPECT_EQ(help_.CHMFile(), registered);  // completed in place
}

TEST_F(HtmlHelpTest, RegistryStoreRegisterCheckUnregister) {
  const std::string chm = Touch(root_ / "shared" / "Shop.chm");
  const fs::path store = root_ / "windows" / "HTMLHELP.INI";

  // A name that is not registered gives empty results and 0, without a message; the list is still
  // empty further down.
  help_.HHCheckRegistry(chm);
  EXPECT_EQ(help_.HHRegFileName(), "");
  EXPECT_EQ(help_.HHRegFilePath(), "");
  EXPECT_EQ(help_.HHRegFileExists(), 0);

  help_.HHRegister(chm);
  // The store maps the bare file name to its folder, and the folder keeps its trailing "/" so that
  // the name can be appended directly.
  EXPECT_EQ(profile::GetString("HTML Help", "Shop.chm", "", store.string()),
            (root_ / "shared").string() + "/");
  // Since the return value tells nothing, the outcome has to be read from the three HHReg
  // properties below.
  EXPECT_FALSE(help_.HHCheckRegistry(chm));  // its own result is always false
  EXPECT_EQ(help_.HHRegFileName(), "Shop.chm");
  EXPECT_EQ(help_.HHRegFilePath(), (root_ / "shared").string() + "/");
  EXPECT_EQ(help_.HHRegFileExists(), -1);
  EXPECT_TRUE(messages_.empty());

  // The bare name is enough to find the existing entry, which is left alone.
  help_.HHRegister("Shop.chm");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text,
            "The file Shop.chm is already registered.  HHRegister will not be run as no action need be taken.");
  EXPECT_EQ(messages_[0].icon, MessageIcon::Information);

  // A registered file that is gone: the check says so.
  messages_.clear();
  fs::remove(chm);
  help_.HHCheckRegistry("Shop.chm");
  EXPECT_EQ(help_.HHRegFileName(), "Shop.chm");
  // Being registered and existing are separate answers: the name is still found, but the file is
  // not there.
  EXPECT_EQ(help_.HHRegFileExists(), 0);
  // Only "Shop.chm" was passed, so the full path in the message comes from the registered folder.
  EXPECT_EQ(Texts(), std::vector<std::string>{"The file " + chm + kMissingTail});

  messages_.clear();
  // An entry can be removed even though its file is already gone.
  help_.HHUnRegister(chm);
  EXPECT_EQ(help_.HHRegFileName(), "");
  EXPECT_TRUE(profile::GetKeys("HTML Help", store.string()).empty());
  // The entry was removed just above, so a second call has nothing to do and says so.
  help_.HHUnRegister(chm);
  EXPECT_EQ(messages_.back().text, "The file " + chm +
                                       " is not registered.  HHUnRegister will not be run as no action need be taken.");

  // Names the class refuses, and missing files, register nothing.
  messages_.clear();
  help_.HHRegister("");
  help_.HHRegister("readme.txt");
  help_.HHRegister((root_ / "gone.chm").string());
  // Three calls give two messages: the empty name is refused in silence.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"readme.txt is not a valid HTML Help file.",
                                               "The file " + (root_ / "gone.chm").string() + kMissingTail}));
  EXPECT_TRUE(profile::GetKeys("HTML Help", store.string()).empty());
}

TEST_F(HtmlHelpTest, RegisteredFolderMayNameEnvironmentVariables) {
  Touch(root_ / "shared" / "Env.chm");
  ::setenv("QBX_TEST_HELP_ROOT", root_.c_str(), 1);
  // The entry is written directly, to put a variable between percent signs into the stored folder.
  ASSERT_TRUE(profile::WriteString("HTML Help", "Env.chm", "%QBX_TEST_HELP_ROOT%/shared/", "HTMLHELP.INI"));
  help_.HHCheckRegistry("Env.chm");
  EXPECT_EQ(help_.HHRegFilePath(), root_.string() + "/shared/");
  // The file is found only if the variable was replaced before the check on disk.
  EXPECT_EQ(help_.HHRegFileExists(), -1);
  ::unsetenv("QBX_TEST_HELP_ROOT");
}

TEST_F(HtmlHelpTest, RegisterReportsAStoreThatCannotBeMade) {
  const std::string chm = Touch(root_ / "Shop.chm");
  // A regular file cannot hold a folder, so creating "blocker/windows" has to fail.
  Touch(root_ / "blocker");  // a file where the store's folder should be
  ::setenv("QBX_WINDOWS_DIR", (root_ / "blocker" / "windows").c_str(), 1);
  help_.HHRegister(chm);
  // The failure comes back as a message; no exception reaches the caller.
  EXPECT_EQ(Texts(), std::vector<std::string>{"HTML Help Class: HHRegister Error"});
}

TEST_F(HtmlHelpTest, TextPopupFromTheTextGivenThenStyleReset) {
  // Type 4 takes the text from HHPopupText, so the request names no file and its textId stays 0.
  help_.SetHHPopupType(4);
  help_.SetHHPopupText("Diameter of the bolt circle");
  help_.SetHHPopupTextFont("DejaVu Sans");
  help_.SetHHPopupTextSize("12");
  help_.SetHHPopupTextBold(-1);
  help_.SetHHPopupTextItalic(-1);
  help_.SetHHPopupTextUnderline(-1);
  help_.SetHHPopupTextColor(0x0000FF);
  help_.SetHHPopupBackColor(0xFFFFFF);
  help_.SetHHPopupCustomTextColor(0x112233);
  help_.SetHHPopupCustomBackColor(0x445566);
  help_.HHDisplayPopup(9);
  ASSERT_EQ(host_.requests.size(), 1u);
  const HelpRequest& first = host_.requests[0];
  EXPECT_EQ(first.command, HelpCommand::DisplayTextPopup);
  EXPECT_FALSE(first.file.has_value());
  EXPECT_EQ(first.owner, 9u);
  EXPECT_EQ(first.popup.size, 52);
  EXPECT_EQ(first.popup.text, "Diameter of the bolt circle");
  EXPECT_EQ(first.popup.textId, 0u);
  EXPECT_EQ(first.popup.position.x, 120);
  EXPECT_EQ(first.popup.position.y, 45);
  // The font is one string of name, size, "ascii" and the chosen styles, with spaces between the
  // styles. Without styles it ends in a comma and a space, as in "Arial, 10, ascii, " below.
  EXPECT_EQ(first.popup.font, "DejaVu Sans, 12, ascii, Bold Italic Underline");
  EXPECT_EQ(first.popup.textColor, 0x0000FF);  // custom colours not chosen
  EXPECT_EQ(first.popup.backColor, 0xFFFFFF);
  EXPECT_EQ(first.popup.marginLeft, -1);
  EXPECT_EQ(first.popup.marginBottom, -1);

  // The second popup, without new settings: font, size, style and colours
  // are back to their defaults; type and text stay.
  help_.HHDisplayPopup(9);
  ASSERT_EQ(host_.requests.size(), 2u);
  const TextPopup& second = host_.requests[1].popup;
  EXPECT_EQ(second.text, "Diameter of the bolt circle");
  EXPECT_EQ(second.font, "Arial, 10, ascii, ");
  EXPECT_EQ(second.textColor, 0);
  EXPECT_EQ(second.backColor, 0);

  // The custom-colour choice survives the reset and picks the custom pair.
  help_.SetHHPopupCustomColors(-1);
  help_.SetHHPopupCustomTextColor(0x010203);
  help_.SetHHPopupCustomBackColor(-1);
  help_.HHDisplayPopup(9);
  EXPECT_EQ(help_.HHPopupCustomColors(), -1);
  EXPECT_EQ(host_.requests[2].popup.textColor, 0x010203);
  // The -1 is passed on unchanged and not replaced by a default colour.
  EXPECT_EQ(host_.requests[2].popup.backColor, -1);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(HtmlHelpTest, TextPopupFromThePopupFileOfTheHelpFile) {
  StartUpSettings();
  const std::string chm = Touch(program_ / "QBX2018.chm");
  // Type 1 takes the text by its number from the popup file stored inside the help file.
  help_.SetHHPopupType(1);
  help_.SetHHPopupID(2);
  help_.SetHHPopupCustomColors(-1);
  help_.SetHHPopupCustomBackColor(-1);
  help_.SetHHPopupCustomTextColor(-1);
  help_.SetHHPopupTextSize("8");
  help_.HHDisplayPopup(0);
  ASSERT_EQ(host_.requests.size(), 1u);
  const HelpRequest& r = host_.requests[0];
  // The address joins help file and popup file with "::/". The ">Main" suffix is left out although
  // a window type is set.
  EXPECT_EQ(r.file, chm + "::/CSQBX2018.txt");  // no window type
  EXPECT_EQ(r.popup.textId, 2u);
  // No text goes along, so the viewer has to look it up by textId.
  EXPECT_FALSE(r.popup.text.has_value());
  EXPECT_EQ(r.popup.font, "Arial, 8, ascii, ");
  EXPECT_EQ(r.popup.textColor, -1);
  EXPECT_EQ(r.popup.backColor, -1);
  // After the reset the custom colours are 0.
  help_.HHDisplayPopup(0);
  EXPECT_EQ(host_.requests.at(1).popup.textColor, 0);
  EXPECT_EQ(host_.requests.at(1).popup.font, "Arial, 10, ascii, ");
}

TEST_F(HtmlHelpTest, PopupsThatShowNothing) {
  StartUpSettings();
  Touch(program_ / "QBX2018.chm");
  help_.SetHHPopupType(0);
  help_.HHDisplayPopup(0);  // type 0: nothing at all
  help_.SetHHPopupType(4);
  // No text has been set yet, so nothing is sent and no message appears either, as the single
  // message below confirms.
  help_.HHDisplayPopup(0);  // type 4 without text
  EXPECT_TRUE(host_.requests.empty());

  help_.SetHHPopupType(1);
  help_.SetHHPopupFile("CSQBX2018.doc");
  help_.HHDisplayPopup(0);
  EXPECT_TRUE(host_.requests.empty());
  EXPECT_EQ(Texts(), std::vector<std::string>{
                         "The file specified as the text popup source, 'CSQBX2018.doc', is not a valid popup file."});

  // Type 2: the program's string resource (the low 16 bits of the number).
  help_.SetHHPopupType(2);
  // The low 16 bits of 0x10007 are 7, the one id for which the host has a string.
  help_.SetHHPopupID(0x10007);
  help_.HHDisplayPopup(0);
  ASSERT_EQ(host_.requests.size(), 1u);
  EXPECT_EQ(host_.requests[0].popup.text, "Resource seven");
  EXPECT_FALSE(host_.requests[0].file.has_value());
  // Other types: the viewer gets neither file nor text.
  help_.SetHHPopupType(3);
  help_.HHDisplayPopup(0);
  ASSERT_EQ(host_.requests.size(), 2u);
  EXPECT_FALSE(host_.requests[1].popup.text.has_value());
  EXPECT_FALSE(host_.requests[1].file.has_value());
}

TEST_F(HtmlHelpTest, KeywordAndAssociativeLinkLookups) {
  StartUpSettings();
  const std::string chm = Touch(program_ / "QBX2018.chm");
  help_.SetHHKeyword("pocket;speed");
  help_.HHDisplayKeyword(0);
  // The keyword lookup takes two requests: one that opens the help file, then the lookup itself.
  ASSERT_EQ(host_.requests.size(), 2u);
  EXPECT_EQ(host_.requests[0].command, HelpCommand::DisplayTopic);  // opens the file first
  EXPECT_EQ(host_.requests[0].file, chm);                           // without window type
  EXPECT_EQ(host_.requests[0].topic, "");
  const HelpRequest& lookup = host_.requests[1];
  EXPECT_EQ(lookup.command, HelpCommand::KeywordLookup);
  EXPECT_EQ(lookup.file, chm);
  EXPECT_EQ(lookup.link.size, 28);
  EXPECT_EQ(lookup.link.keywords, "pocket;speed");
  // Strings that were never set go out as absent values, not as empty ones.
  EXPECT_FALSE(lookup.link.defaultTopic || lookup.link.messageText || lookup.link.messageTitle);
  // In a lookup the window type travels in the link data and is not appended to the file name.
  EXPECT_EQ(lookup.link.windowType, "Main");
  EXPECT_FALSE(lookup.link.indexOnFail);

  host_.requests.clear();
  help_.SetHHWindow(" ");
  help_.SetHHALink("turning");
  help_.SetHHDefaultURL("intro.htm");
  help_.SetHHMsgText("No topic.");
  help_.SetHHMsgTitle("Lookup");
  help_.HHDisplayALink(0);
  // Here the lookup is the only request, without the opening one seen above.
  ASSERT_EQ(host_.requests.size(), 1u);
  EXPECT_EQ(host_.requests[0].command, HelpCommand::ALinkLookup);
  EXPECT_EQ(host_.requests[0].link.keywords, "turning");
  EXPECT_EQ(host_.requests[0].link.defaultTopic, "intro.htm");
  EXPECT_EQ(host_.requests[0].link.messageText, "No topic.");
  EXPECT_EQ(host_.requests[0].link.messageTitle, "Lookup");
  // A blank window type becomes an absent value, in line with the missing ">" suffix of the
  // display requests.
  EXPECT_FALSE(host_.requests[0].link.windowType.has_value());
}

TEST_F(HtmlHelpTest, WindowHandleMessages) {
  // With no window opened yet, asking for the handle gives 0 and also produces a message.
  EXPECT_EQ(help_.HHWndHandle(), 0u);
  Touch(program_ / "QBX2018.chm");
  StartUpSettings();
  help_.HHDisplayContents(0);
  EXPECT_EQ(help_.HHWndHandle(), 0x5150u);
  // The host now denies that the handle is open, while the class still remembers it.
  host_.openWindow = 0;  // the user closed it
  // The first question after the closing reports it and drops the handle, so the next one gets the
  // message for having no handle.
  EXPECT_EQ(help_.HHWndHandle(), 0u);
  EXPECT_EQ(help_.HHWndHandle(), 0u);  // forgotten
  // Four questions give three messages; the one answered with an open window is silent.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"No HTML Help window handle to retrieve.",
                                               "The last HTML Help window opened has been closed.",
                                               "No HTML Help window handle to retrieve."}));
  EXPECT_EQ(messages_[1].icon, MessageIcon::Information);
}

TEST_F(HtmlHelpTest, CloseAndViewerFailuresNeverReachTheCaller) {
  // Closing needs no help file to be set: the request goes out with an empty file name and no
  // owner.
  help_.HHClose();
  ASSERT_EQ(host_.requests.size(), 1u);
  EXPECT_EQ(host_.requests[0].command, HelpCommand::CloseAll);
  EXPECT_EQ(host_.requests[0].file, "");
  EXPECT_EQ(host_.requests[0].owner, 0u);

  Touch(program_ / "QBX2018.chm");
  StartUpSettings();
  // From here the host throws on each request, and the calls below must neither pass the exception
  // on nor show a message.
  host_.fail = true;
  help_.HHClose();
  help_.HHDisplayTopicID(0);
  help_.SetHHPopupType(4);
  help_.SetHHPopupText("x");
  help_.HHDisplayPopup(0);
  EXPECT_TRUE(messages_.empty());

  // No viewer at all: requests do nothing and say nothing.
  HTMLHelp none(nullptr, [this](const std::string& t, MessageIcon i, const std::string& c) {
    messages_.push_back({t, i, c});
  });
  // The help file exists, so a message about a missing file cannot arise here and the silence has
  // to hold for the missing viewer.
  none.SetCHMFile((program_ / "QBX2018.chm").string());
  none.HHDisplayTopicID(0);
  none.HHDisplayContents(0);
  none.HHClose();
  none.HHInvokeWhatsThisHelp(0);
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(none.HHInstalled(), 0);
}

TEST_F(HtmlHelpTest, VersionsAndMinimumConfiguration) {
  // The answer is -1 with a host set; with a null host, as in the test above, it is 0.
  EXPECT_EQ(help_.HHInstalled(), -1);
  EXPECT_EQ(help_.HHVersion(), "4.74.8702.00");
  EXPECT_EQ(help_.HHFriendlyName(), "1.3");
  EXPECT_EQ(help_.IEVersion(), "6.4.2");
  // A browser version without a known product name gives "unknown" and not an empty string.
  EXPECT_EQ(help_.IEFriendlyName(), "unknown");
  EXPECT_TRUE(help_.HHVerifyMinConfig(26, 273));
  EXPECT_TRUE(help_.HHVerifyMinConfig(16, 256));
  host_.viewerVersion = "4.73.8412.00";
  // The minimum has three parts and the viewer's version four; the extra ".00" must not upset the
  // comparison.
  EXPECT_TRUE(help_.HHVerifyMinConfig(21, 256));   // exactly the minimum "4.73.8412"
  // The first two parts are equal, so the third decides: 8412 is less than 8474.
  EXPECT_FALSE(help_.HHVerifyMinConfig(22, 256));  // needs 4.73.8474
  EXPECT_EQ(help_.HHFriendlyName(), "1.21");
  // 15 is lower than 21, which has just passed, and is still refused, so a lower number does not
  // stand for an easier demand.
  EXPECT_FALSE(help_.HHVerifyMinConfig(15, 256));
  EXPECT_FALSE(help_.HHVerifyMinConfig(16, 300));
  EXPECT_TRUE(messages_.empty());

  HTMLHelp none(nullptr, [this](const std::string& t, MessageIcon i, const std::string& c) {
    messages_.push_back({t, i, c});
  });
  EXPECT_EQ(none.HHVersion(), "");
  EXPECT_EQ(none.IEVersion(), "");
  // The list was empty before these two calls, so each question for a version gives exactly one
  // message when there is no viewer.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Hhctrl.ocx is not registered.  Please install HTML Help.",
                                               "Shdocvw.dll is not registered.  Please install Internet Explorer."}));
  EXPECT_EQ(messages_[0].icon, MessageIcon::Stop);
}

TEST_F(HtmlHelpTest, HelpFileChoicesAndContextHelpMode) {
  // Choice 1 gives a full path in the program folder although no such file was created, choice 2
  // gives a bare file name, and the number 3 gives an empty string.
  EXPECT_EQ(help_.HHSetHelpFile(1), (program_ / "Library.chm").string());
  EXPECT_EQ(help_.HHSetHelpFile(2), "Library.txt");
  EXPECT_EQ(help_.HHSetHelpFile(3), "");
  help_.HHInvokeWhatsThisHelp(33);
  // The window handle reaches the host unchanged, and no display request is needed for it.
  EXPECT_EQ(host_.whatsThis, std::vector<WindowHandle>{33});
}

}  // namespace
}  // namespace qbx::help
