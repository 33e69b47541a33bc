/*
 * Builds widgets that belong to the given owner and hands back pointers for the caller to wire up;
 * no signal is connected here. The caller must not delete the boxes or buttons while the owner
 * still uses them.
 */
#include "generators/ui/dialog_rows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qbx::generators {

QLineEdit* AddCaptionedBox(QWidget* owner, QGridLayout* grid, int row, int column, const QString& caption,
                           const QString& name, const QString& start) {
  auto* label = new QLabel(caption, owner);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* box = new QLineEdit(start, owner);
  box->setObjectName(name);
  label->setBuddy(box);
  grid->addWidget(label, row, column);
  grid->addWidget(box, row, column + 1);
  return box;
}

DialogButtons MakeDialogButtons(QWidget* owner, const QString& okCaption, const QString& okName,
                                const QString& cancelName, const QString& helpName) {
  DialogButtons b;
  b.ok = new QPushButton(okCaption, owner);
  b.ok->setObjectName(okName);
  b.ok->setDefault(true);
  b.cancel = new QPushButton(QStringLiteral("C&ancel"), owner);
  b.cancel->setObjectName(cancelName);
  // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would then
  // take Enter from Ok.
  b.cancel->setAutoDefault(false);
  b.help = new QPushButton(QStringLiteral("&Help"), owner);
  b.help->setObjectName(helpName);
  b.help->setAutoDefault(false);
  // The buttons already have their owner; only the layout waits for a parent, which it gets when
  // the caller adds it to another layout.
  b.row = new QHBoxLayout;
  b.row->addStretch(1);
  b.row->addWidget(b.ok);
  b.row->addWidget(b.cancel);
  b.row->addWidget(b.help);
  return b;
}

}  // namespace qbx::generators
