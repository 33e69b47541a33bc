#include "shell/ui/wait_box.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QThread>
#include <QWindow>

#include "shell/ui/twips.h"

namespace qbx::shell {

namespace {

QPointer<WaitBox> g_box;

void LetEventsThrough() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The window system maps a new window after some round trips: until it is
// exposed, a paint reaches nobody and the box would stand as an empty frame
// while the job runs. Waits at most a second.
void LetBoxAppear(WaitBox& box) {
  QElapsedTimer waited;
  waited.start();
  LetEventsThrough();
  while (box.windowHandle() != nullptr && !box.windowHandle()->isExposed() &&
         waited.elapsed() < 1000) {
    QThread::msleep(5);
    LetEventsThrough();
  }
  box.repaint();
  LetEventsThrough();
}

}  // namespace

WaitBox::WaitBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Wait"));
  setWindowTitle(QStringLiteral("QUILLBEX"));
  // A caption only: no system menu, no close, minimise or maximise buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setCursor(Qt::WaitCursor);

  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("Image1"));
  picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  picture->setFixedSize(32, 32);

  auto* label = new QLabel(QStringLiteral("Processing, Please Wait ..."), this);
  label->setObjectName(QStringLiteral("Label1"));
  QFont font(QStringLiteral("Arial"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(18);
  font.setBold(true);
  label->setFont(font);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(picture);
  layout->addSpacing(12);
  layout->addWidget(label, 1);

  SetFixedSizeTwips(this, kWidthTwips, kHeightTwips);
}

WaitBox& WaitBox::Instance() {
  if (g_box.isNull()) g_box = new WaitBox;
  return *g_box;
}

WaitBox* WaitBox::Existing() { return g_box.data(); }

void WaitBox::closeEvent(QCloseEvent* event) { event->ignore(); }

int Wait::depth_ = 0;

Wait::Wait() {
  if (depth_++ > 0) return;
  WaitBox& box = WaitBox::Instance();
  CenterOnScreen(&box);
  box.show();
  box.raise();
  LetBoxAppear(box);
}

Wait::~Wait() {
  if (--depth_ > 0) return;
  if (WaitBox* box = WaitBox::Existing()) box->hide();
  LetEventsThrough();
}

}  // namespace qbx::shell
