/*
 * Routes messages and beeps through one process-wide hook, testing the show and beep members
 * separately, so a hook with one empty member still falls back to Qt for that one.
 */
#include "platform/dbf/ui/data_messages.h"

#include <QApplication>
#include <QMessageBox>

namespace qbx::dbf::ui {
namespace {

DataMessageHook& Hook() {
  static DataMessageHook hook;
  return hook;
}

}  // namespace

void SetDataMessageHook(DataMessageHook hook) { Hook() = std::move(hook); }

void ShowDataMessage(const QString& text) {
  if (Hook().show) {
    Hook().show(text);
    return;
  }
  QMessageBox::warning(QApplication::activeWindow(), QString(), text);
}

void DataBeep() {
  if (Hook().beep) {
    Hook().beep();
    return;
  }
  QApplication::beep();
}

// Qt stacks override cursors, so nested scopes undo one level each.
WaitPointer::WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitPointer::~WaitPointer() { QApplication::restoreOverrideCursor(); }

}  // namespace qbx::dbf::ui
