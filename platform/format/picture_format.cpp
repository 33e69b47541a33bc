#include "platform/format/picture_format.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace qbx::format {
namespace {

// ---------------------------------------------------------------------------
// Number patterns
// ---------------------------------------------------------------------------

// One section of a number pattern, measured once per call.
struct Section {
  std::string_view text;
  int int_slots = 0;        // "0"/"#" before the point
  int frac_slots = 0;       // "0"/"#" after the point
  int first_int_zero = -1;  // index among the integer slots of the first "0"
  int last_frac_zero = -1;  // index among the fraction slots of the last "0"
  bool has_point = false;
};

Section Measure(std::string_view text) {
  Section s;
  s.text = text;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      ++i;  // the next character is a literal
      continue;
    }
    if (c == '.' && !s.has_point) {
      s.has_point = true;
    } else if (c == '0' || c == '#') {
      if (s.has_point) {
        if (c == '0') s.last_frac_zero = s.frac_slots;
        ++s.frac_slots;
      } else {
        if (c == '0' && s.first_int_zero < 0) s.first_int_zero = s.int_slots;
        ++s.int_slots;
      }
    }
  }
  return s;
}

// Splits at the first unescaped ";". Returns false when there is none.
bool SplitSections(std::string_view pattern, std::string_view& first, std::string_view& second) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '\\') {
      ++i;
    } else if (pattern[i] == ';') {
      first = pattern.substr(0, i);
      std::string_view rest = pattern.substr(i + 1);
      // A third section, if any, is not used.
      for (std::size_t j = 0; j < rest.size(); ++j) {
        if (rest[j] == '\\') {
          ++j;
        } else if (rest[j] == ';') {
          rest = rest.substr(0, j);
          break;
        }
      }
      second = rest;
      return true;
    }
  }
  first = pattern;
  return false;
}

constexpr std::array<std::uint64_t, 20> kPow10 = [] {
  std::array<std::uint64_t, 20> p{};
  std::uint64_t v = 1;
  for (auto& e : p) {
    e = v;
    v *= 10;
  }
  return p;
}();

// Digits of |value| rounded half away from zero at `places` decimals:
// `integer` holds the integer digits without leading zeros (empty for 0),
// `fraction` exactly `places` digits. The views point into the object's own
// buffers, so it is neither copied nor moved.
struct Digits {
  std::string_view integer;
  std::string_view fraction;
  char int_buf[24];
  char frac_buf[20];
  std::string long_int;
  std::string long_frac;

  Digits() = default;
  Digits(const Digits&) = delete;
  Digits& operator=(const Digits&) = delete;

  bool IsZero() const {
    return integer.empty() && fraction.find_first_not_of('0') == std::string_view::npos;
  }
  void SetZero(int places) {
    integer = {};
    if (places <= static_cast<int>(sizeof frac_buf)) {
      std::memset(frac_buf, '0', sizeof frac_buf);
      fraction = std::string_view(frac_buf, static_cast<std::size_t>(places));
    } else {
      long_frac.assign(static_cast<std::size_t>(places), '0');
      fraction = long_frac;
    }
  }
};

// Increments a decimal digit string by one unit of its last digit; returns
// true when the carry runs out of the front (all nines).
bool IncrementDigits(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] == '9') {
      digits[i] = '0';
    } else {
      ++digits[i];
      return false;
    }
  }
  return true;
}

// Exact rounding of a finite, non-negative double. The binary value is
// m * 2^e with m odd; it has exactly -e decimals when e < 0, so it lies
// exactly halfway between two multiples of 10^-places only when -e equals
// places + 1. std::to_chars with a precision is exact and correctly rounded
// (half to even on a tie), so ties are the only case that needs care.
void RoundDigits(double a, int places, Digits& d) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(a);
  const int biased = static_cast<int>(bits >> 52);
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  int e;
  if (biased == 0) {
    e = -1074;
  } else {
    m |= std::uint64_t{1} << 52;
    e = biased - 1075;
  }
  if (m == 0) {
    d.SetZero(places);
    return;
  }
  const int tz = std::countr_zero(m);
  m >>= tz;
  e += tz;

  // Fast path: integer arithmetic for values below 2^64 and up to 19 places.
  if (places <= 19 && (e < 0 || std::bit_width(m) + e <= 64)) {
    std::uint64_t ip;
    std::uint64_t fq = 0;
    if (e >= 0) {
      ip = m << e;
    } else {
      const int s = -e;
      std::uint64_t f;
      if (s < 64) {
        ip = m >> s;
        f = m & ((std::uint64_t{1} << s) - 1);
      } else {
        ip = 0;
        f = m;
      }
      // f / 2^s is the fraction; scale it by 10^places and round.
      // f < 2^min(s, 53), 10^places < 2^64: the product fits in 128 bits.
      if (s < 118) {
        const unsigned __int128 p = static_cast<unsigned __int128>(f) * kPow10[places];
        fq = static_cast<std::uint64_t>(p >> s);
        const unsigned __int128 rem = p & ((static_cast<unsigned __int128>(1) << s) - 1);
        if (rem >= (static_cast<unsigned __int128>(1) << (s - 1))) ++fq;
      }
      // else: the value is below 2^53 / 2^118 * 10^19 < 0.5 units of the last place.
      if (fq == kPow10[places]) {
        fq = 0;
        ++ip;
      }
    }
    if (ip != 0) {
      auto r = std::to_chars(d.int_buf, d.int_buf + sizeof d.int_buf, ip);
      d.integer = std::string_view(d.int_buf, static_cast<std::size_t>(r.ptr - d.int_buf));
    } else {
      d.integer = {};
    }
    char* end = d.frac_buf + places;
    for (char* p = end; p != d.frac_buf; fq /= 10) *--p = static_cast<char>('0' + fq % 10);
    d.fraction = std::string_view(d.frac_buf, static_cast<std::size_t>(places));
    return;
  }

  // General path: std::to_chars; on an exact tie take the one extra (exact)
  // digit and round away from zero by hand.
  const bool tie = e < 0 && -e == places + 1;
  const int precision = tie ? places + 1 : places;
  std::string buf(static_cast<std::size_t>(precision) + 330, '\0');
  auto r =
      std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::fixed, precision);
  buf.resize(static_cast<std::size_t>(r.ptr - buf.data()));
  const std::size_t point = buf.find('.');
  std::string integer = buf.substr(0, point);
  std::string fraction = point == std::string::npos ? std::string() : buf.substr(point + 1);
  if (tie) {
    fraction.pop_back();  // the final "5"
    if (IncrementDigits(fraction) && IncrementDigits(integer)) integer.insert(0, 1, '1');
  }
  const std::size_t nz = integer.find_first_not_of('0');
  d.long_int = nz == std::string::npos ? std::string() : integer.substr(nz);
  d.long_frac = std::move(fraction);
  d.integer = d.long_int;
  d.fraction = d.long_frac;
}

// The general form used for an empty pattern: the shortest text that reads
// back to the value, at single precision when the value is exactly a single.
void AppendGeneral(std::string& out, double a) {
  char buf[64];
  std::to_chars_result r;
  const float f = static_cast<float>(a);
  const bool single = static_cast<double>(f) == a;
  if (a >= 1e15 || a < 1e-5) {
    r = single ? std::to_chars(buf, buf + sizeof buf, f, std::chars_format::scientific)
               : std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
  } else {
    r = single ? std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed)
               : std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed);
  }
  out.append(buf, r.ptr);
}

// Writes the laid-out number at `p` and returns the end. Every pattern
// character gives at most one output character, apart from the integer
// digits that have no slot of their own, so the caller reserves
// pattern length + integer digits (+ 1 for a sign).
char* Layout(char* p, const Section& s, const Digits& d) {
  const int len = static_cast<int>(d.integer.size());
  const int min_digits = s.first_int_zero < 0 ? 0 : s.int_slots - s.first_int_zero;
  const int count = len > min_digits ? len : min_digits;
  // Digit k (0 = leftmost) of the integer part, zero-padded to `count`.
  auto int_digit = [&](int k) { return k < count - len ? '0' : d.integer[k - (count - len)]; };

  int last_frac = s.last_frac_zero;
  for (int k = static_cast<int>(d.fraction.size()) - 1; k > last_frac; --k) {
    if (d.fraction[k] != '0') {
      last_frac = k;
      break;
    }
  }

  auto put_integer_without_slots = [&] {
    for (int k = 0; k < count; ++k) *p++ = int_digit(k);
  };

  const std::string_view t = s.text;
  int slot = 0;
  int frac = 0;
  bool in_fraction = false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '\\') {
      if (++i < t.size()) *p++ = t[i];
      continue;
    }
    if (!in_fraction && c == '.') {
      if (s.int_slots == 0) put_integer_without_slots();
      *p++ = '.';
      in_fraction = true;
    } else if (c == '0' || c == '#') {
      if (in_fraction) {
        if (frac <= last_frac) *p++ = d.fraction[frac];
        ++frac;
      } else {
        if (slot == 0) {
          for (int k = 0; k < count - s.int_slots; ++k) *p++ = int_digit(k);
        }
        const int from_right = s.int_slots - 1 - slot;
        if (from_right < count) *p++ = int_digit(count - 1 - from_right);
        ++slot;
      }
    } else {
      *p++ = c;
    }
  }
  if (!s.has_point && s.int_slots == 0) put_integer_without_slots();
  return p;
}

// ---------------------------------------------------------------------------
// Date patterns
// ---------------------------------------------------------------------------

constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
constexpr const char* kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (Lower(text[at + i]) != word[i]) return false;
  }
  return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && StartsWithNoCase(a, 0, b);
}

// Days since 1 January 1970 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, int m, int d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int Weekday(const DateTime& w) {  // 0 = Sunday
  const long long days = DaysFromCivil(w.year, w.month, w.day);
  return static_cast<int>(((days % 7) + 7 + 4) % 7);  // 1 January 1970 was a Thursday
}

void AppendPadded(std::string& out, long long v, int width) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v < 0 ? -v : v);
  if (v < 0) out.push_back('-');
  for (int n = static_cast<int>(r.ptr - buf); n < width; ++n) out.push_back('0');
  out.append(buf, r.ptr);
}

enum class Tok { kLiteral, kDay, kMonth, kYear, kHour, kMinute, kSecond, kAmPm };

struct Token {
  Tok kind;
  std::size_t pos;  // in the pattern
  std::size_t len;  // length in the pattern (a literal: one character)
};

std::string_view NamedDateFormat(std::string_view pattern) {
  if (EqualsNoCase(pattern, "long date")) return "dddd, mmmm dd, yyyy";
  if (EqualsNoCase(pattern, "medium date")) return "dd-mmm-yy";
  if (EqualsNoCase(pattern, "short date")) return "m/d/yyyy";
  if (EqualsNoCase(pattern, "long time")) return "h:mm:ss AM/PM";
  if (EqualsNoCase(pattern, "medium time")) return "hh:mm AM/PM";
  if (EqualsNoCase(pattern, "short time")) return "hh:mm";
  return pattern;
}

}  // namespace

std::string FormatNumber(double value, std::string_view pattern) {
  std::string out;
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

  std::string_view first, second;
  const bool has_second = SplitSections(pattern, first, second) && !second.empty();
  const bool negative = std::signbit(value);
  const double a = std::fabs(value);

  std::string_view chosen = negative && has_second ? second : first;
  if (chosen.empty()) {  // general form
    if (a == 0.0) return "0";
    if (negative) out.push_back('-');
    AppendGeneral(out, a);
    return out;
  }
  Section s = Measure(chosen);
  Digits d;
  RoundDigits(a, s.frac_slots, d);
  bool minus = negative && !has_second;
  if (negative && d.IsZero()) {
    // Rounds to zero: written as zero by the first section, without a sign.
    minus = false;
    if (has_second) {
      if (first.empty()) return "0";
      s = Measure(first);
      d.SetZero(s.frac_slots);
    }
  }
  out.resize(1 + s.text.size() + d.integer.size());
  char* p = out.data();
  if (minus) *p++ = '-';
  p = Layout(p, s, d);
  out.resize(static_cast<std::size_t>(p - out.data()));
  return out;
}

std::string FormatDate(const DateTime& when, std::string_view pattern) {
  const std::string_view named = NamedDateFormat(pattern);
  if (named.data() != pattern.data()) return FormatDate(when, named);
  if (EqualsNoCase(pattern, "general date")) {
    const bool has_date = !(when.year == 1899 && when.month == 12 && when.day == 30);
    const bool has_time = when.hour != 0 || when.minute != 0 || when.second != 0;
    if (has_date && has_time) return FormatDate(when, "m/d/yyyy h:mm:ss AM/PM");
    if (has_time) return FormatDate(when, "h:mm:ss AM/PM");
    return FormatDate(when, "m/d/yyyy");
  }

  // Tokens first: whether "m" means minutes depends on its neighbours, and
  // the hour depends on whether the pattern holds an AM/PM marker.
  std::vector<Token> toks;
  toks.reserve(pattern.size());
  bool twelve_hour = false;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = Lower(pattern[i]);
    if (c == '\\') {
      if (i + 1 < pattern.size()) toks.push_back({Tok::kLiteral, i + 1, 1});
      i += 2;
      continue;
    }
    if (StartsWithNoCase(pattern, i, "am/pm")) {
      toks.push_back({Tok::kAmPm, i, 5});
      twelve_hour = true;
      i += 5;
      continue;
    }
    if (StartsWithNoCase(pattern, i, "a/p")) {
      toks.push_back({Tok::kAmPm, i, 3});
      twelve_hour = true;
      i += 3;
      continue;
    }
    Tok kind;
    switch (c) {
      case 'd': kind = Tok::kDay; break;
      case 'm': kind = Tok::kMonth; break;
      case 'y': kind = Tok::kYear; break;
      case 'h': kind = Tok::kHour; break;
      case 'n': kind = Tok::kMinute; break;
      case 's': kind = Tok::kSecond; break;
      default:
        toks.push_back({Tok::kLiteral, i, 1});
        ++i;
        continue;
    }
    std::size_t j = i + 1;
    while (j < pattern.size() && Lower(pattern[j]) == c) ++j;
    toks.push_back({kind, i, j - i});
    i = j;
  }

  // "m" or "mm" right after an hour or right before seconds means minutes.
  for (std::size_t k = 0; k < toks.size(); ++k) {
    if (toks[k].kind != Tok::kMonth || toks[k].len > 2) continue;
    Tok prev = Tok::kLiteral, next = Tok::kLiteral;
    for (std::size_t p = k; p-- > 0;) {
      if (toks[p].kind != Tok::kLiteral && toks[p].kind != Tok::kAmPm) {
        prev = toks[p].kind;
        break;
      }
    }
    for (std::size_t p = k + 1; p < toks.size(); ++p) {
      if (toks[p].kind != Tok::kLiteral && toks[p].kind != Tok::kAmPm) {
        next = toks[p].kind;
        break;
      }
    }
    if (prev == Tok::kHour || next == Tok::kSecond) toks[k].kind = Tok::kMinute;
  }

  std::string out;
  out.reserve(pattern.size() + 16);
  const bool month_ok = when.month >= 1 && when.month <= 12;
  for (const Token& t : toks) {
    const int two = t.len >= 2 ? 2 : 1;
    switch (t.kind) {
      case Tok::kLiteral: out.push_back(pattern[t.pos]); break;
      case Tok::kDay:
        if (t.len <= 2) {
          AppendPadded(out, when.day, two);
        } else if (month_ok) {
          const char* name = kDayNames[Weekday(when)];
          out.append(name, t.len == 3 ? 3 : std::strlen(name));
        }
        break;
      case Tok::kMonth:
        if (t.len <= 2) {
          AppendPadded(out, when.month, two);
        } else if (month_ok) {
          const char* name = kMonthNames[when.month - 1];
          out.append(name, t.len == 3 ? 3 : std::strlen(name));
        }
        break;
      case Tok::kYear:
        if (t.len <= 2) {
          AppendPadded(out, ((when.year % 100) + 100) % 100, 2);
        } else {
          AppendPadded(out, when.year, 4);
        }
        break;
      case Tok::kHour: {
        int h = when.hour;
        if (twelve_hour) {
          h %= 12;
          if (h == 0) h = 12;
        }
        AppendPadded(out, h, two);
        break;
      }
      case Tok::kMinute: AppendPadded(out, when.minute, two); break;
      case Tok::kSecond: AppendPadded(out, when.second, two); break;
      case Tok::kAmPm: {
        const bool pm = when.hour >= 12;
        if (t.len == 5) {
          out.append(pattern.substr(t.pos + (pm ? 3 : 0), 2));
        } else {
          out.push_back(pattern[t.pos + (pm ? 2 : 0)]);
        }
        break;
      }
    }
  }
  return out;
}

}  // namespace qbx::format
