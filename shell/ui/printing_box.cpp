/*
 * Runs a single modeless box through which the user can cancel a print job. The static calls share
 * one lazily made instance: Begin clears the flag and shows it, CancelPressed sets the flag and
 * hides it, and Cancelled reads the flag while the job runs.
 */
#include "shell/ui/printing_box.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/ui/twips.h"
#include "shell/ui/dialog_kit.h"

namespace qbx::shell {

namespace {
// Goes null by itself if the box is destroyed, and Instance then builds a new one.
QPointer<Printing> g_box;
}  // namespace

Printing::Printing(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Printing"));
  setWindowTitle(QStringLiteral("Printing"));
  // A fixed dialog border; the system menu keeps Move and Close only.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto* label = new QLabel(this);
  label->setObjectName(QStringLiteral("Label1"));
  label->setText(QStringLiteral("Printing ..."));
  label->setAlignment(Qt::AlignCenter);

  auto* cancel = DefaultButton(this, QStringLiteral("Cancel"), QStringLiteral("Command1"));
  connect(cancel, &QPushButton::clicked, this, &Printing::CancelPressed);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cancel);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label, 1);
  layout->addLayout(buttons);

  SetFixedSizeTwips(this, kWidthTwips, kHeightTwips);
}

Printing& Printing::Instance() {
  if (g_box.isNull()) g_box = new Printing;
  return *g_box;
}

void Printing::Begin() {
  Printing& box = Instance();
  // The box is reused, so a cancel from the previous job would otherwise stop this one at its
  // first poll.
  box.cancelled_ = false;
  CenterOnScreen(&box);
  box.show();
  box.raise();
  // Lets the box paint before the job occupies the thread; clicks and keys stay queued for a later
  // event pass.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Printing::End() {
  if (!g_box.isNull()) g_box->hide();
}

bool Printing::Cancelled() { return !g_box.isNull() && g_box->cancelled_; }

void Printing::CancelPressed() {
  cancelled_ = true;
  hide();
}

}  // namespace qbx::shell
