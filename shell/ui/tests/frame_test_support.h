#pragma once
// A started frame for one test: every box and dialog answered by a scripted
// prompter, help requests recorded, the settings file in a fresh folder, and
// a private folder for the NC files the test writes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QMdiSubWindow>
#include <QString>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "shell/core/command_registry.h"
#include "shell/core/document_table.h"
#include "shell/core/help_service.h"
#include "shell/core/program_state.h"
#include "shell/ui/main_frame.h"
#include "shell/ui/editor_window.h"
#include "shell/ui/nc_text_box.h"
#include "shell/ui/prompter.h"
#include "platform/testing/temp_folder.h"

namespace qbx::shell::testing {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& p) {
  QFile f(QString::fromStdString(p.string()));
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray b = f.readAll();
  return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

inline void WriteBytes(const fs::path& p, const std::string& bytes) {
  QFile f(QString::fromStdString(p.string()));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "windows");
    savedWindowsDir_ = std::getenv("QBX_WINDOWS_DIR") ? std::getenv("QBX_WINDOWS_DIR") : "";
    ::setenv("QBX_WINDOWS_DIR", (dir_ / "windows").c_str(), 1);
    ResetProgramState();
    ClearOpeners();
    SetHelpService(&help_);
    prompter_ = std::make_unique<ScriptedPrompter>();
    override_ = std::make_unique<PrompterOverride>(*prompter_);
  }

  void TearDown() override {
    frame_.reset();
    QApplication::processEvents();
    override_.reset();
    SetHelpService(nullptr);
    ClearExitHooks();
    ClearOpeners();
    ::setenv("QBX_WINDOWS_DIR", savedWindowsDir_.c_str(), 1);
  }

  // A frame through its start-up (no help set-up, no splash).
  MainFrame& StartFrame() {
    frame_ = std::make_unique<MainFrame>();
    QObject::connect(frame_.get(), &MainFrame::programEnded, [this] { ++ended_; });
    frame_->StartUp({});
    return *frame_;
  }

  MainFrame& Frame() { return *frame_; }
  ScriptedPrompter& Prompter() { return *prompter_; }
  const fs::path& Dir() const { return dir_; }
  QString Path(const char* name) const { return QString::fromStdString((dir_ / name).string()); }
  fs::path Ini() const { return dir_ / "windows" / "QBX2018.INI"; }

  // Types text at the end of window's text box (marks it changed).
  static void Type(EditorWindow* window, const QString& text) {
    EditorText& editor = window->Editor();
    editor.Replace(editor.Length(), editor.Length(), EditorBytes(text));
  }
  static bool Modified(EditorWindow* window) {
    return DocStates().State(window->Slot()).Modified == -1;
  }
  // The texts of the message boxes shown so far.
  QStringList Messages() const {
    QStringList out;
    for (const auto& c : prompter_->CallsOf(ScriptedPrompter::Kind::Message)) out << c.text;
    return out;
  }

  RecordingHelpService help_;
  std::unique_ptr<ScriptedPrompter> prompter_;
  std::unique_ptr<PrompterOverride> override_;
  std::unique_ptr<MainFrame> frame_;
  qbx::tests::TempFolder temp_{"qbx-frame"};
  fs::path dir_ = temp_.Path();
  std::string savedWindowsDir_;
  int ended_ = 0;
};

}  // namespace qbx::shell::testing
