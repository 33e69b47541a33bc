#pragma once
// The calculators whose report the library writes: the dialog reads its
// fields into the call's arguments, the library answers with a status and the
// text, and a failure status becomes its warning.
//
// The flow of their commands: the dialog modally; after Cancel (or the close
// box) the dialog is discarded; after OK the call, then the warning (message
// box with the exclamation icon, OK and the program's title) or the text up to
// the first NUL in the results window. Dialogs that keep their entries stay
// hidden after OK whatever the outcome; the others are discarded every time.
#include <QPointer>

#include <optional>
#include <string>

#include "calculators/ui/calculator_dialog.h"

class QHBoxLayout;
class QRadioButton;

namespace qbx::calculators {

struct LibraryOutcome {
  std::string text;                    // the report, when there is no warning
  std::optional<std::string> warning;  // the warning of a failure status
};

class LibraryReportDialog : public CalculatorDialog {
  Q_OBJECT
 public:
  using CalculatorDialog::CalculatorDialog;
  // Reads the fields and calls the library; throws shell::LibraryError when
  // the library or its entry point cannot be found.
  virtual LibraryOutcome MakeReport() const = 0;

 protected:
  // The fixed-size dialog window with its name, caption and help topic.
  void SetUpWindow(const QString& name, const QString& title, int helpContext);
  // An option button appended to parent's layout.
  static QRadioButton* AddOption(QWidget* parent, const QString& caption, const QString& name);
  // The row of Ok (the default), Cancel and Help, wired to the dialog's slots.
  QHBoxLayout* OkCancelHelpRow(const QString& cancelCaption);
};

// Shows the outcome: the warning as a message box, or the report in a fresh
// results window, modally. The binding's message instead when the call fails.
void ShowLibraryOutcome(const LibraryReportDialog& dialog);

// Runs a library-report command over the dialog kept in slot.
void RunLibraryReport(QPointer<LibraryReportDialog>& slot,
                      LibraryReportDialog* (*make)(), bool keepAfterOk);

}  // namespace qbx::calculators
