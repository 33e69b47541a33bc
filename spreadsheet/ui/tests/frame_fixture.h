#pragma once
// A fresh frame after start-up with an empty command line, the scripted
// prompter and a private folder for files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

#include "spreadsheet/control/grid_view.h"
#include "spreadsheet/control/sheet_control.h"
#include "spreadsheet/ui/main_frame.h"
#include "spreadsheet/ui/program_state.h"
#include "spreadsheet/ui/sheet_window.h"
#include "shell/ui/printer_service.h"
#include "shell/ui/prompter.h"

namespace qbx::spreadsheet::ui::test {

using Kind = qbx::shell::ScriptedPrompter::Kind;

// The centre of cell (row, col) in the pixels of the control's grid.
inline QPoint CellPoint(spreadsheet::control::SheetControl& ss, int row, int col) {
  int32_t x = 0, y = 0, w = 0, h = 0;
  ss.RangeToTwips(row, col, row, col, x, y, w, h);
  auto* grid = ss.findChild<spreadsheet::control::GridView*>();
  return grid->mapFrom(&ss, QPoint((x + w / 2) / 15, (y + h / 2) / 15));
}

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgram();
    frame_ = std::make_unique<MainFrame>();
    frame_->Startup(QString());
    frame_->show();
    QApplication::processEvents();
    prompter_.ClearCalls();
  }
  void TearDown() override {
    // Nothing is asked or saved on the way out.
    for (SheetWindow* w : frame_->Sheets()) w->SS().SetModified(false);
    frame_.reset();
    QApplication::processEvents();
  }

  MainFrame& Frame() { return *frame_; }
  SheetWindow* Sheet() { return frame_->ActiveSheet(); }
  spreadsheet::control::SheetControl& SS() { return frame_->ActiveSheet()->SS(); }
  spreadsheet::Book& Book() { return SS().book(); }
  QString Path(const QString& name) const { return dir_.filePath(name); }

  // The texts of the message boxes shown since the last call.
  QStringList Messages() {
    QStringList texts;
    for (const auto& call : prompter_.CallsOf(Kind::Message)) texts << call.text;
    prompter_.ClearCalls();
    return texts;
  }
  // Closes every sheet without saving.
  void DropAllSheets() {
    for (SheetWindow* w : frame_->Sheets()) {
      w->SS().SetModified(false);
      w->close();
      delete w;
    }
    QApplication::processEvents();
  }

  qbx::shell::ScriptedPrompter prompter_;
  qbx::shell::PrompterOverride override_{prompter_};
  QTemporaryDir dir_;
  qbx::shell::PdfPrinterService printer_{dir_.filePath("print.pdf")};
  qbx::shell::PrinterServiceOverride printerOverride_{printer_};
  std::unique_ptr<MainFrame> frame_;
};

}  // namespace qbx::spreadsheet::ui::test
