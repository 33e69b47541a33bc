// Writes the shop reference documents as RTF files into a folder (the
// program folder at build time) from our sources in data/reference and from
// the tables computed in calculators/core.
//   qbx-make-reference SOURCE_FOLDER OUTPUT_FOLDER
//
// Source markup, one "NAME.ref" per document "NAME.RTF":
//   # Heading            ## Subheading          - bullet item
//   | cell | cell |      table rows; the first row of a table is its header
//   @decimal @unified @metric @grades @finish-ra @finish-rt   computed tables
//   a blank line ends a paragraph; other lines are joined by a blank.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calculators/core/reference_tables.h"

namespace {

namespace fs = std::filesystem;
using namespace qbx::calculators;

// Halves round away from zero, as printed charts do (1/16 in = 1.588 mm).
std::string Fixed(double v, int places) {
  // The nudge pushes a value that sits on a half, or a hair below it in binary, past the tie in
  // the direction of its sign: 1.5875 at three places gives 1.588 and -1.5875 gives -1.588. It is
  // far smaller than the last place printed by the tables below, six decimals at most.
  v += std::copysign(1e-9, v);
  char buf[64];
  // to_chars ignores the locale, so the decimal sign is a point on every machine. It writes no
  // terminator, hence the string is built up to the returned end.
  const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, places).ptr;
  return std::string(buf, end);
}

// UTF-8 text as RTF: ASCII as is (with \ { } escaped), everything else \uN?.
std::string Escape(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    uint32_t cp = c;
    size_t len = 1;
    if (c >= 0xF0 && i + 3 < utf8.size() + 0) {
      cp = ((c & 0x07u) << 18) | ((utf8[i + 1] & 0x3Fu) << 12) | ((utf8[i + 2] & 0x3Fu) << 6) |
           (utf8[i + 3] & 0x3Fu);
      len = 4;
    } else if (c >= 0xE0 && i + 2 < utf8.size()) {
      cp = ((c & 0x0Fu) << 12) | ((utf8[i + 1] & 0x3Fu) << 6) | (utf8[i + 2] & 0x3Fu);
      len = 3;
    } else if (c >= 0xC0 && i + 1 < utf8.size()) {
      cp = ((c & 0x1Fu) << 6) | (utf8[i + 1] & 0x3Fu);
      len = 2;
    }
    i += len;
    if (cp == '\\' || cp == '{' || cp == '}') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (cp == '\t') {
      // The blank ends the control word and is swallowed by the reader; without it, following
      // letters would join the word.
      out += "\\tab ";
    } else if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp <= 0xFFFF) {
      out += "\\u" + std::to_string(cp > 32767 ? static_cast<int>(cp) - 65536 : static_cast<int>(cp)) + "?";
    }
  }
  return out;
}

// Collects a whole document in one string. The constructor opens the outer RTF group and Finish
// closes it; headings, paragraphs and bullets each sit in a group of their own, so their
// formatting ends with them.
class RtfWriter {
 public:
  RtfWriter() {
    // Font sizes count half points, so \fs20 is 10 pt. The empty first entry of the colour table
    // is the automatic colour, which makes the blue used by headings number 1.
    out_ = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1"
           "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern Courier New;}}"
           "{\\colortbl;\\red0\\green0\\blue128;}\n"
           "\\pard\\plain\\f0\\fs20\n";
  }
  void Heading(const std::string& text, int level) {
    // The blank after the font size keeps a heading that begins with a digit from lengthening the
    // number.
    out_ += std::string("{\\pard\\sb") + (level == 1 ? "120" : "240") + "\\sa120\\b\\cf1\\fs" +
            (level == 1 ? "32 " : "24 ") + Escape(text) + "\\par}\n";
  }
  void Paragraph(const std::string& text) {
    out_ += "{\\pard\\sa120 " + Escape(text) + "\\par}\n";
  }
  void Bullet(const std::string& text) {
    // A hanging indent: the bullet starts at 360 - 240 = 120 twips and wrapped lines at 360.
    out_ += "{\\pard\\li360\\fi-240\\sa60 \\bullet\\tab " + Escape(text) + "\\par}\n";
  }
  void Table(const std::vector<std::vector<std::string>>& rows) {
    if (rows.empty()) return;
    size_t columns = 0;
    for (const auto& r : rows) columns = std::max(columns, r.size());
    // Columns share 9000 twips but get at most 2400 each: seven columns are 1285 wide, while two
    // would be 4500 and are cut to 2400. The inner max avoids dividing by zero when no row has a
    // cell.
    const int width = static_cast<int>(std::min<size_t>(9000 / std::max<size_t>(columns, 1), 2400));
    for (size_t r = 0; r < rows.size(); ++r) {
      out_ += "\\trowd\\trgaph60\\trleft0";
      // \cellx gives the right edge of a cell, not its width, so the values accumulate: 1285, 2570
      // and so on.
      for (size_t c = 0; c < columns; ++c)
        out_ += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" +
                std::to_string(width * static_cast<int>(c + 1));
      out_ += "\n";
      for (size_t c = 0; c < columns; ++c) {
        // Short rows are filled with blank cells, because each row must supply as many \cell marks
        // as it declared edges.
        const std::string text = c < rows[r].size() ? rows[r][c] : std::string();
        out_ += "\\pard\\intbl " + std::string(r == 0 ? "{\\b " : "{") + Escape(text) + "}\\cell\n";
      }
      out_ += "\\row\n";
    }
    // \pard drops the in-table state, and the empty paragraph keeps a following table from joining
    // this one.
    out_ += "\\pard\\sa120\\par\n";
  }
  std::string Finish() { return out_ + "}\n"; }

 private:
  std::string out_;
};

// Returns a computed table with its header as the first row. An unknown name gives no rows at all,
// which Convert reports as an error, so each known name must push at least its header.
std::vector<std::vector<std::string>> Computed(const std::string& name) {
  std::vector<std::vector<std::string>> t;
  if (name == "decimal") {
    t.push_back({"Fraction", "Inches", "Millimetres"});
    for (const auto& d : DecimalEquivalents())
      t.push_back({d.fraction, Fixed(d.inches, 6), Fixed(d.millimetres, 3)});
  } else if (name == "unified") {
    t.push_back({"Size", "Series", "Major dia.", "Pitch dia.", "75 % drill", "Nearest drill",
                 "Drill dia."});
    for (const auto& u : UnifiedTapDrills())
      t.push_back({u.size, u.series, Fixed(u.major, 4), Fixed(u.pitchDiameter, 4),
                   Fixed(u.drill75, 4), u.nearest.name, Fixed(u.nearest.inches, 4)});
  } else if (name == "metric") {
    t.push_back({"Size", "Pitch (mm)", "Tap drill (mm)"});
    for (const auto& m : MetricTapDrills())
      t.push_back({m.size, Fixed(m.pitch, 2), Fixed(m.drill, 2)});
  } else if (name == "grades") {
    // The micro sign is spelled as UTF-8 bytes because Escape decodes UTF-8.
    t.push_back({"Grade", "Ra (\xC2\xB5m)", "Ra (\xC2\xB5in)"});
    for (const auto& g : RoughnessGrades())
      t.push_back({g.grade, Fixed(g.micrometres, 3), Fixed(g.microinches, 0)});
  } else if (name == "finish-ra" || name == "finish-rt") {
    const bool ra = name == "finish-ra";
    const double radii[] = {1 / 64.0, 1 / 32.0, 3 / 64.0, 1 / 16.0};
    // Must stay in the order of the radii above, since headings and values are matched only by
    // position.
    const char* radiusNames[] = {"r 1/64", "r 1/32", "r 3/64", "r 1/16"};
    std::vector<std::string> head = {"Feed (in/rev)"};
    for (const char* r : radiusNames) head.push_back(r);
    t.push_back(head);
    for (double f : {0.002, 0.004, 0.006, 0.008, 0.010, 0.012, 0.015, 0.020}) {
      std::vector<std::string> row = {Fixed(f, 3)};
      // Scaled by a million before rounding to one decimal, so small results stay visible: 0.00003
      // prints as 30.0.
      for (double r : radii) row.push_back(Fixed((ra ? TurnedRa(f, r) : TurnedRt(f, r)) * 1e6, 1));
      t.push_back(row);
    }
  }
  return t;
}

std::vector<std::string> SplitCells(const std::string& line) {
  std::vector<std::string> cells;
  std::string cur;
  // Starts behind the opening bar. A cell is stored when its closing bar is met, so "| a | b |"
  // gives "a" and "b", and text after the last bar is not kept. A blank cell is stored as an empty
  // string and holds its column.
  for (size_t i = 1; i < line.size(); ++i) {
    if (line[i] == '|') {
      const auto b = cur.find_first_not_of(' ');
      const auto e = cur.find_last_not_of(' ');
      cells.push_back(b == std::string::npos ? std::string() : cur.substr(b, e - b + 1));
      cur.clear();
    } else {
      cur += line[i];
    }
  }
  return cells;
}

bool Convert(const fs::path& source, std::string* rtf, std::string* error) {
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    *error = "cannot read " + source.string();
    return false;
  }
  RtfWriter w;
  std::string para;
  std::vector<std::vector<std::string>> table;
  // At most one of paragraph and table is pending, because each kind of line flushes the other
  // before adding to its own.
  auto flush = [&] {
    if (!para.empty()) w.Paragraph(para);
    para.clear();
    if (!table.empty()) w.Table(table);
    table.clear();
  };
  std::string line;
  while (std::getline(in, line)) {
    // The file is read in binary, so lines with CR LF endings still carry the CR; left in place,
    // it would stop a blank line from ending a paragraph.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      flush();
    } else if (line.rfind("## ", 0) == 0) {
      flush();
      w.Heading(line.substr(3), 2);
    } else if (line.rfind("# ", 0) == 0) {
      flush();
      w.Heading(line.substr(2), 1);
    } else if (line.rfind("- ", 0) == 0) {
      flush();
      w.Bullet(line.substr(2));
    } else if (line[0] == '|') {
      // Flushes only for a pending paragraph: an unconditional flush would split the rows into
      // one-row tables, each in bold as a header.
      if (!para.empty()) flush();
      table.push_back(SplitCells(line));
    } else if (line[0] == '@') {
      flush();
      // The name is the whole rest of the line, so even a trailing blank makes it unknown.
      auto t = Computed(line.substr(1));
      if (t.empty()) {
        *error = source.string() + ": unknown table " + line;
        return false;
      }
      w.Table(t);
    } else {
      if (!table.empty()) flush();
      para += (para.empty() ? "" : " ") + line;
    }
  }
  // Writes the last paragraph or table when the file does not end with a blank line.
  flush();
  *rtf = w.Finish();
  return true;
}

}  // namespace

// Converts each source on its own, so one failure does not stop the rest. Exits with 2 for wrong
// arguments, 1 if any document failed and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOURCE_FOLDER OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const fs::path sources = argv[1], output = argv[2];
  std::error_code ec;
  fs::create_directories(output, ec);
  int failures = 0;
  for (const auto& entry : fs::directory_iterator(sources)) {
    if (entry.path().extension() != ".ref") continue;
    std::string rtf, error;
    if (!Convert(entry.path(), &rtf, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      ++failures;
      continue;
    }
    const fs::path target = output / (entry.path().stem().string() + ".RTF");
    // Written beside the target and renamed when complete, so an interrupted write does not leave
    // half a document under the final name.
    const fs::path temp = output / (entry.path().stem().string() + ".RTF.tmp");
    {
      // The enclosing block closes the stream before the rename; Windows refuses to rename a file
      // that is still open this way.
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out << rtf;
      // Flushing here brings out write errors before the rename; a failed open is caught by the
      // same test.
      if (!out.flush()) {
        std::fprintf(stderr, "cannot write %s\n", temp.string().c_str());
        ++failures;
        continue;
      }
    }
    fs::rename(temp, target, ec);
    if (ec) {
      std::fprintf(stderr, "cannot write %s: %s\n", target.string().c_str(), ec.message().c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
