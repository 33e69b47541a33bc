#include "ncpost/ui/machine_picker.h"

#include <QFont>
#include <QListWidget>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

#include <string>

#include "shell/core/program_state.h"
#include "ncpost/core/machine_library.h"
#include "ncpost/ui/machine_library_start.h"
#include "shell/ui/title_width.h"
#include "shell/ui/twips.h"
#include "shell/ui/dialog_kit.h"
#include "shell/ui/dialog_owner.h"

namespace qbx::ncpost {

using namespace shell;  // the shell's windows, prompter and program state

namespace {

QPointer<MachinePicker> g_picker;

// Client area in twips: the form's width less its borders; tall enough for
// the buttons, whose lower edge lies below what the outer height less a
// caption bar would leave.
constexpr int kClientWidthTwips = MachinePicker::kWidthTwips - 30;
constexpr int kClientHeightTwips = 3264 + 432 + 120;

}  // namespace

MachinePicker::MachinePicker(QWidget* parent) : DialogBase(parent) {
  setObjectName(QStringLiteral("PickMname"));
  setWindowTitle(QStringLiteral("Select A Machine"));
  // No control box: a title bar without close, minimise or maximise buttons.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint);
  ApplyToolDialogLook(this);

  mname_ = new QListWidget(this);
  mname_->setObjectName(QStringLiteral("Mname"));
  mname_->setSelectionMode(QAbstractItemView::SingleSelection);
  PlaceTwips(mname_, 600, 360, 2055, 2370);

  auto* ok = shell::DefaultButton(this, QStringLiteral("&Ok"), QStringLiteral("Bok"));
  PlaceTwips(ok, 492, 3288, 996, 432);
  auto* cancel = shell::NamedButton(this, QStringLiteral("C&ancel"), QStringLiteral("Bcancel"));
  PlaceTwips(cancel, 2100, 3264, 1008, 432);

  connect(ok, &QPushButton::clicked, this, &DialogBase::Ok);
  connect(cancel, &QPushButton::clicked, this, &DialogBase::Cancel);
  connect(mname_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { Ok(); });

  setFixedSize(TwipsToPixels(kClientWidthTwips, kClientHeightTwips, this));
  WidenForTitle(this);  // "Select Machine" whole in the title bar
  LoadMachineNames();
}

MachinePicker& MachinePicker::Instance() {
  return SingleWindow(g_picker, [] { return new MachinePicker; });
}

MachinePicker* MachinePicker::Existing() { return g_picker.data(); }

bool MachinePicker::Choose() {
  MachinePicker& picker = Instance();
  OwnByMainWindow(&picker);
  return picker.exec() == QDialog::Accepted;
}

void MachinePicker::LoadMachineNames() {
  EnsureMachineLibrary();
  mname_->clear();
  const std::string& current = Program().CurrentMachine;
  int select = 0;
  for (const std::string& name : ncpost::ListPickerMachines()) {
    if (name == current) select = mname_->count();
    mname_->addItem(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  }
  if (mname_->count() > 0) mname_->setCurrentRow(select);
}

bool MachinePicker::AcceptDialog() {
  QListWidgetItem* item = mname_->currentItem();
  Program().CurrentMachine =
      item != nullptr && item->isSelected() ? item->text().toLatin1().toStdString() : std::string();
  return true;
}

void MachinePicker::showEvent(QShowEvent* event) {
  // Read at every showing, not once per run: a machine defined meanwhile in
  // the library editor is offered at once.
  if (!event->spontaneous()) LoadMachineNames();
  DialogBase::showEvent(event);
}

}  // namespace qbx::ncpost
