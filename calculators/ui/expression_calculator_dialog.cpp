/*
 * Builds a window that sends one typed expression to CalculateExpression and shows either its
 * result or a message. The constructor lays out the two framed boxes, a help panel sized to its
 * text and the button row, then wires the buttons to the methods. Calc reads the first box and
 * writes the second; Copy works from the second box alone, so it takes whatever the last
 * successful calculation left there.
 */
#include "calculators/ui/expression_calculator_dialog.h"

#include <QClipboard>
#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "calculators/core/expression_calculator.h"
#include "shell/ui/dialog_kit.h"
#include "shell/ui/prompter.h"

namespace qbx::calculators {

ExpressionCalculatorDialog::ExpressionCalculatorDialog(QWidget* parent) : CalculatorDialog(parent) {
  setObjectName(QStringLiteral("CalcForm"));
  setWindowTitle(QStringLiteral("Calculator"));
  SetHelpContext(kHelpContext);
  SetDiscardOnClose(true);
  auto* layout = new QVBoxLayout(this);
  text1_ = FramedBox(this, QStringLiteral("Expression"), QStringLiteral("Text1"), QString());
  text2_ = FramedBox(this, QStringLiteral("Results"), QStringLiteral("Text2"), QString());
  layout->addWidget(text1_->parentWidget());
  layout->addWidget(text2_->parentWidget());
  text3_ = new QPlainTextEdit(this);
  text3_->setObjectName(QStringLiteral("Text3"));
  text3_->setReadOnly(true);
  text3_->setFrameShape(QFrame::NoFrame);
  QPalette grey = text3_->palette();
  // The panel takes the window's own background colour, so the read-only text looks like a label
  // and not like a field to type in.
  grey.setColor(QPalette::Base, palette().color(QPalette::Window));
  text3_->setPalette(grey);
  QFont font(QStringLiteral("DejaVu Sans"), 12);
  font.setBold(true);
  text3_->setFont(font);
  text3_->setPlainText(QString::fromLatin1(kCalculatorHelpText).replace(QStringLiteral("\r\n"),
                                                                        QStringLiteral("\n")));
  // The whole panel at once: no wrapping, no scrolling.
  text3_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text3_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text3_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Measured with the same bold font the panel was given; with another font the fixed width would
  // no longer fit the text.
  const QFontMetrics metrics(font);
  int widest = 0;
  for (const QString& line : text3_->toPlainText().split(QLatin1Char('\n'))) {
    widest = std::max(widest, metrics.horizontalAdvance(line));
  }
  // The height is seven text lines plus a margin: a line spacing of 20 gives 7 * 20 + 12 = 152
  // pixels. With the scroll bars off, a change in the number of help lines needs the 7 changed
  // too.
  text3_->setFixedSize(widest + 24, metrics.lineSpacing() * 7 + 12);
  layout->addWidget(text3_);
  auto* buttons = new QHBoxLayout;
  auto* calc = shell::NamedButton(this, QStringLiteral("&Calc"), QStringLiteral("Command3D1"));
  auto* copy = shell::NamedButton(this, QStringLiteral("Copy"), QStringLiteral("Command3D2"));
  auto* cancel = shell::NamedButton(this, QStringLiteral("Cancel"), QStringLiteral("Command3D3"));
  auto* help = shell::NamedButton(this, QStringLiteral("&Help"), QStringLiteral("SSCommand1"));
  calc->setDefault(true);
  for (auto* b : {calc, copy, cancel, help}) buttons->addWidget(b);
  layout->addLayout(buttons);
  connect(calc, &QPushButton::clicked, this, &ExpressionCalculatorDialog::Calc);
  connect(copy, &QPushButton::clicked, this, &ExpressionCalculatorDialog::Copy);
  connect(cancel, &QPushButton::clicked, this, &ExpressionCalculatorDialog::Cancel);
  connect(help, &QPushButton::clicked, this, &ExpressionCalculatorDialog::HelpRequested);
}

void ExpressionCalculatorDialog::Calc() {
  const std::string expression = Bytes(text1_);
  const CalcOutcome outcome = CalculateExpression(expression);
  // Nothing was evaluated, so the result on display stays and no message appears.
  if (!outcome.evaluated) return;
  if (outcome.code == 0) {
    SetBytes(text2_, outcome.result);
    return;
  }
  // A nonzero code leaves the earlier result in place, so Copy would still take that one.
  shell::Prompt().Message(QString::fromLatin1(outcome.message.c_str())
                              .replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                          shell::MessageButtons::Ok, shell::MessageIcon::Exclamation);
}

void ExpressionCalculatorDialog::Copy() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // Cleared even when there is no result: Copy then leaves the clipboard empty and not with some
  // older text.
  clipboard->clear();
  if (!text2_->text().isEmpty()) clipboard->setText(text2_->text());
}

}  // namespace qbx::calculators
