#include "shell/ui/title_width.h"

#include <algorithm>

#include <QApplication>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLayout>
#include <QSpacerItem>
#include <QWidget>

namespace qbx::shell {

namespace {

// The window menu icon, the buttons and the title bar's margins, at the sizes
// the usual window managers draw them: some draw minimise, maximise and close
// even on a fixed dialog without a control box.
constexpr int kTitleBarButtonsAndMargins = 128;

}  // namespace

int TitleBarWidth(const QWidget* window) {
  QFont font = QApplication::font();
  font.setBold(true);  // most window managers draw captions in bold
  const QFontMetrics metrics(font);
  return metrics.horizontalAdvance(window->windowTitle()) + kTitleBarButtonsAndMargins;
}

void WidenForTitle(QWidget* window) {
  const int width = TitleBarWidth(window);
  if (window->minimumWidth() == window->maximumWidth()) {
    if (window->width() < width) window->setFixedWidth(width);
    return;
  }
  window->setMinimumWidth(std::max(window->minimumWidth(), width));
}

void WidenLaidOutBoxForTitle(QWidget* box) {
  QLayout* layout = box->layout();
  if (layout == nullptr) {
    WidenForTitle(box);
    return;
  }
  layout->activate();
  const int missing = TitleBarWidth(box) - layout->totalMinimumSize().width();
  if (missing <= 0) return;
  if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
    // Across the whole box; the text's column takes the extra width, so the
    // text stays where it starts.
    for (int i = 0; i < grid->count(); ++i) {
      QWidget* w = grid->itemAt(i)->widget();
      if (w != nullptr && w->objectName() == QLatin1String("qt_msgbox_label")) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        grid->setColumnStretch(column, 1);
      }
    }
    grid->addItem(new QSpacerItem(layout->totalMinimumSize().width() + missing, 0,
                                  QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  } else {
    // A row adds the spacer's width to its own; a column takes the widest.
    const auto* box = qobject_cast<QBoxLayout*>(layout);
    const bool row = box != nullptr && (box->direction() == QBoxLayout::LeftToRight ||
                                        box->direction() == QBoxLayout::RightToLeft);
    layout->addItem(new QSpacerItem(row ? missing : layout->totalMinimumSize().width() + missing,
                                    0, QSizePolicy::Minimum, QSizePolicy::Fixed));
  }
  layout->invalidate();
  layout->activate();
}

}  // namespace qbx::shell
