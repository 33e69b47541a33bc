/*
 * Collects block-number settings in a modal dialog and rewrites an editor window's text with them.
 * RunResequence picks the window, takes the shared dialog from Instance and runs it; after OK the
 * text has to get past JumpsMayMove before Settings is read and handed to ApplyResequence. The
 * constructor ties the number fields to a FieldBinder, whose rules limit and rewrite what is
 * typed. g_reseq carries the dialog from one run to the next until CloseBoxPressed lets go of it.
 * Dialog and question both run event loops, so the window is held through a QPointer and checked
 * again after each.
 */
#include "shell/ui/reseq_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <string>

#include "shell/core/block_jumps.h"
#include "shell/ui/editor_text.h"
#include "shell/ui/prompter.h"
#include "shell/ui/field_binder.h"
#include "shell/ui/editor_window_host.h"
#include "shell/ui/editor_window.h"
#include "shell/ui/twips.h"
#include "shell/ui/wait_box.h"
#include "shell/ui/dialog_kit.h"
#include "shell/ui/dialog_owner.h"

namespace qbx::shell {

namespace {

// A QPointer turns null by itself when the dialog is destroyed, for instance along with its
// parent, so Instance then makes a new one instead of returning a dangling pointer.
QPointer<Reseq> g_reseq;

// The view borrows the buffer of text and copies nothing: it holds as long as that QString lives
// unchanged.
std::u16string_view Units(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QLabel* FieldLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont f = label->font();
  f.setPointSizeF(8.25);
  f.setBold(true);
  label->setFont(f);
  return label;
}

}  // namespace

Reseq::Reseq(QWidget* parent) : DialogBase(parent) {
  setObjectName(QStringLiteral("Reseq"));
  setWindowTitle(QStringLiteral("RE/UN - Sequence Block Numbers"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // Qt quits by default when the last window with this attribute closes; this dialog is kept out
  // of that count.
  setAttribute(Qt::WA_QuitOnClose, false);
  SetHelpContext(kHelpContext);

  const auto field = [this](const char* name, const QString& text) {
    auto* edit = new QLineEdit(text, this);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
  };
  esnum_ = field("Esnum", QStringLiteral("10"));
  esinc_ = field("Esinc", QStringLiteral("10"));
  edigits_ = field("Edigits", QStringLiteral("4"));
  eskip_ = field("Eskip", QString::fromUtf16(kDefaultSkipCharacters.data(),
                                             static_cast<qsizetype>(kDefaultSkipCharacters.size())));
  blzeros_ = new QCheckBox(QStringLiteral("Use Leading Zeros"), this);
  blzeros_->setObjectName(QStringLiteral("Blzeros"));
  bremove_ = new QCheckBox(QStringLiteral("Remove All Sequence Numbers"), this);
  bremove_->setObjectName(QStringLiteral("Bremove"));

  auto* grid = new QGridLayout;
  const QString captions[] = {QStringLiteral("Start Number :"), QStringLiteral("Number Increment :"),
                              QStringLiteral("Max Number of Digits :"),
                              QStringLiteral("Skip Lines Starting With :")};
  QLineEdit* const edits[] = {esnum_, esinc_, edigits_, eskip_};
  // Captions and edits are paired by position: row 0 joins Label1 to esnum_, row 3 joins Label4 to
  // eskip_. The check boxes take rows 4 and 5, so a further field means moving them.
  for (int row = 0; row < 4; ++row) {
    QLabel* label = FieldLabel(captions[row], this);
    label->setObjectName(QStringLiteral("Label%1").arg(row + 1));
    label->setBuddy(edits[row]);
    grid->addWidget(label, row, 0);
    grid->addWidget(edits[row], row, 1);
  }
  grid->addWidget(blzeros_, 4, 1);
  grid->addWidget(bremove_, 5, 1);
  grid->setColumnStretch(1, 1);

  auto* ok = DefaultButton(this, QStringLiteral("&OK"), QStringLiteral("Bok"));
  auto* cancel = NamedButton(this, QStringLiteral("C&ancel"), QStringLiteral("Bcancel"));
  auto* help = NamedButton(this, QStringLiteral("&Help"), QStringLiteral("Bhelp"));
  connect(ok, &QPushButton::clicked, this, &DialogBase::Ok);
  connect(cancel, &QPushButton::clicked, this, &DialogBase::Cancel);
  connect(help, &QPushButton::clicked, this, &DialogBase::HelpRequested);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addStretch(1);
  buttons->addWidget(cancel);
  buttons->addStretch(1);
  buttons->addWidget(help);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch(1);
  layout->addLayout(buttons);

  // The three number fields take expressions; an accepted value is shown as
  // its whole-number part, rounded down.
  for (QLineEdit* edit : {esnum_, esinc_, edigits_}) Fields().Attach(edit);
  // Block numbers count up from 0: a negative start or step would write N-5.
  Fields().SetLowest(esnum_, 0, QStringLiteral("Start Number cannot be negative: enter 0 or more."));
  Fields().SetLowest(esinc_, 0, QStringLiteral("Number Increment cannot be negative: enter 0 or more."));
  // Just the digits field is rewritten here. The other two get their text from the rules below;
  // setting them from the float would lose the exact digits those rules keep.
  connect(&Fields(), &FieldBinder::FieldAccepted, this, [this](QLineEdit* edit, float value) {
    if (edit == edigits_) edit->setText(QString::fromStdString(WholeNumberText(value)));
  });
  // Start Number and Number Increment keep a typed whole number exactly (a
  // 32-bit float would turn 2147483640 into 2147483647): digits are read as
  // typed, an expression's value is taken; above 2147483647 is refused.
  const auto whole = [](const QString& caption) {
    // caption is captured by value because the rule outlives the constructor's strings.
    return [caption](const QString& typed, float value, const QString&) {
      const std::optional<std::int64_t> plain = PlainWholeNumber(FieldBinder::FieldBytes(typed));
      // A plain whole number is compared as an integer, so 2147483647 passes and 2147483648 is
      // refused. An expression's float is compared as a double: in float the limit itself would
      // round up to 2147483648 and let that value through.
      const bool tooLarge = plain ? *plain > kMaxBlockSetting
                                  : static_cast<double>(value) > static_cast<double>(kMaxBlockSetting);
      if (tooLarge) return FieldBinder::Ruling{{}, caption + QStringLiteral(" must not be above 2147483647.")};
      const std::string digits = plain ? std::to_string(*plain) : WholeNumberText(value);
      return FieldBinder::Ruling{QString::fromStdString(digits), {}};
    };
  };
  Fields().SetRule(esnum_, whole(QStringLiteral("Start Number")));
  Fields().SetRule(esinc_, whole(QStringLiteral("Number Increment")));

  // Twips are 1/1440 inch: at 96 dpi, 15 to a pixel, this is 354 by 216 pixels.
  SetFixedSizeTwips(this, kWidthTwips, kHeightTwips);
}

Reseq* Reseq::Existing() { return g_reseq.data(); }

// parent counts only in the call that makes the dialog; while one exists it is returned whatever
// parent is passed.
Reseq* Reseq::Instance(QWidget* parent) {
  if (g_reseq.isNull()) {
    g_reseq = new Reseq(parent);
    OwnByMainWindow(g_reseq);
  }
  return g_reseq.data();
}

ReseqSettings Reseq::Settings() const {
  const auto number = [](const QLineEdit* edit) {
    return FieldSetting(FieldBinder::FieldBytes(edit->text()));
  };
  ReseqSettings s;
  s.start = number(esnum_);
  s.increment = number(esinc_);
  s.digits = number(edigits_);
  const QString skip = eskip_->text();
  s.skip.assign(Units(skip));
  s.leadingZeros = blzeros_->isChecked();
  s.removeAll = bremove_->isChecked();
  return s;
}

// Cancel comes first so that a running exec ends as rejected. Clearing g_reseq makes the next
// Instance build a fresh dialog, and the comparison keeps a separately made Reseq from dropping
// the shared one. Deletion is deferred because this object's own close handling is still on the
// stack.
void Reseq::CloseBoxPressed() {
  Cancel();
  if (g_reseq == this) g_reseq = nullptr;
  deleteLater();
}

void RunResequence(EditorWindowHost& host, EditorWindow* window) {
  if (window == nullptr) window = host.ActiveDocument();
  if (window == nullptr) return;
  // Both are guarded because exec runs an event loop in which the window or the dialog can be
  // destroyed.
  QPointer<EditorWindow> target(window);
  QPointer<Reseq> dialog(Reseq::Instance(host.FrameWindow()));
  const bool ok = dialog->exec() == QDialog::Accepted;
  if (!ok || dialog.isNull() || target.isNull()) return;
  // The question runs another event loop, so target is tested once more before its editor is
  // touched.
  if (!JumpsMayMove(target->Editor().Text()) || target.isNull()) return;
  ApplyResequence(target->Editor(), dialog->Settings());
}

bool JumpsMayMove(std::string_view text) {
  const std::optional<BlockJump> jump = FindBlockJump(text);
  if (!jump) return true;
  const QString question =
      QStringLiteral("This program jumps to block numbers (%1 in line %2); renumbering changes where "
                     "it jumps. Renumber anyway?")
          .arg(QString::fromLatin1(jump->text.data(), static_cast<qsizetype>(jump->text.size())))
          .arg(jump->line);
  // The question was built as its own string, so text is not read again once the box is up. Any
  // answer but Yes leaves the program as it is.
  return Prompt().Message(question, MessageButtons::YesNo, MessageIcon::Exclamation, QString(),
                          MessageAnswer::No) == MessageAnswer::Yes;
}

void ApplyResequence(EditorText& box, const ReseqSettings& settings) {
  // The box shows (events go through) before the text is looked at.
  std::optional<Wait> wait;
  if (static_cast<std::size_t>(box.Length()) >= kLongTextBytes) wait.emplace();
  const std::string_view before = box.Text();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::string after;
  // Reserving the upper limit at once spares a long program repeated reallocation while it is
  // appended.
  after.reserve(ResequencedSizeLimit(before, settings));
  AppendResequenced(before, settings, after);
  // The change uses one start for both texts: start 1, removed 1, inserted 2 turns "N5 X1" into
  // "N10 X1". It must be worked out before Replace, since before is a view of the box's text.
  const TextChange change = ChangedRange(before, after);
  if (change.removed != 0 || change.inserted != 0) {
    // Line and column are taken before the replace because offsets shift with the new numbers:
    // caret 25 on a line starting at 20 is column 5, wherever that line starts afterwards.
    const std::int64_t caret = box.SelectionEnd();
    const std::int64_t line = box.LineOf(caret);
    const std::int64_t column = caret - box.LineStart(line);
    const auto start = static_cast<std::int64_t>(change.start);
    box.BeginUndoStep();
    box.Replace(start, start + static_cast<std::int64_t>(change.removed),
                std::string_view(after).substr(change.start, change.inserted));
    box.EndUndoStep();
    // Swapping with an empty string releases the buffer, which clear() would keep; change is not
    // used after this.
    std::string().swap(after);  // no second copy of the program while the caret moves
    GoToLineColumn(box, line, column);
    if (wait) box.Widget()->repaint();  // the new text shown while the box is up
  }
  // Override cursors stack, so the one set above needs exactly this one restore, also when nothing
  // changed.
  QApplication::restoreOverrideCursor();
}

}  // namespace qbx::shell
