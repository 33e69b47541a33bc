// calc-run: drives one calculator dialog from the command line, over the same
// code the dialogs run, for tests and checks.
//
//   calc-run DIALOG [--metric] [--fields] [ACTION ...]
//
// ACTION is "Control=text" (type the text key by key and leave the box with
// Tab, or pick a list entry and leave the list), "Control" (press a button or
// option) or "answer=yes|no|cancel|ok" (the answer to the next message box
// that offers a choice). Then OK is pressed and the report bytes are written
// to stdout (CR LF kept). With --fields nothing more is pressed; "Name=text"
// of every field and result label is printed instead. Message boxes go to
// stderr. Status: 0 a report (or the fields) printed, 1 no report made, 2 bad
// usage, 3 a box offering a choice that no answer= action answered (its text
// is on stderr). The settings are loaded as at start-up, so
// the library writes its reports with the listing digits of the settings; a
// library report is printed as the results window shows it, a warning goes to
// stderr with status 1.
#include <QApplication>
#include <QAbstractButton>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calculators/ui/angle_dialogs.h"
#include "calculators/ui/angle_form.h"
#include "calculators/ui/circle_dialogs.h"
#include "calculators/ui/drill_dialogs.h"
#include "calculators/ui/stock_dialogs.h"
#include "calculators/ui/calc_form.h"
#include "calculators/ui/calcs_form.h"
#include "calculators/ui/cuspcalc.h"
#include "calculators/ui/polarcalc.h"
#include "calculators/ui/sf_calc_form.h"
#include "calculators/ui/sinebar.h"
#include "calculators/ui/gear_form.h"
#include "calculators/ui/polyform.h"
#include "calculators/ui/thread_form.h"
#include "calculators/ui/triangle_form.h"
#include "calculators/ui/frmsfdb.h"
#include <QTabBar>
#include "shell/core/library_binding.h"
#include "shell/core/numeric_helpers.h"
#include "shell/core/settings_file.h"
#include "shell/core/program_state.h"
#include "shell/ui/dialog_driver.h"
#include "platform/files/atomic_file.h"

namespace {

using namespace qbx;

struct DialogEntry {
  const char* name;
  const char* okButton;  // null: the dialog reports nothing
  std::function<std::unique_ptr<calculators::CalculatorDialog>()> make;
  std::function<std::string(calculators::CalculatorDialog&)> report;
};

template <typename T>
DialogEntry Entry(const char* name, const char* ok) {
  return {name, ok, [] { return std::make_unique<T>(); },
          [](calculators::CalculatorDialog& d) { return static_cast<T&>(d).Report(); }};
}

template <typename T>
DialogEntry Silent(const char* name) {
  return {name, nullptr, [] { return std::make_unique<T>(); }, nullptr};
}

// A library report made no report: its warning went to the prompter.
struct NoReport {};

template <typename T>
DialogEntry LibraryEntry(const char* name) {
  return {name, "Command3D1", [] { return std::make_unique<T>(); },
          [](calculators::CalculatorDialog& d) {
            const calculators::LibraryOutcome outcome = static_cast<T&>(d).MakeReport();
            if (outcome.warning) {
              shell::Prompt().Message(QString::fromLatin1(outcome.warning->c_str()),
                                      shell::MessageButtons::Ok,
                                      shell::MessageIcon::Exclamation);
              throw NoReport{};
            }
            return shell::TextToNul(outcome.text);
          }};
}

const std::vector<DialogEntry>& Dialogs() {
  static const std::vector<DialogEntry> dialogs = {
      Entry<calculators::AngleForm>("AngleForm", "SSCommand1"),
      Entry<calculators::Sinebar>("Sinebar", "BOK"),
      Entry<calculators::cuspcalc>("cuspcalc", "SSCommand1"),
      Entry<calculators::Polarcalc>("Polarcalc", "SSCommand1"),
      Entry<calculators::SFCALCFORM>("SFCALCFORM", "Command3D1"),
      Silent<calculators::CalcForm>("CalcForm"),
      Silent<calculators::CalcsForm>("CalcsForm"),
      Entry<calculators::Arc3points>("Arc3points", "Bok"),
      Entry<calculators::chordcalc>("chordcalc", "SSCommand1"),
      Entry<calculators::Truposform>("Truposform", "BOK"),
      Entry<calculators::Turnfinish>("Turnfinish", "BOK"),
      Entry<calculators::DrillDepthForm>("DrillDepthForm", "Command3D1"),
      Entry<calculators::CDrillDepthForm>("CDrillDepthForm", "Command3D1"),
      Entry<calculators::Taperform>("Taperform", "BOK"),
      Entry<calculators::chamferdepth>("chamferdepth", "BOK"),
      Entry<calculators::Dovetailform>("Dovetailform", "BOK"),
      Entry<calculators::Gageblockform>("Gageblockform", "BOK"),
      Entry<calculators::Beltcalc>("Beltcalc", "BOK"),
      Entry<calculators::Barstock>("Barstock", "BOK"),
      Entry<calculators::countersink_geometry>("countersink_geometry", "BOK"),
      LibraryEntry<calculators::TriangleForm>("TriangleForm"),
      LibraryEntry<calculators::ThreadForm>("ThreadForm"),
      LibraryEntry<calculators::GearForm>("GearForm"),
      LibraryEntry<calculators::Polyform>("Polyform"),
      // The speed and feed database over the SFDB.DBF of the program folder:
      // shown, so the table is open at its first record in order.
      {"frmsfdb", "SSCommand2",
       [] {
         auto d = std::make_unique<calculators::frmsfdb>();
         d->show();
         return d;
       },
       [](calculators::CalculatorDialog& d) {
         return static_cast<calculators::frmsfdb&>(d).OkText();
       }},
  };
  return dialogs;
}

int Usage() {
  std::cerr << "usage: calc-run DIALOG [--metric] [--fields] [Control=text | Control ...]\n"
               "dialogs:";
  for (const auto& d : Dialogs()) std::cerr << ' ' << d.name;
  std::cerr << '\n';
  return 2;
}

}  // namespace

// Qt's own notes (platform plugin, runtime folder) are not messages of the
// dialog: only the message boxes go to stderr.
void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) std::cerr << message.toStdString() << '\n';
}

int main(int argc, char** argv) {
  qbx::files::IgnoreFileSizeSignal();  // a size limit fails the write, not the program
  qInstallMessageHandler(QuietQt);
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (argc < 2) return Usage();
  const std::string_view dialogName = argv[1];
  const DialogEntry* entry = nullptr;
  for (const auto& d : Dialogs()) {
    if (dialogName == d.name) entry = &d;
  }
  if (entry == nullptr) return Usage();
  bool fields = false, metric = false;
  std::vector<std::string_view> actions;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--metric") {
      metric = true;
    } else if (arg == "--fields") {
      fields = true;
    } else if (arg.starts_with("--")) {
      return Usage();
    } else {
      actions.push_back(arg);
    }
  }
  if (!fields && entry->okButton == nullptr) {
    std::cerr << entry->name << " makes no report: use --fields\n";
    return 2;
  }

  QApplication app(argc, argv);
  shell::StreamPrompter prompter(std::cerr);
  shell::PrompterOverride useStreams(prompter);
  try {
    shell::LoadSettings();
  } catch (const shell::LibraryError& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  if (metric) shell::Program().MetricUnits = -1;  // over the settings' choice
  std::unique_ptr<calculators::CalculatorDialog> dialog = entry->make();
  shell::DialogDriver driver(dialog.get());
  for (std::string_view action : actions) {
    const std::string controlName(action.substr(0, action.find('=')));
    if (auto* button = dialog->findChild<QAbstractButton*>(QString::fromStdString(controlName))) {
      // A button pressed by the mouse takes the focus first.
      if (button->focusPolicy() & Qt::ClickFocus) button->setFocus(Qt::MouseFocusReason);
    }
    // A tab strip is picked by its tab's caption ("TabStrip1=Turning").
    if (auto* tabs = dialog->findChild<QTabBar*>(QString::fromStdString(controlName))) {
      const auto eq = action.find('=');
      const QString caption =
          eq == std::string_view::npos ? QString() : QString::fromStdString(std::string(action.substr(eq + 1)));
      int index = -1;
      for (int t = 0; t < tabs->count(); ++t)
        if (tabs->tabText(t).compare(caption, Qt::CaseInsensitive) == 0) index = t;
      if (index < 0) {
        std::cerr << "no tab \"" << caption.toStdString() << "\" in " << controlName << '\n';
        return 2;
      }
      tabs->setCurrentIndex(index);
      continue;
    }
    if (auto error = driver.Apply(action, &prompter)) {
      std::cerr << *error << '\n';
      return 2;
    }
  }
  if (fields) {
    std::cout << driver.Fields();
    return 0;
  }
  dialog->setResult(QDialog::Rejected);
  driver.Press(entry->okButton);
  if (dialog->result() != QDialog::Accepted || dialog->isVisible()) return 1;
  std::string report;
  try {
    report = entry->report(*dialog);
  } catch (const NoReport&) {
    return 1;
  } catch (const shell::LibraryError& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  std::fwrite(report.data(), 1, report.size(), stdout);
  return 0;
}
