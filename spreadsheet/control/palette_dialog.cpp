/*
 * Edits a copy of the book's palette, so nothing reaches the book until Apply(). The constructor
 * loads the colours and makes a button for each; a click or Reset changes the copy and calls
 * Show() to repaint the button. Entries count from 1, the arrays from 0.
 */
#include "spreadsheet/control/palette_dialog.h"

#include <QGridLayout>
#include <QPushButton>

#include "spreadsheet/core/book.h"
#include "shell/ui/prompter.h"
#include "shell/ui/dialog_kit.h"

namespace qbx::spreadsheet::control {

ColorPaletteDlg::ColorPaletteDlg(Book& b, const QString& title, QWidget* parent) : ControlDialog(b, "Color Palette", title, parent) {
  auto* grid = new QGridLayout;
  for (int e = 1; e <= 56; ++e) {
    colors_[e - 1] = b.PaletteEntry(e);
    auto* button = qbx::shell::NamedButton(this, QString(), QString("entry%1").arg(e));
    button->setFixedSize(24, 24);
    buttons_[e - 1] = button;
    // The entry is captured by value, since the loop variable is gone when the click comes.
    connect(button, &QPushButton::clicked, this, [this, e] {
      uint32_t c = colors_[e - 1];
      auto chosen = qbx::shell::Prompt().ColorDialog(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
      if (!chosen) return;
      // Packed with red in the low byte, as Show() unpacks it.
      colors_[e - 1] = static_cast<uint32_t>(chosen->red()) | (static_cast<uint32_t>(chosen->green()) << 8) |
                       (static_cast<uint32_t>(chosen->blue()) << 16);
      Show(e);
    });
    // Eight to a row: entry 10 lands in row 1, column 1, counted from 0.
    grid->addWidget(button, (e - 1) / 8, (e - 1) % 8);
    Show(e);
  }
  Body()->addLayout(grid);
  auto* reset = qbx::shell::NamedButton(this, "&Reset", "resetButton");
  connect(reset, &QPushButton::clicked, this, [this] {
    // A fresh Book supplies the standard colours.
    Book standard;
    for (int e = 1; e <= 56; ++e) { colors_[e - 1] = standard.PaletteEntry(e); Show(e); }
  });
  Body()->addWidget(reset);
}

void ColorPaletteDlg::Show(int e) {
  uint32_t c = colors_[e - 1];
  buttons_[e - 1]->setStyleSheet(QString("background-color: rgb(%1,%2,%3)").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF));
}

QString ColorPaletteDlg::Apply() {
  // Entries that did not change are not written to the book.
  for (int e = 1; e <= 56; ++e)
    if (book_.PaletteEntry(e) != colors_[e - 1]) book_.SetPaletteEntry(e, colors_[e - 1]);
  return {};
}

}  // namespace qbx::spreadsheet::control
