// The units of the settings file reach every window alike: a METRIC key that
// is on, whatever number it holds, gives metric geometry defaults, metric
// drilling defaults and a metric thread cycle, and Save writes it back as -1.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "generators/ui/drilling_parameters_dialog.h"
#include "generators/ui/thread_cycle_dialog.h"
#include "geometry/core/drawing_state.h"
#include "geometry/core/tables.h"
#include "platform/testing/temp_folder.h"
#include "shell/core/program_state.h"
#include "shell/core/settings_file.h"

namespace qbx::app {
namespace {

namespace fs = std::filesystem;

class SettingsUnitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("QBX_WINDOWS_DIR", folder_.c_str(), 1);
    ::setenv("QBX_PROGRAM_DIR", QBX_TEST_PROGRAM_DIR, 1);
    shell::ResetProgramState();
    geometry::TheChoices() = geometry::GeometryChoices{};
  }
  void TearDown() override { shell::ResetProgramState(); }

  void WriteSettings(const std::string& metric) const {
    std::ofstream(folder_ / "QBX2018.INI", std::ios::binary)
        << "[DEFAULTS]\r\nMETRIC=" << metric << "\r\n";
  }
  std::string ReadSettings() const {
    std::ifstream in(folder_ / "QBX2018.INI", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  qbx::tests::TempFolder temp_{"qbx-settings-units"};
  fs::path folder_ = temp_.Path();
};

// What each window makes of the units: the geometry window's fresh tool and
// depth, the drilling dialog's depth default, the thread cycle's pitch unit.
struct UnitsSeen {
  float toolDiameter = 0;
  float zDepth = 0;
  std::string drillDepth;
  bool threadMetric = false;
  bool pitchInMillimetres = false;
};

UnitsSeen SeenByTheWindows() {
  UnitsSeen seen;
  geometry::Drawing drawing;
  geometry::ResetForWindowLoad(drawing);
  seen.toolDiameter = drawing.State.ToolDiameter;
  seen.zDepth = drawing.State.ZDepth;

  generators::DrillingParametersDialog drilling;
  drilling.show();
  seen.drillDepth = drilling.findChild<QLineEdit*>(QStringLiteral("Zdepth"))->text().toStdString();
  drilling.hide();

  generators::ThreadCycleDialog thread;
  thread.show();
  seen.threadMetric = thread.Values().metric;
  for (const QLabel* label : thread.findChildren<QLabel*>()) {
    if (label->text() == QStringLiteral("Thread Pitch (mm):")) seen.pitchInMillimetres = true;
  }
  thread.hide();
  return seen;
}

// Any value but 0 is metric, in every window alike, and is saved as -1; 0 is
// inch everywhere and is saved as 0.
TEST_F(SettingsUnitsTest, TheMetricKeyGivesTheSameUnitsEverywhereAndIsSavedAsMinusOneOrZero) {
  const struct {
    const char* metric;
    float toolDiameter, zDepth;
    const char* drillDepth;
    bool inMillimetres;
    const char* saved;
  } cases[] = {{"-1", 10.0f, -10.0f, "-10.0", true, "METRIC=-1"},
               {"1", 10.0f, -10.0f, "-10.0", true, "METRIC=-1"},
               {"2", 10.0f, -10.0f, "-10.0", true, "METRIC=-1"},
               {"0", 0.5f, -0.5f, "-0.5", false, "METRIC= 0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.metric);
    WriteSettings(c.metric);
    shell::LoadSettings();
    const UnitsSeen seen = SeenByTheWindows();
    EXPECT_FLOAT_EQ(seen.toolDiameter, c.toolDiameter);
    EXPECT_FLOAT_EQ(seen.zDepth, c.zDepth);
    EXPECT_EQ(seen.drillDepth, c.drillDepth);
    EXPECT_EQ(seen.threadMetric, c.inMillimetres);
    EXPECT_EQ(seen.pitchInMillimetres, c.inMillimetres);
    shell::SaveSettings();
    EXPECT_NE(ReadSettings().find(std::string("\r\n") + c.saved + "\r\n"), std::string::npos)
        << ReadSettings();
  }
}

}  // namespace
}  // namespace qbx::app
