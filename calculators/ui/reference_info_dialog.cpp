/*
 * Lists the RTF files of one folder and loads the chosen one into a read-only viewer, which is
 * also what searching, copying and printing work on. Showing the window re-reads the folder,
 * settles on a row and loads it; later row changes and clicks load through the same ShowSelected
 * path. The viewer's text cursor is the state shared by the buttons: Find moves it, while Copy and
 * Print take its selection. Positions are computed by hand from the window size, so a resize has
 * to lay the window out again.
 */
#include "calculators/ui/reference_info_dialog.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <memory>

#include "shell/core/help_service.h"
#include "platform/rtf/ui/rtf_text_document.h"
#include "shell/ui/printer_service.h"
#include "shell/ui/prompter.h"
#include "shell/ui/text_printing.h"
#include "shell/ui/dialog_owner.h"
#include "shell/ui/window_placement.h"
#include "shell/ui/dialog_kit.h"

namespace qbx::calculators {

namespace {

// The window's design sizes in twips, at 15 twips to a pixel.
constexpr int Px(int twips) { return twips / 15; }
// Px works in whole pixels, so 1590 twips give a panel of 106 pixels.
constexpr int kPanelHeight = Px(1590);

}  // namespace

// The folder is fixed here, so a later change of the process's current folder does not move the
// list. The text and the panel are placed by LayoutReferenceWindow; only the panel's contents have
// a Qt layout.
ReferenceInfoDialog::ReferenceInfoDialog(QWidget* parent)
    : QDialog(parent), folder_(QDir::currentPath()) {
  setObjectName(QStringLiteral("refform"));
  setWindowTitle(QStringLiteral("QUILLBEX - Reference Information"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setAttribute(Qt::WA_DeleteOnClose);
  setSizeGripEnabled(true);
  // This opens at 845 by 495 pixels, leaving 389 for the text above the 106-pixel panel.
  resize(Px(12675), Px(7425));

  text_ = new QTextEdit(this);
  text_->setObjectName(QStringLiteral("RichTextBox1"));
  text_->setReadOnly(true);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

  panel_ = new QWidget(this);
  panel_->setObjectName(QStringLiteral("SSPanel1"));
  auto* grid = new QGridLayout(panel_);
  auto* label = new QLabel(QStringLiteral("Select The Desired Reference Information"), panel_);
  label->setObjectName(QStringLiteral("Label1"));
  QFont italic = label->font();
  italic.setItalic(true);
  label->setFont(italic);
  list_ = new QListWidget(panel_);
  list_->setObjectName(QStringLiteral("File1"));
  grid->addWidget(label, 0, 0);
  grid->addWidget(list_, 1, 0, 2, 1);
  auto* find = shell::NamedButton(panel_, QStringLiteral("&Find"), QStringLiteral("SSCommand5"));
  auto* print = shell::NamedButton(panel_, QStringLiteral("&Print"), QStringLiteral("SSCommand1"));
  auto* help = shell::NamedButton(panel_, QStringLiteral("&Help"), QStringLiteral("SSCommand3"));
  auto* copy = shell::NamedButton(panel_, QStringLiteral("&Copy"), QStringLiteral("SSCommand4"));
  auto* exit = shell::NamedButton(panel_, QStringLiteral("E&xit"), QStringLiteral("SSCommand2"));
  auto* geoTol = shell::NamedButton(panel_, QStringLiteral("Geo Tol Help"), QStringLiteral("SSCommand6"));
  grid->addWidget(find, 1, 1);
  grid->addWidget(print, 1, 2);
  grid->addWidget(help, 1, 3);
  grid->addWidget(copy, 2, 1);
  grid->addWidget(exit, 2, 2);
  grid->addWidget(geoTol, 2, 3);
  grid->setColumnStretch(0, 1);

  // A click on the row that is already current changes no row, so itemClicked is needed to load
  // that document again. A click on another row emits both signals and loads it twice.
  connect(list_, &QListWidget::itemClicked, this, [this] { ShowSelected(); });
  connect(list_, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });
  connect(find, &QPushButton::clicked, this, &ReferenceInfoDialog::Find);
  connect(print, &QPushButton::clicked, this, &ReferenceInfoDialog::Print);
  connect(help, &QPushButton::clicked, this, [] { shell::Help().DisplayTopic(kHelpContext); });
  connect(copy, &QPushButton::clicked, this, &ReferenceInfoDialog::Copy);
  connect(exit, &QPushButton::clicked, this, &ReferenceInfoDialog::Exit);
  // "Geo Tol Help" has no action.
  LayoutReferenceWindow();
}

// The panel keeps its height and the text gets the rest. In a window lower than 106 pixels the
// text shrinks to zero height and the panel starts at the top, since negative sizes are cut to 0.
void ReferenceInfoDialog::LayoutReferenceWindow() {
  const int textHeight = std::max(0, height() - kPanelHeight);
  text_->setGeometry(0, 0, std::max(0, width()), textHeight);
  panel_->setGeometry(0, textHeight, std::max(0, width()), kPanelHeight);
}

void ReferenceInfoDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayoutReferenceWindow();
}

void ReferenceInfoDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous shows come from the window system, for example on restoring a minimised window.
  // Returning here keeps the reader's place instead of reloading the document at its top.
  if (event->spontaneous()) return;
  LayoutReferenceWindow();
  ReadList();
  if (list_->currentRow() < 0 && list_->count() > 0) {
    // With signals blocked, choosing the first row does not load the document through
    // currentRowChanged; the ShowSelected call below does it once. The blocker ends with this
    // block, so later row changes are heard again.
    const QSignalBlocker quiet(list_);
    list_->setCurrentRow(0);
  }
  ShowSelected();
}

// The selection is carried over by file name, not by row, because added or removed files shift the
// rows. If the name is gone, or nothing was selected, no row is made current and showEvent falls
// back to the first.
void ReferenceInfoDialog::ReadList() {
  const QString selected = list_->currentItem() != nullptr ? list_->currentItem()->text() : QString();
  QDir dir(folder_);
  // QDir matches name filters without regard to case unless told otherwise, so "*.RTF" files are
  // found too. The entries are bare names; ShowSelected joins them to the folder.
  QStringList names = dir.entryList({QStringLiteral("*.rtf")}, QDir::Files | QDir::Readable,
                                    QDir::Name | QDir::IgnoreCase);
  const QSignalBlocker quiet(list_);
  list_->clear();
  list_->addItems(names);
  const int row = static_cast<int>(names.indexOf(selected));
  if (row >= 0) list_->setCurrentRow(row);
}

void ReferenceInfoDialog::ShowSelected() {
  QListWidgetItem* item = list_->currentItem();
  if (item == nullptr) {
    text_->clear();
    return;
  }
  QString error;
  const std::filesystem::path path =
      std::filesystem::path(QDir(folder_).filePath(item->text()).toStdString());
  // The file is loaded straight into the viewer's own document. On failure the viewer is cleared,
  // so no other document's text stays on view under the selected name.
  if (!rtf::ui::LoadRtfFile(path, *text_->document(), &error)) {
    text_->clear();
    shell::Prompt().Message(error, shell::MessageButtons::Ok, shell::MessageIcon::None);
    return;
  }
  // A new cursor stands at position 0 with no selection. Find searches from the cursor, so this
  // also makes the next search begin at the top of the new document.
  QTextCursor top(text_->document());
  text_->setTextCursor(top);
  text_->verticalScrollBar()->setValue(0);
  text_->horizontalScrollBar()->setValue(0);
}

void ReferenceInfoDialog::Find() {
  const std::optional<QString> answer = shell::Prompt().Input(
      QStringLiteral("Text to Find"), QStringLiteral("Refference Information"), lastSearch_);
  // Cancelling or entering nothing leaves the previous search text remembered.
  if (!answer || answer->isEmpty()) return;
  lastSearch_ = *answer;
  // Starting at the end of the selection makes a repeated Find step to the next hit: after a match
  // over positions 10 to 14, the search goes on from 14.
  const int from = text_->textCursor().selectionEnd();
  // Without flags QTextDocument searches forward and ignores case. It does not wrap round, so
  // after the last hit the answer is "Word not found." and the cursor stays where it was.
  const QTextCursor hit = text_->document()->find(*answer, from);
  if (hit.isNull()) {
    shell::Prompt().Message(QStringLiteral("Word not found."), shell::MessageButtons::Ok,
                            shell::MessageIcon::None);
    return;
  }
  text_->setTextCursor(hit);
  text_->ensureCursorVisible();
}

// Only the selection's plain text is copied, without its formatting. The clipboard is cleared
// first, so its earlier contents are lost even when nothing is selected.
void ReferenceInfoDialog::Copy() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(text_->textCursor().selection().toPlainText());
}

// Prints by painting a separate document page by page onto the printer, once per copy. Any failure
// ends both loops and is reported after the painter is gone and the cursor restored.
void ReferenceInfoDialog::Print() {
  const bool hasSelection = text_->textCursor().hasSelection();
  const std::optional<shell::PrintRequest> request = shell::Prompt().PrintDialog(hasSelection);
  if (!request) return;
  std::unique_ptr<QPrinter> printer = shell::Printer().MakePrinter(*request);
  printer->setPageOrientation(request->orientation);
  // A request for zero or fewer copies still prints one.
  const int copies = request->copies > 0 ? request->copies : 1;

  // What is printed, with its formatting: the selection or the whole text.
  std::unique_ptr<QTextDocument> doc;
  // Both conditions count: a request for the selection falls back to the whole text when nothing
  // was selected.
  if (hasSelection && request->selectionOnly) {
    doc = std::make_unique<QTextDocument>();
    QTextCursor(doc.get()).insertFragment(text_->textCursor().selection());
  } else {
    // A clone is laid out for the printer because setting the paint device and page size on the
    // viewer's document would reflow the text on screen.
    doc.reset(text_->document()->clone());
  }

  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  int error = 0;
  {
    QPainter painter;
    if (!printer->isValid() || !painter.begin(printer.get())) {
      error = shell::kPrinterErrorCannotStart;
    } else {
      // The paint device comes before the page size and page count, so that lines are measured
      // with the printer's metrics. The page size is in printer pixels to match.
      doc->documentLayout()->setPaintDevice(printer.get());
      const QRectF page = printer->pageLayout().paintRectPixels(printer->resolution());
      doc->setPageSize(page.size());
      const int pages = std::max(1, doc->pageCount());
      bool first = true;
      for (int copy = 0; copy < copies && error == 0; ++copy) {
        for (int p = 0; p < pages; ++p) {
          // begin() has already opened the first page, so newPage() is called only between pages,
          // including from one copy to the next. Two copies of three pages need five calls.
          if (!first && !printer->newPage()) {
            error = shell::kPrinterErrorPageFailed;
            // This leaves the page loop only; the error test in the copy loop's condition then
            // stops the remaining copies.
            break;
          }
          first = false;
          painter.save();
          // The document is one tall strip, so page p is shifted up by p page heights. With a
          // height of 3000, page 2 brings y = 6000 to the top of the sheet, and the clip
          // rectangle, given in document coordinates, keeps neighbouring pages out.
          painter.translate(0, -p * page.height());
          doc->drawContents(&painter, QRectF(0, p * page.height(), page.width(), page.height()));
          painter.restore();
        }
      }
      // A failure on ending the job is recorded only if nothing failed earlier, so the first error
      // is the one reported.
      if (!painter.end() && error == 0) error = shell::kPrinterErrorPageFailed;
    }
  }
  // The cursor is restored before the message, which would otherwise appear under the wait cursor.
  QGuiApplication::restoreOverrideCursor();
  if (error != 0) shell::Prompt().Message(shell::PrinterErrorMessage(error, *printer));
}

void ReferenceInfoDialog::Exit() { hide(); }

void ShowReferenceWindow() {
  // QPointer turns null by itself when the dialog is destroyed, so the static never points to a
  // dead window.
  static QPointer<ReferenceInfoDialog> window;
  // A resizable reader: it keeps its minimise and maximise buttons.
  shell::SingleOwnedWindow(window, shell::TitleButtons::kAsMade).exec();
}

}  // namespace qbx::calculators
