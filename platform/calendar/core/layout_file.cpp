/*
 * Reads and writes print layouts as a small, strict subset of XML. LoadPrintLayouts reads the
 * whole file and passes its text to ReadPrintLayouts, which takes one tag at a time from Scanner
 * and turns it into a format or an element through Attributes. Anything unexpected throws
 * LayoutFileError with a line number, so the caller gets the complete list or nothing. Saving goes
 * the other way: WritePrintLayouts builds the full text before the file is touched. The attribute
 * names and ranges in ReadFormat and ReadElement must be kept in step with the writer.
 */
#include "platform/calendar/core/layout_file.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/files/atomic_file.h"
#include "platform/typed/typed_text.h"

namespace qbx::calendar {
namespace {

// These limits bound the memory one file can claim; kMaxElements counts per format, not per file.
constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;
constexpr std::size_t kMaxFormats = 10000;
constexpr std::size_t kMaxElements = 1000;

// At most one of closing and selfClosing is set, since NextTag refuses a tag that has both
// slashes. The line is where the tag opens.
struct Tag {
  std::string name;
  std::map<std::string, std::string> attributes;
  bool closing = false;      // </name>
  bool selfClosing = false;  // <name ... />
  int line = 1;
};

// Reads one text forward in a single pass. It holds a view, not a copy, so the text must outlive
// it.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
  }

  // Reports the line the scanner has reached, which for a long tag can lie below the line where
  // the tag opened; Attributes::Fail reports the opening line.
  [[noreturn]] void Fail(const std::string& reason) const {
    throw LayoutFileError("line " + std::to_string(line_) + ": " + reason);
  }

  bool AtEnd() const { return pos_ >= text_.size(); }

  // Skips blanks and comments; anything else outside tags is refused.
  void SkipMisc() {
    // Blanks and comments may alternate, so the loop runs until a '<' that opens no comment, or
    // the end of the text.
    for (;;) {
      while (!AtEnd() && IsBlank(text_[pos_])) Advance();
      if (Starts("<!--")) {
        // The search starts behind the four opening characters so that their dashes cannot count
        // as part of the end mark.
        const std::size_t end = text_.find("-->", pos_ + 4);
        if (end == std::string_view::npos) Fail("a comment has no end");
        while (pos_ < end + 3) Advance();
        continue;
      }
      if (!AtEnd() && text_[pos_] != '<') Fail("text outside the layout elements");
      return;
    }
  }

  // The XML declaration, when there is one; its encoding must be UTF-8.
  void Declaration() {
    SkipBlanks();
    if (!Starts("<?xml")) return;
    const std::size_t end = text_.find("?>", pos_);
    if (end == std::string_view::npos) Fail("the XML declaration has no end");
    std::string declaration(text_.substr(pos_, end - pos_));
    // Lower case lets "UTF-8" and "utf-8" both match.
    for (char& c : declaration) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t enc = declaration.find("encoding");
    // A declaration that names no encoding passes, since UTF-8 is the XML default.
    if (enc != std::string::npos && declaration.find("utf-8", enc) == std::string::npos) {
      Fail("the file is not in UTF-8");
    }
    while (pos_ < end + 2) Advance();
  }

  // Must be called with the scanner at a '<', which SkipMisc ensures unless the text has ended;
  // leaves it just behind the closing '>'.
  Tag NextTag() {
    Tag tag;
    // Taken before moving on, so that messages about attributes point to the start of the tag.
    tag.line = line_;
    if (!Starts("<")) Fail("a tag was expected");
    Advance();
    if (Starts("/")) {
      tag.closing = true;
      Advance();
    }
    // This keeps out document type declarations, so no file can define entities of its own and
    // Entity needs to know just the five standard names and numeric references.
    if (Starts("!") || Starts("?")) Fail("declarations and instructions are not allowed here");
    tag.name = Name();
    for (;;) {
      // Remembers whether a blank came before the next attribute; two attributes run together
      // without one are refused below.
      const bool blank = SkipBlanks();
      if (AtEnd()) Fail("the tag <" + tag.name + "> has no end");
      if (Starts("/>")) {
        if (tag.closing) Fail("a malformed closing tag </" + tag.name + ">");
        tag.selfClosing = true;
        Advance();
        Advance();
        return tag;
      }
      if (Starts(">")) {
        Advance();
        return tag;
      }
      // The end of the tag was tested above, so a closing tag may hold blanks after its name but
      // no attributes.
      if (tag.closing) Fail("a malformed closing tag </" + tag.name + ">");
      if (!blank) Fail("a malformed tag <" + tag.name + ">");
      std::string key = Name();
      SkipBlanks();
      if (!Starts("=")) Fail("the attribute " + key + " has no value");
      Advance();
      SkipBlanks();
      if (AtEnd() || (text_[pos_] != '"' && text_[pos_] != '\'')) {
        Fail("the value of " + key + " is not quoted");
      }
      // Either quote may open a value, and the other kind may then stand inside it.
      const char quote = text_[pos_];
      Advance();
      std::string value;
      while (!AtEnd() && text_[pos_] != quote) {
        if (text_[pos_] == '<') Fail("'<' in the value of " + key);
        if (text_[pos_] == '&') {
          // Entity moves past the semicolon itself, so there is no Advance here.
          value += Entity();
        } else {
          value.push_back(text_[pos_]);
          Advance();
        }
      }
      if (AtEnd()) Fail("the value of " + key + " has no end");
      Advance();
      // Tested on the finished value, after references are decoded and before it is stored.
      if (!IsUtf8(value)) Fail("the value of " + key + " is not UTF-8 text");
      // emplace leaves an existing entry alone and reports false, which is how a repeated
      // attribute is noticed.
      if (!tag.attributes.emplace(key, std::move(value)).second) {
        Fail("the attribute " + key + " is given twice");
      }
    }
  }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  static bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ||
           c == ':';
  }

  // Near the end substr returns a shorter piece that cannot match, so callers need no end test
  // first.
  bool Starts(std::string_view s) const { return text_.substr(pos_, s.size()) == s; }
  // Must not be called at the end of the text. All movement after the constructor goes through
  // here, which keeps line_ right.
  void Advance() {
    if (text_[pos_] == '\n') ++line_;
    ++pos_;
  }
  // Returns whether anything was skipped; NextTag needs that to tell attributes apart.
  bool SkipBlanks() {
    const std::size_t before = pos_;
    while (!AtEnd() && IsBlank(text_[pos_])) Advance();
    return pos_ != before;
  }
  std::string Name() {
    std::string name;
    while (!AtEnd() && IsNameChar(text_[pos_])) {
      name.push_back(text_[pos_]);
      Advance();
    }
    if (name.empty()) Fail("a name was expected");
    return name;
  }

  // Starts at the '&' and returns the character as UTF-8, with the scanner behind the semicolon.
  std::string Entity() {
    const std::size_t end = text_.find(';', pos_);
    // The cap stops a stray '&' from pairing with a distant semicolon. The highest code point
    // written in hexadecimal, 10FFFF, needs a distance of just 9.
    if (end == std::string_view::npos || end - pos_ > 12) Fail("a malformed character reference");
    const std::string_view ref = text_.substr(pos_ + 1, end - pos_ - 1);
    std::string out;
    if (ref == "amp") out = "&";
    else if (ref == "lt") out = "<";
    else if (ref == "gt") out = ">";
    else if (ref == "quot") out = "\"";
    else if (ref == "apos") out = "'";
    else if (ref.size() > 1 && ref[0] == '#') {
      unsigned long code = 0;
      const bool hex = ref[1] == 'x';
      // Skips "#x" or "#": both "#x41" and "#65" give the letter A.
      const std::string_view digits = ref.substr(hex ? 2 : 1);
      auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code,
                                     hex ? 16 : 10);
      // Refuses empty digits, trailing characters, zero, surrogates and codes above 10FFFF. Utf8
      // does not check its argument, so this has to happen before the call.
      if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size() ||
          code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        Fail("a malformed character reference");
      }
      out = Utf8(static_cast<char32_t>(code));
    } else {
      Fail("an unknown entity &" + std::string(ref) + ";");
    }
    while (pos_ <= end) Advance();
    return out;
  }

  // Puts six bits in each following byte and the rest in the first: 20AC becomes E2 82 AC.
  static std::string Utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
      s.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      s.push_back(static_cast<char>(0xC0 | (c >> 6)));
      s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      s.push_back(static_cast<char>(0xE0 | (c >> 12)));
      s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      s.push_back(static_cast<char>(0xF0 | (c >> 18)));
      s.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return s;
  }

  static bool IsUtf8(const std::string& s) { return typed::IsUtf8(s); }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

// Attribute values, each checked as it is taken.
class Attributes {
 public:
  // Keeps a reference to the tag, which must outlive this object.
  Attributes(const Tag& tag, const Scanner&) : tag_(tag) {}

  std::string Text(const std::string& key, const std::string& fallback = std::string()) {
    auto it = tag_.attributes.find(key);
    // Adds one when the attribute is present. Each key must be asked for once, or the count
    // compared in CheckAllUsed would be wrong.
    used_ += it != tag_.attributes.end();
    return it == tag_.attributes.end() ? fallback : it->second;
  }

  int Integer(const std::string& key, int fallback, int low, int high) {
    auto it = tag_.attributes.find(key);
    // A missing attribute returns the fallback without a range check; a present but empty one is
    // an error.
    if (it == tag_.attributes.end()) return fallback;
    ++used_;
    const std::string& v = it->second;
    int value = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    // Comparing p with the end refuses trailing text: "12px" stops after 12.
    if (v.empty() || ec != std::errc() || p != v.data() + v.size()) {
      Fail(key + " \"" + v + "\" is not a whole number");
    }
    if (value < low || value > high) {
      Fail(key + " " + v + " is out of range (" + std::to_string(low) + " to " +
           std::to_string(high) + ")");
    }
    return value;
  }

  double Number(const std::string& key, double fallback, double low, double high) {
    auto it = tag_.attributes.find(key);
    if (it == tag_.attributes.end()) return fallback;
    ++used_;
    const std::string& v = it->second;
    double value = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    // from_chars also reads "inf" and "nan". The finite test is needed because nan would slip
    // through both range comparisons below.
    if (v.empty() || ec != std::errc() || p != v.data() + v.size() || !std::isfinite(value)) {
      Fail(key + " \"" + v + "\" is not a number");
    }
    if (value < low || value > high) {
      Fail(key + " " + v + " is out of range (0 to 100 per cent)");
    }
    return value;
  }

  // A missing flag reads as false. Going through Text counts the attribute as used.
  bool Flag(const std::string& key) {
    const std::string v = Text(key, "0");
    if (v != "0" && v != "1") Fail(key + " must be 0 or 1");
    return v == "1";
  }

  // Refuses attributes this element does not have.
  void CheckAllUsed() {
    // Compares counts, not names, so it must run after all getters. A misspelt attribute is never
    // asked for and leaves the tag with more entries than were used.
    if (used_ == tag_.attributes.size()) return;
    Fail("<" + tag_.name + "> has an unknown attribute");
  }

  [[noreturn]] void Fail(const std::string& reason) const {
    throw LayoutFileError("line " + std::to_string(tag_.line) + ": " + reason);
  }

 private:
  const Tag& tag_;
  std::size_t used_ = 0;
};

PrintFormat ReadFormat(const Tag& tag, const Scanner& scanner) {
  Attributes a(tag, scanner);
  PrintFormat format;
  format.name = a.Text("name");
  format.dayIncrement = a.Integer("dayIncrement", 0, -10000, 10000);
  // The number is range-checked before the cast, so no other value becomes a DayUnit.
  format.dayUnit = static_cast<DayUnit>(a.Integer("dayUnit", 0, 0, 3));
  a.CheckAllUsed();
  return format;
}

PrintElement ReadElement(const Tag& tag, const Scanner& scanner) {
  Attributes a(tag, scanner);
  PrintElement e;
  e.name = a.Text("name");
  e.itemType = static_cast<ItemType>(a.Integer("itemType", 0, 0, kItemTypeCount - 1));
  const int rotation = a.Integer("rotation", 0, 0, 270);
  // The range above still lets 45 through; this test leaves the four right angles.
  if (!IsRotation(rotation)) a.Fail("rotation " + std::to_string(rotation) + " is not 0, 90, 180 or 270");
  e.rotation = static_cast<Rotation>(rotation);
  // Positions and sizes are per cent, and the defaults make an element without them fill the whole
  // area.
  e.left = a.Number("left", 0, 0, 100);
  e.top = a.Number("top", 0, 0, 100);
  e.width = a.Number("width", 100, 0, 100);
  e.height = a.Number("height", 100, 0, 100);
  e.shape = static_cast<ShapeKind>(a.Integer("shape", 0, 0, 1));
  e.penWidth = a.Integer("penWidth", 1, 0, 100);
  e.caption = a.Text("caption");
  // The fallbacks here are the values a new PrintElement already holds.
  e.font.family = a.Text("fontName", e.font.family);
  e.font.pixelSize = a.Integer("fontSize", e.font.pixelSize, 1, 500);
  e.font.bold = a.Flag("bold");
  e.font.italic = a.Flag("italic");
  e.dayOffset = a.Integer("dayOffset", 0, -3660, 3660);
  a.CheckAllUsed();
  return e;
}

// The apostrophe stays as it is because the writer puts values in double quotes. Line breaks and
// tabs become references because XML parsers turn raw ones in attribute values into blanks.
void AppendEscaped(std::string& out, const std::string& text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      case '\t': out += "&#9;"; break;
      default: out.push_back(c);
    }
  }
}

// to_chars writes the shortest text that reads back as the same double, with a point in any
// locale, so saving and loading again does not shift an element.
void AppendNumber(std::string& out, double value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)ec;
  out.append(buffer, end);
}

}  // namespace

// Nesting is fixed: formats inside the root, elements inside formats, nothing inside elements.
std::vector<PrintFormat> ReadPrintLayouts(std::string_view text) {
  Scanner scanner(text);
  scanner.Declaration();
  scanner.SkipMisc();
  if (scanner.AtEnd()) scanner.Fail("the file holds no <PrintLayouts> element");
  const Tag root = scanner.NextTag();
  if (root.closing || root.name != "PrintLayouts") {
    scanner.Fail("the file is not a print layout file (no <PrintLayouts> element)");
  }
  {
    Attributes a(root, scanner);
    // A file without a version is read as version 1.
    if (a.Integer("version", 1, 1, 1) != 1) a.Fail("unknown version");
    a.CheckAllUsed();
  }
  std::vector<PrintFormat> formats;
  // A self-closing root is a valid file with no formats.
  if (!root.selfClosing) {
    // Two flags are enough to track the nesting; inElement is true only while inFormat is too.
    bool inFormat = false;
    bool inElement = false;
    for (;;) {
      scanner.SkipMisc();
      if (scanner.AtEnd()) scanner.Fail("the file ends before </PrintLayouts>");
      const Tag tag = scanner.NextTag();
      if (tag.closing) {
        // A closing tag must match the innermost open element, and the flags are cleared in that
        // same order below.
        const char* expected = inElement ? "Element" : inFormat ? "Format" : "PrintLayouts";
        if (tag.name != expected) {
          scanner.Fail("</" + tag.name + "> where </" + expected + "> was expected");
        }
        if (inElement) {
          inElement = false;
        } else if (inFormat) {
          inFormat = false;
        } else {
          break;
        }
        continue;
      }
      if (inElement) scanner.Fail("<" + tag.name + "> inside <Element>");
      if (!inFormat && tag.name == "Format") {
        if (formats.size() >= kMaxFormats) scanner.Fail("too many formats");
        formats.push_back(ReadFormat(tag, scanner));
        // A self-closing format has no closing tag to wait for, so it must not count as open.
        inFormat = !tag.selfClosing;
      } else if (inFormat && tag.name == "Element") {
        if (formats.back().elements.size() >= kMaxElements) scanner.Fail("too many elements");
        formats.back().elements.push_back(ReadElement(tag, scanner));
        inElement = !tag.selfClosing;
      } else {
        scanner.Fail("<" + tag.name + "> is not expected here");
      }
    }
  }
  // Blanks and comments may follow the root, nothing else.
  scanner.SkipMisc();
  if (!scanner.AtEnd()) scanner.Fail("more follows </PrintLayouts>");
  return formats;
}

std::vector<PrintFormat> LoadPrintLayouts(const std::filesystem::path& path) {
  std::error_code ec;
  // The size is checked before reading, so an oversized file is refused without being loaded. With
  // the error code, a missing file ends in LayoutFileError like the other failures.
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) throw LayoutFileError("the file cannot be read (" + ec.message() + ")");
  if (size > kMaxFileBytes) throw LayoutFileError("the file is too large for a layout file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LayoutFileError("the file cannot be opened");
  std::ostringstream text;
  // An empty file gives empty text, which ReadPrintLayouts refuses with its own message.
  text << in.rdbuf();
  if (in.bad()) throw LayoutFileError("the file cannot be read");
  return ReadPrintLayouts(text.str());
}

// An error text returned by the file writer is passed on as LayoutFileError.
void SavePrintLayouts(const std::filesystem::path& path, const std::vector<PrintFormat>& formats) {
  if (auto error = files::WriteFileAtomically(path, WritePrintLayouts(formats)))
    throw LayoutFileError("the layout file cannot be written: " + *error);
}

// Writes every attribute the reader knows, defaults included, so a later change of a default does
// not alter saved layouts. Values are not range-checked here; they must lie within the reader's
// ranges for the file to load again.
std::string WritePrintLayouts(const std::vector<PrintFormat>& formats) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PrintLayouts version=\"1\">\n";
  for (const PrintFormat& f : formats) {
    out += "  <Format name=\"";
    AppendEscaped(out, f.name);
    out += "\" dayIncrement=\"" + std::to_string(f.dayIncrement) + "\" dayUnit=\"" +
           std::to_string(static_cast<int>(f.dayUnit)) + "\">\n";
    for (const PrintElement& e : f.elements) {
      out += "    <Element name=\"";
      AppendEscaped(out, e.name);
      // Enums are stored as their numbers, so renumbering one changes the meaning of files already
      // saved.
      out += "\" itemType=\"" + std::to_string(static_cast<int>(e.itemType)) + "\" rotation=\"" +
             std::to_string(static_cast<int>(e.rotation)) + "\" left=\"";
      AppendNumber(out, e.left);
      out += "\" top=\"";
      AppendNumber(out, e.top);
      out += "\" width=\"";
      AppendNumber(out, e.width);
      out += "\" height=\"";
      AppendNumber(out, e.height);
      out += "\" shape=\"" + std::to_string(static_cast<int>(e.shape)) + "\" penWidth=\"" +
             std::to_string(e.penWidth) + "\" caption=\"";
      AppendEscaped(out, e.caption);
      out += "\" fontName=\"";
      AppendEscaped(out, e.font.family);
      out += "\" fontSize=\"" + std::to_string(e.font.pixelSize) + "\" bold=\"" +
             (e.font.bold ? "1" : "0") + "\" italic=\"" + (e.font.italic ? "1" : "0") +
             "\" dayOffset=\"" + std::to_string(e.dayOffset) + "\"/>\n";
    }
    out += "  </Format>\n";
  }
  out += "</PrintLayouts>\n";
  return out;
}

}  // namespace qbx::calendar
