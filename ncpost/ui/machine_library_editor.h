#pragma once
// The machine library editor "NC-Code Generator Setup": the user picks a
// machine in the name field (or types a new name), sets its post-processor
// settings, and presses Ok, which writes the machine list and that machine's
// section of WPOSTS.INI. Cancel writes nothing.
//
// One editor serves the run: it is made at its first showing (the list and
// the first machine's settings are read then) and only hidden by Ok and
// Cancel. After Ok later showings find the list and the fields as they were
// left; Cancel (and the close box, and Esc) reads them from the file again.
//
// Picking a machine from the list loads its settings. A typed name that is
// not in the list is added to it when the name field is left (the fields keep
// their values, so the new machine starts as a copy of what they show); a
// typed name that is in the list (in any case: sections are found without
// regard to case) picks that machine instead of adding it twice.
//
// Ok checks before it writes anything: the digit counts and the sequence
// start of the frames the machine type uses are whole numbers in their
// ranges, and the name is usable as a section name (no "]" or "=", no double
// quote or blank at either end, which the profile reader would strip).
// Numbers are written as typed. A value of the file that
// the editor cannot show or the post cannot use is shown as its default and
// marked (highlighted, the file's value in the tool tip) until it is changed.
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

#include "ncpost/core/machine_library.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qbx::ncpost {

class MachineLibraryEditor : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWidthTwips = 6585;
  static constexpr int kHeightTwips = 5580;
  static constexpr int kHelpContext = 50;
  // Digit counts and sequence numbers the editor accepts.
  static constexpr int kMaxDigits = 9;
  static constexpr int kMaxStartSequence = 32767;
  // The post-processor window offers the first 50 entries of the list.
  static constexpr int kMaxMachines = 50;
  // Longest machine name the library reads back whole.
  static constexpr int kMaxNameLength = 254;

  // Loads the form: fills the lists, reads the machine list of the library
  // and the settings of its first machine.
  explicit MachineLibraryEditor(QWidget* parent = nullptr);

  // The editor of the run, or null while none is loaded.
  static MachineLibraryEditor* Existing();

  // The entries of the name list, in order.
  QStringList MachineNames() const;

  // Reads the section name into the controls (defaults for what is missing).
  void LoadMachineSection(const QString& name);
  // The controls as the values written to a section, digit texts as typed.
  MachineFields FieldsFromControls() const;
  // Shows fields in the controls; a value that cannot be shown or used is
  // shown as its default and marked. Marks from an earlier section go.
  void ShowFields(const MachineFields& fields);
  // Captions and enabled frames for the chosen machine type.
  void ApplyMachineType();

  // What the name field holds is taken: typed text that is not in the list is
  // added to it; a name of the list is picked and its settings loaded.
  void CommitName();

  // True when the control shows a default in place of a value of the file.
  static bool IsMarked(const QWidget* control);

  // Why the values cannot be written, after focusing the field at fault;
  // nothing when they can. Shows no message.
  std::optional<QString> CheckValues();

 public slots:
  // Checks the values (a refusal is shown and keeps the editor open), writes
  // the list and the section named by the name field, and hides the editor.
  void OkClicked();
  // Hides the editor; nothing is written, and every change since it was
  // shown is dropped: at the next showing the list and the machine shown
  // before are read from the file again (names added but never saved go).
  void CancelClicked();
  void HelpClicked();

 public:
  void reject() override { CancelClicked(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ListLibraryMachines();
  void RevertToFile();
  void SetMark(QWidget* control, const QString& why);
  void ClearMark(QWidget* control);
  void ClearMarks();
  int FindName(const QString& name) const;

  QComboBox* mname_ = nullptr;
  QComboBox* machtype_ = nullptr;
  QGroupBox* coordinateFrame_ = nullptr;
  QRadioButton* babs_ = nullptr;
  QRadioButton* binc_ = nullptr;
  QRadioButton* bdecimal_ = nullptr;
  QRadioButton* blzeros_ = nullptr;
  QRadioButton* btzeros_ = nullptr;
  QRadioButton* bltzeros_ = nullptr;
  QLineEdit* digl_ = nullptr;
  QLineEdit* digr_ = nullptr;
  QComboBox* lformat_ = nullptr;
  QRadioButton* arctype_[6] = {};
  QCheckBox* bred_ = nullptr;
  QLineEdit* rapCode_ = nullptr;
  QLineEdit* linCode_ = nullptr;
  QLineEdit* cwCode_ = nullptr;
  QLineEdit* ccwCode_ = nullptr;
  QCheckBox* bseq_ = nullptr;
  QLineEdit* startSeq_ = nullptr;
  QLineEdit* feedDigits_ = nullptr;

  // Frames enabled by machine type.
  QGroupBox* formatFrames_[3] = {};  // Format, Digits Left, Digits Right
  QGroupBox* latheFrame_ = nullptr;
  QGroupBox* codeFrames_[5] = {};    // Arc Center Type and the four code words
  QGroupBox* sequenceFrame_ = nullptr;
  QGroupBox* feedFrame_ = nullptr;
  QGroupBox* specialFrame_ = nullptr;

  QString openedName_;  // the machine shown when the editor was shown
  bool revertOnShow_ = false;  // left without Ok: read the file at the next show
  QPointer<QWidget> refusedField_;  // the field CheckValues found at fault
  bool committing_ = false;
};

// Shows the machine library editor modally: made at the first call, shown
// again as it was left afterwards.
void ShowMachineLibraryEditor();

}  // namespace qbx::ncpost
