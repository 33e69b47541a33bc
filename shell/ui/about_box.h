#pragma once
// The about box: the program's title, picture and version, the maker's
// addresses and an Ok button. The same box serves as the start-up splash.
//
// Life of the box: the splash loads it and, once its timer has fired, hides it
// with the Ok button shown again; Help > About shows that hidden box modally
// (or loads a new one when there is none); Ok unloads it, so a later
// Help > About loads it anew. The timer (5 s) runs as long as the box is
// loaded; its first tick ends the splash.
#include <QDialog>
#include <QPixmap>
#include <QString>

class QEventLoop;
class QLabel;
class QPushButton;
class QTimer;

namespace qbx::shell {

// What differs between the programs' about boxes.
struct AboutBoxSetup {
  QString title = QStringLiteral("QUILLBEX 2018");  // the large title
  QString versionText;         // empty: "Version " and the box's own version
  bool trimSystemMenu = true;  // false keeps the whole system menu
};

class AboutBox : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWidthTwips = 7620;
  static constexpr int kHeightTwips = 5220;
  static constexpr int kTimerInterval = 5000;  // ms
  static constexpr double kVersion = 7.0;
  // The maker's home page, opened by the web address label.
  static const char* const kHomePage;

  explicit AboutBox(QWidget* parent = nullptr, const AboutBoxSetup& setup = AboutBoxSetup());

  const QString& Title() const { return setup_.title; }
  QString VersionText() const;
  bool SystemMenuTrimmed() const { return setup_.trimSystemMenu; }

  // The box of the run, or null while none is loaded.
  static AboutBox* Existing();

  // True once the timer has fired since the box was loaded.
  bool TimerFired() const { return timerFired_; }

  // The timer's interval in ms (restarts the timer).
  void SetTimerInterval(int milliseconds);

  // Shows the box without its Ok button until the timer fires or the user
  // closes it, then hides it with the Ok button back; the box stays loaded.
  void RunSplash(int milliseconds);

  // Shows the box modally with its Ok button; any way out unloads it.
  void RunModal();

  // Throws the box away (Ok, and the close box outside the splash).
  void Unload();

 public slots:
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void TimerTick();
  void OkClicked();
  void OpenHomePage();
  void ShowCredit();
  void EndSplash();

  AboutBoxSetup setup_;
  QLabel* picture_ = nullptr;
  QLabel* version_ = nullptr;
  QLabel* webAddress_ = nullptr;
  QPushButton* ok_ = nullptr;
  QTimer* timer_ = nullptr;
  bool timerFired_ = false;
  bool inSplash_ = false;
  bool unloading_ = false;
  QEventLoop* splashLoop_ = nullptr;
};

// The program's picture (an end mill over a gear), size x size pixels; also
// usable as the windows' icon.
QPixmap ApplicationPicture(int size);

// Help > About: the box with its Ok button, modal; Ok unloads it.
void ShowAboutModal();
// The same for another program's box.
void ShowAboutModal(const AboutBoxSetup& setup);

// The start-up splash: the box without its Ok button, not modal, while events
// are let through, until its timer fires after milliseconds (the close box
// ends the wait the same way); then the box hides and stays loaded.
void ShowSplash(int milliseconds = 5000);

}  // namespace qbx::shell
