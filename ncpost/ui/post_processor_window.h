#pragma once
// The post-processor window "NC-Code Generator": the user picks a machine of
// the library and presses Start; the tool path in NCCODE.DAT (current folder)
// is posted for it and the text is shown in the results window. View opens
// the tool-path viewer on the same file.
//
// Generators show the window (not modally) right after writing NCCODE.DAT.
// Cancel only hides it: shown again, it keeps its arc tolerance and the
// machine it showed, and reads the library's list again, so that a machine
// defined in NC-Code Setup meanwhile is offered. A post that ran unloads it,
// so the next showing selects the program's current machine.
//
// Start, step by step:
// 1. A machine name that is not in the library is refused with a message.
//    The machine's settings are read; settings the post cannot use (a digit
//    count or arc type out of range) are reported and nothing is posted.
// 2. NCCODE.DAT is opened; when it cannot be, "Can't open NCCODE.DAT" is
//    shown and nothing is posted.
// 3. A G-code machine that writes arcs as straight moves asks for the arc
//    tolerance; Cancel there ends the Start.
// 4. The post runs. Start, View and Cancel are disabled meanwhile; the window
//    keeps painting and a long post shows its progress (through the file).
//    NCCODE.DAT is read in windows and the posted text goes piece by piece
//    straight into the results window's text box, so the text is held once.
// 5. The window hides and the results window shows the text. A post that
//    stopped on an error says where and why first, and its text so far is
//    shown only behind a first line with that warning.
#include <QDialog>
#include <QString>

#include "platform/toolpath/toolpath_record.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace qbx::ncpost {

class PostProcessorWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWidthTwips = 5895;
  static constexpr int kHeightTwips = 5280;
  static constexpr int kHelpContext = 8;
  static constexpr float kInitialArcTolerance = 0.001f;
  // How long a post runs before its progress is shown, and how often it
  // lets the window's events through.
  static constexpr int kProgressDelayMs = 400;
  static constexpr int kPumpIntervalMs = 50;
  static constexpr const char* kToolpathFile = toolpath::kToolpathFileName;

  // Loads the window: arc tolerance 0.001, the machines of the library (the
  // first 50 entries), the program's current machine selected.
  explicit PostProcessorWindow(QWidget* parent = nullptr);
  ~PostProcessorWindow() override;

  // The window of the run, or null while none is loaded.
  static PostProcessorWindow* Existing();

  float ArcTolerance() const { return arcTolerance_; }
  bool Posting() const { return posting_; }

  // The first line of the results text of a post that stopped.
  static QString StoppedWarning(long record, const QString& reason);

 public slots:
  void Start();
  void View();
  // Hides the window (not while a post runs).
  void CancelClicked();
  void HelpClicked();

 signals:
  // A running post has read records records (told every 1024 records).
  void PostProgressed(long records);

 public:
  void reject() override { CancelClicked(); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ListMachines();
  // Reads the list again; the machine shown stays shown while the library
  // still lists it, a typed name stays as typed.
  void RelistKeepingChoice();
  void SetCommandsEnabled(bool enabled);
  void Unload();

  QComboBox* mname_ = nullptr;
  QPlainTextEdit* codeout_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* view_ = nullptr;
  float arcTolerance_ = kInitialArcTolerance;
  bool posting_ = false;
  bool shownBefore_ = false;
};

// Shows the post-processor window, not modally: loaded at the first call (or
// after a post unloaded it), otherwise shown as it was left; brought to the
// front.
void ShowPostProcessor();

// Registers the openers of the post-processor's commands (the machine
// library editor of the Options menu, the NC macros dialog of the Edit
// menu).
void RegisterPostOpeners();

}  // namespace qbx::ncpost
