/*
 * Runs each test in its own working folder with the shell's global hooks pointed at fixture
 * members, so a dialog's run leaves its traces in the file, the recorded calls and the post count.
 * SetUp installs the hooks and TearDown clears them before those members die. A derived fixture
 * that overrides either must call the base version too.
 */
#pragma once
// What the generator window tests share: a fresh current folder holding an old
// NCCODE.DAT, scripted message boxes and help, a counting post window, and
// typing into a dialog as a user would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "shell/core/command_registry.h"
#include "shell/core/help_service.h"
#include "shell/core/program_state.h"
#include "platform/toolpath/toolpath_file.h"
#include "platform/testing/temp_folder.h"
#include "shell/ui/prompter.h"

namespace qbx::generators::testing {

class GeneratorWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    // Known text lets a test tell an untouched file from a rewritten one.
    std::ofstream(kFile, std::ios::binary) << "old\r\n";
    shell::SetPrompter(&prompter_);
    shell::SetHelpService(&help_);
    shell::ResetProgramState();
    shell::RegisterOpener(shell::kPostWindowOpener, [this] {
      // Counted first, so PostShown already sees this showing in posts_.
      ++posts_;
      PostShown();
    });
  }
  void TearDown() override {
    shell::SetPrompter(nullptr);
    shell::SetHelpService(nullptr);
    shell::ClearOpeners();
    std::filesystem::current_path(previous_);
  }
  // Called each time the post window is shown.
  virtual void PostShown() {}

  // A read without a value gives a marker text, distinct from an empty file's.
  static std::string Text() { return toolpath::ReadWholeFile(kFile).value_or("<none>"); }
  std::vector<QString> Messages() const {
    std::vector<QString> out;
    for (const auto& call : prompter_.CallsOf(shell::ScriptedPrompter::Kind::Message)) {
      out.push_back(call.text);
    }
    return out;
  }
  static void TypeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    // Typing replaces the selection: 3 typed over 7 gives 3, not 73.
    box->selectAll();
    QTest::keyClicks(box, text);
  }
  static void Leave(QLineEdit* box, const QString& text) {
    TypeInto(box, text);
    // Tab moves the focus on, which ends the edit; TypeInto alone leaves it pending.
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
  }
  template <typename T>
  static std::unique_ptr<T> Shown() {
    auto dialog = std::make_unique<T>();
    dialog->show();
    dialog->activateWindow();
    QApplication::setActiveWindow(dialog.get());
    QApplication::processEvents();
    return dialog;
  }

  static constexpr const char* kFile = "NCCODE.DAT";
  qbx::tests::TempFolder temp_{"qbx-gen-windows"};
  // Initialised from temp_, so it must stay declared after it.
  std::filesystem::path folder_ = temp_.Path();
  std::filesystem::path previous_;
  shell::ScriptedPrompter prompter_;
  shell::RecordingHelpService help_;
  int posts_ = 0;
};

}  // namespace qbx::generators::testing
