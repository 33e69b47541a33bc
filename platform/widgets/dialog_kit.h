#pragma once
// The pieces every dialog is built from: buttons under their control names,
// the Ok / Cancel / Help row, a captioned box in a grid, framed boxes and
// option frames, and the holder of a window that exists at most once.
//
// Each piece creates its widgets in the order a reader sees them, so that the
// tab order follows; none of them connects a signal.
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <initializer_list>
#include <utility>

class QDialogButtonBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace qbx::widgets {

// widget under its control name (8-bit text), for use where it is made:
// Named(new QComboBox(frame), "Mname").
template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// A push button under its control name that Return in another control never
// presses (it is not an automatic default button).
QPushButton* NamedButton(QWidget* parent, const QString& caption, const QString& name);

// A push button under its control name with Qt's own automatic default: in a
// dialog Return presses it while it has the focus.
QPushButton* AutoDefaultButton(QWidget* parent, const QString& caption, const QString& name);

// The dialog's default button under its control name: Return in another
// control presses it.
QPushButton* DefaultButton(QWidget* parent, const QString& caption, const QString& name);

// A button box of "OK" (the default button) and "Cancel" under their control
// names; the box's accepted and rejected signals answer them, and it lays them
// out as the platform orders a dialog's buttons.
QDialogButtonBox* NamedOkCancelBox(QWidget* owner, const QString& okName, const QString& cancelName);

// An option button under its control name; parent may be null when a frame
// takes it in later.
QRadioButton* NamedOption(QWidget* parent, const QString& caption, const QString& name);

// Ok (the default button), Cancel and Help under their control names. The
// row is a layout without parent, for the caller to place; Cancel and Help
// are plain named buttons.
struct OkCancelHelpNames {
  QString okCaption;
  QString okName;
  QString cancelName;
  QString helpName;
  QString cancelCaption = QStringLiteral("C&ancel");
};
enum class ButtonRowLayout {
  kRightAligned,  // a stretch before the buttons
  kFullWidth,     // the buttons share the row's width
};
struct OkCancelHelp {
  QHBoxLayout* row = nullptr;
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  QPushButton* help = nullptr;
};
OkCancelHelp MakeOkCancelHelp(QWidget* owner, const OkCancelHelpNames& names,
                              ButtonRowLayout layout = ButtonRowLayout::kRightAligned);

// A caption in column and its box in column + 1 of row. The caption is the
// box's buddy, so its access key moves the focus there. owner may be null
// when the grid is placed on the dialog later.
struct CaptionedBox {
  QLabel* caption = nullptr;
  QLineEdit* box = nullptr;
};
CaptionedBox AddCaptionedBox(QWidget* owner, QGridLayout* grid, int row, int column,
                             const QString& caption, const QString& name, const QString& start,
                             Qt::Alignment captionAlignment = Qt::AlignRight | Qt::AlignVCenter);

// A captioned frame under its control name, without a layout.
QGroupBox* NamedFrame(QWidget* parent, const QString& caption, const QString& name);

// A frame holding one box: the frame gets a column layout with the box in it.
QLineEdit* BoxInFrame(QGroupBox* frame, const QString& name, const QString& start);

// A box in a frame of its own, the frame named after the box with "Frame"
// appended (the box "Pitch" sits in "PitchFrame").
struct FramedBox {
  QGroupBox* frame = nullptr;
  QLineEdit* box = nullptr;
};
FramedBox MakeFramedBox(QWidget* parent, const QString& caption, const QString& name,
                        const QString& start);

// A frame of option buttons, one under the other; which one is checked is
// left to the caller.
QGroupBox* OptionFrame(QWidget* parent, const QString& caption, const QString& name,
                       std::initializer_list<QRadioButton*> options);

// The one window kept in holder: made by make() at the first call, and again
// once the window was deleted (closed for good or discarded).
template <typename Window, typename Make>
Window& SingleWindow(QPointer<Window>& holder, Make&& make) {
  if (holder.isNull()) holder = std::forward<Make>(make)();
  return *holder;
}

// Shows a modeless window and brings it to the front, active.
void ShowInFront(QWidget* window);

}  // namespace qbx::widgets
