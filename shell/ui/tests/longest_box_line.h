#pragma once
// The longest line the editing component of a text box holds (display lines,
// not the text's).
#include <Qsci/qsciscintillabase.h>

#include <algorithm>

#include "shell/ui/plain_text_box.h"

namespace qbx::shell {

inline long LongestBoxLine(const PlainTextBox& box) {
  long longest = 0;
  const long lines = box.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
  for (long line = 0; line < lines; ++line) {
    const auto at = static_cast<unsigned long>(line);
    longest = std::max(longest, box.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, at) -
                                    box.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, at));
  }
  return longest;
}

}  // namespace qbx::shell
