#pragma once
// Pieces the generator dialogs lay out alike: a captioned box in a grid row
// and the Ok / Cancel / Help row.
#include <QString>

class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace qbx::generators {

// A right-aligned caption in column and its box in column + 1 (the caption is
// the box's buddy, so its access key moves the focus there).
QLineEdit* AddCaptionedBox(QWidget* owner, QGridLayout* grid, int row, int column, const QString& caption,
                           const QString& name, const QString& start);

// Ok (the default button), Cancel and Help under their control names, at the
// right of row (a layout without parent, for the caller to place).
struct DialogButtons {
  QHBoxLayout* row = nullptr;
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  QPushButton* help = nullptr;
};
DialogButtons MakeDialogButtons(QWidget* owner, const QString& okCaption, const QString& okName,
                                const QString& cancelName, const QString& helpName);

}  // namespace qbx::generators
