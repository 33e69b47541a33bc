#pragma once
// The preferences window: editor font, the colours of geometry, tool motions
// and the toolpath viewer, black-and-white printing, inch or metric units and
// the decimals of the geometry listing.
//
// Font and colours take effect as soon as they are picked; units, printing
// mode and digits when Ok is pressed. Nothing is written to the settings file
// here: the program's values reach it at the next close of an editor window.
//
// One window serves the run. It is made at its first showing, hidden by Ok
// and shown again later as it was left (the digits field keeps the text last
// typed). The close box (and Esc) throws it away without applying units,
// printing mode or digits, and answers Rejected; the next showing starts from
// the program's values again.
#include <QString>

#include <cstdint>
#include <optional>

#include "shell/ui/dialog_base.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace qbx::shell {

class Prefs : public DialogBase {
  Q_OBJECT

 public:
  static constexpr int kWidthTwips = 4980;
  static constexpr int kHeightTwips = 4800;
  static constexpr int kHelpContext = 49;

  explicit Prefs(QWidget* parent = nullptr);

  // The window of the run, or null while none is loaded.
  static Prefs* Existing();

  // Shows the current font name, colours, units and printing mode.
  void RefreshPrefs();

  // The listing decimals the digits field stands for: a plain whole number
  // from 0 to 9 (the decimals the listing can show), blanks around it allowed;
  // nothing for any other text.
  static std::optional<int16_t> DigitsFromText(const QString& text);

  // The whole font size stored for a chosen size: the nearest whole number,
  // an exact half going to the even neighbour (10.5 -> 10, 11.5 -> 12).
  static int16_t WholeFontSize(double pointSize);

 public slots:
  void ChooseFont();
  void ChooseEntityColor();
  void ChooseMotionColor();
  void ChooseViewerColor();

 public:
  void reject() override;

 protected:
  bool AcceptDialog() override;
  void CloseBoxPressed() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RefreshSamples();
  void RefreshOptions();

  QLabel* font_ = nullptr;
  QLabel* entityColor_ = nullptr;
  QLabel* motionColor_ = nullptr;
  QLabel* viewerColor_ = nullptr;
  QRadioButton* color_ = nullptr;
  QRadioButton* blackWhite_ = nullptr;
  QRadioButton* inch_ = nullptr;
  QRadioButton* metric_ = nullptr;
  QLineEdit* digits_ = nullptr;
};

// Shows the preferences window, not modally: made at the first call (or after
// its close box), otherwise shown again as it was left, and brought to the
// front.
void ShowPreferences();

}  // namespace qbx::shell
