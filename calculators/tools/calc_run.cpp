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
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calculators/ui/angle_dialogs.h"
#include "calculators/ui/angle_conversion_dialog.h"
#include "calculators/ui/circle_dialogs.h"
#include "calculators/ui/drill_dialogs.h"
#include "calculators/ui/stock_dialogs.h"
#include "calculators/ui/expression_calculator_dialog.h"
#include "calculators/ui/unit_conversion_dialog.h"
#include "calculators/ui/cusp_height_dialog.h"
#include "calculators/ui/polar_conversion_dialog.h"
#include "calculators/ui/speed_feed_calculator.h"
#include "calculators/ui/sine_bar_dialog.h"
#include "calculators/ui/gear_dialog.h"
#include "calculators/ui/polygon_dialog.h"
#include "calculators/ui/thread_data_dialog.h"
#include "calculators/ui/triangle_solver_dialog.h"
#include "calculators/ui/speed_feed_database_dialog.h"
#include <QTabBar>
#include "shell/core/library_binding.h"
#include "shell/core/numeric_helpers.h"
#include "shell/core/settings_file.h"
#include "shell/core/program_state.h"
#include "shell/ui/dialog_driver.h"
#include "platform/files/atomic_file.h"
#include "platform/typed/typed_text.h"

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
      Entry<calculators::AngleConversionDialog>("AngleForm", "SSCommand1"),
      Entry<calculators::SineBarDialog>("Sinebar", "BOK"),
      Entry<calculators::CuspHeightDialog>("cuspcalc", "SSCommand1"),
      Entry<calculators::PolarConversionDialog>("Polarcalc", "SSCommand1"),
      Entry<calculators::SpeedFeedCalculator>("SFCALCFORM", "Command3D1"),
      Silent<calculators::ExpressionCalculatorDialog>("CalcForm"),
      Silent<calculators::UnitConversionDialog>("CalcsForm"),
      Entry<calculators::ThreePointCircleDialog>("Arc3points", "Bok"),
      Entry<calculators::CircularChordDialog>("chordcalc", "SSCommand1"),
      Entry<calculators::TruePositionDialog>("Truposform", "BOK"),
      Entry<calculators::TurningFinishDialog>("Turnfinish", "BOK"),
      Entry<calculators::DrillDepthDialog>("DrillDepthForm", "Command3D1"),
      Entry<calculators::CenterDrillDepthDialog>("CDrillDepthForm", "Command3D1"),
      Entry<calculators::TaperDialog>("Taperform", "BOK"),
      Entry<calculators::ChamferDepthDialog>("chamferdepth", "BOK"),
      Entry<calculators::DovetailDialog>("Dovetailform", "BOK"),
      Entry<calculators::GageBlockDialog>("Gageblockform", "BOK"),
      Entry<calculators::BeltLengthDialog>("Beltcalc", "BOK"),
      Entry<calculators::BarStockDialog>("Barstock", "BOK"),
      Entry<calculators::CountersinkDialog>("countersink_geometry", "BOK"),
      LibraryEntry<calculators::TriangleSolverDialog>("TriangleForm"),
      LibraryEntry<calculators::ThreadDataDialog>("ThreadForm"),
      LibraryEntry<calculators::GearDialog>("GearForm"),
      LibraryEntry<calculators::PolygonDialog>("Polyform"),
      // The speed and feed database over the SFDB.DBF of the program folder:
      // shown, so the table is open at its first record in order.
      {"frmsfdb", "SSCommand2",
       [] {
         auto d = std::make_unique<calculators::SpeedFeedDatabaseDialog>();
         d->show();
         return d;
       },
       [](calculators::CalculatorDialog& d) {
         return static_cast<calculators::SpeedFeedDatabaseDialog&>(d).OkText();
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
  if (metric) shell::Program().MetricUnits = true;  // over the settings' choice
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
      const std::string_view typedCaption = eq == std::string_view::npos ? "" : action.substr(eq + 1);
      const std::optional<std::u16string> decoded = typed::Decode(typedCaption);
      if (!decoded) {
        std::cerr << controlName << ": " << typed::NotTypedTextMessage(typedCaption) << '\n';
        return 2;
      }
      const QString caption = QString::fromStdU16String(*decoded);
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
