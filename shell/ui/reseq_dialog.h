#pragma once
// Block renumbering in the NC editor: the dialog Reseq that collects the
// settings, and the Edit menu command that renumbers (or strips) the N words
// of an editor window's text with them (core/resequence.h).
//
// One dialog serves the run: OK and Cancel only hide it, so it shows the last
// settings next time. Its close box counts as Cancel and throws it away, so
// the next showing starts from the defaults. Renumbering runs only after OK.
//
// The new text goes into the window as one replace of the range that changed,
// inside one undo step, so one Undo gives the old text back.
#include <QString>

#include "shell/core/resequence.h"
#include "shell/ui/dialog_base.h"

class QCheckBox;
class QLineEdit;

namespace qbx::shell {

class EditorText;
class EditorWindowHost;
class EditorWindow;

class Reseq : public DialogBase {
  Q_OBJECT

 public:
  static constexpr int kWidthTwips = 5310;
  static constexpr int kHeightTwips = 3240;
  static constexpr int kHelpContext = 55;

  explicit Reseq(QWidget* parent = nullptr);

  // The dialog of the run, or null while there is none.
  static Reseq* Existing();
  // The dialog of the run, made (centred on parent, not shown) when there is
  // none.
  static Reseq* Instance(QWidget* parent);

  // The settings the fields stand for: each number field's leading number
  // rounded to a whole number (kept within 32 bits), the skip characters as
  // typed, the two check boxes.
  ReseqSettings Settings() const;

 protected:
  void CloseBoxPressed() override;

 private:
  QLineEdit* esnum_ = nullptr;
  QLineEdit* esinc_ = nullptr;
  QLineEdit* edigits_ = nullptr;
  QLineEdit* eskip_ = nullptr;
  QCheckBox* blzeros_ = nullptr;
  QCheckBox* bremove_ = nullptr;
};

// Edit > Resequence Block Numbers on window (null: host's active editor
// window): shows Reseq modally over host's frame and, after OK, renumbers the
// window's text. A program that jumps to block numbers is renumbered only
// when the user says so (JumpsMayMove).
void RunResequence(EditorWindowHost& host, EditorWindow* window);

// Whether text may be renumbered: true when it holds no jump to a block
// number, else the user's answer to the question that names the first jump
// (No by default).
bool JumpsMayMove(std::string_view text);

// Renumbers the text of box with settings as one replace in one undo step (no
// edit when nothing changes). The caret keeps its line, and its column as far
// as the line allows.
void ApplyResequence(EditorText& box, const ReseqSettings& settings);

}  // namespace qbx::shell
