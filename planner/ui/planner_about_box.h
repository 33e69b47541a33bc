#pragma once
// The planner's about box: its name and version, a link to the maker's web
// site (underlined while the mouse is over it) and the rights line.
#include <QDialog>
#include <QUrl>

#include <functional>

class QLabel;
class QPushButton;

namespace qbx::planner {

// Opens an address in the web browser; false when that failed.
using BrowserOpener = std::function<bool(const QUrl&)>;

class PlannerAboutBox : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kBrowserFailure =
      "Unable to start web browser. Make sure you have it properly setup on your system.";

  explicit PlannerAboutBox(QWidget* parent = nullptr);

  // Shows the box modally.
  void ShowAbout();
  // Replaces the opener (tests); an empty one puts the system's back.
  void SetBrowserOpener(BrowserOpener opener);

  QLabel* ProgramName() const { return programName_; }
  QLabel* WebLink() const { return webLink_; }
  QLabel* Rights() const { return rights_; }
  QPushButton* OkButton() const { return ok_; }
  void OpenWebLink();

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void SetLinkUnderlined(bool underlined);

  QLabel* programName_;
  QLabel* webLink_;
  QLabel* rights_;
  QPushButton* ok_;
  BrowserOpener opener_;
};

}  // namespace qbx::planner
