/*
 * Keeps the date only as the box's masked text: Date parses it, SetDate formats it, and a step key
 * runs Date, AddDays and SetDate in turn.
 */
#include "organizer/ui/masked_date_box.h"

#include <QKeyEvent>

#include "platform/format/dates.h"
#include "shell/ui/prompter.h"

namespace qbx::organizer {

MaskedDateBox::MaskedDateBox(QWidget* parent) : QLineEdit(parent) {
  setInputMask("99-99-99;_");
}

std::optional<format::DateTime> MaskedDateBox::Date() const {
  return format::ParseMaskedDate(text().toStdString(), format::Today().year);
}

void MaskedDateBox::SetDate(const format::DateTime& date) {
  setText(QString::fromStdString(format::FormatDate(date, "mm-dd-yy")));
}

void MaskedDateBox::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  // U+2212 is the typographic minus sign; it steps back just as the ASCII hyphen does.
  if (typed == "+" || typed == "-" || typed == QString(QChar(0x2212))) {
    const auto date = Date();
    // Unreadable text and a step that AddDays refuses both end as nullopt.
    const auto moved = date ? format::AddDays(*date, typed == "+" ? 1 : -1) : std::nullopt;
    if (moved)
      SetDate(*moved);
    else
      shell::Prompt().Beep();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace qbx::organizer
