/*
 * Turns a parsed RTF document into the contents of a QTextDocument. LoadRtfFile reads the bytes,
 * hands them to ParseRtf and passes the result to FillTextDocument, which walks the blocks in
 * order behind one QTextCursor. A paragraph takes its layout from BlockFormatOf and its text from
 * InsertRuns, which asks CharFormatOf for the look of each run; table cells take the same route
 * with a cursor of their own. A parse error arrives as RtfError and leaves as a false return with
 * a message.
 */
#include "platform/rtf/ui/rtf_text_document.h"

#include <QColor>
#include <QFile>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTextTableFormat>

namespace qbx::rtf::ui {

namespace {

// RTF measures in twips; the text document in points (1/20).
double Points(int twips) { return twips / 20.0; }

// Sizes are stored in half points, so 21 becomes 10.5 points. A negative font index or a font
// without a name leaves the family unset, and the document's default font applies.
QTextCharFormat CharFormatOf(const Document& doc, const CharFormat& f) {
  QTextCharFormat c;
  c.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
  c.setFontItalic(f.italic);
  c.setFontUnderline(f.underline);
  c.setFontStrikeOut(f.strike);
  c.setFontPointSize(f.halfPoints / 2.0);
  if (f.font >= 0) {
    const std::string name = doc.FontName(f.font);
    if (!name.empty()) c.setFontFamilies({QString::fromStdString(name)});
  }
  auto color = [&doc](int index) -> std::optional<QColor> {
    // Index 0, an index past the table and an automatic entry all give no colour, so the property
    // stays unset.
    if (index <= 0 || static_cast<size_t>(index) >= doc.colors.size()) return std::nullopt;
    const Color& k = doc.colors[static_cast<size_t>(index)];
    if (k.automatic) return std::nullopt;
    return QColor(k.red, k.green, k.blue);
  };
  if (auto fg = color(f.color)) c.setForeground(*fg);
  if (auto bg = color(f.highlight)) c.setBackground(*bg);
  return c;
}

QTextBlockFormat BlockFormatOf(const ParaFormat& p) {
  QTextBlockFormat b;
  switch (p.align) {
    case Align::Left: b.setAlignment(Qt::AlignLeft); break;
    case Align::Center: b.setAlignment(Qt::AlignHCenter); break;
    case Align::Right: b.setAlignment(Qt::AlignRight); break;
    case Align::Justify: b.setAlignment(Qt::AlignJustify); break;
  }
  b.setLeftMargin(Points(p.leftIndent));
  b.setRightMargin(Points(p.rightIndent));
  b.setTextIndent(Points(p.firstIndent));
  b.setTopMargin(Points(p.spaceBefore));
  b.setBottomMargin(Points(p.spaceAfter));
  return b;
}

void InsertRuns(const Document& doc, const Paragraph& p, QTextCursor& cursor) {
  for (const Run& r : p.runs) {
    QString text = QString::fromUtf8(r.text.data(), static_cast<qsizetype>(r.text.size()));
    // insertText starts a new block at a newline; a line separator breaks the line within the same
    // paragraph.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    cursor.insertText(text, CharFormatOf(doc, r.format));
  }
}

}  // namespace

void FillTextDocument(const Document& doc, QTextDocument& target) {
  target.clear();
  // Built in one edit, without an undo history: the reader's document is
  // shown read-only.
  const bool undo = target.isUndoRedoEnabled();
  target.setUndoRedoEnabled(false);
  QTextCursor cursor(&target);
  cursor.beginEditBlock();
  bool first = true;
  for (const Block& block : doc.blocks) {
    if (const auto* p = std::get_if<Paragraph>(&block)) {
      // A cleared document already holds one empty block. The first paragraph takes it over, as
      // inserting another would leave a blank line on top.
      if (first)
        cursor.setBlockFormat(BlockFormatOf(p->format));
      else
        cursor.insertBlock(BlockFormatOf(p->format));
      InsertRuns(doc, *p, cursor);
      first = false;
      continue;
    }
    const Table& t = std::get<Table>(block);
    const int rows = static_cast<int>(t.rows.size());
    const int columns = static_cast<int>(t.Columns());
    // Nothing is inserted here, so first keeps its value for the next block.
    if (rows == 0 || columns == 0) continue;
    QTextTableFormat format;
    format.setCellPadding(3);
    format.setCellSpacing(0);
    format.setBorder(0.5);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    QTextTable* table = cursor.insertTable(rows, columns, format);
    for (int r = 0; r < rows; ++r) {
      const auto& cells = t.rows[static_cast<size_t>(r)].cells;
      // A row with fewer cells than the table has columns leaves the remaining cells empty.
      for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
        QTextCursor cellCursor = table->cellAt(r, c).firstCursorPosition();
        bool firstPara = true;
        for (const Paragraph& p : cells[static_cast<size_t>(c)].paragraphs) {
          if (firstPara)
            cellCursor.setBlockFormat(BlockFormatOf(p.format));
          else
            cellCursor.insertBlock(BlockFormatOf(p.format));
          InsertRuns(doc, p, cellCursor);
          firstPara = false;
        }
      }
    }
    // insertTable leaves the cursor in the first cell; without this move the next block would land
    // inside the table.
    cursor.movePosition(QTextCursor::End);
    first = false;
  }
  cursor.endEditBlock();
  target.setUndoRedoEnabled(undo);
}

bool LoadRtfFile(const std::filesystem::path& path, QTextDocument& target, QString* error) {
  target.clear();
  QFile file(QString::fromStdString(path.string()));
  if (!file.open(QIODevice::ReadOnly)) {
    if (error != nullptr)
      *error = QStringLiteral("\"%1\" cannot be read: %2").arg(file.fileName(), file.errorString());
    return false;
  }
  const QByteArray bytes = file.readAll();
  try {
    // ParseRtf runs before FillTextDocument is entered, so when it throws, target is still empty
    // from the clear above.
    FillTextDocument(ParseRtf(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))),
                     target);
  } catch (const RtfError& e) {
    if (error != nullptr)
      *error = QStringLiteral("\"%1\" cannot be read: %2").arg(file.fileName(), QString::fromUtf8(e.what()));
    return false;
  }
  return true;
}

}  // namespace qbx::rtf::ui
