/*
 * Builds a small dialog of two masked date boxes and turns the confirmed pair into the print range
 * held in Organizer(). The boxes start at today; AcceptDialog checks them and stores the range,
 * and Run shows the single instance and reports how it ended.
 */
#include "organizer/ui/print_appt_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "platform/format/dates.h"
#include "organizer/core/organizer_values.h"
#include "organizer/ui/masked_date_box.h"
#include "shell/ui/prompter.h"
#include "shell/ui/window_placement.h"
#include "shell/ui/twips.h"
#include "shell/ui/dialog_kit.h"

namespace qbx::organizer {

namespace {

QLabel* CenteredLabel(const QString& text, const char* name, QWidget* parent, int left, int top,
                      int width) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignCenter);
  shell::PlaceTwips(label, left, top, width, 255);
  return label;
}

}  // namespace

PrintApptDialog::PrintApptDialog(QWidget* parent) : shell::DialogBase(parent) {
  setObjectName("Printappt");
  setWindowTitle("Print Appointments");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  shell::ApplyToolDialogLook(this);

  startDate_ = new MaskedDateBox(this);
  startDate_->setObjectName("Sdate");
  shell::PlaceTwips(startDate_, 240, 480, 1455, 375);
  endDate_ = new MaskedDateBox(this);
  endDate_->setObjectName("Fdate");
  shell::PlaceTwips(endDate_, 2040, 480, 1455, 375);
  CenteredLabel("Start Date", "Label1", this, 240, 200, 1455);
  CenteredLabel("End Date", "Label2", this, 2040, 200, 1455);
  auto* hint = CenteredLabel("Press + For Next Date Press -  For Previous Date", "Label3", this,
                             0, 960, 3705);
  hint->setWordWrap(true);
  // CenteredLabel gives a height of 255 twips; the wrapped hint needs more, so this placement
  // replaces the first one.
  shell::PlaceTwips(hint, 120, 900, 3465, 480);

  auto* ok = shell::DefaultButton(this, "&Ok", "Bok");
  shell::PlaceTwips(ok, 360, 1440, 1215, 495);
  connect(ok, &QPushButton::clicked, this, &PrintApptDialog::Ok);
  auto* cancel = shell::NamedButton(this, "C&ancel", "Bcancel");
  shell::PlaceTwips(cancel, 2160, 1440, 1215, 495);
  connect(cancel, &QPushButton::clicked, this, &PrintApptDialog::Cancel);

  const format::DateTime today = format::Today();
  startDate_->SetDate(today);
  endDate_->SetDate(today);
  shell::SetFixedSizeTwips(this, 3705, 2025);
}

bool PrintApptDialog::AcceptDialog() {
  auto from = startDate_->Date();
  auto to = endDate_->Date();
  // The start box is checked first, so two bad dates give one message and put the focus on the
  // start. Returning here leaves the stored range untouched.
  for (auto [date, box] : {std::pair{from, startDate_}, std::pair{to, endDate_}}) {
    if (!date) {
      shell::Prompt().Message("Invalid date");
      box->setFocus();
      return false;
    }
  }
  // The loop has proved both dates present. 03-10-19 to 03-01-19 is stored as March 1 to March 10,
  // while the boxes keep what was typed.
  if (*format::DayNumber(*to) < *format::DayNumber(*from)) std::swap(from, to);
  Organizer().printFromDate = from;
  Organizer().printToDate = to;
  return true;
}

PrintApptDialog& PrintApptDialog::Instance() {
  // A static pointer, not a static object: the widget is never destroyed, so no widget destructor
  // runs after the application object has gone.
  static PrintApptDialog* dialog = new PrintApptDialog();
  return *dialog;
}

bool PrintApptDialog::Run(QWidget* owner) {
  shell::PlaceOnOwner(&Instance(), owner);
  return Instance().exec() == QDialog::Accepted;
}

}  // namespace qbx::organizer
