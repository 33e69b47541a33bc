#pragma once
// The planner's main window driven offscreen with a scripted prompter over a
// database in a fresh folder, and an outside reader of what it stored.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include "planner/core/sqlite_store.h"
#include "planner/tests/store_test_support.h"
#include "planner/ui/planner_window.h"
#include "shell/ui/prompter.h"
#include "shell/ui/tests/window_test_support.h"

namespace qbx::planner::testing {

class PlannerWindowTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return folder_.Path() / "Data" / "qbdata.sqlite3"; }
  std::unique_ptr<PlannerWindow> Open() {
    auto form = std::make_unique<PlannerWindow>(File());
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return form;
  }
  QStringList Messages() const {
    QStringList texts;
    for (const auto& call : prompter_.CallsOf(shell::ScriptedPrompter::Kind::Message)) {
      texts << call.text;
    }
    return texts;
  }
  // Stores a resource directly, as another start of the planner would.
  void Seed(std::initializer_list<const char*> names) {
    SqliteStore store(File());
    for (const char* name : names) store.AddResource({calendar::kNoRecord, name, ""});
  }
  // Sets the named fields of a dialog.
  static void Fill(QWidget* dialog, const std::vector<std::pair<const char*, QString>>& values) {
    for (const auto& [name, text] : values) {
      if (auto* line = dialog->findChild<QLineEdit*>(QString::fromLatin1(name))) {
        line->setText(text);
      } else if (auto* memo = dialog->findChild<QPlainTextEdit*>(QString::fromLatin1(name))) {
        memo->setPlainText(text);
      } else {
        ADD_FAILURE() << "no field " << name;
      }
    }
  }
  // Fills the fields named in values in the modal dialog and presses OK.
  static void FillAndAccept(std::vector<std::pair<const char*, QString>> values) {
    shell::testing::WhenModal([values](QWidget* dialog) {
      Fill(dialog, values);
      shell::testing::Child<QAbstractButton>(dialog, "BtnOK")->click();
      // A refused OK leaves the dialog open: cancel it so the test goes on.
      if (dialog->isVisible()) static_cast<QDialog*>(dialog)->reject();
    });
  }
  // The answer of Python's sqlite3 module to a query on the database, rows
  // as repr() lines: an outside reader of what the planner stored.
  QString Query(const QString& sql) const {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sqlite3, sys\n"
                                 "db = sqlite3.connect('file:' + sys.argv[1] + '?mode=ro', uri=True)\n"
                                 "for row in db.execute(sys.argv[2]): print(repr(row))\n"),
                  QString::fromStdString(File().string()), sql});
    EXPECT_TRUE(python.waitForFinished(20000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
  }

  TempFolder folder_;
  shell::ScriptedPrompter prompter_;
  shell::PrompterOverride override_{prompter_};
};

}  // namespace qbx::planner::testing
