// The cutting dialogs offscreen over a replaced library: the values each
// passes, the option flags, the message of each status and when the post
// window opens, the refusals at OK, and which dialogs keep their entries.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/core/command_registry.h"
#include "shell/core/help_service.h"
#include "shell/core/program_state.h"
#include "generators/ui/cutting_dialogs.h"
#include "generators/ui/cutting_picture.h"
#include "generators/ui/generator_openers.h"
#include "generators/ui/point_grid_editor.h"
#include "platform/toolpath/toolpath_file.h"
#include "shell/ui/prompter.h"
#include "shell/ui/wait_box.h"
#include "shell/ui/tests/window_test_support.h"
#include "platform/testing/temp_folder.h"

namespace qbx::generators {
namespace {

namespace fs = std::filesystem;
using shell::testing::Child;
using shell::testing::WhenModalAnswer;

// The name is relative, so it lands in whatever folder the process stands in. The fixture changes
// into a temporary folder first, and both the fake library and the dialogs then meet the same file
// there.
constexpr const char* kFile = "NCCODE.DAT";
// Two cutting records and the end marker. The first record's X and Y (1, 2) and the last one's (3,
// 4) differ, so a test can tell which end of the path a added clearance move was taken from.
constexpr const char* kLibraryPath =
    "1 1.00000000 2.00000000 -0.50000000 5.00000000\r\n"
    "1 3.00000000 4.00000000 -0.50000000 5.00000000\r\n-999.0\r\n";

// Records every call and answers status; after status 0 it writes a small
// path as the library would (unless told not to).
class FakeLibrary : public CuttingLibrary {
 public:
  // Each override keeps a copy of its arguments before answering, so they can be checked even when
  // the status is a refusal. The int32_t answer narrows to int16_t here, which holds for the small
  // statuses the tests set.
  int16_t CutSpline(const SplineArgs& a) override { spline = a; return Answer(); }
  int32_t Do_Pocket(const PocketArgs& a) override { pocket = a; return Answer(); }
  int32_t BoreHole(const BoreArgs& a) override { bore = a; return Answer(); }
  int32_t DoMillFace(const FaceArgs& a) override { face = a; return Answer(); }

  // What every following call returns, until a test sets it again.
  int32_t status = 0;
  // False gives a call that reports success without leaving a path behind.
  bool writes = true;
  int calls = 0;
  // Empty until the first call of that kind, then holding the latest one. An argument set from an
  // earlier dialog stays in place, so a test that repeats a dialog must reset it or expect values
  // that differ.
  std::optional<SplineArgs> spline;
  std::optional<PocketArgs> pocket;
  std::optional<BoreArgs> bore;
  std::optional<FaceArgs> face;

 private:
  int32_t Answer() {
    // Counts refused calls as well as successful ones, so zero proves that a dialog stopped before
    // the library.
    ++calls;
    // Binary mode keeps the CR LF pairs as written. The stream is a temporary, closed at the end
    // of this statement, so the file is complete before the dialog gets its status.
    if (status == 0 && writes) std::ofstream(kFile, std::ios::binary) << kLibraryPath;
    return status;
  }
};

// Notes whether the wait box was up when each message showed.
class WaitWatchingPrompter : public shell::ScriptedPrompter {
 public:
  using ScriptedPrompter::Message;
  shell::MessageAnswer Message(const std::string& text, shell::MessageButtons buttons,
                               shell::MessageIcon icon, const std::string& caption,
                               std::optional<shell::MessageAnswer> def) override {
    // Looked up before the base class handles the message, so the state noted is that at the
    // moment of showing. A wait box that exists but is hidden counts as not up.
    waitUp.push_back(shell::WaitBox::Existing() != nullptr &&
                     shell::WaitBox::Existing()->isVisible());
    return ScriptedPrompter::Message(text, buttons, icon, caption, def);
  }
  // One entry per message, in order, so the last entry belongs to the latest message.
  std::vector<bool> waitUp;
};

// Puts every dialog between replaced services: the library, the prompter, the help service and the
// post window opener, which only counts. A test fills in a dialog, presses OK, and then looks at
// the arguments the library got, the messages, the count of post windows and the text of
// NCCODE.DAT. These services are process-wide and point into this object, so SetUp and TearDown
// must stay in step.
class CuttingDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before the change of folder, as TearDown has to return there.
    previous_ = fs::current_path();
    fs::current_path(folder_);
    // A known earlier file. If it still reads "old" afterwards, the run left it alone or put it
    // back; it must be written after the folder change because the name is relative.
    std::ofstream(kFile, std::ios::binary) << "old\r\n";
    shell::SetPrompter(&prompter_);
    shell::SetHelpService(&help_);
    shell::ResetProgramState();
    SetCuttingLibrary(&library_);
    shell::RegisterOpener(shell::kPostWindowOpener, [this] { ++posts_; });
  }
  void TearDown() override {
    // The registered pointers and the opener's captured this refer to members of the fixture, so
    // they are withdrawn before those members are destroyed.
    SetCuttingLibrary(nullptr);
    shell::SetPrompter(nullptr);
    shell::SetHelpService(nullptr);
    shell::ClearOpeners();
    // Leaves the temporary folder before temp_ is destroyed, so the process does not stay in it
    // and the next test saves a valid folder.
    fs::current_path(previous_);
  }
  // The placeholder keeps a file that cannot be read apart from an empty one.
  static std::string Text() { return toolpath::ReadWholeFile(kFile).value_or("<none>"); }
  // Gives every message since the test began, not just those of the latest dialog. Tests with
  // several dialogs therefore compare the size before and after, or look at the last entry.
  std::vector<QString> Messages() const {
    std::vector<QString> out;
    for (const auto& call : prompter_.CallsOf(shell::ScriptedPrompter::Kind::Message)) {
      out.push_back(call.text);
    }
    return out;
  }
  // Enters text as a user does: the selection makes the typing replace the old value, and Tab
  // moves the focus on so that whatever the field does on being left takes place. Setting the text
  // directly would skip that step.
  static void Leave(QWidget* dialog, const char* name, const QString& text) {
    auto* box = Child<QLineEdit>(dialog, name);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
  }
  // Key events and focus checks need an active window, which a shown widget does not become by
  // itself offscreen. The events are processed so that the activation has happened before the
  // caller types.
  static void Activate(QWidget* dialog) {
    dialog->show();
    dialog->activateWindow();
    QApplication::setActiveWindow(dialog);
    QApplication::processEvents();
  }
  // The caller owns the dialog, and it holds the design values because each call builds a new one.
  template <typename T>
  static std::unique_ptr<T> Shown() {
    auto dialog = std::make_unique<T>();
    Activate(dialog.get());
    return dialog;
  }
  // OK of a pocketing dialog, then the menu command's run.
  template <typename T>
  AfterRun OkAndRun(T& dialog) {
    // Clears the result of an earlier OK, since a test may press OK twice on one dialog. Without
    // it a refused second press could still look accepted to the run that follows.
    dialog.setResult(QDialog::Rejected);
    Child<QPushButton>(&dialog, "Bok")->click();
    // Chosen at compile time, so the call that does not fit T is never instantiated. Every type
    // other than MillPocketDialog goes to the circular run, so a third dialog type needs its own
    // branch.
    if constexpr (std::is_same_v<T, MillPocketDialog>) return RunPolyPocket(dialog);
    else return RunCircularPocket(dialog);
  }

  // Must stay declared before folder_, whose initializer asks it for the path; members are
  // initialized in order of declaration.
  qbx::tests::TempFolder temp_{"qbx-cutting"};
  fs::path folder_ = temp_.Path();
  fs::path previous_;
  WaitWatchingPrompter prompter_;
  shell::RecordingHelpService help_;
  FakeLibrary library_;
  // Raised by the opener registered in SetUp, so it counts the requests for the post window; no
  // real window is opened.
  int posts_ = 0;
};

TEST_F(CuttingDialogs, SplineDesignValuesThenClearanceMovesAndPostWindow) {
  auto dialog = Shown<SplineCuttingDialog>();
  dialog->Editor().LoadSamplePoints();
  Child<QPushButton>(dialog.get(), "Bok")->click();
  ASSERT_TRUE(library_.spline);
  // Refers into the optional, so it shows this call's values only until the library is called
  // again or the optional is reset.
  const SplineArgs& a = *library_.spline;
  EXPECT_EQ(a.tolerance, 0.05f);
  EXPECT_EQ(a.zDepth, -0.5f);
  EXPECT_EQ(a.feed, 5.0f);
  EXPECT_EQ(a.toolDiameter, 0.5f);
  EXPECT_EQ(a.side, 0);
  EXPECT_EQ(a.count, 4);
  // Four points give eight numbers, X before Y, and the list ends with a comma.
  EXPECT_EQ(a.points, "0.0,0.0,2.0,4.5,6.0,5.75,7.0,2.0,");
  EXPECT_EQ(posts_, 1);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  // A rapid to the start above it, the library's path, a rapid straight up.
  EXPECT_EQ(Text(),
            "0 1.00000000 2.00000000 0.10000000 0.00000000\r\n" + std::string(kLibraryPath)
                .insert(std::string(kLibraryPath).find("-999.0"),
                        "0 3.00000000 4.00000000 0.10000000 0.00000000\r\n"));
  // Hidden, not unloaded: the points are there for the next opening.
  EXPECT_EQ(dialog->Editor().PointText(), "0.0,0.0,2.0,4.5,6.0,5.75,7.0,2.0,");
}

TEST_F(CuttingDialogs, DesignValuesOfThePocketsAndTheFacing) {
  auto pocket = Shown<MillPocketDialog>();
  pocket->Editor().LoadSamplePoints();
  // The sample pocket's corners are not cleared by passes 0.375 apart:
  // refused, naming the step that clears them.
  OkAndRun(*pocket);
  // The corner check ran in the dialog, so the library was not asked at all.
  EXPECT_FALSE(library_.pocket);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), QStringLiteral("Step Over leaves material in the pocket's corners: "
                                              "the largest that clears them is 0.3479"));
  // The step named in the message is typed back in. It is rounded down when printed, so the
  // printed value itself has to be accepted.
  Leave(pocket.get(), "Stepover", "0.3479");
  // A successful polygon pocket asks to be unloaded, while the circular pocket below asks to be
  // kept after the same kind of success.
  EXPECT_EQ(OkAndRun(*pocket), AfterRun::kUnload);
  ASSERT_TRUE(library_.pocket);
  const PocketArgs& p = *library_.pocket;
  // Putting the fields in one vector compares them in a single check and prints them all on a
  // mismatch. The integers are cast only to share the element type; their values here are small
  // enough to be exact.
  EXPECT_EQ(std::vector<float>({float(p.direction), float(p.procedure), p.toolDiameter,
                                p.stepover, p.stock, p.zDepth, p.zClear, p.feed,
                                float(p.count)}),
            std::vector<float>({2, 1, 0.5f, 0.3479f, 0, -0.5f, 0.1f, 5, 4}));
  EXPECT_EQ(p.points, "0.0,0.0,0.0,4.5,6.0,5.75,4.0,0.0,");

  auto circular = Shown<CircularPocketDialog>();
  EXPECT_EQ(OkAndRun(*circular), AfterRun::kKeep);
  ASSERT_TRUE(library_.bore);
  const BoreArgs& b = *library_.bore;
  // The depth step of 0.25 is passed even though multiPass is 0. The last four values are the
  // flags, where the design choice of clockwise is passed as -1, not 1.
  EXPECT_EQ(std::vector<float>({b.centerX, b.centerY, b.radius, b.zClear, b.zDepth, b.stepover,
                                b.stock, b.zTop, b.pilot, b.zStep, b.feed, b.toolDiameter,
                                float(b.spiral), float(b.multiPass), float(b.clockwise),
                                float(b.procedure)}),
            std::vector<float>({0, 0, 1.5f, 0.1f, -0.5f, 0.375f, 0, 0, 0, 0.25f, 5, 0.5f, 0, 0,
                                -1, 2}));

  auto facing = Shown<MillFacingDialog>();
  Child<QPushButton>(facing.get(), "BOK")->click();
  ASSERT_TRUE(library_.face);
  const FaceArgs& f = *library_.face;
  EXPECT_EQ(std::vector<float>({f.width, f.height, f.baseX, f.baseY, f.stepover, f.zClear,
                                f.zDepth, f.sideClear, f.feed, f.loopFeed, f.toolDiameter}),
            std::vector<float>({6, 4, 0, 0, 0.5f, 0.1f, -0.5f, 0.1f, 10, 50, 1.5f}));
  // The facing's file is the library's path untouched; the rapids added around a spline are not
  // added here.
  EXPECT_EQ(Text(), kLibraryPath);
  // One each for the polygon pocket, the circular pocket and the facing. The first press of OK on
  // the polygon pocket was refused and added none.
  EXPECT_EQ(posts_, 3);
  EXPECT_FALSE(facing->isVisible());
  EXPECT_EQ(facing->result(), QDialog::Accepted);
}

// Each row sets one choice on a new dialog and then asks the fake library what arrived, so the
// choices cannot influence one another.
TEST_F(CuttingDialogs, OptionsBecomeFlags) {
  struct Row {
    const char* what;
    std::function<void(QWidget*)> choose;
    std::function<bool()> passed;
  };
  // The conditions dereference the optional, so the loop tests that a call was made before it runs
  // them.
  const Row spline[] = {
      {"Cutter Left", [](QWidget* d) { Child<QRadioButton>(d, "BcutLeft")->click(); },
       [this] { return library_.spline->side == 1; }},
      {"Cutter Right", [](QWidget* d) { Child<QRadioButton>(d, "BcutRight")->click(); },
       [this] { return library_.spline->side == 2; }},
  };
  for (const Row& row : spline) {
    auto dialog = Shown<SplineCuttingDialog>();
    dialog->Editor().LoadSamplePoints();
    row.choose(dialog.get());
    Child<QPushButton>(dialog.get(), "Bok")->click();
    // The optional is not reset between these rows. A missing second call would still be noticed,
    // because the stored side would be 1 where the row expects 2.
    EXPECT_TRUE(library_.spline && row.passed()) << row.what;
  }
  {
    auto pocket = Shown<MillPocketDialog>();
    pocket->Editor().LoadSamplePoints();
    // The design step of 0.375 leaves material in the sample corners and would be refused at OK.
    // 0.25 is below the limit of 0.3479, so the flags get through to the library.
    Leave(pocket.get(), "Stepover", "0.25");
    Child<QRadioButton>(pocket.get(), "BSpiin")->click();
    Child<QRadioButton>(pocket.get(), "Bclean")->click();
    OkAndRun(*pocket);
    // Both differ from the design values, which are passed as direction 2 and procedure 1.
    EXPECT_EQ(library_.pocket->direction, 1);
    EXPECT_EQ(library_.pocket->procedure, 2);
  }
  // The rows start from a circle radius of 1.5 and a tool of 0.5. With multiple depths the
  // clearance must lie above the top of the hole, and the design clearance of 0.1 does so for a
  // top of -0.2. A radius of 0.2501 is just above the tool's 0.25.
  const Row circular[] = {
      {"Spiral", [](QWidget* d) { Child<QRadioButton>(d, "Bspiral")->click(); },
       [this] { return library_.bore->spiral == -1 && library_.bore->multiPass == 0; }},
      {"Multiple depths (top and step passed either way)",
       [](QWidget* d) {
         Child<QCheckBox>(d, "Bmulti")->click();
         Leave(d, "ZTop", "-0.2");
         Leave(d, "Zstep", "0.1");
       },
       [this] {
         return library_.bore->multiPass == 1 && library_.bore->zTop == -0.2f &&
                library_.bore->zStep == 0.1f;
       }},
      {"CCW", [](QWidget* d) { Child<QRadioButton>(d, "BCCW")->click(); },
       [this] { return library_.bore->clockwise == 0; }},
      {"Rough Only", [](QWidget* d) { Child<QRadioButton>(d, "Brough")->click(); },
       [this] { return library_.bore->procedure == 0; }},
      {"Finish Only", [](QWidget* d) { Child<QRadioButton>(d, "Bfinish")->click(); },
       [this] { return library_.bore->procedure == 1; }},
      {"Pilot radius 2 passed as 1", [](QWidget* d) { Leave(d, "Pilot", "2"); },
       [this] { return library_.bore->pilot == 1.0f; }},
      {"Radius just above the tool's", [](QWidget* d) { Leave(d, "Radius", "0.2501"); },
       [this] { return library_.bore->radius == 0.2501f; }},
  };
  for (const Row& row : circular) {
    // Several rows would also be met by arguments left from an earlier dialog, so the old ones are
    // dropped first.
    library_.bore.reset();
    auto dialog = Shown<CircularPocketDialog>();
    row.choose(dialog.get());
    OkAndRun(*dialog);
    EXPECT_TRUE(library_.bore && row.passed()) << row.what;
  }
  // None of the choices brings up a message, including the pilot radius that is passed on as a
  // smaller one.
  EXPECT_TRUE(Messages().empty());
}

// Each status: its message (none for 0), the post window only after 0, and
// the earlier NCCODE.DAT left as it was after a refusal.
TEST_F(CuttingDialogs, StatusMessagesAndThePostWindow) {
  struct Row {
    const char* form;
    int status;
    const char* message;
  };
  // A status without words of its own is shown by its number, padded on the left, which is why
  // there are two spaces before the 7. The same status can mean different things in different
  // dialogs: 1 is too many points for the spline but too large a tool for the circular pocket.
  const Row rows[] = {
      {"CutSplinefrm", 1, "Greater than 50 Point Specified"},
      {"CutSplinefrm", 2, "Bad Point Specified"},
      {"CutSplinefrm", 3, "General Spline Fitting Error"},
      {"CutSplinefrm", 9, "Can't create NCCODE.DAT"},
      {"Pocket", 1, "Points do not form a Regular Polygon"},
      {"Pocket", 2, "Tool Diameter Too Large for Pocket"},
      {"Pocket", 7, "Error #  7"},
      {"CPocket", 1, "Tool Diameter Too Large for Circle Diameter"},
      {"CPocket", 6, "The tool path would need more than 2000000 records"},
      {"Millfacing", 5, "Error #  5: a step or value of this tool path cannot be used"},
      {"Millfacing", 9, "Can't create NCCODE.DAT"},
      {"CutSplinefrm", 0, ""},
      {"Pocket", 0, ""},
      {"CPocket", 0, ""},
      {"Millfacing", 0, ""},
  };
  // The file is written anew for each row, so the check that a refusal left it alone does not
  // depend on what the row before wrote.
  for (const Row& row : rows) {
    std::ofstream(kFile, std::ios::binary) << "old\r\n";
    library_.status = row.status;
    const int postsBefore = posts_;
    const std::size_t messagesBefore = Messages().size();
    const std::string form = row.form;
    // Stays empty for the spline and the facing, which are not run through OkAndRun; it is read
    // only for the two pockets.
    std::optional<AfterRun> after;
    if (form == "CutSplinefrm") {
      auto d = Shown<SplineCuttingDialog>();
      d->Editor().LoadSamplePoints();
      Child<QPushButton>(d.get(), "Bok")->click();
    } else if (form == "Pocket") {
      auto d = Shown<MillPocketDialog>();
      d->Editor().LoadSamplePoints();
      Leave(d.get(), "Stepover", "0.25");
      after = OkAndRun(*d);
    } else if (form == "CPocket") {
      auto d = Shown<CircularPocketDialog>();
      after = OkAndRun(*d);
    } else {
      auto d = Shown<MillFacingDialog>();
      Child<QPushButton>(d.get(), "BOK")->click();
    }
    const std::string what = form + " status " + std::to_string(row.status);
    const auto messages = Messages();
    if (row.status == 0) {
      EXPECT_EQ(messages.size(), messagesBefore) << what;
      EXPECT_EQ(posts_, postsBefore + 1) << what;
    } else {
      // Stops the test here on a mismatch, because the next check reads the last message and there
      // might be none.
      ASSERT_EQ(messages.size(), messagesBefore + 1) << what;
      EXPECT_EQ(messages.back().toStdString(), row.message) << what;
      EXPECT_EQ(posts_, postsBefore) << what;
      EXPECT_EQ(Text(), "old\r\n") << what;
      // The spline's message shows while the wait box is still up.
      EXPECT_EQ(prompter_.waitUp.back(), form == "CutSplinefrm") << what;
    }
    if (form == "Pocket") {
      // The polygon pocket is kept after a refusal so that the entries can be corrected, and
      // unloaded only after success.
      EXPECT_EQ(*after, row.status == 0 ? AfterRun::kUnload : AfterRun::kKeep) << what;
    }
    if (form == "CPocket") {
      // Kept whatever the status, unlike the polygon pocket.
      EXPECT_EQ(*after, AfterRun::kKeep) << what;
    }
  }
  // Covers all rows at once: each recorded message has the same icon and the program's title as
  // its caption.
  const auto calls = prompter_.CallsOf(shell::ScriptedPrompter::Kind::Message);
  for (const auto& call : calls) {
    EXPECT_EQ(call.icon, shell::MessageIcon::Exclamation) << call.text.toStdString();
    EXPECT_EQ(call.caption, QString::fromLatin1(shell::kProgramTitle));
  }
}

TEST_F(CuttingDialogs, SplineWhosePathCannotBeRewrittenIsNotPosted) {
  library_.writes = false;  // status 0, but NCCODE.DAT holds no path
  auto dialog = Shown<SplineCuttingDialog>();
  dialog->Editor().LoadSamplePoints();
  Child<QPushButton>(dialog.get(), "Bok")->click();
  // The library was asked and answered 0, so the message that follows comes from the step that
  // adds the clearance moves, which found no path in the file.
  EXPECT_EQ(library_.calls, 1);
  EXPECT_EQ(Messages(), std::vector<QString>{QStringLiteral("Can't create NCCODE.DAT")});
  EXPECT_EQ(posts_, 0);
  EXPECT_EQ(Text(), "old\r\n");
}

// Refused at OK: the message, the dialog open with the focus on the field,
// no library call.
TEST_F(CuttingDialogs, RefusalsAtOkNeverReachTheLibrary) {
  struct Row {
    const char* form;
    const char* field;
    const char* text;
    const char* message;
    const char* press = nullptr;  // an option or check box clicked first
  };
  // Limits follow from the design values. A polygon stock of -0.3 takes away more than the tool
  // radius of 0.25, and a facing step of 1.6 passes the tool of 1.5. A circular clearance of -0.2
  // is above the depth of -0.5 but below the top at 0, so with multiple depths it gets the message
  // about the top.
  const Row rows[] = {
      {"CutSplinefrm", "Cuttol", "0", kToleranceMessage},
      {"CutSplinefrm", "Zclear", "-0.5", kClearanceMessage},
      {"CutSplinefrm", "Npts", "101", "Number of Points must be between 1 and 100"},
      {"Pocket", "Tdia", "0", kToolDiameterMessage},
      {"Pocket", "Stepover", "0.6", kStepOverMessage},
      {"Pocket", "Stock", "-0.3", kToolRadiusStockMessage},
      {"Pocket", "Npts", "51", "Number of Points must be between 3 and 50"},
      {"Pocket", "Npts", "2", "Number of Points must be between 3 and 50"},
      {"CPocket", "Stepover", "-1", kStepOverMessage},
      {"CPocket", "Zclear", "-1", kClearanceMessage},
      {"CPocket", "Zstep", "0", kDepthStepMessage, "Bmulti"},
      // Rapids into the stock below the top of the hole.
      {"CPocket", "Zclear", "-0.2", kClearanceTopMessage, "Bmulti"},
      {"CPocket", "Zclear", "0", kClearanceTopMessage, "Bmulti"},
      // A ring left standing, the finish as wide as the tool.
      {"CPocket", "Stock", "0.6", kFinishStockMessage},
      {"CPocket", "Stock", "0.25", kFinishStockMessage},
      {"Millfacing", "Stepover", "0", kStepOverMessage},
      {"Millfacing", "Stepover", "1.6", kStepOverMessage},
      {"Millfacing", "Zclear", "-0.5", kClearanceMessage},
      // Slips that would gouge or post a feed every control refuses.
      {"CutSplinefrm", "TDia", "-0.5", kToolDiameterMessage, "BcutLeft"},
      {"CutSplinefrm", "Feed", "0", "Feedrate must be greater than 0"},
      {"Pocket", "Feed", "-5", "Feedrate must be greater than 0"},
      {"CPocket", "Radius", "0", "Circle Radius must be greater than 0"},
      {"CPocket", "Pilot", "-0.1", "Existing Pilot Hole Radius must not be below 0"},
      {"CPocket", "Stock", "-0.1", "Stock Allowance must not be below 0"},
      {"CPocket", "Feed", "0", "Feedrate must be greater than 0"},
      {"Millfacing", "edtd", "0", kToolDiameterMessage},
      {"Millfacing", "Bheight", "-4", "Height must be greater than 0"},
      {"Millfacing", "Sclear", "-1", "Side Clearance must not be below 0"},
      {"Millfacing", "Lfeed", "0", "Loop Feed must be greater than 0"},
  };
  for (const Row& row : rows) {
    const std::string form = row.form;
    std::unique_ptr<LibraryPathDialog> dialog;
    if (form == "CutSplinefrm") dialog = std::make_unique<SplineCuttingDialog>();
    if (form == "Pocket") dialog = std::make_unique<MillPocketDialog>();
    if (form == "CPocket") dialog = std::make_unique<CircularPocketDialog>();
    if (form == "Millfacing") dialog = std::make_unique<MillFacingDialog>();
    Activate(dialog.get());
    // Some fields matter only under an option: the spline's tool diameter when cutting to one
    // side, the depth step and the top of the hole with multiple depths. Without the click those
    // rows would not be refused.
    if (row.press != nullptr) Child<QAbstractButton>(dialog.get(), row.press)->click();
    // Points in every row, so that only the row's field is refused.
    if (auto* editor = dialog->findChild<PointGridEditor*>()) editor->LoadSamplePoints();
    // Looked up and filled after the sample points are loaded, since the samples bring their own
    // count and a row may be testing the count field.
    auto* box = Child<QLineEdit>(dialog.get(), row.field);
    // Typed but not left: the count check of the field itself has not run.
    box->setText(QString::fromLatin1(row.text));
    // Set before OK so that the check below can tell a press that was refused from one that
    // accepted the dialog.
    dialog->setResult(QDialog::Rejected);
    const std::size_t before = Messages().size();
    // The facing's button has a different object name, in capitals.
    Child<QPushButton>(dialog.get(), form == "Millfacing" ? "BOK" : "Bok")->click();
    QApplication::processEvents();
    const std::string what = form + " " + row.field + "=" + row.text;
    ASSERT_EQ(Messages().size(), before + 1) << what;
    EXPECT_EQ(Messages().back().toStdString(), row.message) << what;
    // The total over the whole test, so it must still be zero at each row.
    EXPECT_EQ(library_.calls, 0) << what;
    EXPECT_TRUE(dialog->isVisible()) << what;
    // The focus must be back on the field that was refused, not on the OK button.
    EXPECT_EQ(QApplication::focusWidget(), box) << what;
    EXPECT_EQ(dialog->result(), QDialog::Rejected) << what;
  }
  EXPECT_EQ(posts_, 0);
}

// The polygon dialog's picture shows what the chosen procedure cuts: for the
// boss clean-up the tool centre on the outline, then the rings inside.
TEST_F(CuttingDialogs, PolygonPictureFollowsTheProcedure) {
  auto dialog = Shown<MillPocketDialog>();
  auto* picture = dialog->findChild<CuttingPicture*>();
  ASSERT_NE(picture, nullptr);
  // Renders the widget into an image of its own size, so two pictures can be compared pixel by
  // pixel.
  auto drawn = [picture] {
    QImage image(picture->size(), QImage::Format_RGB32);
    picture->render(&image);
    return image;
  };
  EXPECT_EQ(picture->Shown(), CuttingPicture::Kind::kPolygonPocket);
  const QImage pocket = drawn();
  Child<QRadioButton>(dialog.get(), "Bclean")->click();
  EXPECT_EQ(picture->Shown(), CuttingPicture::Kind::kBossCleanup);
  // The kind alone could change without a repaint; this shows that the drawing itself differs.
  EXPECT_NE(drawn(), pocket);
  Child<QRadioButton>(dialog.get(), "Bpock")->click();
  EXPECT_EQ(picture->Shown(), CuttingPicture::Kind::kPolygonPocket);
  // Going back must give exactly the first picture, with nothing of the other procedure left in
  // it.
  EXPECT_EQ(drawn(), pocket);
}

// Through the menu commands, modally: which dialogs come back with the
// user's entries and which start again from the design values.
TEST_F(CuttingDialogs, MenuCommandsKeepOrUnloadTheDialogs) {
  RegisterGeneratorOpeners();
  shell::RegisterOpener(shell::kPostWindowOpener, [this] { ++posts_; });
  // The dialog's answer.
  auto run = [](shell::EditorCommand handler, std::function<void(QWidget*)> inDialog) {
    // Has to be set up before the opener is called: the opener runs the dialog modally and does
    // not return until it closes, so the steps must already be waiting for it.
    auto answer = WhenModalAnswer([inDialog = std::move(inDialog)](QWidget* d) {
      inDialog(d);
      // A dialog that stayed open would hold the test: fail and close it.
      QTimer::singleShot(3000, d, [d] {
        // The dialog is the timer's context, so the timer is dropped if the dialog is destroyed
        // first. One that was only hidden still exists, hence the test for visibility.
        if (d->isVisible()) {
          ADD_FAILURE() << "the dialog stayed open";
          d->close();
        }
      });
    });
    (*shell::FindOpener(handler))();
    QApplication::processEvents();
    return *answer;
  };
  QString seen;
  // Reading has a side effect, because it ends with Cancel. For both pockets that unloads the
  // dialog, so of two readings in a row the first shows the kept entry and the second the design
  // value. For the spline and the facing Cancel only hides.
  auto readField = [&seen](const char* name) {
    return [&seen, name](QWidget* d) {
      seen = Child<QLineEdit>(d, name)->text();
      Child<QPushButton>(d, "Bcancel")->click();
    };
  };

  // Polygon pocket: a refusal keeps the entries; Cancel and success unload.
  library_.status = 1;
  run(shell::EditorCommand::PolygonPocketing, [](QWidget* d) {
    // A tool of 0.75 also clears the sample corners at the design step of 0.375, so OK gets as far
    // as the library and its status 1.
    Leave(d, "Tdia", "0.75");
    static_cast<MillPocketDialog*>(d)->Editor().LoadSamplePoints();
    Child<QPushButton>(d, "Bok")->click();
  });
  EXPECT_EQ(Messages().back(), QStringLiteral("Points do not form a Regular Polygon"));
  // The first opening finds the 0.75 kept by the refusal; its Cancel unloads the dialog, so the
  // next one starts from 0.5.
  run(shell::EditorCommand::PolygonPocketing, readField("Tdia"));
  EXPECT_EQ(seen, QStringLiteral("0.75"));
  run(shell::EditorCommand::PolygonPocketing, readField("Tdia"));
  EXPECT_EQ(seen, QStringLiteral("0.5"));
  library_.status = 0;
  run(shell::EditorCommand::PolygonPocketing, [](QWidget* d) {
    Leave(d, "Tdia", "0.75");
    static_cast<MillPocketDialog*>(d)->Editor().LoadSamplePoints();
    Child<QPushButton>(d, "Bok")->click();
  });
  EXPECT_EQ(posts_, 1);
  // The dialog was unloaded by the success itself this time, without a Cancel in between.
  run(shell::EditorCommand::PolygonPocketing, readField("Tdia"));
  EXPECT_EQ(seen, QStringLiteral("0.5"));
  // The close box, even after a refusal at OK, hides the pocket with its
  // typed corners; Cancel then unloads it.
  run(shell::EditorCommand::PolygonPocketing, [](QWidget* d) {
    auto& editor = static_cast<MillPocketDialog*>(d)->Editor();
    editor.LoadSamplePoints();
    // Equal to the tool diameter, so the plain limit on the step accepts it; only the corner
    // check, with its limit of 0.3479, refuses it.
    Leave(d, "Stepover", "0.5");
    Child<QPushButton>(d, "Bok")->click();
    // A refusal must leave the dialog open, or the close box below would not be what hides it.
    ASSERT_TRUE(d->isVisible());
    d->close();
  });
  EXPECT_TRUE(Messages().back().startsWith(QStringLiteral("Step Over leaves material")))
      << Messages().back().toStdString();
  std::string corners;
  // Both the typed step and the corners have to come back, and the Cancel at the end is what makes
  // the next opening a new dialog.
  run(shell::EditorCommand::PolygonPocketing, [&seen, &corners](QWidget* d) {
    seen = Child<QLineEdit>(d, "Stepover")->text();
    corners = static_cast<MillPocketDialog*>(d)->Editor().PointText();
    Child<QPushButton>(d, "Bcancel")->click();
  });
  EXPECT_EQ(seen, QStringLiteral("0.5"));
  EXPECT_EQ(corners, "0.0,0.0,0.0,4.5,6.0,5.75,4.0,0.0,");
  run(shell::EditorCommand::PolygonPocketing, [&corners](QWidget* d) {
    corners = static_cast<MillPocketDialog*>(d)->Editor().PointText();
    Child<QPushButton>(d, "Bcancel")->click();
  });
  EXPECT_EQ(corners, "0.0,0.0,0.0,0.0,0.0,0.0,");  // a fresh dialog's three corners

  // Circular pocket: OK keeps the entries, Cancel unloads.
  run(shell::EditorCommand::CircularPocketing, [](QWidget* d) {
    Leave(d, "Radius", "2");
    Child<QPushButton>(d, "Bok")->click();
  });
  EXPECT_EQ(posts_, 2);
  run(shell::EditorCommand::CircularPocketing, readField("Radius"));
  // Typed as 2 and shown as 2.0, since the entry is put in the field's number format.
  EXPECT_EQ(seen, QStringLiteral("2.0"));
  run(shell::EditorCommand::CircularPocketing, readField("Radius"));
  EXPECT_EQ(seen, QStringLiteral("1.5"));

  // Spline and facing: OK and Cancel only hide; the close box unloads the
  // facing and hides the spline with its points.
  run(shell::EditorCommand::MillFacing, [](QWidget* d) {
    Leave(d, "Bwidth", "8");
    Child<QPushButton>(d, "BOK")->click();
  });
  EXPECT_EQ(posts_, 3);
  // The entry typed before OK is still there, and Escape ends the dialog as rejected.
  int answer = run(shell::EditorCommand::MillFacing, [&seen](QWidget* d) {
    seen = Child<QLineEdit>(d, "Bwidth")->text();
    QTest::keyClick(d, Qt::Key_Escape);
  });
  EXPECT_EQ(seen, QStringLiteral("8.0"));
  EXPECT_EQ(answer, QDialog::Rejected);
  run(shell::EditorCommand::SplineCutting, [](QWidget* d) {
    Leave(d, "TDia", "0.75");
    Child<QPushButton>(d, "Bcancel")->click();
  });
  // Reads what the Cancel before it kept, then leaves by the close box; the opening after this one
  // shows that the close box kept it too.
  answer = run(shell::EditorCommand::SplineCutting, [&seen](QWidget* d) {
    seen = Child<QLineEdit>(d, "TDia")->text();
    d->close();
  });
  EXPECT_EQ(seen, QStringLiteral("0.75"));
  EXPECT_EQ(answer, QDialog::Rejected);
  run(shell::EditorCommand::SplineCutting, [&seen](QWidget* d) {
    seen = Child<QLineEdit>(d, "TDia")->text();
    Child<QPushButton>(d, "Bcancel")->click();
  });
  EXPECT_EQ(seen, QStringLiteral("0.75"));
  // The step refused for the corners never reached the library, and the spline was only cancelled
  // or closed.
  EXPECT_EQ(library_.calls, 4);  // two pockets, the circle, the facing
}

}  // namespace
}  // namespace qbx::generators
