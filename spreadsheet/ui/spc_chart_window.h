#pragma once
// The X-bar/R chart window: its numbers live for the whole run of the program
// in SpcChart; the window with its menus is made on the "Spc Chart" command,
// hidden by Chart > Exit and destroyed by its close box.
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

#include "spreadsheet/core/spc_chart.h"
#include "spreadsheet/core/spc_drawing.h"

class QAction;

namespace qbx::spreadsheet::ui {

class SpcChartWindow;

inline constexpr const char* kSpcChartCaption = "QUILLBEX  -- SPC  -  XBAR - R Chart";
inline constexpr const char* kNoChartMessage = "No Chart Currently Displayed";
inline constexpr const char* kTitlePrompt = "Enter Chart Title";
inline constexpr const char* kPrinterSetupTitle = "Printer Setup";
inline constexpr int kSpcChartWidthTwips = 8040;
inline constexpr int kSpcChartHeightTwips = 5490;

// The active sheet as the chart reads it: the frame's last active sheet
// window, also while the chart has the focus; null when no sheet is open.
using SheetReaderSource = std::function<std::unique_ptr<spreadsheet::spc::SheetReader>()>;

// The chart's numbers, title and window for the run of the program.
class SpcChart {
 public:
  explicit SpcChart(SheetReaderSource activeSheet);
  ~SpcChart();
  SpcChart(const SpcChart&) = delete;
  SpcChart& operator=(const SpcChart&) = delete;

  // The "Spc Chart" command: shows the window, making it anew (no chart, the
  // title from the active sheet, markers on, labels off) after its close box
  // destroyed it; a hidden window shows again as it was, without reading.
  void Open();

  SpcChartWindow* Window() const { return window_; }
  spreadsheet::spc::ChartNumbers& Numbers() { return numbers_; }
  const spreadsheet::spc::ChartNumbers& Numbers() const { return numbers_; }
  std::unique_ptr<spreadsheet::spc::SheetReader> ActiveSheet() const;

 private:
  SheetReaderSource activeSheet_;
  spreadsheet::spc::ChartNumbers numbers_;
  QPointer<SpcChartWindow> window_;
};

class SpcChartWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit SpcChartWindow(SpcChart& chart);

  // Chart > Update: reads the selection and draws.
  void UpdateChart();
  // Chart > Print. Ignored while a print job of the window is running.
  void PrintChart();
  // Chart > Exit: hides the window.
  void ExitChart();
  // Edit > Copy: the chart on white to the clipboard as a bitmap.
  void CopyChart();
  // Markers > Title.
  void AskTitle();

  spreadsheet::spc::ChartTicks Ticks() const;
  // The client area the chart is drawn on.
  QWidget* Canvas() const { return canvas_; }
  // The chart on a surface with the menu's ticks, as the window draws it.
  void DrawOn(spreadsheet::spc::ChartSurface& surface) const;
  // A picture of the client area as Copy makes it.
  QImage ChartImage() const;

  // The menu items, by their names ("mnuchartupdate", "mnulabpts", ...).
  QAction* Item(const char* name) const;

 private:
  void BuildMenus();
  void Redraw();

  SpcChart& chart_;
  QWidget* canvas_ = nullptr;
  QAction* labelPoints_ = nullptr;
  QAction* pointMarkers_ = nullptr;
  bool printing_ = false;  // a print job is running (its pages let events through)
};

}  // namespace qbx::spreadsheet::ui
