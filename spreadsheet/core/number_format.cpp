/*
 * Turns a number format code such as "#,##0.00;(0.00)" into a list of parsed sections once, then
 * renders cell values to display text through it. Parse splits the code at semicolons,
 * ParseSection turns each part into tokens, and Classify decides the section's kind and rewrites
 * tokens whose meaning depends on their neighbours. Render picks a section by the value's type,
 * sign or conditions, hands the magnitude (for dates, the signed value) to the renderer for that
 * kind, and adds the minus sign itself. Number renderers work on decimal digit strings from
 * SignificantDigits rather than on binary fractions, so rounding follows the 15 digits a user
 * sees. Classify must run before any rendering, because the renderers rely on the token layout it
 * has checked.
 */
#include "spreadsheet/core/number_format.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "spreadsheet/core/serial_date.h"

namespace qbx::spreadsheet {

namespace {

// ---- Decimal rounding ------------------------------------------------------

// The 15 significant digits of |v| and the position of the point: the value
// is 0.d1d2...d15 * 10^point.
struct Digits {
  std::string d;   // significant digits, no leading zeros (empty for zero)
  int point = 0;
};

// Scientific output with 14 decimals gives 15 significant digits, and the trailing zeros are then
// dropped. 1234.5 prints as 1.23450000000000e+03 and becomes d = "12345", point = 4. Zero,
// infinities and NaN give an empty digit string with point 0, which the callers render as zero.
Digits SignificantDigits(double v) {
  Digits out;
  v = std::fabs(v);
  if (v == 0 || !std::isfinite(v)) return out;
  char buf[40];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
  std::string_view s(buf, r.ptr - buf);
  size_t e = s.find('e');
  int exp = 0;
  // from_chars does not accept a leading plus sign, so it is stepped over; a minus is parsed as
  // part of the exponent.
  std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp);
  for (size_t i = 0; i < e; ++i) if (s[i] != '.') out.d += s[i];
  // Scientific notation has one digit before the point while Digits has none, hence the shift by
  // one.
  out.point = exp + 1;
  while (!out.d.empty() && out.d.back() == '0') out.d.pop_back();
  return out;
}

// Rounds half away from zero keeping `keep` digits (counted from the first
// significant one). May add a digit in front ("999" -> "1000").
void RoundDigits(Digits& x, int keep) {
  // A negative count means the first significant digit lies at least two places beyond the last
  // shown one, so the value is below half a unit and becomes zero. A count of 0 still goes on: 0.6
  // at no decimals has its first digit checked and becomes 1.
  if (keep < 0) { x.d.clear(); return; }
  if (static_cast<int>(x.d.size()) <= keep) return;
  // The test is on the decimal digit, so 1.005 at two places has digits "1005", keeps three, sees
  // the 5 and gives 1.01, although the stored double is slightly below 1.005.
  bool up = x.d[keep] >= '5';
  x.d.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && x.d[i] == '9') { x.d[i] = '0'; --i; }
    // Every kept digit was a 9 (or none was kept), so the carry needs a new leading 1 and the
    // point moves right. "999" kept to 2 turns into "100" with point 4, and the zeros are then
    // trimmed to "1".
    if (i < 0) { x.d.insert(x.d.begin(), '1'); x.point += 1; }
    else x.d[i] += 1;
  }
  while (!x.d.empty() && x.d.back() == '0') x.d.pop_back();
}

// |v| rounded at `decimals` places: integer digits (no leading zeros, empty
// for 0) and exactly `decimals` fraction digits.
void FixedDigits(double v, int decimals, std::string& intPart, std::string& fracPart) {
  Digits x = SignificantDigits(v);
  // The point position plus the decimals is the number of significant digits to keep: 1234.567 at
  // two decimals has point 4 and keeps 6. RoundDigits may change x.point, so the loops below must
  // read it afterwards.
  RoundDigits(x, x.point + decimals);
  intPart.clear();
  fracPart.assign(decimals, '0');
  if (x.d.empty()) return;
  // Places past the stored digits are filled with zeros, so 1e20 comes out as a 1 and twenty
  // zeros, and integers longer than 15 digits end in zeros.
  for (int i = 0; i < x.point; ++i) intPart += i < static_cast<int>(x.d.size()) ? x.d[i] : '0';
  for (int i = 0; i < decimals; ++i) {
    // k is negative while there are zeros between the point and the first significant digit. 0.05
    // has point -1, so the first decimal keeps its preset '0' and the second takes the 5.
    int k = x.point + i;
    if (k >= 0 && k < static_cast<int>(x.d.size())) fracPart[i] = x.d[k];
  }
}

std::string TrimFraction(std::string intPart, std::string frac) {
  while (!frac.empty() && frac.back() == '0') frac.pop_back();
  if (intPart.empty()) intPart = "0";
  return frac.empty() ? intPart : intPart + "." + frac;
}

// Counts from the first to the last nonzero digit and stops at the exponent, so "0.000012346"
// gives 5 and "1.23457E-05" gives 6. GeneralText uses it to compare how much precision two
// spellings carry.
int SignificantCount(const std::string& s) {
  int n = 0;
  bool started = false;
  std::string digits;
  for (char c : s) {
    if (c == 'E') break;
    if (c >= '0' && c <= '9') {
      if (c != '0') started = true;
      if (started) digits += c;
    }
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  n = static_cast<int>(digits.size());
  return n;
}

std::string ScientificGeneral(double a, int width) {
  Digits x = SignificantDigits(a);
  int exp = x.point - 1;
  // The exponent text uses up part of the width, and rounding can change the exponent, so the
  // layout is tried again with the new one. 9.999996E+99 rounds up to a power of ten in the first
  // pass, and the second lays out "1E+100" with one mantissa decimal fewer available.
  for (int pass = 0; pass < 2; ++pass) {
    std::string e = std::to_string(std::abs(exp));
    if (e.size() < 2) e = "0" + e;
    std::string etext = std::string("E") + (exp < 0 ? "-" : "+") + e;
    // The 2 stands for the leading digit and the decimal point. With width 11 and "E+11", five
    // mantissa decimals are left, so 123456789012 shows as 1.23457E+11.
    int decimals = std::max(0, width - static_cast<int>(etext.size()) - 2);
    Digits y = SignificantDigits(a);
    RoundDigits(y, 1 + decimals);
    if (y.point - 1 != exp) { exp = y.point - 1; continue; }
    std::string m(1, y.d.empty() ? '0' : y.d[0]);
    if (y.d.size() > 1) m += "." + y.d.substr(1);
    return m + etext;
  }
  return "0";
}

}  // namespace

// Fits a number into 11 characters including any minus sign. It builds a plain and a scientific
// spelling and picks between them, so 1/3 gives 0.333333333 and a 12-digit integer goes
// scientific.
std::string GeneralText(double d) {
  if (d == 0 || !std::isfinite(d)) return "0";
  bool neg = d < 0;
  double a = std::fabs(d);
  int width = 11 - (neg ? 1 : 0);
  Digits x = SignificantDigits(a);
  std::string fixed;
  if (x.point <= width) {
    int intLen = std::max(1, x.point);
    // What the integer digits and the point leave of the width goes to decimals; the maximum
    // covers integers that already fill it.
    int decimals = std::max(0, width - intLen - 1);
    std::string ip, fp;
    FixedDigits(a, decimals, ip, fp);
    fixed = TrimFraction(ip, fp);
    if (static_cast<int>(fixed.size()) > width) {  // rounding added a digit
      FixedDigits(a, std::max(0, decimals - 1), ip, fp);
      fixed = TrimFraction(ip, fp);
      // Even without decimals the rounded integer can be too long: 99999999999.6 rounds to twelve
      // digits. Clearing the text makes the choice below fall to the scientific form, here 1E+11.
      if (static_cast<int>(fixed.size()) > width) fixed.clear();
    }
  }
  std::string sci = ScientificGeneral(a, width);
  std::string out;
  // Below 1, leading zeros eat into the width, so the plain form is kept only when it shows at
  // least as many significant digits. 0.0001 stays plain with one digit each way, while
  // 0.00001234567 would show five digits plain against six in 1.23457E-05 and goes scientific.
  if (!fixed.empty() && fixed != "0" && (x.point > 0 || SignificantCount(fixed) >= SignificantCount(sci))) out = fixed;
  else out = sci;
  return neg ? "-" + out : out;
}

// ---- Parsed form -------------------------------------------------------------

namespace {

// ParseSection reads every run of "m" as Month; Minute appears only when Classify relabels one
// from its neighbours.
enum class TK : uint8_t {
  Lit, Digit, Point, Comma, Percent, Exp, Slash, At, Fill, General,
  Year, Month, Day, Hour, Minute, Second, AmPm, ElapsedH, ElapsedM, ElapsedS, SubSec
};

struct Token {
  TK kind;
  std::string text;  // Lit: the text; Digit: "0", "#" or "?"; Exp: "E+" ...; AmPm: "AM/PM" or "A/P"
  int count = 0;     // date letters, subsecond digits
};

enum class SectionKind { Number, Fraction, Scientific, Date, Text, General };

struct Condition {
  bool has = false;
  std::string op;
  double value = 0;
  bool Test(double v) const {
    if (op == "<") return v < value;
    if (op == "<=") return v <= value;
    if (op == ">") return v > value;
    if (op == ">=") return v >= value;
    if (op == "=") return v == value;
    if (op == "<>") return v != value;
    return false;
  }
};

// ParseSection fills the tokens, colour, condition and hasAmPm; Classify fills the kind,
// subsecDigits, grouping and the two scaling counts. The renderers take it as const.
struct Section {
  std::vector<Token> tokens;
  SectionKind kind = SectionKind::Number;
  bool hasColor = false;
  uint32_t color = 0;
  // Set to 1 to 56 by [ColorN], while a colour name sets the color field instead, so 0 here means
  // no numbered colour was given.
  int colorIndex = 0;
  Condition cond;
  bool hasAmPm = false;
  int subsecDigits = 0;
  // number
  bool grouping = false;
  int scaleCommas = 0;
  int percents = 0;
};

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
char Low(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

struct ColorName { const char* name; uint32_t bgr; };
const ColorName kColors[] = {
    {"black", 0x000000}, {"blue", 0xFF0000}, {"cyan", 0xFFFF00}, {"green", 0x00FF00},
    {"magenta", 0xFF00FF}, {"red", 0x0000FF}, {"white", 0xFFFFFF}, {"yellow", 0x00FFFF},
};

// Carries the user-visible message from any parsing step up to NumberFormat::Parse, which catches
// it and returns a null pointer.
struct BadCode { std::string message; };

// Neighbouring literals are joined into one token. RenderFraction depends on this: the 16 in "#
// ?/16" arrives as two characters but must be found as a single literal. Joining also keeps the
// bytes of a multi-byte character together.
void AddLit(Section& s, std::string text) {
  if (!s.tokens.empty() && s.tokens.back().kind == TK::Lit) s.tokens.back().text += text;
  else s.tokens.push_back(Token{TK::Lit, std::move(text)});
}

// Takes the text between the brackets. Matching uses a lower-case copy, while error messages quote
// the body as typed. Colours and conditions set fields of the section and add no token, whereas
// elapsed times and currency text do add one.
void ParseBracket(std::string_view body, Section& s) {
  std::string low;
  for (char c : body) low += Low(c);
  for (const auto& c : kColors) {
    if (low == c.name) { s.hasColor = true; s.color = c.bgr; return; }
  }
  if (low.starts_with("color")) {
    int n = 0;
    auto r = std::from_chars(low.data() + 5, low.data() + low.size(), n);
    // Checking that the number reaches the end of the text rejects codes such as "[Color5x]"; a
    // missing number fails through the error code.
    if (r.ec == std::errc() && r.ptr == low.data() + low.size() && n >= 1 && n <= 56) {
      s.hasColor = true; s.colorIndex = n; return;
    }
    throw BadCode{"\"[" + std::string(body) + "]\" is not a colour (Color1 to Color56)."};
  }
  if (!low.empty() && (low[0] == '<' || low[0] == '>' || low[0] == '=')) {
    size_t k = 1;
    // A second operator character is taken for forms such as "<=" and "<>", so "<>0" splits into
    // the operator "<>" and the number text "0".
    if (k < low.size() && (low[k] == '=' || (low[0] == '<' && low[k] == '>'))) ++k;
    s.cond.has = true;
    s.cond.op = low.substr(0, k);
    if (!ParseNumber(low.substr(k), s.cond.value)) throw BadCode{"\"[" + std::string(body) + "]\" is not a valid condition."};
    return;
  }
  if (!low.empty() && (low[0] == 'h' || low[0] == 'm' || low[0] == 's')) {
    char c = low[0];
    for (char x : low) if (x != c) throw BadCode{"\"[" + std::string(body) + "]\" is not a valid elapsed time."};
    // The letter count is kept as the minimum number of digits: [hh] shows 5 hours as "05", and
    // larger totals are not cut.
    s.tokens.push_back(Token{c == 'h' ? TK::ElapsedH : c == 'm' ? TK::ElapsedM : TK::ElapsedS, "", static_cast<int>(low.size())});
    return;
  }
  // Currency form: the text between "$" and the first "-" is shown and the rest is dropped, so
  // "[$EUR-407]" shows EUR. Without a "-" everything after "$" is shown. The original body is used
  // here to keep the letter case.
  if (!low.empty() && low[0] == '$') { AddLit(s, std::string(body.substr(1, body.find('-') == std::string_view::npos ? std::string_view::npos : body.find('-') - 1))); return; }
  throw BadCode{"\"[" + std::string(body) + "]\" is not a colour, condition or elapsed time."};
}

Section ParseSection(std::string_view c) {
  Section s;
  size_t i = 0;
  while (i < c.size()) {
    char ch = c[i];
    char lc = Low(ch);
    if (ch == '"') {
      size_t end = c.find('"', i + 1);
      if (end == std::string_view::npos) throw BadCode{"A closing double quote is missing."};
      AddLit(s, std::string(c.substr(i + 1, end - i - 1)));
      i = end + 1;
    } else if (ch == '\\') {
      if (i + 1 >= c.size()) throw BadCode{"\"\\\" at the end of the code has nothing to show."};
      AddLit(s, std::string(1, c[i + 1]));
      i += 2;
    } else if (ch == '_') {
      if (i + 1 >= c.size()) throw BadCode{"\"_\" at the end of the code has no character."};
      // The skipped character's width is stood in for by one blank, whatever the character is.
      AddLit(s, " ");
      i += 2;
    } else if (ch == '*') {
      if (i + 1 >= c.size()) throw BadCode{"\"*\" at the end of the code has no character."};
      // The character after "*" is consumed here so that it is not read as code; in "*0" the zero
      // is no digit placeholder.
      s.tokens.push_back(Token{TK::Fill, std::string(1, c[i + 1])});
      i += 2;
    } else if (ch == '[') {
      size_t end = c.find(']', i + 1);
      if (end == std::string_view::npos) throw BadCode{"A closing \"]\" is missing."};
      ParseBracket(c.substr(i + 1, end - i - 1), s);
      i = end + 1;
    } else if (ch == '0' || ch == '#' || ch == '?') {
      s.tokens.push_back(Token{TK::Digit, std::string(1, ch)});
      ++i;
    } else if (ch == '.') {
      // ".0" after seconds: fractions of a second.
      bool afterSeconds = false;
      // Literals between the seconds and the point are looked through; the nearest other token
      // decides whether the point starts a fraction of a second or is an ordinary decimal point.
      for (auto it = s.tokens.rbegin(); it != s.tokens.rend(); ++it) {
        if (it->kind == TK::Lit) continue;
        afterSeconds = it->kind == TK::Second || it->kind == TK::ElapsedS;
        break;
      }
      if (afterSeconds && i + 1 < c.size() && c[i + 1] == '0') {
        int n = 0;
        ++i;
        while (i < c.size() && c[i] == '0') { ++n; ++i; }
        // The whole run of zeros is consumed, but at most three digits are shown, so milliseconds
        // are the finest time precision.
        s.tokens.push_back(Token{TK::SubSec, "", std::min(n, 3)});
      } else {
        s.tokens.push_back(Token{TK::Point, "."});
        ++i;
      }
    } else if (ch == ',') {
      s.tokens.push_back(Token{TK::Comma, ","});
      ++i;
    } else if (ch == '%') {
      s.tokens.push_back(Token{TK::Percent, "%"});
      ++i;
    } else if (ch == '/') {
      s.tokens.push_back(Token{TK::Slash, "/"});
      ++i;
    } else if (ch == '@') {
      s.tokens.push_back(Token{TK::At, "@"});
      ++i;
    } else if ((lc == 'e') && i + 1 < c.size() && (c[i + 1] == '+' || c[i + 1] == '-')) {
      // The letter is kept as typed because RenderScientific prints it, and the sign because it
      // decides whether positive exponents show a plus. An "e" without a sign falls through to the
      // unquoted letter error.
      s.tokens.push_back(Token{TK::Exp, std::string(c.substr(i, 2))});
      i += 2;
    } else if (lc == 'g' && c.size() - i >= 7 && ToLower(c.substr(i, 7)) == "general") {
      s.tokens.push_back(Token{TK::General, "General"});
      i += 7;
    } else if (lc == 'a' && c.size() - i >= 5 && ToLower(c.substr(i, 5)) == "am/pm") {
      s.tokens.push_back(Token{TK::AmPm, std::string(c.substr(i, 5))});
      s.hasAmPm = true;
      i += 5;
    } else if (lc == 'a' && c.size() - i >= 3 && ToLower(c.substr(i, 3)) == "a/p") {
      s.tokens.push_back(Token{TK::AmPm, std::string(c.substr(i, 3))});
      s.hasAmPm = true;
      i += 3;
    } else if (lc == 'y' || lc == 'm' || lc == 'd' || lc == 'h' || lc == 's') {
      int n = 0;
      // The run is counted without regard to case, and its length selects the form: "d" gives 5,
      // "dd" gives 05, "ddd" and "dddd" give the day's name.
      while (i < c.size() && Low(c[i]) == lc) { ++n; ++i; }
      TK k = lc == 'y' ? TK::Year : lc == 'm' ? TK::Month : lc == 'd' ? TK::Day : lc == 'h' ? TK::Hour : TK::Second;
      s.tokens.push_back(Token{k, "", n});
    } else if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) {
      throw BadCode{"\"" + std::string(1, ch) + "\" must be quoted or escaped with \"\\\"."};
    } else {
      // Everything left over shows itself: spaces, signs, colons, parentheses and the digits 1 to
      // 9, as well as bytes outside ASCII.
      AddLit(s, std::string(1, ch));
      ++i;
    }
  }
  return s;
}

// Settles what the tokens mean together. Date codes win over the other kinds, then "@", then
// General; a slash makes a fraction only when digit placeholders are present. Commas in number
// sections are consumed here as grouping or scaling, so the renderers see no Comma tokens there.
void Classify(Section& s) {
  bool date = false, digits = false, at = false, slash = false, exp = false, general = false;
  for (const auto& t : s.tokens) {
    switch (t.kind) {
      case TK::Year: case TK::Month: case TK::Day: case TK::Hour: case TK::Minute: case TK::Second:
      case TK::AmPm: case TK::ElapsedH: case TK::ElapsedM: case TK::ElapsedS: case TK::SubSec:
        date = true; break;
      case TK::Digit: digits = true; break;
      case TK::At: at = true; break;
      case TK::Slash: slash = true; break;
      case TK::Exp: exp = true; break;
      case TK::General: general = true; break;
      default: break;
    }
  }
  if (date && (digits || exp)) throw BadCode{"A section cannot mix date or time codes with digit placeholders."};
  if (at && (digits || date || general)) throw BadCode{"\"@\" cannot stand with number or date codes in one section."};
  if (date) {
    s.kind = SectionKind::Date;
    // "m" after an hour or before seconds means minutes.
    for (size_t i = 0; i < s.tokens.size(); ++i) {
      // Three or more letters are month names and are left alone; one or two are ambiguous.
      if (s.tokens[i].kind != TK::Month || s.tokens[i].count > 2) continue;
      bool minute = false;
      // Looks for the nearest token on each side that is not a separator. In "h:mm" the left
      // neighbour is an hour and in "mm:ss" the right one is seconds, so both mean minutes, while
      // in "yyyy-mm-dd" the neighbours are year and day and the month stays.
      for (size_t j = i; j-- > 0;) {
        TK k = s.tokens[j].kind;
        if (k == TK::Lit || k == TK::Comma || k == TK::Slash || k == TK::Point) continue;
        minute = k == TK::Hour || k == TK::ElapsedH;
        break;
      }
      for (size_t j = i + 1; !minute && j < s.tokens.size(); ++j) {
        TK k = s.tokens[j].kind;
        if (k == TK::Lit || k == TK::Comma || k == TK::Slash || k == TK::Point) continue;
        minute = k == TK::Second || k == TK::ElapsedS;
        break;
      }
      if (minute) s.tokens[i].kind = TK::Minute;
    }
    for (auto& t : s.tokens) {
      if (t.kind == TK::Slash || t.kind == TK::Comma || t.kind == TK::Point || t.kind == TK::Percent) t.kind = TK::Lit;
      if (t.kind == TK::SubSec) s.subsecDigits = t.count;
    }
    return;
  }
  if (at) { s.kind = SectionKind::Text; return; }
  if (general) { s.kind = SectionKind::General; return; }
  if (slash && digits) {
    s.kind = SectionKind::Fraction;
  } else if (exp) {
    s.kind = SectionKind::Scientific;
    bool afterExpDigits = false;
    for (size_t i = 0; i < s.tokens.size(); ++i) {
      if (s.tokens[i].kind == TK::Exp) {
        afterExpDigits = i + 1 < s.tokens.size() && s.tokens[i + 1].kind == TK::Digit;
        break;
      }
    }
    // RenderScientific takes the exponent's minimum width from these placeholders.
    if (!afterExpDigits) throw BadCode{"Digit placeholders must follow \"E+\" or \"E-\"."};
  } else {
    s.kind = SectionKind::Number;
    for (auto& t : s.tokens) if (t.kind == TK::Slash) t.kind = TK::Lit;
  }
  // Commas: grouping when between integer digit placeholders, scaling when
  // they follow the last integer placeholder.
  size_t point = s.tokens.size();
  // Marks the end of the integer part, which is the first decimal point or exponent, or the token
  // count when there is neither.
  for (size_t i = 0; i < s.tokens.size(); ++i) {
    if (s.tokens[i].kind == TK::Point || s.tokens[i].kind == TK::Exp) { point = i; break; }
  }
  for (size_t i = 0; i < s.tokens.size(); ++i) {
    Token& t = s.tokens[i];
    // The token stays in place so that the sign itself is printed; only the scaling is counted.
    if (t.kind == TK::Percent) { ++s.percents; continue; }
    if (t.kind != TK::Comma) continue;
    // In "#,##0" the comma has digits on both sides and turns on grouping. In "0,," no digit
    // follows either comma, so both scale and 1234567 shows as 1. In ",0" no digit comes before,
    // so the comma is printed as text.
    bool digitBefore = false, digitAfter = false, digitLater = false;
    for (size_t j = 0; j < i; ++j) if (s.tokens[j].kind == TK::Digit) digitBefore = true;
    for (size_t j = i + 1; j < s.tokens.size(); ++j) {
      if (s.tokens[j].kind == TK::Exp) break;
      if (s.tokens[j].kind == TK::Digit) { digitLater = true; if (j < point) digitAfter = true; }
    }
    if (digitBefore && !digitLater && s.kind == SectionKind::Number) {
      // commas after the last digit placeholder scale the value by 1000 each
      ++s.scaleCommas; t.kind = TK::Lit; t.text.clear();
    } else if (i < point && digitBefore && digitAfter) {
      s.grouping = true; t.kind = TK::Lit; t.text.clear();
    } else {
      t.kind = TK::Lit;
    }
  }
}

std::string Group(const std::string& digits) {
  std::string out;
  int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    // A comma goes in whenever a multiple of three digits remains: "1234567" gets one before the 2
    // and one before the 5. The test on i prevents a leading comma.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Lays integer digits over the placeholders of tokens[0..end) right to left.
std::string RenderInteger(const std::vector<Token>& toks, size_t begin, size_t end, const std::string& digits, bool grouping) {
  // Collect placeholder positions.
  std::vector<size_t> ph;
  // Placeholders are served from the right, one digit each, and the first one takes whatever is
  // left, so "0-00" shows 12345 as "123-45" and no digit is lost. Placeholders without a digit
  // show "0" for 0, a blank for ? and nothing for #, so "000" shows 5 as "005".
  for (size_t i = begin; i < end; ++i) if (toks[i].kind == TK::Digit) ph.push_back(i);
  std::vector<std::string> fill(end - begin);
  int di = static_cast<int>(digits.size()) - 1;
  for (size_t k = ph.size(); k-- > 0;) {
    size_t pos = ph[k];
    std::string& slot = fill[pos - begin];
    if (k == 0) {
      // The first placeholder takes every remaining digit.
      std::string rest = di >= 0 ? digits.substr(0, di + 1) : std::string();
      di = -1;
      if (rest.empty()) {
        char p = toks[pos].text[0];
        slot = p == '0' ? "0" : p == '?' ? " " : "";
      } else {
        slot = rest;
      }
    } else if (di >= 0) {
      slot = std::string(1, digits[di--]);
    } else {
      char p = toks[pos].text[0];
      slot = p == '0' ? "0" : p == '?' ? " " : "";
    }
  }
  std::string raw;  // the digits as placed, for grouping
  std::string out;
  if (grouping) {
    // Group the digit run as a whole; literals between placeholders are kept
    // only when not grouping (a grouped field is one run of digits).
    std::string all;
    std::string lead;  // literals before the first placeholder
    size_t firstPh = ph.empty() ? end : ph.front();
    for (size_t i = begin; i < firstPh; ++i) lead += toks[i].kind == TK::Fill ? "" : toks[i].text;
    std::string trail;
    size_t lastPh = ph.empty() ? begin : ph.back();
    for (size_t i = begin; i < end; ++i) {
      if (toks[i].kind == TK::Digit) all += fill[i - begin];
      else if (i > lastPh && toks[i].kind != TK::Fill) trail += toks[i].text;
    }
    // Leading blanks from "?" stay in front of the grouped digits.
    size_t nb = 0;
    while (nb < all.size() && all[nb] == ' ') ++nb;
    return lead + all.substr(0, nb) + Group(all.substr(nb)) + trail;
  }
  for (size_t i = begin; i < end; ++i) {
    if (toks[i].kind == TK::Digit) out += fill[i - begin];
    else if (toks[i].kind != TK::Fill) out += toks[i].text;
  }
  (void)raw;
  return out;
}

// Fraction digits over placeholders left to right.
std::string RenderDecimals(const std::vector<Token>& toks, size_t begin, size_t end, const std::string& frac) {
  std::vector<size_t> ph;
  for (size_t i = begin; i < end; ++i) if (toks[i].kind == TK::Digit) ph.push_back(i);
  std::vector<std::string> fill(end - begin);
  // Significant length: trailing zeros under "#" and "?" drop out.
  int last = static_cast<int>(ph.size()) - 1;
  auto digit = [&](int k) { return k < static_cast<int>(frac.size()) ? frac[k] : '0'; };
  // Stops at the first nonzero digit or "0" placeholder from the right. "0.0##" with 1.5 has
  // decimals "500": the last two drop out and ".5" stays, while under "?" they would become blanks
  // that keep the width.
  while (last >= 0 && digit(last) == '0' && toks[ph[last]].text[0] != '0') {
    fill[ph[last] - begin] = toks[ph[last]].text[0] == '?' ? " " : "";
    --last;
  }
  for (int k = 0; k <= last; ++k) fill[ph[k] - begin] = std::string(1, digit(k));
  std::string out;
  for (size_t i = begin; i < end; ++i) {
    if (toks[i].kind == TK::Digit) out += fill[i - begin];
    else if (toks[i].kind != TK::Fill) out += toks[i].text;
  }
  return out;
}

std::string RenderPlainNumber(const Section& s, double a) {
  const auto& t = s.tokens;
  // Scaling comes before rounding so that the shown places apply to the scaled value: 0.125 under
  // "0.0%" becomes 12.5 and shows "12.5%".
  for (int i = 0; i < s.percents; ++i) a *= 100;
  for (int i = 0; i < s.scaleCommas; ++i) a /= 1000;
  if (!std::isfinite(a)) return "########";  // "%" took the number past the largest double
  size_t point = t.size();
  for (size_t i = 0; i < t.size(); ++i) if (t[i].kind == TK::Point) { point = i; break; }
  int decimals = 0;
  for (size_t i = point; i < t.size(); ++i) if (t[i].kind == TK::Digit) ++decimals;
  std::string ip, fp;
  FixedDigits(a, decimals, ip, fp);
  // ip is empty for values that round below 1, so the placeholders decide about the zero: 0.5
  // shows "0.50" under "0.00" but ".50" under "#.00".
  std::string out = RenderInteger(t, 0, point, ip, s.grouping);
  // The point is printed whenever the code has one, even if all decimals drop out, so "0.##" shows
  // 5 as "5.".
  if (point < t.size()) out += "." + RenderDecimals(t, point + 1, t.size(), fp);
  return out;
}

std::string RenderScientific(const Section& s, double a) {
  const auto& t = s.tokens;
  for (int i = 0; i < s.percents; ++i) a *= 100;
  if (!std::isfinite(a)) return "########";
  // Classify gives this kind only to sections with an Exp token, so the search below ends.
  size_t expAt = 0;
  while (t[expAt].kind != TK::Exp) ++expAt;
  size_t point = expAt;
  for (size_t i = 0; i < expAt; ++i) if (t[i].kind == TK::Point) { point = i; break; }
  int intPh = 0, decimals = 0;
  bool hashLead = false;
  for (size_t i = 0; i < point; ++i) if (t[i].kind == TK::Digit) { if (intPh == 0) hashLead = t[i].text[0] == '#'; ++intPh; }
  for (size_t i = point; i < expAt; ++i) if (t[i].kind == TK::Digit) ++decimals;
  // The mantissa shows `k` integer places. With a leading "#" and more than one
  // place, the exponent is a multiple of k (engineering groups) and the
  // mantissa has 1 to k integer digits; otherwise it has exactly k.
  const int k = std::max(1, intPh);
  const bool grouped = hashLead && intPh > 1;
  auto exponentFor = [&](int e) {
    // Floor rather than integer division keeps negative exponents in the right group. Under
    // "##0.0E+0", 12345 has e = 4 and shows 12.3E+3, and 0.5 has e = -1, goes to -3 and shows
    // 500.0E-3. Without grouping, "00.0E+0" shows 1234 as 12.3E+2.
    return grouped ? static_cast<int>(std::floor(static_cast<double>(e) / k)) * k : e - (k - 1);
  };
  int exp = 0;
  // Zero shows one digit where the mantissa would show none ("#E+0"); with
  // decimal places it shows them alone, as "#.0" shows ".0".
  std::string ip = decimals == 0 ? "0" : "";
  std::string fp(decimals, '0');
  if (a != 0) {
    ip.clear();
    Digits y = SignificantDigits(a);
    int e = y.point - 1;  // the exponent of the first significant digit
    exp = exponentFor(e);
    RoundDigits(y, e - exp + 1 + decimals);
    if (y.point - 1 > e) {
      // The rounding carried into a new leading digit (99.96 -> 100.0): the
      // value is now a power of ten. It stays in its group while the group
      // has room for the extra digit, else it starts the next one.
      e = y.point - 1;
      // Under "##0.0E+0", 99.96 becomes 100.0E+0, since three integer digits still fit, while
      // 999.96 would need four and becomes 1.0E+3.
      if (!grouped || e - exp + 1 > k) exp = exponentFor(e);
    }
    const int lead = e - exp + 1;  // integer digits of the mantissa
    for (int i = 0; i < lead; ++i) ip += i < static_cast<int>(y.d.size()) ? y.d[i] : '0';
    for (int i = 0; i < decimals; ++i) if (lead + i < static_cast<int>(y.d.size())) fp[i] = y.d[lead + i];
  }
  std::string out = RenderInteger(t, 0, point, ip, s.grouping);
  if (point < expAt) out += "." + RenderDecimals(t, point + 1, expAt, fp);
  // exponent
  const std::string& et = t[expAt].text;
  out += et[0];
  // A negative exponent shows its sign under both forms; a plus appears only with "E+".
  if (exp < 0) out += '-';
  else if (et[1] == '+') out += '+';
  std::string ed = std::to_string(std::abs(exp));
  size_t expEnd = t.size();
  std::string tail;
  int edPh = 0;
  size_t i = expAt + 1;
  // The placeholders set a minimum width for the exponent: "E+00" shows 5 as "E+05", and a longer
  // exponent is printed in full.
  for (; i < t.size() && t[i].kind == TK::Digit; ++i) ++edPh;
  while (static_cast<int>(ed.size()) < edPh) ed = "0" + ed;
  out += ed;
  for (; i < expEnd; ++i) if (t[i].kind != TK::Fill) out += t[i].text;
  return out;
}

// Splits the tokens into integer part, numerator, slash and denominator, then finds the fraction.
// Without an integer part the numerator carries the whole value, so 1.5 under "?/?" is 3/2.
// Classify guarantees the slash that the first loop looks for.
std::string RenderFraction(const Section& s, double a) {
  const auto& t = s.tokens;
  size_t slash = 0;
  while (t[slash].kind != TK::Slash) ++slash;
  // numerator placeholders: the run of digit tokens just before the slash
  size_t numBegin = slash;
  while (numBegin > 0 && (t[numBegin - 1].kind == TK::Digit)) --numBegin;
  // integer part: digit tokens before the numerator, separated by literals
  size_t intEnd = numBegin;
  while (intEnd > 0 && t[intEnd - 1].kind != TK::Digit) --intEnd;
  bool hasInt = intEnd > 0;
  // denominator: digit placeholders or a fixed number after the slash
  size_t d = slash + 1;
  int denPh = 0;
  long long fixedDen = 0;
  std::string denPattern;
  while (d < t.size() && t[d].kind == TK::Digit) { denPattern += t[d].text; ++denPh; ++d; }
  std::string after;
  // A number written after the slash is a literal token and fixes the denominator; text following
  // its digits is kept for the end of the output.
  if (denPh == 0 && d < t.size() && t[d].kind == TK::Lit) {
    std::string lit = t[d].text;
    size_t n = 0;
    while (n < lit.size() && IsDigitChar(lit[n])) ++n;
    if (n > 0) std::from_chars(lit.data(), lit.data() + n, fixedDen);
    after = lit.substr(n);
    ++d;
  }
  for (; d < t.size(); ++d) if (t[d].kind != TK::Fill) after += t[d].text;

  double whole = hasInt ? std::floor(a) : 0;
  double rest = a - whole;
  long long num = 0, den = 1;
  if (fixedDen > 0) {
    den = fixedDen;
    double n = std::floor(rest * static_cast<double>(den) + 0.5);
    // The limit is tested before the cast, because converting a double outside the range of long
    // long is undefined behaviour.
    num = n < 9e18 ? static_cast<long long>(n) : 9'000'000'000'000'000'000LL;
  } else {
    long long maxDen = 1;
    for (int i = 0; i < std::min(denPh, 9); ++i) maxDen *= 10;
    maxDen -= 1;
    if (maxDen < 1) maxDen = 1;
    if (!hasInt && rest >= 1e15) {
      // From 1e15 up the search for a fraction is skipped and the value is shown over 1, cut to a
      // range that the cast can hold.
      num = static_cast<long long>(std::min(rest, 9e18));
      den = 1;
    } else {
      // The closest fraction with a denominator up to maxDen: continued
      // fraction convergents, then the best semiconvergent.
      double whole0 = std::floor(rest);
      double x = rest - whole0;
      long long p0 = 0, q0 = 1, p1 = 1, q1 = 0;
      double r = x;
      // Each turn takes the next continued fraction term and builds a closer fraction p1/q1,
      // keeping the previous one in p0/q0, until the denominator would pass maxDen. For 0.14159
      // with maxDen 99 it goes through 0/1 and 1/7 and stops, since the next denominator is 106.
      for (int guard = 0; guard < 64; ++guard) {
        double a = std::floor(r);
        if (a > 1e15) break;
        long long ai = static_cast<long long>(a);
        long long q2 = q0 + ai * q1;
        if (q2 > maxDen) break;
        long long p2 = p0 + ai * p1;
        p0 = p1; q0 = q1; p1 = p2; q1 = q2;
        double frac = r - a;
        // The remainder is treated as zero here; inverting it would divide by zero or follow
        // rounding noise.
        if (frac < 1e-12) break;
        r = 1 / frac;
      }
      long long bestP = p1, bestQ = q1;
      if (q1 == 0) { bestP = 0; bestQ = 1; }
      if (q1 > 0) {
        // k is the largest step that keeps the denominator within maxDen. After 0/1 and 1/7 it is
        // (99 - 1) / 7 = 14, giving 14/99, which is closer to 0.14159 than 1/7, so 3.14159 shows
        // as 3 14/99. With maxDen 9 the candidate is 1/8, which is worse, and 1/7 stays.
        long long k = (maxDen - q0) / q1;
        long long sp = p0 + k * p1, sq = q0 + k * q1;
        if (sq > 0 && std::fabs(static_cast<double>(sp) / static_cast<double>(sq) - x) <
                          std::fabs(static_cast<double>(p1) / static_cast<double>(q1) - x)) {
          bestP = sp; bestQ = sq;
        }
      }
      // Also the nearest whole numbers 0/1 and 1/1.
      double err = std::fabs(static_cast<double>(bestP) / static_cast<double>(bestQ) - x);
      if (x < err) { bestP = 0; bestQ = 1; err = x; }
      if (1 - x < err) { bestP = 1; bestQ = 1; }
      num = bestP + static_cast<long long>(whole0) * bestQ;
      den = bestQ;
    }
  }
  // A fraction that rounds to one whole is carried over: 2.99 under "# ?/?" finds 1/1 and shows 3
  // with a blank fraction.
  if (hasInt && num == den) { whole += 1; num = 0; }
  std::string wholeDigits;
  {
    std::string ip, fp;
    FixedDigits(whole, 0, ip, fp);
    wholeDigits = ip;
  }
  std::string out;
  int numPh = static_cast<int>(slash - numBegin);
  auto pad = [](std::string digits, const std::string& pattern, bool right) {
    // right: numerator aligns right (blanks in front), denominator left.
    int w = static_cast<int>(pattern.size());
    while (static_cast<int>(digits.size()) < w) digits = right ? " " + digits : digits + " ";
    return digits;
  };
  std::string numPattern;
  for (size_t i = numBegin; i < slash; ++i) numPattern += t[i].text;
  if (num == 0 && hasInt) {
    // no fraction: the integer alone, blanks where the fraction would stand
    if (wholeDigits.empty()) wholeDigits = "0";
    out = RenderInteger(t, 0, intEnd, wholeDigits, s.grouping);
    std::string blanks;
    // Blanks replace the fraction, slash and denominator so that whole numbers take as much room
    // as mixed ones. Under "# ?/?", 3 is followed by four blanks, matching the five characters of
    // "3 1/2".
    for (size_t i = intEnd; i < slash; ++i) blanks += t[i].kind == TK::Digit ? " " : std::string(t[i].text.size(), ' ');
    blanks += ' ';
    blanks += std::string(fixedDen > 0 ? std::to_string(fixedDen).size() : denPattern.size(), ' ');
    return out + blanks + after;
  }
  if (hasInt) {
    out = RenderInteger(t, 0, intEnd, wholeDigits, s.grouping);
    for (size_t i = intEnd; i < numBegin; ++i) if (t[i].kind != TK::Fill) out += t[i].text;
  } else {
    for (size_t i = 0; i < numBegin; ++i) if (t[i].kind != TK::Fill) out += t[i].text;
  }
  (void)numPh;
  out += pad(std::to_string(num), numPattern, true);
  out += "/";
  // A fixed denominator is printed as it is; a found one is padded on the right to its
  // placeholders, which keeps the slashes lined up.
  out += fixedDen > 0 ? std::to_string(den) : pad(std::to_string(den), denPattern, false);
  return out + after;
}

const char* const kMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                               "August", "September", "October", "November", "December"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

std::string Two(long long v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }

// v counts days in the workbook's date system; dayOffset turns its day into
// a day of the 1900 system, which the calendar functions count in.
std::string RenderDate(const Section& s, double v, long long dayOffset) {
  // The upper limit is tested after adding the offset, so it is the same calendar day in either
  // date system.
  if (v < 0 || v + static_cast<double>(dayOffset) > 2958465.99999) return "########";
  // Round to the shown precision of seconds.
  double scale = 1;
  for (int i = 0; i < s.subsecDigits; ++i) scale *= 10;
  // The whole value is rounded to ticks before being split, so a carry runs through minutes, hours
  // and the day. 1.999999 is 172799.91 seconds, rounds to 172800 and shows as day 2 at 0:00:00.
  long long ticks = static_cast<long long>(std::floor(v * 86400.0 * scale + 0.5));
  long long perDay = static_cast<long long>(86400 * scale);
  long long day = ticks / perDay;
  long long inDay = ticks % perDay;
  long long secs = static_cast<long long>(inDay / scale);
  long long sub = inDay - static_cast<long long>(secs * scale);
  // Units smaller than those shown are cut, not rounded: 10:59:40 under "h:mm" shows 10:59.
  long long hh = secs / 3600, mi = (secs / 60) % 60, ss = secs % 60;
  // Taken from the value before the offset is added, and not reduced by whole days, so [h] shows
  // 1.5 as 36.
  double totalSeconds = static_cast<double>(ticks) / scale;
  CivilDate cd = DateFromSerial(day + dayOffset);
  std::string out;
  for (const auto& t : s.tokens) {
    switch (t.kind) {
      case TK::Year: out += t.count <= 2 ? Two(cd.year % 100) : std::to_string(cd.year); break;
      case TK::Month:
        // One or two letters give the number, three the short name, five the initial, and other
        // lengths the full name.
        if (t.count == 1) out += std::to_string(cd.month);
        else if (t.count == 2) out += Two(cd.month);
        else if (t.count == 3) out += std::string(kMonths[cd.month - 1]).substr(0, 3);
        else if (t.count == 5) out += std::string(kMonths[cd.month - 1]).substr(0, 1);
        else out += kMonths[cd.month - 1];
        break;
      case TK::Day: {
        // The result indexes kDays, so it must count from 0 for Sunday to 6 for Saturday.
        int wd = WeekdayFromSerial(day + dayOffset);
        if (t.count == 1) out += std::to_string(cd.day);
        else if (t.count == 2) out += Two(cd.day);
        else if (t.count == 3) out += std::string(kDays[wd]).substr(0, 3);
        else out += kDays[wd];
        break;
      }
      case TK::Hour: {
        long long h = hh;
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        if (s.hasAmPm) { h = hh % 12; if (h == 0) h = 12; }
        out += t.count >= 2 ? Two(h) : std::to_string(h);
        break;
      }
      case TK::Minute: out += t.count >= 2 ? Two(mi) : std::to_string(mi); break;
      case TK::Second: out += t.count >= 2 ? Two(ss) : std::to_string(ss); break;
      case TK::SubSec: {
        // Leading zeros must be restored before cutting: 50 milliseconds are sub = 50, but have to
        // read ".050".
        std::string d = std::to_string(sub);
        while (static_cast<int>(d.size()) < s.subsecDigits) d = "0" + d;
        out += "." + d.substr(0, t.count);
        break;
      }
      case TK::AmPm: {
        bool pm = hh >= 12;
        // The long form prints capitals whatever was typed, while "a/p" prints the letter from the
        // code, so its case carries through.
        if (t.text.size() == 5) out += pm ? "PM" : "AM";
        else {
          char c = pm ? t.text[2] : t.text[0];
          out += c;
        }
        break;
      }
      case TK::ElapsedH: case TK::ElapsedM: case TK::ElapsedS: {
        long long whole = static_cast<long long>(std::floor(totalSeconds));
        long long val = t.kind == TK::ElapsedH ? whole / 3600 : t.kind == TK::ElapsedM ? whole / 60 : whole;
        std::string d = std::to_string(val);
        while (static_cast<int>(d.size()) < t.count) d = "0" + d;
        out += d;
        break;
      }
      case TK::Fill: break;
      default: out += t.text; break;
    }
  }
  return out;
}

}  // namespace

// Parse leaves one to four sections here. Render reads the first one directly, so it needs a
// format that came from Parse, not a default-constructed one.
struct NumberFormat::Impl {
  std::vector<Section> sections;
};

NumberFormat::NumberFormat() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the owned Impl needs its complete type.
NumberFormat::~NumberFormat() = default;

// Returns a null pointer for a bad code and, if error is given, stores the message there. The
// result is shared as const, so one parsed format can serve many cells.
std::shared_ptr<const NumberFormat> NumberFormat::Parse(std::string_view code, std::string* error) {
  auto f = std::make_shared<NumberFormat>();
  f->code_ = std::string(code);
  try {
    if (code.size() > 255) throw BadCode{"A number format code has at most 255 characters."};
    if (code.empty()) throw BadCode{"The number format code is empty."};
    // Split at ";" outside quotes, brackets and escapes.
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i < code.size(); ++i) {
      char c = code[i];
      // Quoted text, brackets and escaped characters are stepped over just as ParseSection does,
      // so a semicolon inside them does not split the code.
      if (c == '"') { size_t e = code.find('"', i + 1); if (e == std::string_view::npos) throw BadCode{"A closing double quote is missing."}; i = e; }
      else if (c == '\\' || c == '_' || c == '*') ++i;
      else if (c == '[') { size_t e = code.find(']', i + 1); if (e == std::string_view::npos) throw BadCode{"A closing \"]\" is missing."}; i = e; }
      else if (c == ';') { parts.push_back(code.substr(start, i - start)); start = i + 1; }
    }
    // The last part may be empty, and so may inner ones. In "0;" the second section has no tokens,
    // so negative numbers show nothing.
    parts.push_back(code.substr(start));
    if (parts.size() > 4) throw BadCode{"A number format has at most four sections."};
    for (size_t i = 0; i < parts.size(); ++i) {
      Section s = ParseSection(parts[i]);
      Classify(s);
      // A code such as "[Red]" sets a colour but adds no token, and is refused when it stands
      // alone.
      if (s.tokens.empty() && parts.size() == 1) throw BadCode{"The number format code shows nothing."};
      if (i < 3 && s.kind == SectionKind::Text && parts.size() > 1 && i != parts.size() - 1)
        throw BadCode{"\"@\" may only stand in the last section."};
      f->impl_->sections.push_back(std::move(s));
    }
  } catch (const BadCode& e) {
    if (error) *error = e.message;
    return nullptr;
  }
  return f;
}

std::shared_ptr<const NumberFormat> NumberFormat::General() {
  // Parsed on the first call and shared afterwards; initialisation of a local static is
  // thread-safe.
  static const std::shared_ptr<const NumberFormat> g = Parse("General");
  return g;
}

bool NumberFormat::IsDate() const {
  // Only the first section counts, even if a later one holds date codes.
  return !impl_->sections.empty() && impl_->sections[0].kind == SectionKind::Date;
}

RenderedText NumberFormat::Render(const Value& v, DateSystem dates) const {
  RenderedText out;
  const auto& secs = impl_->sections;
  auto apply = [&](const Section& s) { out.hasColor = s.hasColor; out.color = s.color; out.colorIndex = s.colorIndex; };
  if (v.IsText() || v.IsLogical() || v.IsError() || v.IsEmpty()) {
    if (v.IsEmpty()) return out;
    std::string text = v.IsText() ? v.text : v.IsLogical() ? (v.number != 0 ? "TRUE" : "FALSE") : std::string(ErrorText(v.error));
    const Section* ts = nullptr;
    if (v.IsText()) {
      // With four sections the last one takes text even if it has no "@", in which case only its
      // literals show. With fewer, the last is used only if it is a text section; otherwise the
      // text passes through unchanged and uncoloured.
      if (secs.size() == 4) ts = &secs[3];
      else if (secs.back().kind == SectionKind::Text) ts = &secs.back();
    }
    if (!ts) { out.text = text; return out; }
    apply(*ts);
    for (const auto& t : ts->tokens) {
      if (t.kind == TK::At) out.text += text;
      else if (t.kind != TK::Fill) out.text += t.text;
    }
    return out;
  }
  double x = v.number;
  // Choose the section.
  const Section* s = &secs[0];
  bool showMinus = false;
  size_t numeric = secs.size();
  // The text section is left out of the sign rules, so "0;@" counts as a single numeric section
  // and negative numbers keep their minus.
  if (numeric == 4 || (numeric > 1 && secs.back().kind == SectionKind::Text)) --numeric;
  bool anyCond = false;
  for (size_t i = 0; i < numeric; ++i) anyCond |= secs[i].cond.has;
  if (anyCond) {
    s = nullptr;
    for (size_t i = 0; i < numeric; ++i) {
      const Section& c = secs[i];
      // The first section whose test holds wins, and one without a condition takes everything that
      // reaches it. With "[>=100]0;[>=10]0.0;0.00", 25 fails the first test and shows 25.0.
      if (c.cond.has) { if (c.cond.Test(x)) { s = &c; break; } }
      else { s = &c; break; }
    }
    if (!s) { out.text = "########"; return out; }
    // A section for values below zero shows the magnitude.
    bool negSection = s->cond.has && (s->cond.op == "<" || s->cond.op == "<=") && s->cond.value <= 0;
    showMinus = x < 0 && !negSection;
  } else if (numeric == 1) {
    showMinus = x < 0;
  } else if (x < 0) {
    // No minus is added here; the second section supplies its own mark, so "0;(0)" shows -5 as
    // (5).
    s = &secs[1];
  } else if (x == 0 && numeric >= 3) {
    // Decided on the stored value, not the rounded one: 0.001 under three sections still uses the
    // first. With two sections zero uses the first as well.
    s = &secs[2];
  }
  apply(*s);
  double a = std::fabs(x);
  std::string body;
  switch (s->kind) {
    case SectionKind::General: {
      std::string g = GeneralText(a);
      for (const auto& t : s->tokens) {
        if (t.kind == TK::General) body += g;
        else if (t.kind != TK::Fill) body += t.text;
      }
      break;
    }
    case SectionKind::Number: body = RenderPlainNumber(*s, a); break;
    case SectionKind::Scientific: body = RenderScientific(*s, a); break;
    case SectionKind::Fraction: body = RenderFraction(*s, a); break;
    case SectionKind::Date:
      body = RenderDate(*s, x, static_cast<long long>(DateSystemOffset(dates)));
      // RenderDate gets the signed value and answers negative ones with hash marks, so no sign is
      // wanted.
      showMinus = false;
      break;
    case SectionKind::Text:
      // A number under "@" is shown in General form. GeneralText gets the signed value and writes
      // the minus itself, so adding one below would double it.
      for (const auto& t : s->tokens) if (t.kind != TK::Fill) body += t.kind == TK::At ? GeneralText(x) : t.text;
      showMinus = false;
      break;
  }
  if (showMinus) {
    // No minus when everything shown rounds to zero.
    bool nonzero = false;
    // -0.001 under "0.00" gives the body "0.00" and stays without a sign.
    for (char c : body) if (c >= '1' && c <= '9') { nonzero = true; break; }
    if (nonzero) body = "-" + body;
  }
  out.text = std::move(body);
  return out;
}

}  // namespace qbx::spreadsheet
