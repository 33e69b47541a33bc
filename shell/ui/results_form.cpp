/*
 * Shows a text in a modal window from which it can be copied or printed. Text arrives either whole
 * through SetText or in pieces through AppendLatin1; both store UTF-8 with LF line breaks in
 * text1_ and stop at a NUL. The Show overloads lead to ShowAndDelete, which finishes the
 * appending, runs the window and destroys it. Copy, CopyAll and Print read text1_ at the moment of
 * the click, so the user's edits are included.
 */
#include "shell/ui/results_form.h"

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

#include "shell/core/help_service.h"
#include "shell/ui/printer_service.h"
#include "shell/ui/program_font.h"
#include "shell/ui/prompter.h"
#include "shell/ui/text_printing.h"
#include "shell/ui/twips.h"
#include "shell/ui/line_breaks.h"
#include "shell/ui/plain_text_box.h"
#include "shell/ui/wait_box.h"
#include "shell/ui/dialog_kit.h"

namespace qbx::shell {

ResultsForm::ResultsForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ResultsForm"));
  setWindowTitle(QStringLiteral("Results"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

  frame_ = new QGroupBox(
      QStringLiteral("Select The Text to Copy and Press Copy,  or Press Copy All"), this);
  frame_->setObjectName(QStringLiteral("Frame1"));
  text1_ = new PlainTextBox(PlainTextBox::Encoding::Utf8, frame_);
  text1_->setObjectName(QStringLiteral("Text1"));
  text1_->KeepNoStyleBytes();
  text1_->setFont(EditorFont());
  auto* frameLayout = new QVBoxLayout(frame_);
  frameLayout->addWidget(text1_);

  QPushButton* copy = NamedButton(this, QStringLiteral("&Copy"), QStringLiteral("Command3D1"));
  QPushButton* copyAll = NamedButton(this, QStringLiteral("Copy &All"), QStringLiteral("Command3D2"));
  QPushButton* print = NamedButton(this, QStringLiteral("&Print"), QStringLiteral("Command3D4"));
  QPushButton* cancel = NamedButton(this, QStringLiteral("Cancel"), QStringLiteral("Command3D3"));
  QPushButton* help = NamedButton(this, QStringLiteral("&Help"), QStringLiteral("SSCommand1"));
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {copy, copyAll, print, cancel, help}) buttons->addWidget(b);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame_, 1);
  layout->addLayout(buttons);

  connect(copy, &QPushButton::clicked, this, &ResultsForm::Copy);
  connect(copyAll, &QPushButton::clicked, this, &ResultsForm::CopyAll);
  connect(print, &QPushButton::clicked, this, &ResultsForm::Print);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, &ResultsForm::HelpRequested);

  // At 96 dpi, 15 twips to a pixel, this is 509 by 350 pixels.
  SetFixedSizeTwips(this, kWidthTwips, kHeightTwips);
  text1_->setFocus();
}

// The inner block ends the wait box before the window opens; otherwise it would stay up throughout
// the modal loop. The form then belongs to ShowAndDelete.
void ResultsForm::Show(const QString& text, QWidget* parent, int widthPixels) {
  auto* form = new ResultsForm(parent);
  {
    // A long text (a posted program of hundreds of thousands of blocks)
    // takes a moment to go in: the wait box says so meanwhile.
    std::optional<Wait> wait;
    if (static_cast<std::size_t>(text.size()) >= kLongTextBytes) wait.emplace();
    form->SetText(text);
  }
  ShowAndDelete(form, widthPixels);
}

// Takes over created, which the caller must not use afterwards. The QPointer covers a parent that
// destroys the form during exec: it is then null, and deleting null does nothing.
void ResultsForm::ShowAndDelete(ResultsForm* created, int widthPixels) {
  QPointer<ResultsForm> form = created;
  form->text1_->FinishAppending();
  // The width is set before centring, so the window is centred at its final size; the height stays
  // as the constructor fixed it.
  if (widthPixels > 0) form->setFixedWidth(widthPixels);
  CenterOnScreen(form);
  form->exec();
  delete form.data();
}

// afterCr_ and cut_ carry over between calls: "A\r" followed by "\nB" stores "A\n" and then "B",
// one line break. After a NUL, later pieces are ignored.
void ResultsForm::AppendLatin1(std::string_view piece) {
  if (cut_) return;
  // At most two bytes a character.
  converted_.resize(piece.size() * 2);
  char* out = converted_.data();
  for (const char c : piece) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\n') {
      if (!afterCr_) *out++ = '\n';  // else the LF of a CR LF, written with its CR
      afterCr_ = false;
      continue;
    }
    // Set anew for each byte other than LF, so that only an LF directly after a CR is dropped: CR
    // CR LF gives two line breaks.
    afterCr_ = byte == '\r';
    if (afterCr_) {
      *out++ = '\n';
    } else if (byte == 0) {
      // Leaves the loop, not the method: what came before the NUL in this piece is still appended
      // below.
      cut_ = true;
      break;
    } else if (byte < 0x80) {
      *out++ = c;
    } else {
      *out++ = static_cast<char>(0xC0 | (byte >> 6));
      *out++ = static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  // Counts what was written, not the buffer's size. appended_ therefore counts stored bytes:
  // "A\r\n" adds 2, not 3.
  const auto bytes = static_cast<std::size_t>(out - converted_.data());
  appended_ += bytes;
  text1_->AppendBytes(std::string_view(converted_.data(), bytes));
}

void ResultsForm::ReserveLatin1(std::size_t bytes) { text1_->Reserve(bytes); }

// Goes in front of whatever is there, so of two calls the later line ends up on top. It is not
// counted in appended_.
void ResultsForm::PrependLine(const QString& line) {
  const QByteArray utf8 = (WithLfLineBreaks(line) + QLatin1Char('\n')).toUtf8();
  text1_->InsertBytesAtStart(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

void ResultsForm::Show(const std::string& text, QWidget* parent, int widthPixels) {
  Show(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())), parent, widthPixels);
}

// Without this overload a string literal would be ambiguous between QString and std::string. Null
// shows an empty text.
void ResultsForm::Show(const char* text, QWidget* parent) {
  Show(QString::fromLatin1(text != nullptr ? text : ""), parent);
}

void ResultsForm::SetText(const QString& text) {
  const qsizetype nul = text.indexOf(QChar(u'\0'));
  const QByteArray utf8 = WithLfLineBreaks(nul < 0 ? text : text.left(nul)).toUtf8();
  text1_->SetBytes(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString ResultsForm::Text() const {
  const std::string_view bytes = text1_->Bytes();
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The selection positions are byte offsets into the UTF-8 text, so the bytes are cut first and
// converted after. In "é1" the 1 is at byte 2 but at index 1 of a QString.
void ResultsForm::Copy() {
  const std::string_view bytes = text1_->Bytes();
  const long start = text1_->SelectionStartPos();
  const std::string_view selected =
      bytes.substr(static_cast<std::size_t>(start),
                   static_cast<std::size_t>(text1_->SelectionEndPos() - start));
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(QString::fromUtf8(selected.data(), static_cast<qsizetype>(selected.size())));
}

void ResultsForm::CopyAll() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(Text());
}

void ResultsForm::Print() {
  const std::optional<PrintRequest> request = Prompt().PrintDialog();
  if (!request) return;
  // Kept until the end of the method because the error message below still asks the printer.
  std::unique_ptr<QPrinter> printer = Printer().MakePrinter(*request);
  const int copies = request->copies > 0 ? request->copies : 1;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const TextPrintResult result = PrintText(*printer, Text(), EditorFont(), copies);
  // Restored before the message box, so that it doesn't open under the wait cursor.
  QGuiApplication::restoreOverrideCursor();
  if (result.status == TextPrintResult::Status::Failed) {
    Prompt().Message(PrinterErrorMessage(result.errorNumber, *printer));
  }
}

void ResultsForm::HelpRequested() { Help().DisplayTopic(kHelpContext); }

}  // namespace qbx::shell
