/*
 * Sets the application's name, and works out the caption a window shows by finding out whether a
 * display name was ever set.
 */
#include "shell/ui/program_name.h"

#include <QGuiApplication>
#include <QWidget>

namespace qbx::shell {

namespace {

// An unset display name follows the application's name; a set one stays.
bool DisplayNameWasSet() {
  const QString name = QGuiApplication::applicationName();
  const QString probe = name + QStringLiteral(" (probe)");
  // An unset display name reads back as the probe, a set one does not; the real name is restored
  // before returning.
  QGuiApplication::setApplicationName(probe);
  const bool set = QGuiApplication::applicationDisplayName() != probe;
  QGuiApplication::setApplicationName(name);
  return set;
}

}  // namespace

void NameProgram(const QString& name) { QGuiApplication::setApplicationName(name); }

QString ShownCaption(const QWidget* window) {
  const QString title = window->windowTitle();
  const QString display = QGuiApplication::applicationDisplayName();
  if (!DisplayNameWasSet() || display.isEmpty() || title.endsWith(display)) return title;
  return title + QString::fromUtf8(" \u2014 ") + display;
}

}  // namespace qbx::shell
