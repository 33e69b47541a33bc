// The machine library editor, the post-processor window and the arc
// tolerance prompt, driven offscreen. Each test has its own folder, which is
// both the Windows folder (WPOSTS.INI) and the current folder (NCCODE.DAT).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/core/command_registry.h"
#include "shell/core/help_service.h"
#include "shell/core/program_state.h"
#include "ncpost/core/machine_library.h"
#include "ncpost/core/post_processor.h"
#include "ncpost/core/starter_library.h"
#include "ncpost/tests/fixtures.h"
#include "ncpost/ui/arc_tolerance_prompt.h"
#include "ncpost/ui/post_processor_window.h"
#include "ncpost/ui/machine_library_editor.h"
#include "platform/testing/ordinary_user.h"
#include "platform/files/atomic_file.h"
#include "platform/profile/profile.h"
#include "platform/testing/temp_folder.h"
#include "shell/ui/prompter.h"
#include "shell/ui/results_form.h"

namespace qbx::ncpost {
namespace {

namespace fs = std::filesystem;
using shell::MessageButtons;
using shell::MessageIcon;
using shell::ScriptedPrompter;
using Kind = ScriptedPrompter::Kind;

// Closes every modal window as soon as it is up, for as long as it lives,
// and keeps what the results windows showed.
class ModalCloser {
 public:
  // One entry per modal window, taken when it is first seen. The prompts count lets a test prove
  // an order: 1 on a results window means one message or input box had already been answered
  // before the results came up.
  struct Seen {
    QString name;         // objectName of the modal window
    QString text;         // the results text, for a results window
    std::size_t prompts;  // prompter calls made before it came up
  };

  // Make the closer before the call that opens a modal window, because that call does not return
  // until the window is closed. The first Poll normally finds nothing and just arms the timer,
  // which then fires inside the modal window's own event loop.
  explicit ModalCloser(const ScriptedPrompter* prompter) : state_(std::make_shared<State>()) {
    state_->prompter = prompter;
    Poll(state_);
  }
  // Raises a flag and nothing more. The pending timer holds its own reference to the shared State,
  // so it can still fire after this object is gone; it then sees stop, returns and does not arm
  // itself again.
  ~ModalCloser() { state_->stop = true; }
  ModalCloser(const ModalCloser&) = delete;
  ModalCloser& operator=(const ModalCloser&) = delete;

  const std::vector<Seen>& Windows() const { return state_->seen; }
  // Filters by object name, so a test can count results windows apart from other modal windows.
  // Tests that expect no window of whatever kind look at Windows() instead.
  std::vector<Seen> Results() const {
    std::vector<Seen> out;
    for (const Seen& s : state_->seen) {
      if (s.name == QLatin1String("ResultsForm")) out.push_back(s);
    }
    return out;
  }
  // Runs action on the next modal window before it is closed.
  void OnNext(std::function<void(QWidget*)> action) { state_->next = std::move(action); }

 private:
  // Shared between the closer and its timer callback, since either may outlive the other. The
  // prompter is only borrowed and is not touched once stop is set, so it has to live as long as
  // the closer does.
  struct State {
    bool stop = false;
    const ScriptedPrompter* prompter = nullptr;
    std::vector<Seen> seen;
    std::function<void(QWidget*)> next;
  };
  // One polling step: record the active modal window, run the one-shot action, close the window,
  // then arm the next step. The timer is armed last, so an action that runs an event loop of its
  // own cannot start a second poll in the middle of this one.
  static void Poll(const std::shared_ptr<State>& s) {
    if (s->stop) return;
    if (QWidget* w = QApplication::activeModalWidget()) {
      // The prompter calls are counted before the action runs, so calls the action causes do not
      // change the number. Without a prompter the count is 0.
      Seen seen{w->objectName(), QString(), s->prompter ? s->prompter->Calls().size() : 0};
      if (auto* results = qobject_cast<shell::ResultsForm*>(w)) seen.text = results->Text();
      s->seen.push_back(seen);
      if (s->next) {
        // The action is moved out and the slot set to null before the call, so it serves one
        // window only and may itself set the action for the next one. The explicit null is needed
        // because a moved-from std::function has an unspecified state.
        auto action = std::move(s->next);
        s->next = nullptr;
        action(w);
      }
      // The action may already have closed the dialog through a button, a key or close().
      // Rejecting only a dialog that is still visible leaves that way out as the one under test.
      if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) dialog->reject();
    }
    // A single shot that is armed again at each step keeps polling inside whichever event loop is
    // running, including the nested loop of a modal window, without a timer object that would need
    // an owner.
    QTimer::singleShot(10, [s] { Poll(s); });
  }
  std::shared_ptr<State> state_;
};

// Gives each test a private folder, a recorded help service and scripted answers for message and
// input boxes. Three of the things it changes are process-wide (environment variable, current
// folder, help service), so SetUp remembers or replaces them and TearDown puts them back.
class PostWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value is copied into a string at once, because the setenv that follows may invalidate
    // the pointer getenv returned. An unset variable leaves the optional empty, which is different
    // from a variable set to an empty text.
    if (const char* old = std::getenv("QBX_WINDOWS_DIR")) oldWindows_ = old;
    ::setenv("QBX_WINDOWS_DIR", dir_.c_str(), 1);
    oldCwd_ = fs::current_path();
    // The old folder is read first, as it cannot be recovered after the change. Tests can then
    // write NCCODE.DAT with Put and have the post find it by its bare name.
    fs::current_path(dir_);
    shell::SetHelpService(&help_);
    // The current machine is program-wide state and would otherwise carry over from an earlier
    // test, where it would decide which entry the post window selects.
    shell::Program().CurrentMachine.clear();
  }
  // The windows go first, while the help service, the prompter and the folder they may use still
  // exist. Either Existing() may be null, and deleting null does nothing.
  void TearDown() override {
    delete MachineLibraryEditor::Existing();
    delete PostProcessorWindow::Existing();
    // A window that unloaded itself with a deferred delete is still waiting here, since no event
    // loop runs between tests. Sending those events now keeps it from living on into the next
    // test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shell::SetHelpService(nullptr);
    // The process has to leave the test folder before the members are destroyed, temp_ among them.
    fs::current_path(oldCwd_);
    if (oldWindows_) {
      ::setenv("QBX_WINDOWS_DIR", oldWindows_->c_str(), 1);
    } else {
      ::unsetenv("QBX_WINDOWS_DIR");
    }
  }

  void Put(const std::string& name, std::string_view bytes) {
    // Binary mode keeps the bytes exactly as given, so CR LF pairs in the texts stay as they are.
    // An existing file is replaced, and the temporary stream closes at the end of the statement,
    // so the file is complete when Put returns.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string Key(const std::string& section, const std::string& key) {
    // The default text tells an absent key from one with an empty value. The value comes back
    // without its leading blank: a line "MTYPE= 2" gives "2", so tests that care about the blank
    // read the file's bytes instead.
    return profile::GetString(section, key, "<missing>", kMachineLibraryFile);
  }

  template <typename W>
  static W* Find(QWidget* form, const char* name) {
    // The expectation prints the control's name before the caller uses the pointer, so a renamed
    // control shows up by name in the log. Object names are matched with their case.
    W* w = form->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  // The order of these members matters. dir_ is built from temp_, and override_ takes prompter_,
  // so each must be declared after what it uses; destruction runs the other way round and ends the
  // override before the prompter goes.
  qbx::tests::TempFolder temp_{"qbx-postui"};
  fs::path dir_ = temp_.Path();
  fs::path oldCwd_;
  std::optional<std::string> oldWindows_;
  shell::RecordingHelpService help_;
  ScriptedPrompter prompter_;
  shell::PrompterOverride override_{prompter_};
};

// The results text as the results window shows it.
QString Shown(const std::string& text) {
  // Latin-1 turns each byte into exactly one character, so no byte of a post is lost or merged.
  // The explicit length keeps the conversion from stopping at a zero byte, and CR LF becomes LF to
  // match what the window returns.
  QString s = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return s;
}

// Leaves out input boxes, so a test with a tolerance prompt can count its messages separately.
std::vector<ScriptedPrompter::Call> Messages(const ScriptedPrompter& p) {
  return p.CallsOf(Kind::Message);
}

// ---------------------------------------------------------------------------
// Machine library editor

// An empty library stays empty (a missing one is the first start, below).
TEST_F(PostWindowsTest, EditorWithAnEmptyLibraryShowsTheDefaults) {
  // The file must exist, even with no bytes in it: a missing library would make the editor write
  // the starter machines, and the list would not be empty.
  Put(kMachineLibraryFile, "");
  MachineLibraryEditor form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("NC-Code Generator Setup"));
  EXPECT_TRUE(form.MachineNames().isEmpty());
  EXPECT_EQ(Find<QComboBox>(&form, "Mname")->currentText(), QString());
  EXPECT_EQ(Find<QComboBox>(&form, "Machtype")->currentText(), QStringLiteral("Mill"));
  EXPECT_TRUE(Find<QRadioButton>(&form, "Babs")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(&form, "Bdecimal")->isChecked());
  // Numbers are shown with a leading blank, so the expected texts are " 3" and " 4", not "3" and
  // "4". The motion codes further down are plain text and have no blank.
  EXPECT_EQ(Find<QLineEdit>(&form, "Digl")->text(), QStringLiteral(" 3"));
  EXPECT_EQ(Find<QLineEdit>(&form, "Digr")->text(), QStringLiteral(" 4"));
  EXPECT_EQ(Find<QComboBox>(&form, "Lformat")->currentIndex(), 3);
  EXPECT_TRUE(Find<QRadioButton>(&form, "Arctype5")->isChecked());
  EXPECT_EQ(Find<QLineEdit>(&form, "RapCode")->text(), QStringLiteral("G00"));
  EXPECT_EQ(Find<QLineEdit>(&form, "Lincode")->text(), QStringLiteral("G01"));
  EXPECT_EQ(Find<QLineEdit>(&form, "CWcode")->text(), QStringLiteral("G02"));
  EXPECT_EQ(Find<QLineEdit>(&form, "CCwcode")->text(), QStringLiteral("G03"));
  EXPECT_TRUE(Find<QCheckBox>(&form, "Bseq")->isChecked());
  EXPECT_EQ(Find<QLineEdit>(&form, "StartSeq")->text(), QStringLiteral(" 10"));
  EXPECT_EQ(Find<QLineEdit>(&form, "FeedDigits")->text(), QStringLiteral(" 2"));
  EXPECT_FALSE(Find<QCheckBox>(&form, "Bred")->isChecked());
  // The defaults appear here because there is no machine to load, not because a value in the file
  // was unusable, so no control may carry the mark that tells the user of a replaced value.
  for (QWidget* w : form.findChildren<QWidget*>()) EXPECT_FALSE(MachineLibraryEditor::IsMarked(w)) << w->objectName().toStdString();
  EXPECT_EQ(fs::file_size(dir_ / kMachineLibraryFile), 0u);  // loading writes nothing
}

TEST_F(PostWindowsTest, EditorCaptionsAndLists) {
  // No library is put, so the editor opens on the starter library. The captions hold only while a
  // machine other than a DXF one is shown, since that type renames the coordinate frame and its
  // two buttons.
  MachineLibraryEditor form;
  const std::map<std::string, QString> captions = {
      {"Frame3D1", "Machine Name"},       {"Frame3D9", "Machine Type"},
      {"Frame3D13", "Coordinate Mode"},   {"Frame3D2", "Format"},
      {"Frame3D3", "Digits Left"},        {"Frame3D4", "Digits Right"},
      {"Frame3D10", "Lathe -X- Format"},  {"Frame3D5", "Arc Center Type"},
      {"Frame3D14", "Special"},           {"Frame3D6", "Rapid Code"},
      {"Frame3D7", "Linear Code"},        {"Frame3D8", "Clockwise"},
      {"frame3d15", "Counter Clockwise"}, {"Frame3D11", "Sequence Numbers"},
      {"Frame3D12", "Feedrate Digits"},
  };
  // The keys of the table are object names and the lookup minds the case, which is why "frame3d15"
  // stands among the "Frame3D" names and "arctype1" among the "Arctype" ones further down.
  for (const auto& [name, caption] : captions) {
    EXPECT_EQ(Find<QGroupBox>(&form, name.c_str())->title(), caption) << name;
  }
  const std::map<std::string, QString> texts = {
      {"Babs", "Abs"},
      {"Binc", "Incr"},
      {"Bdecimal", "Decimal"},
      {"BLzeros", "Leading Zeros"},
      {"BTzeros", "Trailing Zeros"},
      {"BLTzeros", "Leading && Trailing"},
      {"arctype1", " Distance From Tool to Arc Center"},
      {"Arctype2", " Distance from Arc Center to Tool"},
      {"Arctype3", "Un-Signed Incremental Distance"},
      {"Arctype4", "Absolute Arc Center Coordinates"},
      {"Arctype5", "Radius of Arc \"R\" Values"},
      {"Arctype6", "Use Linear Moves for Arcs"},
      {"Bred", "Output Redundant Positions"},
      {"Bseq", "Output Seq #'s"},
      {"OKbutton", "&Ok"},
      {"CancelButton", "C&ancel"},
      {"SSCommand1", "&Help"},
  };
  // text() returns the caption with its mnemonic marks, so "&Ok" is compared as written. A doubled
  // "&&" is how Qt shows one plain ampersand, as in "Leading && Trailing".
  for (const auto& [name, text] : texts) {
    EXPECT_EQ(Find<QAbstractButton>(&form, name.c_str())->text(), text) << name;
  }
  EXPECT_EQ(Find<QLabel>(&form, "Label1")->text(), QStringLiteral("Start #"));
  QComboBox* type = Find<QComboBox>(&form, "Machtype");
  QStringList types;
  for (int i = 0; i < type->count(); ++i) types << type->itemText(i);
  // The order of the items is part of the file format: the library stores the index plus one, so
  // "Lathe" at index 1 is saved as MTYPE 2. A new item in the middle would change the meaning of
  // existing files.
  EXPECT_EQ(types, (QStringList{"Mill", "Lathe", "DXF File", "Print File", "Bendix Mill"}));
  EXPECT_FALSE(type->isEditable());
  QComboBox* lathe = Find<QComboBox>(&form, "Lformat");
  QStringList lathes;
  for (int i = 0; i < lathe->count(); ++i) lathes << lathe->itemText(i);
  // Here the index itself is stored, without adding one: the first item is LXFORMAT 0 and the
  // default, the last item, is LXFORMAT 3.
  EXPECT_EQ(lathes, (QStringList{"Out 2\" Dia as X2.0", "Out 2\" Dia as X1.0",
                                 "Out 2\" Dia as X-1.0", "Out 2\" Dia as X-2.0"}));
  EXPECT_TRUE(Find<QComboBox>(&form, "Mname")->isEditable());

  QTest::mouseClick(Find<QPushButton>(&form, "SSCommand1"), Qt::LeftButton);
  // The whole list is compared, so the click must ask for help exactly once. The editor's topic is
  // 50; the post window asks for topic 8.
  EXPECT_EQ(help_.topics, std::vector<int>{50});
}

// Which frames each machine type enables (true = enabled), and the captions
// of the coordinate mode.
struct EnableCase {
  // The index counts from 0, one below the MTYPE value in the file. Below, codes stands for the
  // arc center frame together with the four motion code frames, and format for the format frame
  // with both digit frames, since each group switches as one.
  int type;  // Machtype index
  bool coordinate, format, lathe, codes, sequence, feed, special;
  const char* modeFrame;
  const char* abs;
  const char* inc;
};

TEST_F(PostWindowsTest, EnableTablePerMachineType) {
  // Only the lathe row enables the lathe X format, and only the DXF row changes the captions. The
  // print file row leaves nothing but the coordinate mode enabled, while the DXF row keeps the
  // special frame as well.
  const EnableCase cases[] = {
      {0, true, true, false, true, true, true, true, "Coordinate Mode", "Abs", "Incr"},
      {1, true, true, true, true, true, true, true, "Coordinate Mode", "Abs", "Incr"},
      {2, true, false, false, false, false, false, true, "DXF File Mode", "Mill", "Lathe"},
      {3, true, false, false, false, false, false, false, "Coordinate Mode", "Abs", "Incr"},
      {4, true, true, false, true, true, true, true, "Coordinate Mode", "Abs", "Incr"},
  };
  MachineLibraryEditor form;
  QComboBox* type = Find<QComboBox>(&form, "Machtype");
  auto enabled = [&](const char* name) { return Find<QGroupBox>(&form, name)->isEnabled(); };
  // From every type to every other, so that nothing a type sets sticks.
  for (const EnableCase& from : cases) {
    for (const EnableCase& c : cases) {
      // The starting type is set again for each pair, so all 25 combinations begin from a known
      // state. When both are the same, the second call changes nothing and the check sees the
      // state the first call left.
      type->setCurrentIndex(from.type);
      type->setCurrentIndex(c.type);
      SCOPED_TRACE(testing::Message() << "from " << from.type << " to " << c.type);
      EXPECT_EQ(enabled("Frame3D13"), c.coordinate);
      for (const char* f : {"Frame3D2", "Frame3D3", "Frame3D4"}) EXPECT_EQ(enabled(f), c.format) << f;
      EXPECT_EQ(enabled("Frame3D10"), c.lathe);
      for (const char* f : {"Frame3D5", "Frame3D6", "Frame3D7", "Frame3D8", "frame3d15"}) {
        EXPECT_EQ(enabled(f), c.codes) << f;
      }
      EXPECT_EQ(enabled("Frame3D11"), c.sequence);
      EXPECT_EQ(enabled("Frame3D12"), c.feed);
      EXPECT_EQ(enabled("Frame3D14"), c.special);
      // The name and type frames stay enabled for each type; if the type frame were disabled by
      // one of them, the user could not switch away again.
      EXPECT_TRUE(enabled("Frame3D1"));
      EXPECT_TRUE(enabled("Frame3D9"));
      for (const char* b : {"OKbutton", "CancelButton", "SSCommand1"}) {
        EXPECT_TRUE(Find<QPushButton>(&form, b)->isEnabled()) << b;
      }
      EXPECT_EQ(Find<QGroupBox>(&form, "Frame3D13")->title(), QString::fromLatin1(c.modeFrame));
      EXPECT_EQ(Find<QRadioButton>(&form, "Babs")->text(), QString::fromLatin1(c.abs));
      EXPECT_EQ(Find<QRadioButton>(&form, "Binc")->text(), QString::fromLatin1(c.inc));
    }
  }
}

// One control set to a value other than its default: the key it writes, and
// that a freshly loaded editor shows it again.
struct RoundTripCase {
  // The name serves as the case label, the machine name and the section the values are read back
  // from, so it has to be unique in the table.
  const char* name;
  const char* key;
  const char* written;  // the value in the file
  std::function<void(MachineLibraryEditor&)> set;
  std::function<bool(MachineLibraryEditor&)> shown;
};

template <typename W>
W* Child(MachineLibraryEditor& f, const char* name) {
  // Matches by class as well as by name, and a base class will do: asking for QAbstractButton
  // finds radio buttons, check boxes and push buttons alike. Unlike Find it reports nothing when
  // the control is absent.
  return f.findChild<W*>(QString::fromLatin1(name));
}

std::function<void(MachineLibraryEditor&)> Click(const char* name) {
  // Only the pointer to the name is captured, so callers must pass text that outlives the returned
  // function. The string literals in the tables do. The same holds for the helpers that follow.
  return [name](MachineLibraryEditor& f) { Child<QAbstractButton>(f, name)->click(); };
}
std::function<bool(MachineLibraryEditor&)> Checked(const char* name, bool on = true) {
  // The second argument allows a check for "not set": the sequence number box is on by default, so
  // clicking it is expected to leave it off.
  return [name, on](MachineLibraryEditor& f) { return Child<QAbstractButton>(f, name)->isChecked() == on; };
}
std::function<void(MachineLibraryEditor&)> Pick(const char* name, int index) {
  return [name, index](MachineLibraryEditor& f) { Child<QComboBox>(f, name)->setCurrentIndex(index); };
}
std::function<bool(MachineLibraryEditor&)> Picked(const char* name, int index) {
  return [name, index](MachineLibraryEditor& f) { return Child<QComboBox>(f, name)->currentIndex() == index; };
}
std::function<void(MachineLibraryEditor&)> Type(const char* name, const char* text) {
  // Replaces the whole content without needing the focus or a visible window. Tests that depend on
  // real typing send key presses instead.
  return [name, text](MachineLibraryEditor& f) { Child<QLineEdit>(f, name)->setText(QString::fromLatin1(text)); };
}
std::function<bool(MachineLibraryEditor&)> Holds(const char* name, const char* text) {
  return [name, text](MachineLibraryEditor& f) {
    // Compares the exact text, leading blank included: a "5" that was typed and saved is shown by
    // the next editor as " 5".
    return Child<QLineEdit>(f, name)->text() == QString::fromLatin1(text);
  };
}

TEST_F(PostWindowsTest, EachSettingRoundTripsThroughItsKey) {
  // Each row changes one setting. Digits are written as clean numbers, so " 2 " is saved as 2,
  // while the start number is written as typed: "+5" goes into the file as "+5" and is shown as "
  // 5" after loading.
  const RoundTripCase cases[] = {
      {"lathe", "MTYPE", "2", Pick("Machtype", 1), Picked("Machtype", 1)},
      {"dxf", "MTYPE", "3", Pick("Machtype", 2), Picked("Machtype", 2)},
      {"print", "MTYPE", "4", Pick("Machtype", 3), Picked("Machtype", 3)},
      {"bendix", "MTYPE", "5", Pick("Machtype", 4), Picked("Machtype", 4)},
      {"leading", "FORMAT", "2", Click("BLzeros"), Checked("BLzeros")},
      {"trailing", "FORMAT", "3", Click("BTzeros"), Checked("BTzeros")},
      {"both", "FORMAT", "4", Click("BLTzeros"), Checked("BLTzeros")},
      {"incremental", "ABSINC", "2", Click("Binc"), Checked("Binc")},
      {"digl", "DIGL", "5", Type("Digl", "5"), Holds("Digl", " 5")},
      {"digr", "DIGR", "2", Type("Digr", " 2 "), Holds("Digr", " 2")},
      {"x2", "LXFORMAT", "0", Pick("Lformat", 0), Picked("Lformat", 0)},
      {"x1", "LXFORMAT", "1", Pick("Lformat", 1), Picked("Lformat", 1)},
      {"x-1", "LXFORMAT", "2", Pick("Lformat", 2), Picked("Lformat", 2)},
      {"arc1", "ARCTYPE", "1", Click("arctype1"), Checked("arctype1")},
      {"arc2", "ARCTYPE", "2", Click("Arctype2"), Checked("Arctype2")},
      {"arc3", "ARCTYPE", "3", Click("Arctype3"), Checked("Arctype3")},
      {"arc4", "ARCTYPE", "4", Click("Arctype4"), Checked("Arctype4")},
      {"arc6", "ARCTYPE", "6", Click("Arctype6"), Checked("Arctype6")},
      {"rapid", "RAPCODE", "G0", Type("RapCode", "G0"), Holds("RapCode", "G0")},
      {"linear", "LINCODE", "G1", Type("Lincode", "G1"), Holds("Lincode", "G1")},
      {"cw", "CWCODE", "G2", Type("CWcode", "G2"), Holds("CWcode", "G2")},
      {"ccw", "CCWCODE", "G3", Type("CCwcode", "G3"), Holds("CCwcode", "G3")},
      {"noseq", "SEQOUT", "0", Click("Bseq"), Checked("Bseq", false)},
      {"start", "STARTSEQ", "+5", Type("StartSeq", "+5"), Holds("StartSeq", " 5")},
      {"start 100", "STARTSEQ", "100", Type("StartSeq", "100"), Holds("StartSeq", " 100")},
      {"feed", "FDIGITS", "3", Type("FeedDigits", "3"), Holds("FeedDigits", " 3")},
      {"redundant", "REDUN", "1", Click("Bred"), Checked("Bred")},
  };
  // What every other key holds after saving a machine left at the defaults.
  const std::map<std::string, std::string> defaults = {
      {"MTYPE", "1"},     {"FORMAT", "1"},    {"ABSINC", "1"},    {"DIGL", "3"},
      {"DIGR", "4"},      {"LXFORMAT", "3"},  {"ARCTYPE", "5"},   {"RAPCODE", "G00"},
      {"LINCODE", "G01"}, {"CWCODE", "G02"},  {"CCWCODE", "G03"}, {"SEQOUT", "1"},
      {"STARTSEQ", "10"}, {"FDIGITS", "2"},   {"REDUN", "0"},
  };
  // Emptied once, before the loop, and not for each case: the library grows by one machine per
  // row, so each save also has to keep the machines already in the list.
  Put(kMachineLibraryFile, "");
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.name);
    {
      MachineLibraryEditor form;  // shows the first machine of the list: start from the defaults
      // From the second case on the editor opens with the first saved machine, "lathe", whose
      // MTYPE is 2. Without this reset that setting would leak into the later machines and the
      // comparison with the defaults would fail.
      form.ShowFields(MachineFields{});
      // The name is only typed, not committed, so these saves also show that Ok adds a new name to
      // the list by itself.
      Child<QComboBox>(form, "Mname")->setEditText(QString::fromLatin1(c.name));
      c.set(form);
      form.OkClicked();
      EXPECT_FALSE(form.isVisible());
    }
    // All fifteen keys are compared and only the row's own key may differ from the default. This
    // catches a control that writes to a second key as well as one that writes to the wrong key.
    for (const auto& [key, value] : defaults) {
      EXPECT_EQ(Key(c.name, key), key == c.key ? std::string(c.written) : value) << key;
    }
    // The file's lines in the order the editor writes them, numbers with
    // their leading blank.
    EXPECT_EQ(profile::GetKeys(c.name, kMachineLibraryFile),
              (std::vector<std::string>{"MTYPE", "FORMAT", "ABSINC", "DIGL", "DIGR", "LXFORMAT",
                                        "ARCTYPE", "RAPCODE", "LINCODE", "CWCODE", "CCWCODE",
                                        "SEQOUT", "STARTSEQ", "FDIGITS", "REDUN"}));
    MachineLibraryEditor again;
    Child<QComboBox>(again, "Mname")->setCurrentText(QString::fromLatin1(c.name));
    // A new editor reads the file afresh but opens on the first machine, so the row's section is
    // loaded by name before its control is checked.
    again.LoadMachineSection(QString::fromLatin1(c.name));
    EXPECT_TRUE(c.shown(again));
  }
  // Every machine went into the list, in order.
  MachineLibraryEditor form;
  QStringList expected;
  for (const RoundTripCase& c : cases) expected << QString::fromLatin1(c.name);
  EXPECT_EQ(form.MachineNames(), expected);
  // There are 27 rows, so the stored number must be 27.
  EXPECT_EQ(Key("Machine Names", "Number"), std::to_string(std::size(cases)));
  std::ifstream in(dir_ / kMachineLibraryFile, std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The bytes are checked directly because reading through Key drops the blank after the equals
  // sign. "MTYPE= 2" with its blank is the layout being kept here.
  EXPECT_NE(file.find("[lathe]\r\nMTYPE= 2\r\nFORMAT= 1\r\nABSINC= 1\r\nDIGL= 3\r\n"), std::string::npos);
  EXPECT_NE(file.find("STARTSEQ=100\r\n"), std::string::npos);  // as typed
}

// A machine is saved whole or not at all: a save that cannot be written says
// why, keeps the dialog with what was typed and leaves the old library.
TEST_F(PostWindowsTest, AFailedSaveKeepsTheDialogAndTheOldLibrary) {
  const std::string old = "[Machine Names]\r\nNumber= 1\r\nM1=MILL\r\n\r\n[MILL]\r\nRAPCODE=G00\r\n";
  Put(kMachineLibraryFile, old);
  MachineLibraryEditor form;
  // The dialog has to be visible before Ok, or isVisible() afterwards could not tell a dialog that
  // was kept from one that was closed.
  form.show();
  Child<QComboBox>(form, "Mname")->setEditText(QStringLiteral("MILL"));
  Type("RapCode", "G0")(form);
  Type("Lincode", "G1")(form);
  {
    // The fault lasts only for this block. The first Ok meets the full disk error, and the second
    // Ok further down runs with normal writes again.
    files::ScopedWriteFault fault({0, -1, 0, ENOSPC});
    form.OkClicked();
  }
  EXPECT_TRUE(form.isVisible());
  ASSERT_EQ(Messages(prompter_).size(), 1u);
  EXPECT_TRUE(Messages(prompter_)[0].text.contains(
      QStringLiteral("could not be written: No space left on device")))
      << Messages(prompter_)[0].text.toStdString();
  std::ifstream in(dir_ / kMachineLibraryFile, std::ios::binary);
  // Byte for byte the old content, which rules out a truncated file and one where only some of the
  // keys were updated.
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), old);
  EXPECT_EQ(Child<QLineEdit>(form, "RapCode")->text(), "G0");
  // The same dialog is used again without typing anything, so the two changed codes that now reach
  // the file prove that the failed save kept both.
  form.OkClicked();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(Key("MILL", "RAPCODE"), "G0");
  EXPECT_EQ(Key("MILL", "LINCODE"), "G1");
}

// NC-Code Setup never replaces a machine library the user protected: it
// says why, and the dialog keeps what was typed. Run as a user who is not root.
TEST_F(PostWindowsTest, AWriteProtectedLibraryIsNotReplaced) {
  // The permission bits checked below do not stop root from writing, so under root the save would
  // go through and the test would prove nothing.
  QBX_RUN_AS_ORDINARY_USER();
  const std::string old = "[Machine Names]\r\nNumber= 1\r\nM1=MILL\r\n\r\n[MILL]\r\nRAPCODE=G00\r\n";
  Put(kMachineLibraryFile, old);
  // Only the file is made read-only and its folder stays writable. On a POSIX system a rename over
  // the file needs rights on the folder alone, so a save that replaces files that way has to
  // respect the file's own bits deliberately.
  fs::permissions(dir_ / kMachineLibraryFile, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  MachineLibraryEditor form;
  form.show();
  Child<QComboBox>(form, "Mname")->setEditText(QStringLiteral("MILL"));
  Type("RapCode", "G0")(form);
  form.OkClicked();
  EXPECT_TRUE(form.isVisible());
  ASSERT_EQ(Messages(prompter_).size(), 1u);
  EXPECT_TRUE(Messages(prompter_)[0].text.endsWith(QStringLiteral("could not be written: Permission denied.")))
      << Messages(prompter_)[0].text.toStdString();
  std::ifstream in(dir_ / kMachineLibraryFile, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), old);
  EXPECT_EQ(Child<QLineEdit>(form, "RapCode")->text(), "G0");
}

TEST_F(PostWindowsTest, PickingTypingAndDuplicateNames) {
  // Two kinds of entries must stay out of the list: Machine2 starts with "Not Used" and is a free
  // slot, and Machine4 lies beyond Number, which is 3. That leaves two of the four.
  Put(kMachineLibraryFile,
      "[Machine Names]\r\nNumber= 3\r\nMachine1=Fanuc Mill\r\nMachine2=Not Used\r\n"
      "Machine3=Lathe 2\r\nMachine4=Beyond Number\r\n"
      "[Fanuc Mill]\r\nMTYPE= 1\r\nDIGR= 3\r\n[Lathe 2]\r\nMTYPE= 2\r\nARCTYPE= 1\r\n");
  MachineLibraryEditor form;
  QComboBox* name = Child<QComboBox>(form, "Mname");
  EXPECT_EQ(form.MachineNames(), (QStringList{"Fanuc Mill", "Lathe 2"}));
  EXPECT_EQ(name->currentText(), QStringLiteral("Fanuc Mill"));
  EXPECT_EQ(Child<QLineEdit>(form, "Digr")->text(), QStringLiteral(" 3"));

  // Picking an entry loads its settings.
  name->setCurrentIndex(1);
  // Setting the index from code does not emit activated, which Qt sends only when the user picks
  // an item. It is emitted by hand here to stand for the user's choice.
  emit name->activated(1);
  EXPECT_EQ(Child<QComboBox>(form, "Machtype")->currentIndex(), 1);
  EXPECT_TRUE(Child<QRadioButton>(form, "arctype1")->isChecked());
  EXPECT_TRUE(Child<QGroupBox>(form, "Frame3D10")->isEnabled());

  // A new name is added with the fields as they stand.
  Child<QLineEdit>(form, "Digl")->setText(QStringLiteral("4"));
  // The blanks around the name are there to be trimmed: the list shows "Copy of Lathe" without
  // them.
  name->setEditText(QStringLiteral("  Copy of Lathe "));
  form.CommitName();
  EXPECT_EQ(form.MachineNames(), (QStringList{"Fanuc Mill", "Lathe 2", "Copy of Lathe"}));
  EXPECT_EQ(name->currentIndex(), 2);
  // Still "4" without a leading blank, so the typed text was left alone. Had the editor loaded a
  // section for the new name, the field would show a number from the file or a default, with its
  // blank.
  EXPECT_EQ(Child<QLineEdit>(form, "Digl")->text(), QStringLiteral("4"));

  // A name of the list, in another case, picks that machine.
  name->setEditText(QStringLiteral("fanuc mill"));
  // The name matches "Fanuc Mill" apart from its case, so the list stays at three entries and that
  // machine's settings replace the fields. The 4 typed into Digl for the copy is dropped with
  // them.
  form.CommitName();
  EXPECT_EQ(form.MachineNames().size(), 3);
  EXPECT_EQ(name->currentIndex(), 0);
  EXPECT_EQ(Child<QComboBox>(form, "Machtype")->currentIndex(), 0);
  EXPECT_EQ(Child<QLineEdit>(form, "Digr")->text(), QStringLiteral(" 3"));

  form.OkClicked();
  EXPECT_TRUE(Messages(prompter_).empty());
  // The list is written without gaps: the free slot is gone, "Lathe 2" moves up and the copy takes
  // Machine3. The old Machine4 line has to be removed, or it would return as soon as Number grew.
  EXPECT_EQ(Key("Machine Names", "Number"), "3");
  EXPECT_EQ(Key("Machine Names", "Machine3"), "Copy of Lathe");
  EXPECT_EQ(Key("Machine Names", "Machine4"), "<missing>");  // no entry beyond the list
}

TEST_F(PostWindowsTest, LeavingTheNameFieldAddsTheTypedName) {
  Put(kMachineLibraryFile, "");
  MachineLibraryEditor form;
  form.show();
  // Focus changes reach the controls only in an active window, and adding the name hangs on the
  // name field losing the focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QComboBox* name = Child<QComboBox>(form, "Mname");
  name->lineEdit()->setFocus();
  QTest::keyClicks(name->lineEdit(), QStringLiteral("Haas VF2"));
  Child<QLineEdit>(form, "Digl")->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(form.MachineNames(), QStringList{"Haas VF2"});
  // Leaving it again adds nothing more.
  name->lineEdit()->setFocus();
  Child<QLineEdit>(form, "Digr")->setFocus();
  // The name is now found in the list, so leaving the field a second time selects it instead of
  // adding a twin.
  QCoreApplication::processEvents();
  EXPECT_EQ(form.MachineNames(), QStringList{"Haas VF2"});
}

// One wrong or borderline entry and what Ok makes of it. An empty message means the save is
// accepted, and such rows have no field to return the focus to.
struct RefusalCase {
  const char* what;
  std::function<void(MachineLibraryEditor&)> set;
  const char* message;  // empty: accepted
  const char* focus;    // the field that gets the focus back
};

TEST_F(PostWindowsTest, OkRefusesValuesThePostCannotUse) {
  // Motion codes are compared by meaning: " g 0" equals "G00", with case, blanks and leading zeros
  // ignored, while "G10" is a different code from "G01". Of a clashing pair the message names and
  // quotes the later field, which gets the focus even if the earlier one was edited: RapCode "G2"
  // is reported as Clockwise "G02".
  const RefusalCase cases[] = {
      {"empty name", [](MachineLibraryEditor& f) { Child<QComboBox>(f, "Mname")->setEditText(""); },
       "Enter a name for the machine.", "Mname"},
      {"bracket", [](MachineLibraryEditor& f) { Child<QComboBox>(f, "Mname")->setEditText("A]B"); },
       "A machine name cannot hold \"]\" or \"=\".", "Mname"},
      {"equals", [](MachineLibraryEditor& f) { Child<QComboBox>(f, "Mname")->setEditText("A=B"); },
       "A machine name cannot hold \"]\" or \"=\".", "Mname"},
      // The profile reader strips quotes around a value: "FADAL" would list
      // as FADAL and find no section.
      {"quoted", [](MachineLibraryEditor& f) { Child<QComboBox>(f, "Mname")->setEditText("\"FADAL\""); },
       "A machine name cannot start or end with a double quote (\") or a blank.", "Mname"},
      {"quote at the end", [](MachineLibraryEditor& f) { Child<QComboBox>(f, "Mname")->setEditText("FADAL\""); },
       "A machine name cannot start or end with a double quote (\") or a blank.", "Mname"},
      {"free mark", [](MachineLibraryEditor& f) { Child<QComboBox>(f, "Mname")->setEditText("Not Used 2"); },
       "A machine name cannot start with \"Not Used\": that marks a free entry.", "Mname"},
      {"digl 0", Type("Digl", "0"), "Digits Left must be a whole number from 1 to 9.", "Digl"},
      {"digl text", Type("Digl", "abc"), "Digits Left must be a whole number from 1 to 9.", "Digl"},
      {"digl 3.5", Type("Digl", "3.5"), "Digits Left must be a whole number from 1 to 9.", "Digl"},
      {"digl 10", Type("Digl", "10"), "Digits Left must be a whole number from 1 to 9.", "Digl"},
      {"digr 0 decimal", Type("Digr", "0"),
       "Digits Right must be a whole number from 1 to 9 (the Decimal format needs at least 1).",
       "Digr"},
      {"digr 0 leading",
       [](MachineLibraryEditor& f) {
         // Zero digits to the right are refused only in the Decimal format. With leading zeros the
         // range starts at 0, so the same entry is accepted here.
         Child<QRadioButton>(f, "BLzeros")->setChecked(true);
         Child<QLineEdit>(f, "Digr")->setText("0");
       },
       "", nullptr},
      {"digr -1 trailing",
       [](MachineLibraryEditor& f) {
         Child<QRadioButton>(f, "BTzeros")->setChecked(true);
         Child<QLineEdit>(f, "Digr")->setText("-1");
       },
       "Digits Right must be a whole number from 0 to 9.", "Digr"},
      {"feed 0 decimal", Type("FeedDigits", "0"),
       "Feedrate Digits must be a whole number from 1 to 9 (the Decimal format needs at least 1).",
       "FeedDigits"},
      {"start 0", Type("StartSeq", "0"), "Start # must be a whole number from 1 to 32767.",
       "StartSeq"},
      {"start 40000", Type("StartSeq", "40000"), "Start # must be a whole number from 1 to 32767.",
       "StartSeq"},
      {"rapid empty", Type("RapCode", ""),
       "Rapid Code must not be empty: without its code a block keeps the motion of the block before it.",
       "RapCode"},
      {"linear blanks", Type("Lincode", "  "),
       "Linear Code must not be empty: without its code a block keeps the motion of the block before it.",
       "Lincode"},
      {"clockwise empty", Type("CWcode", ""),
       "Clockwise must not be empty: without its code a block keeps the motion of the block before it.",
       "CWcode"},
      {"counter clockwise empty", Type("CCwcode", ""),
       "Counter Clockwise must not be empty: without its code a block keeps the motion of the block "
       "before it.",
       "CCwcode"},
      // A code shared by two motions: the control would run both as one.
      {"linear as rapid", Type("Lincode", "G00"),
       "Linear Code and Rapid Code are both \"G00\": the control cannot tell a cut from a rapid "
       "move. Give each motion its own code.",
       "Lincode"},
      {"linear as rapid, written otherwise", Type("Lincode", " g 0"),
       "Linear Code and Rapid Code are both \"g 0\": the control cannot tell a cut from a rapid "
       "move. Give each motion its own code.",
       "Lincode"},
      {"clockwise as counter clockwise", Type("CWcode", "G03"),
       "Counter Clockwise and Clockwise are both \"G03\": the control cannot tell a "
       "counter-clockwise arc from a clockwise arc. Give each motion its own code.",
       "CCwcode"},
      {"rapid as clockwise", Type("RapCode", "G2"),
       "Clockwise and Rapid Code are both \"G02\": the control cannot tell a clockwise arc from a "
       "rapid move. Give each motion its own code.",
       "CWcode"},
      {"codes that only look alike", Type("Lincode", "G10"), "", nullptr},
      // A frame the machine type does not use is not checked.
      {"dxf codes",
       [](MachineLibraryEditor& f) {
         // Index 2 is the DXF type, which disables the motion code frames, so an empty rapid code
         // cannot matter for this machine.
         Child<QComboBox>(f, "Machtype")->setCurrentIndex(2);
         Child<QLineEdit>(f, "RapCode")->setText("");
       },
       "", nullptr},
      {"dxf digits",
       [](MachineLibraryEditor& f) {
         Child<QComboBox>(f, "Machtype")->setCurrentIndex(2);
         Child<QLineEdit>(f, "Digl")->setText("x");
         Child<QLineEdit>(f, "StartSeq")->setText("0");
       },
       "", nullptr},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Accepted rows write a machine, so the library is emptied for each row; otherwise the size
    // checks below would see the file of an earlier row.
    Put(kMachineLibraryFile, "");
    prompter_.ClearCalls();
    MachineLibraryEditor form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // A valid name is set first, so that the row's own entry is the only thing wrong. The rows
    // that test names replace it.
    Child<QComboBox>(form, "Mname")->setEditText("Mill");
    c.set(form);
    form.OkClicked();
    const auto messages = Messages(prompter_);
    if (*c.message == '\0') {
      EXPECT_TRUE(messages.empty());
      EXPECT_FALSE(form.isVisible());
      EXPECT_GT(fs::file_size(dir_ / kMachineLibraryFile), 0u);
      continue;
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QString::fromLatin1(c.message));
    EXPECT_EQ(messages[0].icon, MessageIcon::Exclamation);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(fs::file_size(dir_ / kMachineLibraryFile), 0u);  // nothing written
    QWidget* focus = form.focusWidget();
    ASSERT_NE(focus, nullptr);
    const QString expected = QString::fromLatin1(c.focus);
    // In an editable combo box the focus may sit on the inner line edit, which has another object
    // name, so the parent's name is accepted as well. This matters for the rows that expect
    // "Mname".
    EXPECT_TRUE(focus->objectName() == expected ||
                (focus->parentWidget() && focus->parentWidget()->objectName() == expected))
        << focus->objectName().toStdString();
  }
}

TEST_F(PostWindowsTest, UnusableFileValuesShowAsDefaultsAndAreMarked) {
  // Each number in the Odd section is outside its range, while RAPCODE is usable and must survive.
  // The text "abc" reads as the number 0, which is why the tool tip expected for Digr says "DIGR=
  // 0" and not "DIGR=abc".
  Put(kMachineLibraryFile,
      "[Machine Names]\r\nNumber= 2\r\nMachine1=Odd\r\nMachine2=Fine\r\n"
      "[Odd]\r\nMTYPE= 7\r\nFORMAT= 9\r\nDIGL= 0\r\nDIGR=abc\r\nLXFORMAT= 5\r\nARCTYPE= 0\r\n"
      "STARTSEQ= 0\r\nFDIGITS= 12\r\nRAPCODE=G0\r\n"
      "[Fine]\r\nMTYPE= 2\r\nDIGL= 4\r\n");
  MachineLibraryEditor form;
  struct Marked {
    const char* control;
    std::function<bool(MachineLibraryEditor&)> shown;
    const char* fileValue;
  };
  // For a setting with several radio buttons the mark sits on the button of the default that took
  // the bad value's place: FORMAT= 9 marks Bdecimal and ARCTYPE= 0 marks Arctype5.
  const Marked marked[] = {
      {"Machtype", Picked("Machtype", 0), "MTYPE= 7"},
      {"Bdecimal", Checked("Bdecimal"), "FORMAT= 9"},
      {"Digl", Holds("Digl", " 3"), "DIGL= 0"},
      {"Digr", Holds("Digr", " 4"), "DIGR= 0"},
      {"Lformat", Picked("Lformat", 3), "LXFORMAT= 5"},
      {"Arctype5", Checked("Arctype5"), "ARCTYPE= 0"},
      {"StartSeq", Holds("StartSeq", " 10"), "STARTSEQ= 0"},
      {"FeedDigits", Holds("FeedDigits", " 2"), "FDIGITS= 12"},
  };
  for (const Marked& m : marked) {
    QWidget* w = Child<QWidget>(form, m.control);
    EXPECT_TRUE(m.shown(form)) << m.control;
    EXPECT_TRUE(MachineLibraryEditor::IsMarked(w)) << m.control;
    // The tool tip quotes the key with the value from the file, so the user can see what was
    // replaced before saving over it.
    EXPECT_TRUE(w->toolTip().contains(QString::fromLatin1(m.fileValue))) << w->toolTip().toStdString();
  }
  EXPECT_EQ(Child<QLineEdit>(form, "RapCode")->text(), QStringLiteral("G0"));

  // Typing over a marked value takes its mark away.
  QTest::keyClicks(Child<QLineEdit>(form, "Digl"), QStringLiteral("5"));
  EXPECT_FALSE(MachineLibraryEditor::IsMarked(Child<QWidget>(form, "Digl")));
  EXPECT_TRUE(MachineLibraryEditor::IsMarked(Child<QWidget>(form, "Digr")));

  // Another machine shows no marks.
  form.LoadMachineSection(QStringLiteral("Fine"));
  for (const Marked& m : marked) EXPECT_FALSE(MachineLibraryEditor::IsMarked(Child<QWidget>(form, m.control)));
  EXPECT_EQ(Child<QLineEdit>(form, "Digl")->text(), QStringLiteral(" 4"));

  // Saved, the machine holds what was shown.
  form.LoadMachineSection(QStringLiteral("Odd"));
  // The name field decides which section Ok writes, so it is put on Odd's entry to go with the
  // fields just loaded.
  Child<QComboBox>(form, "Mname")->setCurrentIndex(0);
  form.OkClicked();
  EXPECT_TRUE(Messages(prompter_).empty());
  EXPECT_EQ(Key("Odd", "MTYPE"), "1");
  EXPECT_EQ(Key("Odd", "DIGL"), "3");
  EXPECT_EQ(Key("Odd", "ARCTYPE"), "5");
  EXPECT_EQ(Key("Odd", "LXFORMAT"), "3");
  EXPECT_EQ(Key("Odd", "FDIGITS"), "2");
}

TEST_F(PostWindowsTest, EditorIsOneInstanceShownModallyByItsCommand) {
  Put(kMachineLibraryFile,
      "[Machine Names]\r\nNumber= 1\r\nMachine1=Mill A\r\n[Mill A]\r\nDIGR= 3\r\nRAPCODE=G0\r\n");
  // The opener registry is shared by the whole program. Clearing it at both ends keeps
  // registrations of other tests out of this one and this one's out of theirs.
  shell::ClearOpeners();
  RegisterPostOpeners();
  const shell::Opener* opener = shell::FindOpener(shell::EditorCommand::NcCodeSetup);
  ASSERT_NE(opener, nullptr);

  // Every way out but Ok drops what was typed, names added included: the
  // next showing reads the file again.
  const std::function<void(QWidget*)> leaves[] = {
      [](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("CancelButton"))->click(); },
      [](QWidget* w) { w->close(); },
      [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); },
  };
  // Made before the opener runs, since the opener does not return until the modal dialog has been
  // closed.
  ModalCloser closer(&prompter_);
  auto showsTheFile = [](QWidget* w, const QStringList& names) {
    // The cast relies on the object name check made before the first call, which shows that the
    // modal window is this editor.
    EXPECT_EQ(static_cast<MachineLibraryEditor*>(w)->MachineNames(), names);
    EXPECT_EQ(w->findChild<QComboBox*>(QStringLiteral("Mname"))->currentText(), QStringLiteral("Mill A"));
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("Digr"))->text(), QStringLiteral(" 3"));
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("RapCode"))->text(), QStringLiteral("G0"));
  };
  MachineLibraryEditor* first = nullptr;
  for (const auto& leave : leaves) {
    // An ASSERT inside this function ends only the function, not the test. The closer still
    // rejects the dialog afterwards, so a failed check cannot leave the opener waiting.
    closer.OnNext([&](QWidget* w) {
      ASSERT_EQ(w->objectName(), QStringLiteral("PostSetForm"));
      showsTheFile(w, QStringList{"Mill A"});
      auto* name = w->findChild<QComboBox*>(QStringLiteral("Mname"));
      name->setEditText(QStringLiteral("Extra"));
      // The name is committed to the list held by the dialog, so the next showing also proves that
      // an added machine is dropped, not just text typed into a field.
      static_cast<MachineLibraryEditor*>(w)->CommitName();
      w->findChild<QLineEdit*>(QStringLiteral("Digr"))->setText(QStringLiteral("2"));
      w->findChild<QLineEdit*>(QStringLiteral("RapCode"))->setText(QStringLiteral("G00"));
      leave(w);
    });
    (*opener)();
    // The first showing creates the editor and later ones have to reuse it. Leaving only hides the
    // window, so the fresh values must come from reading the file again and not from a new object.
    if (first == nullptr) first = MachineLibraryEditor::Existing();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(MachineLibraryEditor::Existing(), first);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(Key("Mill A", "DIGR"), "3");  // nothing written
    EXPECT_EQ(Key("Machine Names", "Machine2"), "<missing>");
  }

  // A later Ok writes the file's values, not the cancelled ones.
  Put(kMachineLibraryFile,
      "[Machine Names]\r\nNumber= 2\r\nMachine1=Mill A\r\nMachine2=B\r\n"
      "[Mill A]\r\nDIGR= 3\r\nRAPCODE=G0\r\n");
  closer.OnNext([&](QWidget* w) {
    showsTheFile(w, QStringList{"Mill A", "B"});
    w->findChild<QPushButton*>(QStringLiteral("OKbutton"))->click();
  });
  (*opener)();
  EXPECT_EQ(Key("Mill A", "DIGR"), "3");
  EXPECT_EQ(Key("Mill A", "RAPCODE"), "G0");
  EXPECT_EQ(Key("Machine Names", "Number"), "2");
  // Three ways of leaving plus the final Ok give four showings, and each one was seen by the
  // closer exactly once.
  EXPECT_EQ(closer.Windows().size(), 4u);
  shell::ClearOpeners();
}

// ---------------------------------------------------------------------------
// Post-processor window

TEST_F(PostWindowsTest, PostWindowListsFiftyEntriesAndSelectsTheCurrentMachine) {
  // Number is 3, yet the post window offers more machines: it goes through entries 1 to 50
  // whatever Number says, whereas the editor stops at Number.
  std::string library = "[Machine Names]\r\nNumber= 3\r\n";
  for (int i = 1; i <= 52; ++i) {
    std::string value = "M" + std::to_string(i);
    if (i == 2) value = "Not Used";
    if (i == 3) value = "Not Used either";
    // Entries 4 and 7 have the same name and entry 5 differs from them only in case, so that the
    // choice among equal names can be checked.
    if (i == 4 || i == 7) value = "Twin";
    if (i == 5) value = "twin";
    library += "Machine" + std::to_string(i) + "=" + value + "\r\n";
  }
  Put(kMachineLibraryFile, library);
  shell::Program().CurrentMachine = "Twin";
  PostProcessorWindow form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("NC-Code Generator"));
  QComboBox* name = Find<QComboBox>(&form, "Mname");
  ASSERT_EQ(name->count(), 48);  // 1 to 50 without the two free entries
  EXPECT_EQ(name->itemText(0), QStringLiteral("M1"));
  EXPECT_EQ(name->itemText(47), QStringLiteral("M50"));
  // The last entry equal to the current machine, exact case.
  EXPECT_EQ(name->currentIndex(), 4);
  EXPECT_EQ(name->currentText(), QStringLiteral("Twin"));
  EXPECT_FLOAT_EQ(form.ArcTolerance(), 0.001f);

  const std::map<std::string, QString> buttons = {
      {"StartButton", "&Start"}, {"CancelButton", "C&ancel"}, {"Bview", "&View"}, {"SSCommand1", "&Help"}};
  for (const auto& [object, caption] : buttons) {
    EXPECT_EQ(Find<QPushButton>(&form, object.c_str())->text(), caption) << object;
  }
  EXPECT_EQ(Find<QGroupBox>(&form, "Frame3D1")->title(), QStringLiteral("Machine Name"));
  EXPECT_EQ(Find<QGroupBox>(&form, "Frame3D3")->title(), QStringLiteral("Output"));
  EXPECT_NE(Find<QPlainTextEdit>(&form, "Codeout"), nullptr);
  QTest::mouseClick(Find<QPushButton>(&form, "SSCommand1"), Qt::LeftButton);
  EXPECT_EQ(help_.topics, std::vector<int>{8});
}

TEST_F(PostWindowsTest, CancelHidesAndTheWindowComesBackWithTheListReadAgain) {
  // What the window shows again after the library changed while it was hidden.
  struct Case {
    const char* what;
    const char* library;       // the library when the window shows again
    const char* choose;        // the machine picked (or typed) before Cancel
    bool typeIt;
    QStringList listed;
    const char* shown;
  };
  // The selection follows the machine's name and not its position: B moves from index 1 to 2 and
  // stays selected. If the name is gone, the first entry takes over, but a name the user typed is
  // kept although the list does not hold it.
  const Case cases[] = {
      {"machine added", "Machine1=A\r\nMachine2=B\r\nMachine3=New\r\n", "B", false,
       {"A", "B", "New"}, "B"},
      {"shown machine moved", "Machine1=New\r\nMachine2=A\r\nMachine3=B\r\n", "B", false,
       {"New", "A", "B"}, "B"},
      {"shown machine gone", "Machine1=C\r\n", "B", false, {"C"}, "C"},
      {"typed name kept", "Machine1=A\r\nMachine2=B\r\nMachine3=C\r\n", "Typed", true,
       {"A", "B", "C"}, "Typed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put(kMachineLibraryFile, "[Machine Names]\r\nMachine1=A\r\nMachine2=B\r\n");
    ShowPostProcessor();
    PostProcessorWindow* form = PostProcessorWindow::Existing();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    QComboBox* name = Find<QComboBox>(form, "Mname");
    if (c.typeIt) {
      name->setEditText(QString::fromLatin1(c.choose));
    } else {
      name->setCurrentIndex(name->findText(QString::fromLatin1(c.choose)));
    }
    QTest::mouseClick(Find<QPushButton>(form, "CancelButton"), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    Put(kMachineLibraryFile, std::string("[Machine Names]\r\n") + c.library);
    ShowPostProcessor();
    // The same window object returns, so the combo box pointer taken before Cancel is still valid
    // and can be read below.
    EXPECT_EQ(PostProcessorWindow::Existing(), form);
    EXPECT_TRUE(form->isVisible());
    QStringList listed;
    for (int i = 0; i < name->count(); ++i) listed << name->itemText(i);
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(name->currentText(), QString::fromLatin1(c.shown));
    // The window would otherwise keep its last machine name into the next case, so it is deleted
    // and each case starts with a newly made one.
    delete form;
  }
}

// A user defines a machine in NC-Code Setup while the post window is hidden
// and finds it when a generator shows the window again.
TEST_F(PostWindowsTest, AMachineDefinedWhileThePostWindowIsHiddenIsOffered) {
  Put(kMachineLibraryFile, "[Machine Names]\r\nMachine1=A\r\n");
  ShowPostProcessor();
  PostProcessorWindow* form = PostProcessorWindow::Existing();
  ASSERT_NE(form, nullptr);
  form->CancelClicked();
  {
    // The editor lives only in this block, as a separate window while the post window is hidden.
    // Its Ok has to put the machine into the file, which is the only place the post window can
    // learn of it.
    MachineLibraryEditor editor;
    Child<QComboBox>(editor, "Mname")->setEditText(QStringLiteral("Shop Mill"));
    editor.OkClicked();
    ASSERT_TRUE(Messages(prompter_).empty());
  }
  ShowPostProcessor();
  QComboBox* name = Find<QComboBox>(form, "Mname");
  EXPECT_NE(name->findText(QStringLiteral("Shop Mill")), -1);
  // Offering the new machine does not select it; the choice made before stays.
  EXPECT_EQ(name->currentText(), QStringLiteral("A"));
}

// The first start: no WPOSTS.INI in the Windows folder. The first window
// that needs the library writes the starter library and its mill becomes the
// current machine; a tool path posts at once.
TEST_F(PostWindowsTest, FirstStartWritesTheStarterLibraryAndPostsWithItsMill) {
  const std::string mill = StarterMachines().front().name;
  QStringList starter;
  for (const StarterMachine& m : StarterMachines()) starter << QString::fromStdString(m.name);
  using Opener = std::function<QStringList()>;
  // Either window may be the first to need the library, so each is tried on its own. Both are made
  // on the stack, which is possible because no post is started with them.
  const std::vector<std::pair<const char*, Opener>> openers = {
      {"NC-Code Setup", [] { return MachineLibraryEditor().MachineNames(); }},
      {"post window",
       [] {
         PostProcessorWindow form;
         QStringList names;
         QComboBox* box = form.findChild<QComboBox*>(QStringLiteral("Mname"));
         for (int i = 0; i < box->count(); ++i) names << box->itemText(i);
         EXPECT_EQ(box->currentText().toStdString(), shell::Program().CurrentMachine);
         return names;
       }},
  };
  for (const auto& [what, open] : openers) {
    SCOPED_TRACE(what);
    // The file and the current machine are both cleared, because the window before has just set
    // them and the next one would no longer see a first start.
    fs::remove(dir_ / kMachineLibraryFile);
    shell::Program().CurrentMachine.clear();
    EXPECT_EQ(open(), starter);
    EXPECT_EQ(shell::Program().CurrentMachine, mill);
    EXPECT_TRUE(fs::exists(dir_ / kMachineLibraryFile));
  }

  fs::remove(dir_ / kMachineLibraryFile);
  shell::Program().CurrentMachine.clear();
  Put("NCCODE.DAT", fixtures::kDrilling);
  ShowPostProcessor();
  PostProcessorWindow* form = PostProcessorWindow::Existing();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Find<QComboBox>(form, "Mname")->currentText().toStdString(), mill);
  ModalCloser closer(&prompter_);
  form->Start();
  ASSERT_EQ(closer.Results().size(), 1u);
  // The expected text is computed from the settings read back from the new file, so the test also
  // covers that the starter library can be loaded. The check for "G81" below makes sure the two
  // texts do not agree merely by both being empty.
  EXPECT_EQ(closer.Results()[0].text,
            Shown(RunPost(LoadMachineSettings(mill), fixtures::kDrilling).text));
  EXPECT_TRUE(closer.Results()[0].text.contains(QStringLiteral("G81")));
  EXPECT_TRUE(prompter_.Calls().empty());
}

// The generators open the post window through the shell's seam, which only
// answers once the post-processor has registered it.
TEST_F(PostWindowsTest, ShellSeamShowsThePostWindowOnceRegistered) {
  Put(kMachineLibraryFile, "[Machine Names]\r\nMachine1=A\r\n");
  shell::ClearOpeners();
  // With no opener registered the call reports false and shows nothing, so a caller can tell that
  // the post window is not available.
  EXPECT_FALSE(shell::ShowPostWindow());
  RegisterPostOpeners();
  ASSERT_TRUE(shell::ShowPostWindow());
  PostProcessorWindow* form = PostProcessorWindow::Existing();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  QTest::mouseClick(Find<QPushButton>(form, "CancelButton"), Qt::LeftButton);
  shell::ClearOpeners();
}

TEST_F(PostWindowsTest, ViewOpensTheViewerAndKeepsThisWindow) {
  Put("NCCODE.DAT", fixtures::kRapidAndFeed);
  ShowPostProcessor();
  PostProcessorWindow* form = PostProcessorWindow::Existing();
  QTest::mouseClick(Find<QPushButton>(form, "Bview"), Qt::LeftButton);
  QWidget* viewer = nullptr;
  // The viewer is not a child of the post window's tests helpers, so it is looked for among the
  // top-level windows by object name, and only a visible one counts.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QLatin1String("NCVIEW") && w->isVisible()) viewer = w;
  }
  ASSERT_NE(viewer, nullptr);
  EXPECT_FALSE(viewer->isModal());
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(PostProcessorWindow::Existing(), form);
  // TearDown deletes only the editor and the post window, so the viewer has to be removed here.
  delete viewer;
}

// A machine section and a tool path: the results window shows exactly what
// the post makes of it.
struct EndToEndCase {
  const char* machine;
  const char* section;
  std::string_view toolpath;
  const char* firstLine;
};

TEST_F(PostWindowsTest, StartPostsNccodeDatToTheResultsWindow) {
  // The first line shows that the machine's section was really used: ABSINC= 2 gives G91 in place
  // of G90, SEQOUT= 0 drops the N10, and the Bendix type ends its block with "$".
  const EndToEndCase cases[] = {
      {"Mill", "MTYPE= 1\r\n", fixtures::kRapidAndFeed, "N10G90"},
      {"Lathe", "MTYPE= 2\r\nLXFORMAT= 0\r\nARCTYPE= 1\r\n", fixtures::kLathe, "N10G90"},
      {"Bendix", "MTYPE= 5\r\nSEQOUT= 0\r\n", fixtures::kArcs, "G90$"},
      {"Incremental drill", "MTYPE= 1\r\nABSINC= 2\r\nFORMAT= 2\r\n", fixtures::kDrilling, "N10G91"},
      {"DXF", "MTYPE= 3\r\n", fixtures::kDxf, "  0"},
      {"Listing", "MTYPE= 4\r\n", fixtures::kDrilling, "#    MODE      X        Y        Z         F         XC       YC"},
  };
  for (const EndToEndCase& c : cases) {
    SCOPED_TRACE(c.machine);
    // Another machine stands first in the list, so the post can only come out right if the name
    // typed into the field decides, not the entry selected when the window opens.
    std::string library = "[Machine Names]\r\nMachine1=Other\r\n";
    if (c.section != nullptr) {
      library += "Machine2=" + std::string(c.machine) + "\r\n[" + c.machine + "]\r\n" + c.section;
    }
    Put(kMachineLibraryFile, library);
    Put("NCCODE.DAT", c.toolpath);
    prompter_.ClearCalls();
    ShowPostProcessor();
    // The window deletes itself after a post. QPointer turns null when that happens, which is what
    // the end of the loop checks; a plain pointer would be left dangling.
    QPointer<PostProcessorWindow> form = PostProcessorWindow::Existing();
    ASSERT_TRUE(form);
    Find<QComboBox>(form, "Mname")->setEditText(QString::fromLatin1(c.machine));
    {
      ModalCloser closer(&prompter_);
      QTest::mouseClick(Find<QPushButton>(form, "StartButton"), Qt::LeftButton);
      const PostOutput expected = RunPost(LoadMachineSettings(c.machine), c.toolpath);
      // A complete post is required of the expected text as well, because a stopped one would be
      // shown with a warning line in front and the comparison below would not fit.
      ASSERT_TRUE(expected.result.complete);
      const auto results = closer.Results();
      ASSERT_EQ(results.size(), 1u);
      EXPECT_EQ(results[0].text, Shown(expected.text));
      EXPECT_TRUE(results[0].text.startsWith(QString::fromLatin1(c.firstLine) + "\n"));
    }
    EXPECT_TRUE(prompter_.Calls().empty());
    // The window is unloaded after a post.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(PostProcessorWindow::Existing(), nullptr);
  }
}

// A library that holds a name in double quotes: the listed name posts the
// machine's own settings, the program ncpost-run writes for it.
TEST_F(PostWindowsTest, QuotedNameInTheLibraryPostsItsOwnSettings) {
  // Reading a value strips the quotes, so the list shows FADAL, but the section header keeps them.
  // Loading by the listed name still has to reach that section; falling back to the defaults would
  // post absolute with R values.
  Put(kMachineLibraryFile,
      "[Machine Names]\r\nMachine1=\"FADAL\"\r\n[\"FADAL\"]\r\nABSINC= 2\r\nARCTYPE= 1\r\n");
  Put("NCCODE.DAT", fixtures::kArcs);
  ShowPostProcessor();
  PostProcessorWindow* form = PostProcessorWindow::Existing();
  ASSERT_EQ(Find<QComboBox>(form, "Mname")->currentText(), QStringLiteral("FADAL"));
  ModalCloser closer(&prompter_);
  form->Start();
  ASSERT_EQ(closer.Results().size(), 1u);
  const QString text = closer.Results()[0].text;
  EXPECT_TRUE(text.startsWith(QStringLiteral("N10G91\n"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QLatin1Char('I')) && !text.contains(QLatin1Char('R'))) << text.toStdString();
  // The settings are filled in by hand and not loaded, so a loading error cannot hide by appearing
  // on both sides. Absolute = 0 is what ABSINC= 2 in the file stands for.
  MachineSettings own;
  own.Absolute = 0;
  own.ARCTYPE = 1;
  EXPECT_EQ(text, Shown(RunPost(own, fixtures::kArcs).text));
  EXPECT_TRUE(prompter_.Calls().empty());
}

// A name typed into the field that the library does not hold posts nothing.
TEST_F(PostWindowsTest, TypedUnknownMachineIsRefusedByName) {
  Put(kMachineLibraryFile, "[Machine Names]\r\nMachine1=FADAL\r\n[FADAL]\r\nABSINC= 2\r\n");
  Put("NCCODE.DAT", fixtures::kRapidAndFeed);
  // One name misses a listed one by a single letter and the other is empty. Neither may fall back
  // to a similar machine, to the first of the list or to default settings.
  for (const char* typed : {"FADALc", ""}) {
    SCOPED_TRACE(typed);
    prompter_.ClearCalls();
    ShowPostProcessor();
    PostProcessorWindow* form = PostProcessorWindow::Existing();
    Find<QComboBox>(form, "Mname")->setEditText(QString::fromLatin1(typed));
    ModalCloser closer(&prompter_);
    form->Start();
    EXPECT_TRUE(closer.Results().empty());
    const auto messages = Messages(prompter_);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Machine \"%1\" is not defined; choose one from the list or "
                                               "define it in Options > NC-Code Setup")
                                    .arg(QString::fromLatin1(typed)));
    EXPECT_EQ(PostProcessorWindow::Existing(), form);  // still open to pick another
    EXPECT_TRUE(form->isVisible());
  }
  // The same name in another case is the library's machine.
  Find<QComboBox>(PostProcessorWindow::Existing(), "Mname")->setEditText(QStringLiteral("fadal"));
  ModalCloser closer(&prompter_);
  prompter_.ClearCalls();
  PostProcessorWindow::Existing()->Start();
  ASSERT_EQ(closer.Results().size(), 1u);
  // FADAL is the machine with ABSINC= 2, so G91 shows that its section was found under the other
  // spelling. Default settings would have started with N10G90.
  EXPECT_TRUE(closer.Results()[0].text.startsWith(QStringLiteral("N10G91\n")));
}

TEST_F(PostWindowsTest, ToolPathFileIsFoundInAnyCase) {
  // NCCODE.DAT written in another case is found.
  Put(kMachineLibraryFile, "[Machine Names]\r\nMachine1=Mill\r\n[Mill]\r\nSEQOUT= 0\r\n");
  Put("nccode.dat", fixtures::kRapidAndFeed);
  // Created with new because the window deletes itself after a post; an object on the stack would
  // then be destroyed twice.
  PostProcessorWindow* form = new PostProcessorWindow;
  ModalCloser closer(&prompter_);
  form->Start();
  ASSERT_EQ(closer.Results().size(), 1u);
  EXPECT_TRUE(closer.Results()[0].text.startsWith(QStringLiteral("G90\nG00X1.0Y2.0Z0.1\n")));
}

TEST_F(PostWindowsTest, MissingToolPathFilePostsNothing) {
  Put(kMachineLibraryFile, "[Machine Names]\r\nMachine1=Mill\r\n");
  ShowPostProcessor();
  PostProcessorWindow* form = PostProcessorWindow::Existing();
  ModalCloser closer(&prompter_);
  form->Start();
  const auto messages = Messages(prompter_);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, QStringLiteral("Can't open NCCODE.DAT"));
  EXPECT_EQ(messages[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(messages[0].icon, MessageIcon::None);
  // Windows() and not Results() is checked, so neither a results window nor another modal window
  // may have come up.
  EXPECT_TRUE(closer.Windows().empty());
  EXPECT_EQ(PostProcessorWindow::Existing(), form);  // still loaded and shown
  EXPECT_TRUE(form->isVisible());
  // Start must be usable again after a post that could not begin, so that the user can retry once
  // the tool path file exists.
  EXPECT_TRUE(Find<QPushButton>(form, "StartButton")->isEnabled());
}

TEST_F(PostWindowsTest, UnusableMachineSettingsAreReportedBeforeThePost) {
  // ARCTYPE 6 cuts arcs into chords and would normally ask for a tolerance. Together with the
  // unusable DIGR it shows the order of the steps: the settings are checked first, and the user is
  // not asked for a number in vain.
  Put(kMachineLibraryFile,
      "[Machine Names]\r\nMachine1=Bad\r\n[Bad]\r\nDIGR= 0\r\nARCTYPE= 6\r\n");
  Put("NCCODE.DAT", fixtures::kRapidAndFeed);
  ShowPostProcessor();
  PostProcessorWindow* form = PostProcessorWindow::Existing();
  ModalCloser closer(&prompter_);
  form->Start();
  ASSERT_EQ(prompter_.Calls().size(), 1u);  // no tolerance prompt either
  const auto messages = Messages(prompter_);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text,
            QStringLiteral("The machine \"Bad\" cannot be posted for: DIGR= 0 cannot be used: the "
                           "Decimal format needs at least 1 digit right of the point.\r\n"
                           "Nothing was posted."));
  EXPECT_EQ(messages[0].icon, MessageIcon::Exclamation);
  EXPECT_TRUE(closer.Windows().empty());
  EXPECT_TRUE(form->isVisible());
}

// A machine file with an empty motion code: the post would write blocks that
// run as the motion before them, so nothing is posted.
TEST_F(PostWindowsTest, EmptyMotionCodesAreReportedBeforeThePost) {
  // The key is present with nothing after the equals sign. That counts as an empty code and is
  // refused; it does not bring back the default G00.
  Put(kMachineLibraryFile, "[Machine Names]\r\nMachine1=Bad\r\n[Bad]\r\nMTYPE= 1\r\nRAPCODE=\r\n");
  Put("NCCODE.DAT", fixtures::kRapidAndFeed);
  ShowPostProcessor();
  PostProcessorWindow* form = PostProcessorWindow::Existing();
  ModalCloser closer(&prompter_);
  form->Start();
  const auto messages = Messages(prompter_);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text,
            QStringLiteral("The machine \"Bad\" cannot be posted for: RAPCODE= cannot be used: a motion "
                           "code must not be empty.\r\nNothing was posted."));
  EXPECT_TRUE(closer.Windows().empty());

  // The other three codes go straight to RunPost, which shows that the post itself refuses them
  // and not just the window. A blank counts as empty too, and the reason quotes it, hence the two
  // spaces after "LINCODE=".
  const struct {
    void (*clear)(MachineSettings&);
    const char* reason;
  } cases[] = {
      {[](MachineSettings& s) { s.LINCODE = " "; }, "machine setting LINCODE=  cannot be used: a motion code must not be empty"},
      {[](MachineSettings& s) { s.CWCODE.clear(); }, "machine setting CWCODE= cannot be used: a motion code must not be empty"},
      {[](MachineSettings& s) { s.MTYPE = kLathe; s.CCWCODE.clear(); },
       "machine setting CCWCODE= cannot be used: a motion code must not be empty"},
  };
  for (const auto& c : cases) {
    MachineSettings settings;
    c.clear(settings);
    const PostOutput out = RunPost(settings, fixtures::kRapidAndFeed, 0.001f);
    EXPECT_FALSE(out.result.complete);
    EXPECT_EQ(out.result.reason, c.reason);
    EXPECT_TRUE(out.text.empty());
  }
  // A listing writes no motion codes: nothing to refuse.
  MachineSettings listing;
  // The same empty rapid code that stops a mill or a lathe is accepted for a print file.
  listing.MTYPE = kPrintFile;
  listing.RAPCODE.clear();
  EXPECT_TRUE(RunPost(listing, fixtures::kRapidAndFeed, 0.001f).result.complete);
}

TEST_F(PostWindowsTest, StoppedPostWarnsAndShowsItsTextBehindTheWarning) {
  Put(kMachineLibraryFile, "[Machine Names]\r\nMachine1=Mill\r\n");
  Put("NCCODE.DAT", fixtures::kBadField);
  const PostOutput expected = RunPost(LoadMachineSettings("Mill"), fixtures::kBadField);
  ASSERT_FALSE(expected.result.complete);
  // Pinned here because the message and the warning line below both quote record 2; if the fixture
  // changed, this would fail first and say why.
  ASSERT_EQ(expected.result.record, 2);
  const QString reason = QString::fromStdString(expected.result.reason);

  ShowPostProcessor();
  ModalCloser closer(&prompter_);
  PostProcessorWindow::Existing()->Start();
  const auto messages = Messages(prompter_);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text,
            QStringLiteral("The post stopped at record 2: %1.\r\nThe text posted up to there is "
                           "shown with this warning in front of it.")
                .arg(reason));
  EXPECT_EQ(messages[0].icon, MessageIcon::Exclamation);
  const auto results = closer.Results();
  ASSERT_EQ(results.size(), 1u);
  // The count was taken when the results window came up, so 1 means the user had answered the
  // warning before seeing the incomplete text.
  EXPECT_EQ(results[0].prompts, 1u);  // the message came first
  const QString warning = PostProcessorWindow::StoppedWarning(2, reason);
  EXPECT_EQ(warning, QStringLiteral("*** POST STOPPED AT RECORD 2, THE TEXT BELOW IS INCOMPLETE: ") +
                         reason + QStringLiteral(" ***"));
  // The warning takes a line of its own in front of the text, so an incomplete program cannot be
  // mistaken for a whole one even after it has been copied out of the window.
  EXPECT_EQ(results[0].text, warning + "\n" + Shown(expected.text));
  EXPECT_TRUE(Shown(expected.text).startsWith(QStringLiteral("N10G90\nN20G00X1.0Y1.0Z1.0\n")));
}

// ---------------------------------------------------------------------------
// Arc tolerance prompt

class ArcTolerancePost : public PostWindowsTest {
 protected:
  void SetUp() override {
    // The base class comes first, because it points the program at the test folder. ARCTYPE 6 then
    // makes each post of the arc fixture ask for a tolerance.
    PostWindowsTest::SetUp();
    Put(kMachineLibraryFile,
        "[Machine Names]\r\nMachine1=Chords\r\n[Chords]\r\nARCTYPE= 6\r\nSEQOUT= 0\r\n");
    Put("NCCODE.DAT", fixtures::kArcs);
  }
  std::string Expected(float tolerance) {
    // The reference result, computed without window or prompt, so a difference points to the way
    // the tolerance travelled from the input box to the post.
    return RunPost(LoadMachineSettings("Chords"), fixtures::kArcs, tolerance).text;
  }
  // Starts a post; the results texts shown.
  std::vector<QString> Post() {
    // A finished post unloads its window, so each call starts with a new one and the input box
    // offers 0.001 again. Answers must be queued before the call, as the prompt appears within
    // Start.
    ShowPostProcessor();
    ModalCloser closer(&prompter_);
    PostProcessorWindow::Existing()->Start();
    std::vector<QString> texts;
    for (const auto& r : closer.Results()) texts.push_back(r.text);
    return texts;
  }
};

// The answers are handed out in order, one per input box. With none queued, the scripted prompter
// accepts the text the box offers, which is what the "default" row relies on.
struct ToleranceCase {
  const char* what;
  std::vector<std::optional<QString>> answers;
  float tolerance;   // the tolerance posted with
  int boxes;         // input boxes shown
  int messages;      // evaluator messages shown
};

TEST_F(ArcTolerancePost, AnswerIsEvaluatedAndAskedAgainUntilValid) {
  // 1/3000 is 0.00033333 and so on, but the post runs with 0.000333, the rewritten value. A broken
  // expression brings a message and a second box; an empty answer brings the second box with no
  // message.
  const ToleranceCase cases[] = {
      {"default", {}, 0.001f, 1, 0},
      {"value", {QStringLiteral("0.001")}, 0.001f, 1, 0},
      {"expression", {QStringLiteral("1/1000")}, 0.001f, 1, 0},
      {"coarser", {QStringLiteral("0.05")}, 0.05f, 1, 0},
      {"rewritten", {QStringLiteral("1/3000")}, 0.000333f, 1, 0},
      {"invalid then valid", {QStringLiteral("1/"), QStringLiteral("2*0.01")}, 0.02f, 2, 1},
      {"empty then valid", {QStringLiteral(""), QStringLiteral(".01")}, 0.01f, 2, 0},
  };
  for (const ToleranceCase& c : cases) {
    SCOPED_TRACE(c.what);
    prompter_.ClearCalls();
    for (const auto& a : c.answers) prompter_.QueueInput(a);
    const std::vector<QString> texts = Post();
    const auto inputs = prompter_.CallsOf(Kind::Input);
    ASSERT_EQ(static_cast<int>(inputs.size()), c.boxes);
    EXPECT_EQ(inputs[0].text, QStringLiteral("Enter The Arc Cutting Tolerance."));
    EXPECT_EQ(inputs[0].caption, QStringLiteral("Point to Point Machining"));
    EXPECT_EQ(inputs[0].defaultText, QStringLiteral("0.001"));  // a fresh window's tolerance
    const auto messages = Messages(prompter_);
    EXPECT_EQ(static_cast<int>(messages.size()), c.messages);
    for (const auto& m : messages) EXPECT_EQ(m.icon, MessageIcon::Exclamation);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], Shown(Expected(c.tolerance)));
  }
  // The tolerance matters: a coarser one gives fewer chords.
  EXPECT_LT(Expected(0.05f).size(), Expected(0.001f).size());
}

// A tolerance of 0 or below would post each arc as one straight move, and
// one so small that its chords pass the chord budget would write gigabytes: both
// are refused with a message, the box coming back with what was typed.
TEST_F(ArcTolerancePost, ZeroNegativeAndBudgetBreakingTolerancesAreRefused) {
  struct Case {
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {"0", "The arc tolerance must be greater than 0"},
      {"-0.01", "The arc tolerance must be greater than 0"},
      {"0.000001",
       "The arc tolerance is too small: the arcs would be cut into 10,537,215 chords, more than the "
       "10,000,000 a post may write (the job would give 10,537,216 blocks)"},
  };
  // Fifteen full circles of radius 100000: 1e-6 cuts each into over 700000 chords.
  std::string circles = "0 100000 0 0 0\r\n";
  // By the message above, each circle gives 702,481 chords, and 15 times that is 10,537,215, past
  // the limit of 10,000,000. Fourteen circles would give 9,834,734 and be accepted, so the count
  // must not be lowered.
  for (int i = 0; i < 15; ++i) circles += "3 100000 0 0 6 0 0\r\n";
  circles += "-999.0\r\n";
  Put("NCCODE.DAT", circles);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    prompter_.ClearCalls();
    prompter_.QueueInput(QString::fromLatin1(c.typed));
    // The second answer is a usable tolerance, so the box does not come back a third time and the
    // post runs to its end.
    prompter_.QueueInput(QStringLiteral("0.002"));
    const std::vector<QString> texts = Post();
    const auto inputs = prompter_.CallsOf(Kind::Input);
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(inputs[1].defaultText, QString::fromLatin1(c.typed));
    const auto messages = Messages(prompter_);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QString::fromLatin1(c.message));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], Shown(RunPost(LoadMachineSettings("Chords"), circles, 0.002f).text));
  }
}

TEST_F(ArcTolerancePost, CancelAbortsThePost) {
  // An empty optional stands for Cancel, which is not the same as an empty text: the text brings
  // the box back, Cancel ends the post.
  prompter_.QueueInput(std::nullopt);
  ShowPostProcessor();
  PostProcessorWindow* form = PostProcessorWindow::Existing();
  ModalCloser closer(&prompter_);
  form->Start();
  EXPECT_EQ(prompter_.CallsOf(Kind::Input).size(), 1u);
  EXPECT_TRUE(Messages(prompter_).empty());
  EXPECT_TRUE(closer.Windows().empty());
  EXPECT_EQ(PostProcessorWindow::Existing(), form);
  EXPECT_TRUE(form->isVisible());
  // Cancelling changes nothing: the window stays open and keeps the tolerance it had.
  EXPECT_FLOAT_EQ(form->ArcTolerance(), 0.001f);

  // A post unloads the window: the next one starts from 0.001 again.
  prompter_.ClearCalls();
  prompter_.QueueInput(QStringLiteral("0.0025"));
  // Both answers are queued in advance. The first lets the next post finish with 0.0025, and the
  // second cancels the one after it, which is started only to see what its box offers.
  prompter_.QueueInput(std::nullopt);
  form->Start();  // posts and unloads
  ShowPostProcessor();
  PostProcessorWindow::Existing()->Start();
  const auto inputs = prompter_.CallsOf(Kind::Input);
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_EQ(inputs[1].defaultText, QStringLiteral("0.001"));  // the new window starts again
}

TEST_F(ArcTolerancePost, PromptOffersTheToleranceItIsGiven) {
  prompter_.QueueInput(QStringLiteral("0.0025"));
  EXPECT_FLOAT_EQ(*AskArcTolerance(0.001f, {}), 0.0025f);
  prompter_.ClearCalls();
  // No answer is queued, so the prompter accepts the offered text. Getting 0.0025 back shows that
  // the tolerance survives being written into the box and evaluated again.
  EXPECT_FLOAT_EQ(*AskArcTolerance(0.0025f, {}), 0.0025f);
  EXPECT_EQ(prompter_.CallsOf(Kind::Input)[0].defaultText, QStringLiteral("0.0025"));
}

// ---------------------------------------------------------------------------
// A long post

// A tool path of n feed moves along a zigzag.
std::string LongToolpath(int n) {
  // One starting record, n moves and the end mark. For i = 250 the line is "1 50 2 -0.5 11": X is
  // 250 % 100, Y is 250 / 100, and the last number runs through 10, 11 and 12 as i grows.
  std::string text = "0 0 0 1 0\r\n";
  for (int i = 1; i <= n; ++i) {
    text += "1 " + std::to_string(i % 100) + " " + std::to_string(i / 100) + " -0.5 " +
            std::to_string(10 + i % 3) + "\r\n";
  }
  return text + "-999.0\r\n";
}

TEST_F(PostWindowsTest, CommandsAreDisabledWhileAPostRunsAndEventsGoOn) {
  Put(kMachineLibraryFile, "[Machine Names]\r\nMachine1=Mill\r\n");
  const std::string path = LongToolpath(5000);
  Put("NCCODE.DAT", path);
  ShowPostProcessor();
  PostProcessorWindow* form = PostProcessorWindow::Existing();
  struct State {
    bool start, view, cancel, posting;
  };
  std::vector<State> seen;
  std::vector<long> counts;
  // The handler runs during Start, at each progress signal, so it sees the buttons as they are in
  // the middle of a post. The window is also the context object, so the connection ends with it.
  QObject::connect(form, &PostProcessorWindow::PostProgressed, form, [&](long records) {
    counts.push_back(records);
    seen.push_back({Find<QPushButton>(form, "StartButton")->isEnabled(),
                    Find<QPushButton>(form, "Bview")->isEnabled(),
                    Find<QPushButton>(form, "CancelButton")->isEnabled(), form->Posting()});
  });
  // A timer due at once fires during the post, not only after it.
  bool firedWhilePosting = false;
  bool fired = false;
  // The time of firing is what counts. The results window runs an event loop as well and would
  // fire the timer in the end, so fired alone would not show that events are handled during the
  // post.
  QTimer::singleShot(0, form, [&] {
    fired = true;
    firedWhilePosting = form->Posting();
  });
  ModalCloser closer(&prompter_);
  form->Start();
  // Progress is told after each 1024 records. The path has 5001 of them, so the last report is at
  // 4096 and the next, at 5120, is not reached. This also makes sure that the loop below has
  // states to check.
  EXPECT_EQ(counts, (std::vector<long>{1024, 2048, 3072, 4096}));
  for (const State& s : seen) {
    EXPECT_FALSE(s.start);
    EXPECT_FALSE(s.view);
    EXPECT_FALSE(s.cancel);
    EXPECT_TRUE(s.posting);
  }
  EXPECT_TRUE(fired);
  EXPECT_TRUE(firedWhilePosting);
  ASSERT_EQ(closer.Results().size(), 1u);
  EXPECT_EQ(closer.Results()[0].text, Shown(RunPost(LoadMachineSettings("Mill"), path).text));
}

TEST(RunPostProgress, ToldEveryBlockOfRecordsWithoutChangingTheOutput) {
  const std::string path = LongToolpath(3000);
  MachineSettings settings;
  std::vector<long> counts;
  const PostOutput told = RunPost(settings, path, 0.001f, [&](long n) { counts.push_back(n); });
  const PostOutput plain = RunPost(settings, path);
  // With 3001 records the reports come at 1024 and 2048; 3072 would be past the end. The end of
  // the post brings no extra report.
  EXPECT_EQ(counts, (std::vector<long>{1024, 2048}));
  EXPECT_EQ(told.text, plain.text);
  EXPECT_TRUE(told.result.complete);
  // The starting record and the 3000 moves are counted, the closing -999.0 line is not.
  EXPECT_EQ(told.result.records, 3001);
}

}  // namespace
}  // namespace qbx::ncpost
