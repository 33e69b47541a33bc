/*
 * Converts between Qt text and the editor's Latin-1 bytes, and builds the caret and selection
 * helpers on that and on the EditorText interface alone.
 */
#include "shell/ui/editor_text.h"

#include <algorithm>

namespace qbx::shell {

std::string EditorBytes(const QString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = text[i].unicode();
    if (c == u'\r') {
      out.push_back('\n');
      // The CR has already given the LF, so the LF of a pair is skipped; otherwise one break would
      // become two.
      if (i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
    } else {
      out.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
    }
  }
  return out;
}

QString FromEditorBytes(std::string_view bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void GoToLineColumn(EditorText& editor, std::int64_t line, std::int64_t column) {
  const std::int64_t lines = editor.LineCount();
  line = std::clamp<std::int64_t>(line, 0, lines - 1);
  const std::int64_t start = editor.LineStart(line);
  const std::int64_t end = line + 1 < lines ? editor.LineStart(line + 1) - 1 : editor.Length();
  editor.GoTo(std::min(start + std::max<std::int64_t>(column, 0), end));
}

QString SelectedText(const EditorText& editor) {
  const std::int64_t start = editor.SelectionStart();
  const std::int64_t end = editor.SelectionEnd();
  return FromEditorBytes(editor.Text().substr(static_cast<std::size_t>(start),
                                              static_cast<std::size_t>(end - start)));
}

void ReplaceSelection(EditorText& editor, const QString& text) {
  editor.Replace(editor.SelectionStart(), editor.SelectionEnd(), EditorBytes(text));
}

}  // namespace qbx::shell
