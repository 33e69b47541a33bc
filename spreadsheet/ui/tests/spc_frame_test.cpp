// The X-bar/R chart through the spreadsheet program's frame: View > Spc Chart
// opens it over the frame's last active sheet, also while the chart window
// has the focus.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>

#include "spreadsheet/ui/tests/frame_fixture.h"
#include "spreadsheet/ui/spc_chart_command.h"
#include "spreadsheet/ui/spc_chart_hook.h"

namespace qbx::spreadsheet::ui::test {
namespace {

class SpcFrameTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    command_ = std::make_unique<SpcChartCommand>([this]() -> const spreadsheet::Book* {
      const spreadsheet::control::SheetControl* book = Frame().ActiveBook();
      return book ? &book->book() : nullptr;
    });
  }
  void TearDown() override {
    command_.reset();
    FrameTest::TearDown();
  }

  SpcChart& Chart() { return command_->Chart(); }

  // Puts rows of entries from A1 into the active sheet and selects them.
  void Enter(const std::vector<std::vector<const char*>>& rows) {
    for (size_t r = 0; r < rows.size(); ++r) {
      for (size_t c = 0; c < rows[r].size(); ++c) {
        if (*rows[r][c]) Book().SetEntryRC(int(r) + 1, int(c) + 1, rows[r][c]);
      }
    }
    Book().SetSelection(1, 1, int(rows.size()), int(rows[0].size()));
  }

  // Chart > Update with the chart window active, as a user clicks it.
  void UpdateFromTheChart() {
    SpcChartWindow* w = Chart().Window();
    ASSERT_NE(w, nullptr);
    QApplication::setActiveWindow(w);
    w->activateWindow();
    QApplication::processEvents();
    w->Item("mnuchartupdate")->trigger();
  }

  std::unique_ptr<SpcChartCommand> command_;
};

TEST_F(SpcFrameTest, ViewMenuOpensTheChartOverTheLastActiveSheet) {
  Enter({{"1", "2", "3", "4", "5"}, {"2", "3", "4", "5", "6"}, {"3", "4", "5", "6", "7"}});
  SheetWindow* first = Sheet();
  const std::string firstName = Book().TableName();
  Frame().Click(QStringLiteral("mnuspcchart"));
  ASSERT_NE(Chart().Window(), nullptr);
  EXPECT_TRUE(Chart().Window()->isVisible());
  EXPECT_EQ(Chart().Numbers().chartTitle, firstName);
  EXPECT_TRUE(Chart().Numbers().noChart);
  EXPECT_TRUE(Messages().isEmpty());  // no "not available yet"

  UpdateFromTheChart();
  EXPECT_FALSE(Chart().Numbers().noChart);
  EXPECT_DOUBLE_EQ(Chart().Numbers().xbarUCL, 6.308000087738037);
  EXPECT_DOUBLE_EQ(Chart().Numbers().rangeUCL, 8.460000038146973);

  // A second sheet, with the mirrored readings below zero and a text and an
  // empty cell: they count as 0.
  Frame().NewSheet();
  ASSERT_NE(Sheet(), first);
  Enter({{"-10.0", "-10.2"}, {"-10.1", "-9.9"}, {"-10.3", "-10.0"}});
  UpdateFromTheChart();
  EXPECT_EQ(Chart().Numbers().subgroupSize, 2);
  EXPECT_EQ(spreadsheet::spc::ValueText(Chart().Numbers().xbarLCL), "-10.52200");
  const spreadsheet::spc::ChartScale scale = spreadsheet::spc::XbarScale(Chart().Numbers());
  EXPECT_NEAR(scale.Y(Chart().Numbers().xbarUCL), 87.5, 1e-9);
  EXPECT_NEAR(scale.Y(Chart().Numbers().xbarLCL), 12.5, 1e-9);

  Book().SetEntryRC(1, 1, "text");
  Book().ClearRC(1, 2);
  UpdateFromTheChart();
  EXPECT_EQ(Chart().Numbers().sampleValues[0][0], 0);
  EXPECT_EQ(Chart().Numbers().sampleValues[0][1], 0);
  EXPECT_EQ(Chart().Numbers().subgroupMeans[0], 0);

  // Back on the first sheet.
  Frame().ActivateSheet(first);
  UpdateFromTheChart();
  EXPECT_EQ(Chart().Numbers().subgroupSize, 5);
  EXPECT_EQ(Chart().Numbers().grandMean, 4);
}

TEST_F(SpcFrameTest, WithoutSheetsNothingIsReadAndTheTitleStartsEmpty) {
  Enter({{"1", "2"}, {"3", "5"}});
  Frame().Click(QStringLiteral("mnuspcchart"));
  UpdateFromTheChart();
  ASSERT_FALSE(Chart().Numbers().noChart);

  DropAllSheets();
  ASSERT_EQ(Frame().ActiveBook(), nullptr);
  UpdateFromTheChart();
  EXPECT_FALSE(Chart().Numbers().noChart);
  EXPECT_EQ(Chart().Numbers().grandMean, 2.75);
  EXPECT_TRUE(Messages().isEmpty());

  Chart().Window()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(Chart().Window(), nullptr);
  Frame().Click(QStringLiteral("mnuspcchart"));
  ASSERT_NE(Chart().Window(), nullptr);
  EXPECT_EQ(Chart().Numbers().chartTitle, "");
  EXPECT_TRUE(Chart().Numbers().noChart);
}

TEST_F(SpcFrameTest, TheCommandGoesWithTheChart) {
  EXPECT_TRUE(static_cast<bool>(SpcChartOpener()));
  Frame().Click(QStringLiteral("mnuspcchart"));
  command_.reset();
  EXPECT_FALSE(static_cast<bool>(SpcChartOpener()));
  Frame().Click(QStringLiteral("mnuspcchart"));
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("The X-bar/R chart is not available yet.")});
}

}  // namespace
}  // namespace qbx::spreadsheet::ui::test
