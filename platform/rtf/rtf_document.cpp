/*
 * Turns RTF bytes into a Document in one forward pass, then flattens such a Document to plain
 * text. ParseRtf hands the input to a Parser, whose Step routes braces to a stack of group states,
 * backslashes to ControlWord and other bytes to Char. ControlWord passes on to Symbol or Word,
 * which change the top state or emit text. Text gathers in the open paragraph, which moves to the
 * document or to the open cell, then row, then table. The order of these moves matters, because
 * the pending pieces are members shared by the handlers.
 */
#include "platform/rtf/rtf_document.h"

#include <algorithm>
#include <array>
#include <optional>

namespace qbx::rtf {

namespace {

// Counts the base state too, so 199 nested groups get a state of their own; deeper ones are only
// counted.
constexpr size_t kMaxDepth = 200;
constexpr long kMaxParam = 1'000'000;

// cp1252 0x80..0x9F; 0 where the code page has no character.
constexpr std::array<uint16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Where text bytes go. A group inherits this from its parent, so Skip also covers the groups
// nested in it unless a word inside picks another destination.
enum class Dest { Text, Skip, FontTable, ColorTable };

// The settings that a closing brace undoes. Anything that must outlive a group, such as the open
// paragraph, belongs in Parser instead.
struct State {
  Dest dest = Dest::Text;
  CharFormat chars;
  ParaFormat para;
  bool inTable = false;
  int uc = 1;
};

class Parser {
 public:
  explicit Parser(std::string_view in) : in_(in) {}

  Document Run() {
    if (in_.substr(0, 5) != "{\\rtf") throw RtfError("not rich text (no \"{\\rtf\" at its start)");
    // The base state, below the document's own group. It is never popped, so S() stays valid even
    // after surplus closing braces.
    stack_.push_back(State{});
    while (pos_ < in_.size()) Step();
    // Text without a final \par still becomes a paragraph, but no empty one is added. This comes
    // before the row check because the paragraph may itself land in the open cell.
    FinishParagraph(false);
    if (!row_.cells.empty() || !cell_.paragraphs.empty()) FinishRow();
    return std::move(doc_);
  }

 private:
  State& S() { return stack_.back(); }

  void Step() {
    const char c = in_[pos_];
    if (c == '{') {
      ++pos_;
      // Past the cap only a counter grows, and closing braces reduce it first, so the braces still
      // pair up. Words in such groups act on the deepest kept state.
      if (stack_.size() >= kMaxDepth) {
        ++overflow_;
      } else {
        // The new group starts as a copy of its parent, so changes inside it vanish when EndGroup
        // pops it.
        stack_.push_back(S());
      }
      return;
    }
    if (c == '}') {
      ++pos_;
      if (overflow_ > 0) {
        --overflow_;
      } else if (stack_.size() > 1) {
        EndGroup();
      }
      return;
    }
    if (c == '\\') {
      ControlWord();
      return;
    }
    ++pos_;
    if (c == '\r' || c == '\n' || c == '\0') return;
    if (skipChars_ > 0) {
      --skipChars_;
      return;
    }
    Char(static_cast<unsigned char>(c));
  }

  // Entries such as {\f0 Arial;} are groups inside the font table and inherit its destination, so
  // closing one keeps the name buffer. Only leaving the table itself drops a name that had no
  // semicolon.
  void EndGroup() {
    const Dest ended = S().dest;
    stack_.pop_back();
    if (ended == Dest::FontTable && S().dest != Dest::FontTable) fontName_.clear();
  }

  // A byte of text in the current destination.
  void Char(unsigned char c) {
    switch (S().dest) {
      case Dest::Skip:
        return;
      case Dest::FontTable:
        if (c == ';') {
          // The semicolon completes an entry, using the number from the latest \f in the table.
          doc_.fonts.push_back({fontNumber_, fontName_});
          fontName_.clear();
        } else if (fontName_.size() < 256) {
          fontName_ += Cp1252ToUtf8(c);
        }
        return;
      case Dest::ColorTable:
        if (c == ';') {
          // Each semicolon stores one colour. In "\colortbl;\red255\green0\blue0;" the first
          // stores an untouched, automatic colour at index 0 and the second stores red at index 1.
          doc_.colors.push_back(color_);
          color_ = Color{};
        }
        return;
      case Dest::Text:
        Text(Cp1252ToUtf8(c));
        return;
    }
  }

  void Text(const std::string& utf8) {
    // Checked here as well as in Char, because CodePoint and words such as \tab come straight to
    // this method. Empty text is a cp1252 gap and must not create a run.
    if (S().dest != Dest::Text || utf8.empty()) return;
    auto& runs = para_.runs;
    if (runs.empty()) para_.format = S().para;
    // Neighbouring text of equal format extends the last run, so {\b a}{\b b} gives a single run
    // "ab".
    if (runs.empty() || !(runs.back().format == S().chars)) runs.push_back({{}, S().chars});
    runs.back().text += utf8;
    // Remembered per paragraph, since the group that set \intbl may close before the paragraph
    // ends.
    paraInTable_ = paraInTable_ || S().inTable;
  }

  void CodePoint(uint32_t cp) {
    std::string s;
    AppendUtf8(s, cp);
    Text(s);
  }

  // \par and the like: the paragraph goes to the document or the open cell.
  void FinishParagraph(bool explicitEnd) {
    const bool hasText = !para_.runs.empty();
    if (!hasText && !explicitEnd) return;
    // No text has fixed the format yet, so an empty paragraph takes the one in force at its end.
    if (!hasText) para_.format = S().para;
    if (S().inTable || paraInTable_) {
      cell_.paragraphs.push_back(std::move(para_));
    } else {
      if (!row_.cells.empty() || !cell_.paragraphs.empty()) FinishRow();
      doc_.blocks.emplace_back(std::move(para_));
      // A body paragraph ends the table, so the next row starts a new one.
      lastWasRow_ = false;
    }
    para_ = Paragraph{};
    paraInTable_ = false;
  }

  // Takes in text that had no \par before \cell. The cell is stored even when empty, so that later
  // cells keep their column.
  void FinishCell() {
    if (!para_.runs.empty()) {
      cell_.paragraphs.push_back(std::move(para_));
      para_ = Paragraph{};
    }
    paraInTable_ = false;
    row_.cells.push_back(std::move(cell_));
    cell_ = Cell{};
  }

  void FinishRow() {
    if (!para_.runs.empty() && (S().inTable || paraInTable_)) {
      cell_.paragraphs.push_back(std::move(para_));
      para_ = Paragraph{};
    }
    // After a normal \cell the open cell is empty, so \row adds no extra column.
    if (!cell_.paragraphs.empty()) FinishCell();
    paraInTable_ = false;
    if (row_.cells.empty()) return;
    // Rows with no body paragraph between them share one table.
    if (!lastWasRow_ || doc_.blocks.empty() || !std::holds_alternative<Table>(doc_.blocks.back()))
      doc_.blocks.emplace_back(Table{});
    std::get<Table>(doc_.blocks.back()).rows.push_back(std::move(row_));
    row_ = TableRow{};
    lastWasRow_ = true;
  }

  static bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Reads letters, an optional signed number and one optional space, then acts on the word. A
  // backslash before a non-letter goes to Symbol, with the position already past that character.
  void ControlWord() {
    ++pos_;  // the backslash
    if (pos_ >= in_.size()) return;
    const char c = in_[pos_];
    if (!IsAlpha(c)) {
      ++pos_;
      Symbol(c);
      return;
    }
    const size_t start = pos_;
    while (pos_ < in_.size() && IsAlpha(in_[pos_]) && pos_ - start < 32) ++pos_;
    const std::string_view word = in_.substr(start, pos_ - start);
    std::optional<long> param;
    bool negative = false;
    // A minus is a sign only when a digit follows; otherwise it stays in the input as text.
    if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() && IsDigit(in_[pos_ + 1])) {
      negative = true;
      ++pos_;
    }
    if (pos_ < in_.size() && IsDigit(in_[pos_])) {
      long v = 0;
      size_t digits = 0;
      while (pos_ < in_.size() && IsDigit(in_[pos_])) {
        // Digits after the tenth are still consumed, so they do not come out as text.
        if (digits++ < 10) v = v * 10 + (in_[pos_] - '0');
        ++pos_;
      }
      v = std::min(v, kMaxParam);
      param = negative ? -v : v;
    }
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;  // the delimiter
    // \bin is exempt because its raw bytes have to be jumped over; parsed as RTF, they could open
    // or close groups.
    if (skipChars_ > 0 && word != "bin") {
      // A control word stands for one of the characters after \u.
      --skipChars_;
      return;
    }
    Word(word, param);
  }

  void Symbol(char c) {
    if (c == '\'') {
      // \'hh: one cp1252 byte.
      int hi = pos_ < in_.size() ? Hex(in_[pos_]) : -1;
      // Both digits are looked at before the position moves, and only valid ones are consumed.
      // \'e9 gives 14 * 16 + 9 = 233, while \'4z gives byte 4 and leaves the z as text.
      int lo = pos_ + 1 < in_.size() ? Hex(in_[pos_ + 1]) : -1;
      if (hi >= 0) ++pos_;
      if (hi >= 0 && lo >= 0) ++pos_;
      if (skipChars_ > 0) {
        --skipChars_;
        return;
      }
      if (hi < 0) return;
      Char(static_cast<unsigned char>(lo >= 0 ? hi * 16 + lo : hi));
      return;
    }
    if (skipChars_ > 0) {
      --skipChars_;
      return;
    }
    switch (c) {
      case '\\': case '{': case '}': Char(static_cast<unsigned char>(c)); break;
      case '~': CodePoint(0x00A0); break;
      case '-': break;  // an optional hyphen: shown only at a line end
      case '_': CodePoint(0x2011); break;
      // Skips the group whatever word comes next, though \fonttbl, \colortbl or \fldrslt would
      // still set its own destination.
      case '*': S().dest = Dest::Skip; break;
      case '\r': case '\n': FinishParagraph(true); break;  // "\<newline>" is \par
      case '\t': Text("\t"); break;
      default: break;
    }
  }

  // The order of the tests matters. Destination words come first so that they work anywhere, then
  // the font and colour tables claim the words inside them, and the rest act on text. Unknown
  // words fall through and do nothing.
  void Word(std::string_view w, std::optional<long> param) {
    State& s = S();
    const long p = param.value_or(1);
    // A bare \b switches on, \b0 switches off.
    const bool on = !param || *param != 0;
    // Destinations.
    if (w == "fonttbl") { s.dest = Dest::FontTable; return; }
    if (w == "colortbl") { s.dest = Dest::ColorTable; color_ = Color{}; return; }
    if (w == "fldinst" || w == "pict" || w == "info" || w == "stylesheet" || w == "header" ||
        w == "footer" || w == "headerl" || w == "headerr" || w == "headerf" ||
        w == "footerl" || w == "footerr" || w == "footerf" || w == "footnote" ||
        w == "listtable" || w == "listoverridetable" || w == "revtbl" || w == "rsidtbl" ||
        w == "generator" || w == "object" || w == "xmlnstbl" || w == "themedata" ||
        w == "colorschememapping" || w == "latentstyles" || w == "datastore" ||
        w == "filetbl" || w == "pgdsctbl" || w == "author" || w == "operator" ||
        w == "title" || w == "subject" || w == "keywords" || w == "comment" ||
        w == "doccomm" || w == "nonshppict" || w == "shppict" || w == "bkmkstart" ||
        w == "bkmkend" || w == "template" || w == "userprops") {
      s.dest = Dest::Skip;
      return;
    }
    if (w == "bin") {
      // Binary data: skipped, never past the end.
      const size_t n = static_cast<size_t>(std::max(0L, param.value_or(0)));
      // With "\bin3 {}}b" the delimiter space is already gone, so the three braces are skipped and
      // b is text.
      pos_ += std::min(n, in_.size() - pos_);
      return;
    }
    if (w == "fldrslt") { s.dest = Dest::Text; return; }
    if (s.dest == Dest::FontTable) {
      // Inside the table \f numbers the entry being read; in text the same word selects a font.
      if (w == "f") fontNumber_ = static_cast<int>(p);
      return;
    }
    if (s.dest == Dest::ColorTable) {
      const int v = static_cast<int>(std::clamp(p, 0L, 255L));
      if (w == "red") { color_.red = v; color_.automatic = false; }
      if (w == "green") { color_.green = v; color_.automatic = false; }
      if (w == "blue") { color_.blue = v; color_.automatic = false; }
      return;
    }
    // Characters.
    if (w == "par" || w == "sect" || w == "page") { FinishParagraph(true); return; }
    if (w == "line") { Text("\n"); return; }
    if (w == "tab") { Text("\t"); return; }
    if (w == "emdash") { CodePoint(0x2014); return; }
    if (w == "endash") { CodePoint(0x2013); return; }
    if (w == "bullet") { CodePoint(0x2022); return; }
    if (w == "lquote") { CodePoint(0x2018); return; }
    if (w == "rquote") { CodePoint(0x2019); return; }
    if (w == "ldblquote") { CodePoint(0x201C); return; }
    if (w == "rdblquote") { CodePoint(0x201D); return; }
    if (w == "emspace") { CodePoint(0x2003); return; }
    if (w == "enspace") { CodePoint(0x2002); return; }
    if (w == "u") {
      long v = param.value_or(0);
      // Values above 32767 are written as negative 16-bit numbers: -3913 + 65536 = 61623, which is
      // U+F0B7.
      if (v < 0) v += 65536;
      if (v > 0 && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) CodePoint(static_cast<uint32_t>(v));
      // Set even when no character was emitted, so the fallback does not appear in its place.
      skipChars_ = s.uc;
      return;
    }
    if (w == "uc") { s.uc = static_cast<int>(std::clamp(p, 0L, 10L)); return; }
    // Character formats.
    if (w == "plain") { s.chars = CharFormat{}; return; }
    if (w == "b") { s.chars.bold = on; return; }
    if (w == "i") { s.chars.italic = on; return; }
    if (w == "ul") { s.chars.underline = on; return; }
    if (w == "ulnone") { s.chars.underline = false; return; }
    if (w == "strike") { s.chars.strike = on; return; }
    if (w == "fs") { s.chars.halfPoints = static_cast<int>(std::clamp(p, 2L, 1638L)); return; }
    if (w == "f") { s.chars.font = static_cast<int>(std::clamp(p, 0L, kMaxParam)); return; }
    if (w == "cf") { s.chars.color = static_cast<int>(std::clamp(p, 0L, 255L)); return; }
    if (w == "highlight" || w == "cb") {
      s.chars.highlight = static_cast<int>(std::clamp(p, 0L, 255L));
      return;
    }
    // Paragraph formats.
    if (w == "pard") { s.para = ParaFormat{}; s.inTable = false; return; }
    if (w == "ql") { s.para.align = Align::Left; return; }
    if (w == "qc") { s.para.align = Align::Center; return; }
    if (w == "qr") { s.para.align = Align::Right; return; }
    if (w == "qj") { s.para.align = Align::Justify; return; }
    // A missing number means 0 here, not 1 as in p. The limit of 31680 twips is 22 inches.
    const int twips = static_cast<int>(std::clamp(param.value_or(0), -31680L, 31680L));
    if (w == "li") { s.para.leftIndent = twips; return; }
    if (w == "ri") { s.para.rightIndent = twips; return; }
    if (w == "fi") { s.para.firstIndent = twips; return; }
    if (w == "sb") { s.para.spaceBefore = std::max(0, twips); return; }
    if (w == "sa") { s.para.spaceAfter = std::max(0, twips); return; }
    // Tables.
    if (w == "intbl") { s.inTable = true; return; }
    if (w == "trowd") { return; }
    if (w == "cell" || w == "nestcell") { FinishCell(); return; }
    if (w == "row" || w == "nestrow") { FinishRow(); return; }
  }

  std::string_view in_;
  size_t pos_ = 0;
  std::vector<State> stack_;
  size_t overflow_ = 0;  // groups opened past the depth cap
  int skipChars_ = 0;    // characters after \u still to skip
  Document doc_;
  Paragraph para_;
  bool paraInTable_ = false;
  Cell cell_;
  TableRow row_;
  bool lastWasRow_ = false;
  int fontNumber_ = 0;
  std::string fontName_;
  Color color_;
};

}  // namespace

// Does not check its input: the caller must rule out surrogates and values above 0x10FFFF. For
// example U+20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Outside 0x80..0x9F the byte equals its Unicode number, so E9 becomes U+00E9. A gap in the table
// gives an empty string.
std::string Cp1252ToUtf8(unsigned char c) {
  uint32_t cp = c;
  if (c >= 0x80 && c <= 0x9F) {
    cp = kCp1252High[c - 0x80];
    if (cp == 0) return {};
  }
  std::string out;
  AppendUtf8(out, cp);
  return out;
}

std::string Paragraph::Text() const {
  std::string out;
  for (const auto& r : runs) out += r.text;
  return out;
}

std::string Cell::Text() const {
  std::string out;
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    if (i > 0) out += '\n';
    out += paragraphs[i].Text();
  }
  return out;
}

// The widest row counts. Rows may be shorter, so check a row's own size before indexing its cells.
size_t Table::Columns() const {
  size_t n = 0;
  for (const auto& r : rows) n = std::max(n, r.cells.size());
  return n;
}

std::string Document::PlainText() const {
  std::string out;
  for (const auto& block : blocks) {
    if (const auto* p = std::get_if<Paragraph>(&block)) {
      out += p->Text();
      out += '\n';
    } else {
      for (const auto& row : std::get<Table>(block).rows) {
        for (size_t i = 0; i < row.cells.size(); ++i) {
          if (i > 0) out += '\t';
          out += row.cells[i].Text();
        }
        out += '\n';
      }
    }
  }
  return out;
}

// When a number is declared twice, the first entry wins.
std::string Document::FontName(int n) const {
  for (const auto& f : fonts)
    if (f.number == n) return f.name;
  return {};
}

// The input need only live for the call, since the Document holds its own strings.
Document ParseRtf(std::string_view rtf) { return Parser(rtf).Run(); }

}  // namespace qbx::rtf
