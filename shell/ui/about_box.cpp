/*
 * Draws the about box, runs it as a splash or as a modal dialog, and throws it away. The free
 * functions at the end load the box tracked in g_box when needed and hand control to RunSplash or
 * RunModal, which return only when that showing is over. The flags inSplash_, timerFired_ and
 * unloading_ are shared by the timer, Esc, the close box and Ok, and decide whether an event ends
 * the splash or unloads the box. Unload clears g_box at once but leaves deletion to the event
 * loop, so code waiting in a nested loop must check that the box still exists.
 */
#include "shell/ui/about_box.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

#include "platform/format/picture_format.h"
#include "shell/ui/prompter.h"
#include "shell/ui/twips.h"
#include "shell/ui/dialog_owner.h"
#include "shell/ui/dialog_kit.h"

namespace qbx::shell {

const char* const AboutBox::kHomePage = "https://quillbex.example/";

namespace {

// A QPointer turns null by itself when the box is deleted, so a box destroyed by some other route
// never leaves a dangling pointer here.
QPointer<AboutBox> g_box;

// At 1440 twips to the inch, 1920 twips are 128 pixels on a 96 dpi screen, and the shadow's 30
// twips are 2 pixels.
constexpr int kPictureTwips = 1920;
constexpr int kShadowTwips = 30;

// The constructor of TitleBanner measures with this font and paintEvent starts from it, so the
// reserved height and the drawn text agree.
QFont TitleFont() {
  QFont font(QStringLiteral("Serif"), 48);
  font.setStyleHint(QFont::Serif);
  font.setBold(true);
  font.setItalic(true);
  return font;
}

// The title drawn twice on a transparent background: a green copy a little
// lower, and the blue copy over it.
class TitleBanner : public QWidget {
 public:
  TitleBanner(QWidget* parent, const QString& text) : QWidget(parent), text_(text) {
    setObjectName(QStringLiteral("Lbl_Title"));
    setAttribute(Qt::WA_TranslucentBackground);
    const QFontMetrics metrics(TitleFont());
    // The shadow's offset is added to the text height; without it the lower copy would be cut off
    // at the bottom edge.
    setMinimumHeight(metrics.height() + TwipsToPixelsY(kShadowTwips, this));
    // The width is ignored so that a long title cannot push the layout wider; paintEvent shrinks
    // the font to the width it gets.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  }

  QString Text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The title keeps its size unless the box is too narrow for it.
    QFont font = TitleFont();
    const int shadow = TwipsToPixelsY(kShadowTwips, this);
    // Goes down from 48 points in steps of one until the text fits. At 8 points it stops, and a
    // title still too wide is drawn cut off.
    while (font.pointSizeF() > 8 &&
           QFontMetrics(font).horizontalAdvance(Text()) > width()) {
      font.setPointSizeF(font.pointSizeF() - 1);
    }
    painter.setFont(font);
    // The area gives up the shadow's height at the bottom, so that the copy moved down by the same
    // amount ends exactly at the widget's edge.
    const QRect area = rect().adjusted(0, 0, 0, -shadow);
    painter.setPen(QColor(0, 128, 0));
    painter.drawText(area.translated(0, shadow), Qt::AlignCenter, Text());
    painter.setPen(QColor(0, 0, 255));
    painter.drawText(area, Qt::AlignCenter, Text());
  }

 private:
  QString text_;
};

// A gear: teeth around a rim, a hub hole.
QPainterPath GearPath(double outer, double root, int teeth) {
  QPainterPath path;
  // One tooth with its gap takes one step, and the straight line to the next tooth's first point
  // forms the gap. With 14 teeth a step is about 25.7 degrees: the flank rises to 4.6, the tip
  // runs to 12.3, and the root is reached again at 17.0.
  const double step = 2 * M_PI / teeth;
  for (int i = 0; i < teeth; ++i) {
    const double a = i * step;
    const double points[4][2] = {{root, a},
                                 {outer, a + step * 0.18},
                                 {outer, a + step * 0.48},
                                 {root, a + step * 0.66}};
    for (int k = 0; k < 4; ++k) {
      const QPointF p(points[k][0] * std::cos(points[k][1]), points[k][0] * std::sin(points[k][1]));
      if (i == 0 && k == 0) {
        path.moveTo(p);
      } else {
        path.lineTo(p);
      }
    }
  }
  path.closeSubpath();
  path.addEllipse(QPointF(0, 0), root * 0.35, root * 0.35);
  // A point in the hub lies inside both the rim and the ellipse, an even count, so it stays
  // unfilled and the background shows through.
  path.setFillRule(Qt::OddEvenFill);
  return path;
}

}  // namespace

QPixmap ApplicationPicture(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Drawn on a 100 x 100 grid centred on the origin.
  p.translate(size / 2.0, size / 2.0);
  // Every later measure is in grid units. At size 128 a unit is 1.28 pixels, so the gear's outer
  // radius of 47 comes to about 60 pixels and stays inside the half width of 64.
  p.scale(size / 100.0, size / 100.0);

  p.setPen(QPen(QColor(40, 60, 90), 1.2));
  p.setBrush(QColor(120, 150, 190));
  p.drawPath(GearPath(47, 39, 14));

  // The end mill, tilted, point down to the right.
  p.rotate(-35);
  const QColor steel(205, 210, 218);
  const QColor dark(70, 78, 90);
  p.setPen(QPen(dark, 1.2));
  // Shank.
  QLinearGradient shine(-8, 0, 8, 0);
  shine.setColorAt(0, QColor(150, 156, 166));
  shine.setColorAt(0.4, QColor(240, 242, 246));
  shine.setColorAt(1, QColor(130, 136, 146));
  p.setBrush(shine);
  p.drawRoundedRect(QRectF(-7, -46, 14, 40), 2, 2);
  // Fluted body.
  const QRectF body(-8.5, -8, 17, 42);
  p.setBrush(steel);
  p.drawRect(body);
  p.save();
  // The flute lines run from x = -10 to 10, past the body's edges at 8.5, and the clip trims them.
  // The save and restore around this also drop the thick pen before the tip is drawn.
  p.setClipRect(body);
  p.setPen(QPen(dark, 3.2));
  for (double y = -24; y < 40; y += 9) p.drawLine(QPointF(-10, y), QPointF(10, y + 14));
  p.restore();
  // Cutting end.
  QPainterPath tip;
  tip.moveTo(-8.5, 34);
  tip.lineTo(8.5, 34);
  tip.lineTo(6, 39);
  tip.lineTo(-6, 39);
  tip.closeSubpath();
  p.setBrush(dark);
  p.drawPath(tip);
  return pixmap;
}

AboutBox::AboutBox(QWidget* parent, const AboutBoxSetup& setup) : QDialog(parent), setup_(setup) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("About ... QUILLBEX"));
  // A fixed dialog border: no resizing, no minimise or maximise.
  if (setup_.trimSystemMenu) {
    // CustomizeWindowHint switches off the default title bar hints, so the window has only the
    // parts named here; the system menu hint is the one left out.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  } else {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
  }
  // The box may be the only visible window during start-up, and closing it must not count as
  // closing the last window and quit the program.
  setAttribute(Qt::WA_QuitOnClose, false);

  auto* title = new TitleBanner(this, setup_.title);

  picture_ = new QLabel(this);
  picture_->setObjectName(QStringLiteral("Pic_ApplicationIcon"));
  const int pictureSize = TwipsToPixelsX(kPictureTwips, this);
  picture_->setPixmap(ApplicationPicture(pictureSize));
  picture_->setFixedSize(pictureSize, pictureSize);
  // A QLabel has no clicked signal, so the picture and the web address send their mouse events
  // through eventFilter.
  picture_->installEventFilter(this);

  version_ = new QLabel(this);
  version_->setObjectName(QStringLiteral("Lbl_Version"));
  version_->setAlignment(Qt::AlignCenter);
  {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(9.75);
    font.setBold(true);
    version_->setFont(font);
  }
  version_->setText(VersionText());

  auto* maker = new QLabel(QStringLiteral("QUILLBEX - the machinist's workbench\n"
                                          "NC editing, geometry, posting and shop calculations"),
                           this);
  maker->setObjectName(QStringLiteral("Label1"));
  maker->setAlignment(Qt::AlignCenter);

  auto* rule = new QFrame(this);
  rule->setObjectName(QStringLiteral("Line1"));
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  rule->setLineWidth(2);

  webAddress_ = new QLabel(QString::fromLatin1(kHomePage), this);
  webAddress_->setObjectName(QStringLiteral("Label3"));
  {
    QFont font = webAddress_->font();
    font.setUnderline(true);
    webAddress_->setFont(font);
    QPalette palette = webAddress_->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    webAddress_->setPalette(palette);
  }
  webAddress_->setCursor(Qt::PointingHandCursor);
  webAddress_->setToolTip(QStringLiteral("Opens the home page in the web browser"));
  webAddress_->installEventFilter(this);

  auto* support = new QLabel(QStringLiteral("Support: support@quillbex.example"), this);
  support->setObjectName(QStringLiteral("Label2"));

  ok_ = DefaultButton(this, QStringLiteral("&Ok"), QStringLiteral("Cmd_OK"));
  {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(10.5);
    ok_->setFont(font);
  }
  connect(ok_, &QPushButton::clicked, this, &AboutBox::OkClicked);

  auto* middle = new QHBoxLayout;
  middle->addWidget(picture_);
  auto* text = new QVBoxLayout;
  text->addStretch(1);
  text->addWidget(version_);
  text->addSpacing(TwipsToPixelsY(240, this));
  text->addWidget(maker);
  text->addStretch(1);
  middle->addLayout(text, 1);

  auto* bottom = new QHBoxLayout;
  auto* addresses = new QVBoxLayout;
  addresses->addWidget(webAddress_, 0, Qt::AlignLeft);
  addresses->addWidget(support, 0, Qt::AlignLeft);
  bottom->addLayout(addresses);
  bottom->addStretch(1);
  bottom->addWidget(ok_, 0, Qt::AlignBottom);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addLayout(middle, 1);
  layout->addWidget(rule);
  layout->addLayout(bottom);

  SetFixedSizeTwips(this, kWidthTwips, kHeightTwips);

  // The timer runs while the box is loaded.
  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("Timer1"));
  timer_->setInterval(kTimerInterval);
  connect(timer_, &QTimer::timeout, this, &AboutBox::TimerTick);
  // The timer repeats, so it may have ticked long before a splash begins; RunSplash therefore
  // clears timerFired_ and restarts it.
  timer_->start();
}

AboutBox* AboutBox::Existing() { return g_box.data(); }

void AboutBox::SetTimerInterval(int milliseconds) {
  // Zero or a negative value becomes 1 ms, because a repeating timer with interval 0 would fire
  // whenever the event loop is idle.
  timer_->start(milliseconds > 0 ? milliseconds : 1);
}

void AboutBox::TimerTick() { timerFired_ = true; }

void AboutBox::RunSplash(int milliseconds) {
  // Events handled during the wait can delete the box, so its survival is checked through this
  // pointer before any member is touched again.
  QPointer<AboutBox> self(this);
  ok_->hide();
  timerFired_ = false;
  inSplash_ = true;
  // The splash stays in front of the frame that starts behind it.
  if (!isVisible()) setWindowFlag(Qt::WindowStaysOnTopHint, true);
  CenterOnScreen(this);
  show();
  raise();

  QEventLoop wait;
  connect(timer_, &QTimer::timeout, &wait, &QEventLoop::quit);
  // If the box is destroyed while waiting, its timer goes with it and could no longer end the
  // loop; this connection does so instead.
  connect(this, &AboutBox::destroyed, &wait, &QEventLoop::quit);
  // Restarting after the connections are made gives the splash its full time from here, whatever
  // was left of the earlier interval.
  SetTimerInterval(milliseconds);
  // The close box ends the wait too (closeEvent sets the flag and quits it).
  splashLoop_ = &wait;
  // The splash may already have been closed while it was being shown. A quit sent before exec has
  // no effect, so the flag is tested to avoid waiting for the next tick.
  if (!timerFired_) wait.exec();
  if (self.isNull()) return;
  // The loop is a local of this method, so the pointer must be cleared before returning or a later
  // EndSplash would reach a dead object.
  splashLoop_ = nullptr;
  inSplash_ = false;
  ok_->show();
  hide();
  // Done after hide, since changing window flags on a visible window hides it and needs a new
  // show. The later modal showing then no longer stays on top.
  setWindowFlag(Qt::WindowStaysOnTopHint, false);
}

QString AboutBox::VersionText() const {
  if (!setup_.versionText.isEmpty()) return setup_.versionText;
  return QStringLiteral("Version ") + QString::fromStdString(format::FormatNumber(kVersion, "0.0#"));
}

void AboutBox::RunModal() {
  QPointer<AboutBox> self(this);
  ok_->show();
  if (!isVisible()) OwnByMainWindow(this);
  // Ok, Esc and the close box all reach Unload, whose done call ends this exec. The box may be
  // deleted by the time it returns, hence the check below; if it is still there, unloading_ makes
  // a second Unload do nothing.
  exec();
  // Any way out of the modal box unloads it.
  if (!self.isNull()) Unload();
}

void AboutBox::EndSplash() {
  // Setting the flag as well as quitting covers a close that arrives before RunSplash has stored
  // its loop.
  timerFired_ = true;
  if (splashLoop_ != nullptr) splashLoop_->quit();
}

void AboutBox::OkClicked() { Unload(); }

void AboutBox::reject() {
  // Esc: during the splash as the close box, otherwise as Ok.
  if (inSplash_) {
    EndSplash();
  } else {
    Unload();
  }
}

void AboutBox::closeEvent(QCloseEvent* event) {
  if (inSplash_) {
    // Closing the splash ends it as the timer would; the box hides and stays
    // loaded as after any splash.
    event->ignore();
    EndSplash();
    return;
  }
  event->accept();
  // The done call in Unload can deliver a close event of its own; unloading_ is already set by
  // then, so the two do not call each other in turn.
  if (!unloading_ && isVisible()) Unload();
}

void AboutBox::Unload() {
  if (unloading_) return;
  unloading_ = true;
  // Cleared now rather than at deletion, so that a request for the box in the meantime loads a new
  // one instead of this dying one.
  if (g_box == this) g_box = nullptr;
  // Quits the loop so that a RunSplash still waiting can return.
  if (inSplash_) EndSplash();
  timer_->stop();
  if (isVisible()) done(QDialog::Accepted);
  // Unload is called from the box's own slots and event handlers, which still use the object after
  // it returns; a direct delete would pull it from under them.
  deleteLater();
}

void AboutBox::OpenHomePage() {
  const QString address = QString::fromLatin1(kHomePage);
  if (!QDesktopServices::openUrl(QUrl(address))) {
    Prompt().Message(QStringLiteral("The web browser could not be started.\r\nThe address is ") +
                         address,
                     MessageButtons::Ok, MessageIcon::Exclamation);
  }
}

void AboutBox::ShowCredit() {
  Prompt().Message(QStringLiteral("QUILLBEX 2018 was written by the QUILLBEX workbench team."),
                   MessageButtons::Ok, MessageIcon::Information);
}

bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    auto* label = qobject_cast<QLabel*>(watched);
    // A pressed label keeps receiving the mouse, so the release arrives even when the pointer has
    // left it. Testing the position lets the user cancel a click by dragging off before letting
    // go.
    if (label != nullptr && mouse->button() == Qt::LeftButton &&
        label->rect().contains(mouse->position().toPoint())) {
      if (label == webAddress_) OpenHomePage();
      if (label == picture_) ShowCredit();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

namespace {
AboutBox& LoadedBox() {
  if (g_box.isNull()) g_box = new AboutBox;
  return *g_box;
}
}  // namespace

void ShowAboutModal() { LoadedBox().RunModal(); }

void ShowAboutModal(const AboutBoxSetup& setup) {
  // Title, version text and window flags are applied in the constructor only, so a loaded box
  // cannot take on another setup and is replaced.
  if (!g_box.isNull()) g_box->Unload();
  g_box = new AboutBox(nullptr, setup);
  g_box->RunModal();
}

void ShowSplash(int milliseconds) { LoadedBox().RunSplash(milliseconds); }

}  // namespace qbx::shell
