// gen-run: drives one generator dialog from the command line, over the same
// code the dialogs run, and writes NCCODE.DAT into the current folder.
//
//   gen-run FORM [--metric] [ACTION ...]
//
// FORM: DrillGrid, DrillBC, Drilllin, DrillRect, Drillran, DrillLathe,
// EllipseForm, tmillform, CutSplinefrm, Pocket, CPocket or Millfacing.
// ACTION is "Control=text" (type the text key by key and leave the box with
// Tab, or pick a list entry and leave the list), "Control" (press a button or
// option) or "answer=yes|no|cancel|ok" (the answer to the next message box
// that offers a choice). A control the generator dialog does
// not have is looked for in the drilling parameters dialog (Zdepth, Zclear,
// Zpeck, Feed, Bstd, Bpeck), which is answered with OK when the run shows
// it. For a dialog with a point list,
// "Points=x,y,x,y,..." enters the values cell by cell through the edit line.
// Then OK is pressed (for Pocket and CPocket the menu command's run follows).
// Message boxes go to stderr. Status: 0 the file was written and would be
// posted, 1 the input was refused (no post window), 2 bad usage, 3 a box
// offering a choice that no answer= action answered (its text is on stderr).
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/command_registry.h"
#include "shell/core/program_state.h"
#include "generators/ui/cutting_dialogs.h"
#include "generators/ui/drilling_parameters_dialog.h"
#include "generators/ui/random_drilling_dialog.h"
#include "generators/ui/hole_dialogs.h"
#include "generators/ui/ellipse_dialog.h"
#include "generators/ui/lathe_drill_dialog.h"
#include "generators/ui/thread_mill_dialog.h"
#include "shell/ui/dialog_driver.h"
#include "platform/files/atomic_file.h"
#include "platform/typed/typed_text.h"

namespace {

using namespace qbx;

struct FormEntry {
  const char* name;
  std::function<generators::GeneratorDialog*()> make;
  // What the menu command does after the dialog closed (for the dialogs
  // whose OK only closes them).
  std::function<void(generators::GeneratorDialog*)> afterOk = {};
};

const std::vector<FormEntry>& Forms() {
  static const std::vector<FormEntry> forms = {
      {"DrillGrid", [] { return new generators::GridDrillingDialog; }},
      {"DrillBC", [] { return new generators::BoltCircleDrillingDialog; }},
      {"Drilllin", [] { return new generators::LinearDrillingDialog; }},
      {"DrillRect", [] { return new generators::RectangleDrillingDialog; }},
      {"Drillran", [] { return new generators::RandomDrillingDialog; }},
      // Lathe peck drilling, ellipse, thread milling.
      {"DrillLathe", [] { return new generators::LathePeckDrillingDialog; }},
      {"EllipseForm", [] { return new generators::EllipseDialog; }},
      {"tmillform", [] { return new generators::ThreadMillDialog; }},
      // The cutting paths of the library.
      {"CutSplinefrm", [] { return new generators::SplineCuttingDialog; }},
      {"Pocket", [] { return new generators::MillPocketDialog; },
       [](generators::GeneratorDialog* d) {
         generators::RunPolyPocket(*static_cast<generators::MillPocketDialog*>(d));
       }},
      {"CPocket", [] { return new generators::CircularPocketDialog; },
       [](generators::GeneratorDialog* d) {
         generators::RunCircularPocket(*static_cast<generators::CircularPocketDialog*>(d));
       }},
      {"Millfacing", [] { return new generators::MillFacingDialog; }},
  };
  return forms;
}

int Usage(const std::string& why = {}) {
  if (!why.empty()) std::cerr << "gen-run: " << why << '\n';
  std::cerr << "usage: gen-run FORM [--metric] [Control=text | Control ...]\nforms:";
  for (const auto& f : Forms()) std::cerr << ' ' << f.name;
  std::cerr << '\n';
  return 2;
}

void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) std::cerr << message.toStdString() << '\n';
}

// Types the values into the rows of the point grid through its edit line;
// an error text when they cannot be typed.
std::optional<std::string> EnterPoints(generators::PointGridEditor& editor, std::string_view values) {
  std::vector<std::string> items;
  std::string item;
  for (char c : values) {
    if (c == ',') {
      items.push_back(item);
      item.clear();
    } else {
      item += c;
    }
  }
  if (!item.empty()) items.push_back(item);
  QTableWidget* grid = editor.Grid();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int row = static_cast<int>(i / 2) + 1;
    if (row >= grid->rowCount()) return "more points than rows";
    const std::optional<std::u16string> value = typed::Decode(items[i]);
    if (!value) return "Points: " + typed::NotTypedTextMessage(items[i]);
    grid->setCurrentCell(row, static_cast<int>(i % 2) + 1);
    editor.EditLine()->setFocus();
    shell::DialogDriver::TypeKeys(editor.EditLine(), QString::fromStdU16String(*value));
    editor.findChild<QPushButton*>(QStringLiteral("edok"))->click();
    QApplication::processEvents();
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  qbx::files::IgnoreFileSizeSignal();  // a size limit fails the write, not the program
  qInstallMessageHandler(QuietQt);
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (argc < 2) return Usage();
  const std::string_view formName = argv[1];
  const FormEntry* form = nullptr;
  for (const auto& f : Forms()) {
    if (formName == f.name) form = &f;
  }
  if (form == nullptr) return Usage("no form named " + std::string(formName));
  std::vector<std::string_view> actions;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--metric") {
      shell::Program().MetricUnits = true;
    } else if (arg.starts_with("--")) {
      return Usage("unknown option " + std::string(arg));
    } else {
      actions.push_back(arg);
    }
  }

  QApplication app(argc, argv);
  shell::StreamPrompter prompter(std::cerr);
  shell::PrompterOverride useStreams(prompter);
  std::unique_ptr<generators::GeneratorDialog> dialog(form->make());
  generators::DrillingParametersDialog& drillinfo = generators::DrillingParametersDialog::Instance();

  std::vector<std::string_view> own, drilling, points;
  for (std::string_view action : actions) {
    const QString name = QString::fromLatin1(action.substr(0, action.find('=')).data(),
                                             static_cast<qsizetype>(action.substr(0, action.find('=')).size()));
    if (shell::DialogDriver::IsAnswer(action)) {
      own.push_back(action);
    } else if (name == QLatin1String("Points") &&
        dialog->findChild<generators::PointGridEditor*>() != nullptr) {
      points.push_back(action);
    } else if (dialog->findChild<QWidget*>(name) != nullptr) {
      own.push_back(action);
    } else if (drillinfo.findChild<QWidget*>(name) != nullptr) {
      drilling.push_back(action);
    } else {
      return Usage("no control named " + name.toStdString());
    }
  }

  {
    shell::DialogDriver driver(&drillinfo);
    for (std::string_view action : drilling) {
      if (auto error = driver.Apply(action)) return Usage(*error);
    }
    drillinfo.hide();
  }
  shell::SetDrillingDialogHook([&drillinfo] {
    drillinfo.setResult(QDialog::Rejected);
    drillinfo.OkPressed();
    return drillinfo.Answer();
  });
  bool posted = false;
  shell::RegisterOpener(shell::kPostWindowOpener, [&posted] { posted = true; });

  shell::DialogDriver driver(dialog.get());
  for (std::string_view action : own) {
    if (auto error = driver.Apply(action, &prompter)) return Usage(*error);
  }
  for (std::string_view action : points) {
    auto* editor = dialog->findChild<generators::PointGridEditor*>();
    if (auto error = EnterPoints(*editor, action.substr(action.find('=') + 1))) return Usage(*error);
  }
  if (!driver.Press("Bok")) driver.Press("BOK");
  if (form->afterOk && dialog->result() == QDialog::Accepted) form->afterOk(dialog.get());
  return posted ? 0 : 1;
}
