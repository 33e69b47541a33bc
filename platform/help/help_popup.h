#pragma once
// A text popup: a small framed text at a screen position, in the colours and
// font the request names, closed by the next click or key press anywhere.
#include <QLabel>

#include "platform/help/help_host.h"

namespace qbx::help {

class HelpPopup : public QLabel {
  Q_OBJECT

 public:
  explicit HelpPopup(QWidget* parent = nullptr);

  // Shows text with the style of popup (font text, colours) at its position.
  void ShowPopup(const QString& text, const TextPopup& popup);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};

// The colour of a 0x00BBGGRR value; invalid for -1 (the default colour).
QColor PopupColor(std::int32_t value);
// The font of a font text "name, size, charset, styles".
QFont PopupFont(const std::string& fontText);

}  // namespace qbx::help
