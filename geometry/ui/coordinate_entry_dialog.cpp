/*
 * Builds a fixed-size form, laid out in twips, from six line edits and two pairs of radio buttons,
 * and registers a presenter for it under kEcoordsForm. The constructor creates and names the
 * widgets, hands the edits to the field binder and last loads a fresh model, so the form has its
 * captions before anyone presents it. The presenter reaches the window through Instance, so
 * successive showings share the one dialog held in TheDialog.
 */
#include "geometry/ui/coordinate_entry_dialog.h"

#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include "shell/core/program_state.h"
#include "geometry/core/ecoords.h"
#include "geometry/ui/dialog_presenters.h"
#include "shell/ui/field_binder.h"
#include "shell/ui/twips.h"
#include "shell/ui/dialog_kit.h"

namespace qbx::geometry {

namespace {

// QPointer turns null by itself when the dialog is destroyed, so the stored pointer cannot dangle.
QPointer<CoordinateEntryDialog>& TheDialog() {
  static QPointer<CoordinateEntryDialog> dialog;
  return dialog;
}

}  // namespace

CoordinateEntryDialog::CoordinateEntryDialog(QWidget* parent) : ModelDialog(parent) {
  setObjectName(QStringLiteral("Ecoords"));
  setWindowTitle(QStringLiteral("Enter Coordinates"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // Closing this window must not count towards Qt's quit when the last window closes.
  setAttribute(Qt::WA_QuitOnClose, false);
  SetHelpContext(kEcoordsHelpContext);
  // A cancelled showing keeps what was typed for the next one.
  SetKeepsCancelledEntries(true);
  shell::ApplyToolDialogLook(this);

  auto* panel = shell::Named(new QFrame(this), "Panel3D1");
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  shell::PlaceTwips(panel, 0, 0, 6540, 4215);

  // Rows are 960 twips apart and frames 732 high, which leaves 228 between them: the first ends at
  // 972, the second starts at 1200.
  const int fieldTops[] = {240, 1200, 2160, 3120};
  const char* frameNames[] = {"Frame3D1", "Frame3D2", "Frame3D3", "Frame3D4"};
  const char* fieldNames[] = {"Text1", "Text2", "Text3", "Text4"};
  for (int i = 0; i < 4; ++i) {
    auto* frame = shell::Named(new QGroupBox(panel), frameNames[i]);
    shell::PlaceTwips(frame, 360, fieldTops[i], 2532, 732);
    fields_[i] = shell::Named(new QLineEdit(frame), fieldNames[i]);
    shell::PlaceTwips(fields_[i], 120, 240, 2295, 375);
  }
  const struct {
    const char* frame;
    int top;
    const char* first;
    const char* second;
    const char* field;
  } modes[] = {{"Frame3D5", 240, "Babs", "Binc", "Text5"},
               {"Frame3D6", 1680, "Brapid", "Blinear", "Text6"}};
  for (int i = 0; i < 2; ++i) {
    // Each pair needs its own parent frame: Qt makes sibling radio buttons exclusive, so in a
    // shared parent choosing Babs would clear Brapid.
    auto* frame = shell::Named(new QGroupBox(panel), modes[i].frame);
    shell::PlaceTwips(frame, 3720, modes[i].top, 2412, 1092);
    shell::PlaceTwips(shell::Named(new QRadioButton(frame), modes[i].first), 240, 360, 2000, 300);
    shell::PlaceTwips(shell::Named(new QRadioButton(frame), modes[i].second), 240, 720, 2000, 300);
    // Fills slots 4 and 5 after the four above. The edit covers the same area as the first option
    // (x 120 to 2295 against 240 to 2240, both from y 360), so a frame can usefully show either
    // its options or its edit, not both.
    fields_[4 + i] = shell::Named(new QLineEdit(frame), modes[i].field);
    shell::PlaceTwips(fields_[4 + i], 120, 360, 2175, 375);
  }
  QPushButton* ok = shell::DefaultButton(panel, QString(), QStringLiteral("Bok"));
  QPushButton* cancel = shell::NamedButton(panel, QString(), QStringLiteral("Bcancel"));
  QPushButton* help = shell::NamedButton(panel, QString(), QStringLiteral("SSCommand1"));
  shell::PlaceTwips(ok, 3480, 3312, 876, 432);
  shell::PlaceTwips(cancel, 4482, 3312, 876, 432);
  shell::PlaceTwips(help, 5484, 3312, 876, 432);
  connect(ok, &QPushButton::clicked, this, &DialogBase::Ok);
  connect(cancel, &QPushButton::clicked, this, &DialogBase::Cancel);
  connect(help, &QPushButton::clicked, this, &DialogBase::HelpRequested);

  // Must follow both loops, because fields_ starts out as null pointers.
  for (QLineEdit* field : fields_) Fields().Attach(field);
  shell::SetFixedSizeTwips(this, 6540, 4215);
  // The captions and texts of the first state.
  Load(MakeEcoordsModel());
}

CoordinateEntryDialog* CoordinateEntryDialog::Instance() {
  // Created without a parent; the window for a particular showing is passed to Present instead.
  return &shell::SingleWindow(TheDialog(), [] { return new CoordinateEntryDialog(); });
}

void CoordinateEntryDialog::showEvent(QShowEvent* event) {
  DialogBase::showEvent(event);
  // A disabled first field is passed over, and the focus is then left as it was.
  if (fields_[0]->isEnabled()) fields_[0]->setFocus(Qt::OtherFocusReason);
}

void RegisterEcoordsDialog() {
  // Registering builds no widget; the dialog is made when the presenter first runs.
  RegisterDialogPresenter(kEcoordsForm, [](DialogModel& model, QWidget* parent) {
    return CoordinateEntryDialog::Instance()->Present(model, parent);
  });
}

}  // namespace qbx::geometry
