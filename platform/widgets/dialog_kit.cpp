/*
 * Makes the controls of a dialog and gives them the object names they can be found by. The push
 * buttons all start from one maker that leaves Qt's automatic default alone, and the other two
 * change a flag on top of it. Button rows, grid fields and frames are put together from these
 * small pieces. Nothing here deletes a widget: each goes with its parent, so one made with a null
 * parent must be given one later.
 */
#include "platform/widgets/dialog_kit.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qbx::widgets {

QPushButton* NamedButton(QWidget* parent, const QString& caption, const QString& name) {
  QPushButton* button = AutoDefaultButton(parent, caption, name);
  // Qt makes a push button in a dialog an automatic default by itself, so the flag has to be
  // cleared explicitly.
  button->setAutoDefault(false);
  return button;
}

QPushButton* AutoDefaultButton(QWidget* parent, const QString& caption, const QString& name) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}

QPushButton* DefaultButton(QWidget* parent, const QString& caption, const QString& name) {
  QPushButton* button = AutoDefaultButton(parent, caption, name);
  // In a dialog the default gives way while an automatic default button has the focus, so Return
  // on such a Cancel presses Cancel.
  button->setDefault(true);
  return button;
}

QDialogButtonBox* NamedOkCancelBox(QWidget* owner, const QString& okName, const QString& cancelName) {
  auto* box = new QDialogButtonBox(owner);
  // The box takes over the button as its child; the role decides which signal a click raises and
  // where the platform's order puts it.
  box->addButton(DefaultButton(owner, QStringLiteral("OK"), okName), QDialogButtonBox::AcceptRole);
  box->addButton(AutoDefaultButton(owner, QStringLiteral("Cancel"), cancelName),
                 QDialogButtonBox::RejectRole);
  return box;
}

QRadioButton* NamedOption(QWidget* parent, const QString& caption, const QString& name) {
  auto* option = new QRadioButton(caption, parent);
  option->setObjectName(name);
  return option;
}

OkCancelHelp MakeOkCancelHelp(QWidget* owner, const OkCancelHelpNames& names, ButtonRowLayout layout) {
  OkCancelHelp b;
  b.ok = DefaultButton(owner, names.okCaption, names.okName);
  b.cancel = NamedButton(owner, names.cancelCaption, names.cancelName);
  b.help = NamedButton(owner, QStringLiteral("&Help"), names.helpName);
  // The buttons belong to owner, but the row belongs to nobody until the caller places it; a row
  // that is never placed leaks.
  b.row = new QHBoxLayout;
  // The stretch must go in before the buttons, so that it takes up the spare width on their left.
  if (layout == ButtonRowLayout::kRightAligned) b.row->addStretch(1);
  b.row->addWidget(b.ok);
  b.row->addWidget(b.cancel);
  b.row->addWidget(b.help);
  return b;
}

CaptionedBox AddCaptionedBox(QWidget* owner, QGridLayout* grid, int row, int column,
                             const QString& caption, const QString& name, const QString& start,
                             Qt::Alignment captionAlignment) {
  CaptionedBox field;
  field.caption = new QLabel(caption, owner);
  field.caption->setAlignment(captionAlignment);
  field.box = new QLineEdit(start, owner);
  field.box->setObjectName(name);
  field.caption->setBuddy(field.box);
  grid->addWidget(field.caption, row, column);
  // A field takes two columns: with its caption in column 2 the box sits in 3, so the next field
  // in that row starts at 4.
  grid->addWidget(field.box, row, column + 1);
  return field;
}

QGroupBox* NamedFrame(QWidget* parent, const QString& caption, const QString& name) {
  auto* frame = new QGroupBox(caption, parent);
  frame->setObjectName(name);
  return frame;
}

QLineEdit* BoxInFrame(QGroupBox* frame, const QString& name, const QString& start) {
  // Giving the frame to the constructor installs the layout. A widget holds only one, so the frame
  // must arrive without a layout.
  auto* layout = new QVBoxLayout(frame);
  auto* box = new QLineEdit(start, frame);
  box->setObjectName(name);
  layout->addWidget(box);
  return box;
}

FramedBox MakeFramedBox(QWidget* parent, const QString& caption, const QString& name,
                        const QString& start) {
  FramedBox framed;
  framed.frame = NamedFrame(parent, caption, name + QStringLiteral("Frame"));
  framed.box = BoxInFrame(framed.frame, name, start);
  return framed;
}

QGroupBox* OptionFrame(QWidget* parent, const QString& caption, const QString& name,
                       std::initializer_list<QRadioButton*> options) {
  QGroupBox* frame = NamedFrame(parent, caption, name);
  auto* layout = new QVBoxLayout(frame);
  // Adding an option makes it a child of the frame. Radio buttons under one parent exclude each
  // other, so each frame forms its own group.
  for (QRadioButton* option : options) layout->addWidget(option);
  return frame;
}

void ShowInFront(QWidget* window) {
  // Showing comes first because only a visible window can be activated; raising changes the
  // stacking order, while activating asks for the keyboard focus.
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace qbx::widgets
