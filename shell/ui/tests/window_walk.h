#pragma once
// A walk over the windows a program's commands open: each command runs, every
// new visible top-level window (modal ones included) is noted as it first
// shows and then closed, so the next command starts from the same windows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "shell/ui/program_name.h"
#include "shell/ui/title_width.h"

namespace qbx::shell::testing {

struct OpenedWindow {
  std::string opener;   // the command that opened it
  QString cls;          // its class
  QString title;        // its caption
  QString shownTitle;   // the caption as the window system shows it
  int titleBarWidth = 0;  // the outer width that shows the caption whole
  QWidget* parent = nullptr;
  Qt::WindowFlags flags;
  QRect frame;          // where it first showed, frame included

  std::string What() const {
    return opener + " opened " + cls.toStdString() + " \"" + title.toStdString() + "\"";
  }
};

inline std::set<QWidget*> VisibleTopLevels() {
  std::set<QWidget*> out;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = w->windowType();
    if (w->isVisible() && type != Qt::Popup && type != Qt::ToolTip) out.insert(w);
  }
  return out;
}

// Every item of a menu bar, submenus included, separators left out.
inline std::vector<QAction*> MenuItems(const QList<QAction*>& actions) {
  std::vector<QAction*> out;
  for (QAction* a : actions) {
    if (a->isSeparator()) continue;
    if (QMenu* sub = a->menu()) {
      for (QAction* b : MenuItems(sub->actions())) out.push_back(b);
    } else {
      out.push_back(a);
    }
  }
  return out;
}

class WindowWalk {
 public:
  // Runs open and notes, then closes, every window it opens.
  void Walk(const std::string& opener, const std::function<void()>& open) {
    closed_.clear();  // a deleted window's address may come back
    const std::set<QWidget*> before = VisibleTopLevels();
    QTimer poll;
    poll.setInterval(10);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
      Collect(opener, before);
      // A modal window this walk cannot see as new would hold it for ever.
      if (clock.elapsed() > 3000) {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
          ADD_FAILURE() << opener << ": modal " << modal->metaObject()->className()
                        << " not seen as a new window (visible " << modal->isVisible() << ")";
          modal->reject();
        }
      }
    });
    poll.start();
    open();
    for (int i = 0; i < 5; ++i) {
      QApplication::processEvents();
      Collect(opener, before);
    }
    poll.stop();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }

  // Notes a window that is already open, without closing it.
  void Note(const std::string& opener, QWidget* w) { seen_.push_back(Describe(opener, w)); }

  const std::vector<OpenedWindow>& Seen() const { return seen_; }

 private:
  static OpenedWindow Describe(const std::string& opener, QWidget* w) {
    OpenedWindow s;
    s.opener = opener;
    s.cls = QString::fromLatin1(w->metaObject()->className());
    s.title = w->windowTitle();
    s.shownTitle = ShownCaption(w);
    s.titleBarWidth = TitleBarWidth(w);
    s.parent = w->parentWidget();
    s.flags = w->windowFlags();
    s.frame = w->frameGeometry();
    return s;
  }

  void Collect(const std::string& opener, const std::set<QWidget*>& before) {
    for (QWidget* w : VisibleTopLevels()) {
      if (before.count(w) != 0 || closed_.count(w) != 0) continue;
      closed_.insert(w);
      seen_.push_back(Describe(opener, w));
      QPointer<QWidget> window(w);
      QTimer::singleShot(0, [window] {
        if (window.isNull()) return;
        if (auto* dialog = qobject_cast<QDialog*>(window.data()); dialog && dialog->isModal()) {
          dialog->reject();
        } else {
          window->close();
        }
      });
    }
  }

  std::vector<OpenedWindow> seen_;
  std::set<QWidget*> closed_;
};

// The title bar shows the caption whole and as it stands: a caption, no
// program name added after it, and a window wide enough for it.
inline void ExpectWholeCaptionAsItStands(const OpenedWindow& s) {
  EXPECT_FALSE(s.title.isEmpty()) << s.What();
  EXPECT_EQ(s.shownTitle, s.title) << s.What();
  EXPECT_GE(s.frame.width(), s.titleBarWidth) << s.What() << " cuts its caption";
}

}  // namespace qbx::shell::testing
