/*
 * Builds a dialog of fixed size with hand-set positions and makes one of its labels act as a web
 * link. The constructor creates the widgets, while the version and the year of the rights line are
 * filled in by showEvent whenever the box appears. Mouse events of the link arrive in eventFilter,
 * which underlines it and opens the address; moves over the background reach mouseMoveEvent, which
 * takes the underline away. The address is opened through opener_, and a false return ends in a
 * message.
 */
#include "planner/ui/planner_about_box.h"

#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include "shell/ui/about_box.h"
#include "planner/ui/planner_window.h"
#include "shell/ui/prompter.h"
#include "shell/ui/dialog_kit.h"

namespace qbx::planner {

namespace {
bool SystemBrowser(const QUrl& url) { return QDesktopServices::openUrl(url); }
}  // namespace

PlannerAboutBox::PlannerAboutBox(QWidget* parent) : QDialog(parent), opener_(SystemBrowser) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("About QUILLBEX"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(385, 174);
  // Without tracking Qt reports moves only while a button is held, and the underline would stay on
  // after the pointer left the link.
  setMouseTracking(true);

  programName_ = new QLabel(QStringLiteral("QUILLBEX 2009 P.I.M."), this);
  programName_->setObjectName(QStringLiteral("ProgramName"));
  QFont big(QStringLiteral("MS Sans Serif"));
  big.setPixelSize(24);
  big.setBold(true);
  programName_->setFont(big);
  programName_->setGeometry(12, 8, 361, 34);

  auto* visit = new QLabel(QStringLiteral("Visit us on the World Wide Web:"), this);
  visit->setObjectName(QStringLiteral("VisitUsLabel"));
  visit->setGeometry(12, 52, 361, 18);

  webLink_ = new QLabel(QString::fromLatin1(shell::AboutBox::kHomePage), this);
  webLink_->setObjectName(QStringLiteral("lblWebLink"));
  webLink_->setCursor(Qt::PointingHandCursor);
  webLink_->setMouseTracking(true);
  QPalette palette = webLink_->palette();
  palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
  webLink_->setPalette(palette);
  webLink_->move(12, 72);
  // The label shrinks to its text, so the rest of the row counts as background and does not react
  // as a link.
  webLink_->adjustSize();
  webLink_->installEventFilter(this);

  auto* bevel = new QFrame(this);
  bevel->setObjectName(QStringLiteral("Bevel2"));
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  bevel->setGeometry(8, 100, 369, 4);

  rights_ = new QLabel(this);
  rights_->setObjectName(QStringLiteral("RightsLabel"));
  rights_->setGeometry(12, 110, 361, 18);

  ok_ = shell::DefaultButton(this, QStringLiteral("OK"), QStringLiteral("OKButton"));
  ok_->setGeometry(150, 138, 85, 26);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

void PlannerAboutBox::showEvent(QShowEvent* event) {
  const QString version = QApplication::applicationVersion().isEmpty()
                              ? QStringLiteral("1.0")
                              : QApplication::applicationVersion();
  programName_->setText(QStringLiteral("QUILLBEX 2009 P.I.M. ") + version);
  rights_->setText(QStringLiteral("Copyright \u00A9 2009-%1 Quillbex. All rights reserved.")
                       .arg(QDate::currentDate().year()));
  // The same object can be shown again with the underline still on from the last time.
  SetLinkUnderlined(false);
  // rect().center() is (192, 86) for a box of 385 by 174; taken from the screen's centre it gives
  // the top left corner.
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  QDialog::showEvent(event);
}

void PlannerAboutBox::ShowAbout() { exec(); }

void PlannerAboutBox::SetBrowserOpener(BrowserOpener opener) {
  // Keeps opener_ from being empty, as calling an empty std::function throws
  // std::bad_function_call.
  opener_ = opener ? std::move(opener) : BrowserOpener(SystemBrowser);
}

void PlannerAboutBox::OpenWebLink() {
  if (!opener_(QUrl(webLink_->text()))) {
    shell::Prompt().Message(QString::fromLatin1(kBrowserFailure), shell::MessageButtons::Ok,
                            shell::MessageIcon::None, windowTitle());
  }
}

void PlannerAboutBox::SetLinkUnderlined(bool underlined) {
  QFont font = webLink_->font();
  // Moves come in quick succession, so the font is set only when the state really changes.
  if (font.underline() == underlined) return;
  font.setUnderline(underlined);
  webLink_->setFont(font);
}

void PlannerAboutBox::mouseMoveEvent(QMouseEvent* event) {
  SetLinkUnderlined(false);
  QDialog::mouseMoveEvent(event);
}

bool PlannerAboutBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == webLink_) {
    if (event->type() == QEvent::Enter) {
      SetLinkUnderlined(true);
    } else if (event->type() == QEvent::MouseMove) {
      // Kept here: passed on, it would reach the background and undo this.
      SetLinkUnderlined(true);
      return true;
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      OpenWebLink();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace qbx::planner
