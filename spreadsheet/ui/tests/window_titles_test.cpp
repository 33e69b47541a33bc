// Every window the spreadsheet's menus open shows its caption in the title
// bar whole and as it stands: no program name added after it, not cut.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include <set>
#include <vector>

#include "shell/ui/program_name.h"
#include "shell/ui/title_width.h"
#include "spreadsheet/ui/tests/frame_fixture.h"

namespace spreadsheet::ui::test {
namespace {

// Items that end the program or its only sheet; the walk needs both.
const std::set<QString> kNotWalked = {QStringLiteral("FileExit"), QStringLiteral("FileClose")};

struct SeenWindow {
  QString item;
  QString cls;
  QString title;
  QString shownTitle;
  int width = 0;
  int titleBarWidth = 0;
};

class WindowTitlesTest : public FrameTest {
 protected:
  // Every item of the menu bar, submenus included.
  static std::vector<QAction*> Items(const QList<QAction*>& actions) {
    std::vector<QAction*> out;
    for (QAction* a : actions) {
      if (a->isSeparator()) continue;
      if (QMenu* sub = a->menu()) {
        for (QAction* b : Items(sub->actions())) out.push_back(b);
      } else {
        out.push_back(a);
      }
    }
    return out;
  }

  static std::set<QWidget*> VisibleWindows() {
    std::set<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && !(w->windowFlags() & (Qt::Popup & ~Qt::Window)) &&
          w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup) {
        out.insert(w);
      }
    }
    return out;
  }

  void Note(const QString& item, QWidget* w) {
    seen_.push_back({item, QString::fromLatin1(w->metaObject()->className()), w->windowTitle(),
                     qbx::shell::ShownCaption(w), w->frameGeometry().width(),
                     qbx::shell::TitleBarWidth(w)});
  }

  // Triggers item and notes, then closes, every window it opens.
  void Walk(QAction* item, const std::set<QWidget*>& before) {
    std::set<QWidget*> noted;
    const auto collect = [&] {
      for (QWidget* w : VisibleWindows()) {
        if (before.count(w) != 0 || noted.count(w) != 0) continue;
        noted.insert(w);
        Note(item->objectName(), w);
        QPointer<QWidget> window(w);
        QTimer::singleShot(0, [window] {
          if (window.isNull()) return;
          if (auto* dialog = qobject_cast<QDialog*>(window.data())) {
            dialog->reject();
          } else {
            window->close();
          }
        });
      }
    };
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, collect);
    poll.start();
    item->trigger();
    for (int i = 0; i < 5; ++i) {
      QApplication::processEvents();
      collect();
    }
    poll.stop();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }

  std::vector<SeenWindow> seen_;
};

TEST_F(WindowTitlesTest, EveryMenuWindowShowsItsWholeCaptionAsItStands) {
  const QString name = QGuiApplication::applicationName();
  qbx::shell::NameProgram(QString::fromLatin1(kSheetProgramTitle));
  Note(QStringLiteral("(frame)"), &Frame());
  for (QAction* item : Items(Frame().menuBar()->actions())) {
    if (kNotWalked.count(item->objectName()) != 0 || !item->isEnabled()) continue;
    // Every walk starts from one fresh sheet and no leftover window.
    if (!Frame().HasSheets()) Frame().Click(QStringLiteral("FileNew"));
    Walk(item, VisibleWindows());
  }
  QGuiApplication::setApplicationName(name);

  std::set<QString> titled;
  for (const SeenWindow& s : seen_) {
    const std::string what =
        s.item.toStdString() + " opened " + s.cls.toStdString() + " \"" + s.title.toStdString() + "\"";
    titled.insert(s.title);
    EXPECT_FALSE(s.title.isEmpty()) << what;
    EXPECT_EQ(s.shownTitle, s.title) << what;
    EXPECT_GE(s.width, s.titleBarWidth) << what << " cuts its caption";
  }
  // The walk reached the windows it is about.
  for (const char* title : {"QUILLBEX 2009 Spreadsheet", "Find", "Quillbex 2009 Spread Sheet - Go To",
                            "Quillbex 2009 Spread Sheet - Color Palette", "Allow Options"}) {
    EXPECT_EQ(titled.count(QString::fromLatin1(title)), 1u) << title << " was not seen";
  }
}

}  // namespace
}  // namespace spreadsheet::ui::test
