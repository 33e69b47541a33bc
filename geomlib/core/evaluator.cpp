#include "geomlib/core/evaluator.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <system_error>

#include "geomlib/core/float_ops.h"
#include "geomlib/core/library_state.h"

// A recursive-descent parser that computes while it reads. Every value is a
// single-precision float; each operator, function and number is computed in
// extended precision and rounded to single precision when it is stored.
//
// Failures never raise: they leave an error code (syntax) or one of the
// process-wide condition flags (undefined, too large, complex, division by
// zero). A level of the grammar that finds the evaluation not ready (an error
// code or a condition already set) yields 0 without reading further. Operators
// and functions are still applied to such a 0 (a "1/" divides by zero), which
// is the behaviour the field messages were built around: a condition always
// wins over a syntax code.

namespace qbx::geomlib {
namespace {

constexpr char kEndMark = '\r';

// Nesting limit for brackets and function arguments. An operand nested deeper
// than this is refused with code 3 (as an unclosed bracket) at its position,
// so that hostile input cannot exhaust the stack.
constexpr int kMaxNesting = 256;

// Longest text EvaluateExpression accepts; positions must fit 32 bits.
constexpr std::size_t kMaxExpressionText = std::size_t{1} << 30;

// Texts up to this length are copied on the stack when a "%" is removed.
constexpr std::size_t kStackText = 512;

constexpr float kMillimetreFactor = 0.03937008f;
constexpr Extended kPi = 3.141592653589793238462643383279502884L;
constexpr Extended kTwoTo63 = 9223372036854775808.0L;
constexpr Extended kLimit = 1e37L;

// Character classes.
enum : uint8_t {
  kAllowed = 1,
  kDigit = 2,
  kLetter = 4,
  kOpener = 8,
  kCloser = 16,
  kOperator = 32,
  kStarter = 64,  // starts an operand: implicit multiplication
};

constexpr std::array<uint8_t, 256> MakeClasses() {
  std::array<uint8_t, 256> t{};
  t[static_cast<uint8_t>(kEndMark)] = kAllowed;
  t[' '] = kAllowed;
  t['!'] = kAllowed;
  t['.'] = kAllowed | kStarter;
  for (int c = '0'; c <= '9'; ++c) t[c] = kAllowed | kDigit | kStarter;
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = kAllowed | kLetter | kStarter;
  for (char c : {'(', '[', '{'}) t[static_cast<uint8_t>(c)] = kAllowed | kOpener | kStarter;
  for (char c : {')', ']', '}'}) t[static_cast<uint8_t>(c)] = kAllowed | kCloser;
  for (char c : {'*', '+', '-', '/', '^'}) t[static_cast<uint8_t>(c)] = kAllowed | kOperator;
  return t;
}
constexpr std::array<uint8_t, 256> kClasses = MakeClasses();

inline bool Is(char c, uint8_t cls) { return (kClasses[static_cast<uint8_t>(c)] & cls) != 0; }

// The name table, searched in this order: the first entry that equals the
// characters at the current position wins (SQRT before SQR, SINH before SIN).
enum NameId {
  kPI, kABS, kSQRT, kSQR, kLN, kLOG, kEXP, kFACT, kSINH, kCOSH, kTANH, kSECH, kCSCH, kCOTH,
  kRD, kDR, kFT, kINT, kSIN, kCOS, kTAN, kSEC, kCSC, kCOT, kASIN, kACOS, kATAN, kNameCount
};

struct Name {
  std::string_view text;
  bool takesArgument;
};

constexpr Name kNames[kNameCount] = {
    {"PI", false},  {"ABS", true},  {"SQRT", true}, {"SQR", true},  {"LN", true},
    {"LOG", true},  {"EXP", true},  {"FACT", true}, {"SINH", true}, {"COSH", true},
    {"TANH", true}, {"SECH", true}, {"CSCH", true}, {"COTH", true}, {"RD", false},
    {"DR", false},  {"FT", false},  {"INT", true},  {"SIN", true},  {"COS", true},
    {"TAN", true},  {"SEC", true},  {"CSC", true},  {"COT", true},  {"ASIN", true},
    {"ACOS", true}, {"ATAN", true},
};

// Sine and cosine give 0 from 2^63 on, where the hardware reduction stops.
Extended Sine(Extended x) { return std::fabs(x) >= kTwoTo63 ? 0.0L : std::sin(x); }
Extended Cosine(Extended x) { return std::fabs(x) >= kTwoTo63 ? 0.0L : std::cos(x); }

// Powers of ten that are exact in extended precision (5^27 < 2^64).
constexpr int kExactPow10 = 27;
constexpr std::array<Extended, kExactPow10 + 1> MakePow10() {
  std::array<Extended, kExactPow10 + 1> p{};
  Extended v = 1;
  for (int i = 0; i <= kExactPow10; ++i) {
    p[i] = v;
    v *= 10;
  }
  return p;
}
constexpr std::array<Extended, kExactPow10 + 1> kPow10 = MakePow10();

// Fast exact conversion of digits[.digits][E[+-]digits] when at most 19
// significant digits and a small decimal exponent: one correctly rounded
// extended operation, the same result as the general conversion. Returns
// false when the text needs the general conversion (or is malformed).
bool FastDecimal(const char* s, const char* end, Extended& out) {
  uint64_t mantissa = 0;
  int significant = 0;
  int exponent = 0;
  bool anyDigit = false;
  const char* p = s;
  for (; p != end && *p >= '0' && *p <= '9'; ++p) {
    anyDigit = true;
    if (mantissa == 0 && *p == '0') continue;
    if (++significant > 19) return false;
    mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
  }
  if (p != end && *p == '.') {
    for (++p; p != end && *p >= '0' && *p <= '9'; ++p) {
      anyDigit = true;
      --exponent;
      if (mantissa == 0 && *p == '0') continue;
      if (++significant > 19) return false;
      mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
    }
  }
  if (!anyDigit) return false;
  if (p != end && *p == 'E') {
    ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    if (p == end) return false;
    int e = 0;
    for (; p != end && *p >= '0' && *p <= '9'; ++p) {
      if (e > 100000) return false;
      e = e * 10 + (*p - '0');
    }
    exponent += negative ? -e : e;
  }
  if (p != end) return false;
  if (mantissa == 0) {
    out = 0;
    return true;
  }
  if (exponent < -kExactPow10 || exponent > kExactPow10) return false;
  const Extended m = static_cast<Extended>(mantissa);
  out = exponent >= 0 ? m * kPow10[exponent] : m / kPow10[-exponent];
  return true;
}

// For a decimal text that the general conversion found out of range: true
// when its magnitude is large (overflow), false when it is tiny (underflow).
bool DecimalIsLarge(const char* s, const char* end) {
  // Decimal order of the first significant digit: the count of integer digits
  // from it on, or minus the count of zeros after the point before it.
  long long order = 0;
  bool significant = false;
  bool fraction = false;
  const char* p = s;
  for (; p != end && ((*p >= '0' && *p <= '9') || *p == '.'); ++p) {
    if (*p == '.') {
      fraction = true;
    } else if (!significant && *p == '0') {
      if (fraction) --order;
    } else {
      significant = true;
      if (!fraction) ++order;
    }
  }
  long long e = 0;
  if (p != end && *p == 'E') {
    ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    for (; p != end && *p >= '0' && *p <= '9'; ++p) {
      if (e < 1000000000LL) e = e * 10 + (*p - '0');
    }
    if (negative) e = -e;
  }
  return order + e > 0;
}

class Parser {
 public:
  Parser(std::string_view text, EvaluatorConditions& conditions)
      : text_(text), length_(static_cast<int32_t>(text.size())), c_(conditions) {}

  float Run(int32_t& error, int32_t& position);

 private:
  bool Ready() const {
    return error_ == 0 && c_.defined && !c_.tooLarge && !c_.complex && !c_.divisionByZero;
  }

  // Reads the next character: past the end it is the end mark; characters
  // outside the allowed set set code 1 and reading goes on; blanks are skipped.
  void Next() {
    ++pos_;
    ch_ = pos_ <= length_ ? text_[static_cast<std::size_t>(pos_ - 1)] : kEndMark;
    if (ch_ == ' ') SkipBlanks();
    if (!Is(ch_, kAllowed)) error_ = kEvalIllegalCharacter;
  }

  // Moves from a blank to the next character that is not one; fields come
  // padded with long runs of blanks, so they are passed eight at a time.
  void SkipBlanks() {
    constexpr uint64_t kEightBlanks = 0x2020202020202020ULL;
    std::size_t i = static_cast<std::size_t>(pos_);  // index after the blank
    const std::size_t n = text_.size();
    while (i + 8 <= n) {
      uint64_t word;
      std::memcpy(&word, text_.data() + i, sizeof word);
      if (word != kEightBlanks) break;
      i += 8;
    }
    while (i < n && text_[i] == ' ') ++i;
    pos_ = static_cast<int32_t>(i) + 1;
    ch_ = i < n ? text_[i] : kEndMark;
  }

  // Makes the current character a "*" and steps back, so that the next read
  // finds the character again as the start of the right operand.
  void ImplicitMultiplication() {
    ch_ = '*';
    --pos_;
  }

  // Rounds an extended result to single precision. No value is ever infinite
  // or NaN: an overflow of the single range is "too large", a NaN "undefined".
  float Keep(Extended v) {
    // From here on the rounding to single precision would give infinity.
    constexpr Extended kSingleOverflow = 0x1.ffffffp127L;
    if (std::isnan(v)) {
      c_.defined = false;
      return 0.0f;
    }
    if (std::fabs(v) >= kSingleOverflow) {
      c_.tooLarge = true;
      return 0.0f;
    }
    return Store(v);
  }

  void CheckOverflow(char op, Extended x, Extended y);
  float Sum();
  float Term();
  float Power();
  float Unary();
  float Factor();
  float Number();
  float Bracket();
  float Raise(float base, float exponent);
  float Factorial(float v);
  float Apply(int name, float argument);
  int FindName() const;

  std::string_view text_;
  int32_t length_;
  EvaluatorConditions& c_;
  int32_t pos_ = 0;
  char ch_ = kEndMark;
  int32_t error_ = 0;
  bool* argumentFlag_ = nullptr;
  int depth_ = 0;
};

// Decides whether an operation would leave the allowed range before it is
// carried out. The too-large condition only ever becomes set here: once an
// earlier step has overflowed, no later range check may clear it again, or a
// failed evaluation would read as a valid 0.
void Parser::CheckOverflow(char op, Extended x, Extended y) {
  bool large = false;
  switch (op) {
    case '*':
      large = std::fabs(x) > 1 && std::fabs(y) > kLimit / std::fabs(x);
      break;
    case '+':
      large = y > 0 ? x > kLimit - y : x < -kLimit - y;
      break;
    case '-':
      large = y < 0 ? x > kLimit + y : x < -kLimit + y;
      break;
    case '/':
      large = y == 0 || (std::fabs(x) > 1 && std::fabs(1 / y) > kLimit / std::fabs(x));
      break;
    default:
      large = true;
      break;
  }
  if (large) c_.tooLarge = true;
}

// Sum: [+|-] term { (+|-) term }. A leading "-" negates the first term.
float Parser::Sum() {
  if (!Ready()) return 0.0f;
  bool argumentFlag = false;
  bool* const outer = argumentFlag_;
  argumentFlag_ = &argumentFlag;

  bool negate = false;
  if (ch_ == '+' || ch_ == '-') {
    negate = ch_ == '-';
    Next();
  }
  float value = Term();
  if (negate) value = -value;
  while (ch_ == '+' || ch_ == '-') {
    const char op = ch_;
    Next();
    const float right = Term();
    CheckOverflow(op, value, right);
    if (c_.tooLarge) {
      value = 0.0f;
    } else {
      const Extended x = value;
      value = Keep(op == '+' ? x + right : x - right);
    }
  }
  argumentFlag_ = outer;
  return value;
}

// Term: power { (*|/) power }, with implicit multiplication when an operand
// follows directly (2PI, 3(4+1), 2 SIN 1).
float Parser::Term() {
  if (!Ready()) return 0.0f;
  float value = Power();
  if (Ready() && Is(ch_, kStarter)) ImplicitMultiplication();
  while (ch_ == '*' || ch_ == '/') {
    const char op = ch_;
    Next();
    const float right = Power();
    if (op == '/' && right == 0) {
      c_.divisionByZero = true;
      value = 0.0f;
    } else {
      CheckOverflow(op, value, right);
      if (c_.tooLarge) {
        value = 0.0f;
      } else {
        const Extended x = value;
        value = Keep(op == '*' ? x * right : x / right);
      }
    }
    if (Ready() && Is(ch_, kStarter)) ImplicitMultiplication();
  }
  return value;
}

// Power: unary { ^ unary }, left-associative (2^3^2 is 64).
float Parser::Power() {
  if (!Ready()) return 0.0f;
  float value = Unary();
  while (ch_ == '^') {
    Next();
    const float exponent = Unary();
    value = Raise(value, exponent);
  }
  return value;
}

float Parser::Raise(float base, float exponent) {
  const Extended b = base;
  const Extended e = exponent;
  if (b < 0 && e != std::trunc(e)) {
    c_.complex = true;
    return 0.0f;
  }
  if (b == 0) {
    if (e > 0) return 0.0f;
    if (e == 0) return 1.0f;
    c_.divisionByZero = true;
    return 0.0f;
  }
  const Extended logBase = std::log(std::fabs(b));
  CheckOverflow('*', logBase, e);
  if (c_.tooLarge) return 0.0f;
  const Extended t = e * logBase;
  if (t > 85) {
    c_.tooLarge = true;
    return 0.0f;
  }
  Extended r = std::exp(t);
  if (b < 0 && std::fmod(std::trunc(std::fabs(e)), 2.0L) == 1) r = -r;
  return Keep(r);
}

// Unary: a "-" before a factor negates it (3*-2, 2^-1). A "+" is accepted
// only at the start of a sum.
float Parser::Unary() {
  if (!Ready()) return 0.0f;
  if (ch_ == '-') {
    Next();
    return -Factor();
  }
  return Factor();
}

int Parser::FindName() const {
  if (!Is(ch_, kLetter) || pos_ > length_) return -1;
  const std::string_view rest = text_.substr(static_cast<std::size_t>(pos_ - 1));
  for (int i = 0; i < kNameCount; ++i) {
    if (rest.substr(0, kNames[i].text.size()) == kNames[i].text) return i;
  }
  return -1;
}

float Parser::Factor() {
  if (!Ready()) return 0.0f;
  if (depth_ >= kMaxNesting) {
    error_ = kEvalParenthesis;
    return 0.0f;
  }
  struct DepthGuard {
    int& d;
    explicit DepthGuard(int& depth) : d(depth) { ++d; }
    ~DepthGuard() { --d; }
  } guard(depth_);

  if (Is(ch_, kDigit) || ch_ == '.' || Is(ch_, kOpener)) {
    float value = Is(ch_, kOpener) ? Bracket() : Number();
    if (Ready() && !*argumentFlag_ && ch_ == '!') {
      value = Factorial(value);
      Next();
    }
    return value;
  }

  const int name = FindName();
  if (name >= 0) {
    pos_ += static_cast<int32_t>(kNames[name].text.size()) - 1;
    Next();
    if (!kNames[name].takesArgument) return Apply(name, 0.0f);
    *argumentFlag_ = true;
    const float argument = Factor();
    float value = Apply(name, argument);
    *argumentFlag_ = false;
    if (ch_ == '!') {
      value = Factorial(value);
      Next();
    }
    return value;
  }
  if (Ready()) error_ = Is(ch_, kLetter) ? kEvalIllegalFunction : kEvalSyntax;
  return 0.0f;
}

// Bracket: an opener, a sum and a closer of any kind ("(2]" is accepted).
float Parser::Bracket() {
  Next();
  const float value = Sum();
  if (!Ready() || !Is(ch_, kCloser)) {
    error_ = kEvalParenthesis;
    return value;
  }
  Next();
  // (2)3 is 6: an operand directly after the closer multiplies.
  if (Ready() && ch_ != kEndMark && ch_ != '!' && !Is(ch_, kCloser | kOperator | kOpener)) {
    ImplicitMultiplication();
  }
  return value;
}

// Number: digits [. digits] [E [+|-] digits]. "E" followed by "X" is left to
// begin a name (2EXP(1) is 2 x EXP(1)). Blanks inside are ignored.
float Parser::Number() {
  const int32_t start = pos_;
  int32_t last = start;  // position of the number's last character so far
  auto take = [&] {
    last = pos_;
    Next();
  };
  while (Is(ch_, kDigit)) take();
  if (ch_ == '.') {
    take();
    while (Is(ch_, kDigit)) take();
  }
  if (ch_ == 'E') {
    const int32_t ePos = pos_;
    const int32_t beforeE = last;
    take();
    if (ch_ == 'X') {
      pos_ = ePos;
      ch_ = 'E';
      last = beforeE;
    } else if (Is(ch_, kDigit) || ch_ == '+' || ch_ == '-') {
      take();
      while (Is(ch_, kDigit)) take();
    } else {
      error_ = kEvalRealFormat;
    }
  }

  // The number's text runs from its first character to the one before the
  // current position (blanks after it aside); blanks are dropped and a bare
  // "." gets its "0".
  const std::string_view raw =
      text_.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(last - start + 1));

  char stackBuffer[128];
  std::string heapBuffer;
  char* buffer = stackBuffer;
  if (raw.size() + 2 > sizeof stackBuffer) {
    heapBuffer.resize(raw.size() + 2);
    buffer = heapBuffer.data();
  }
  std::size_t n = 0;
  bool addedZero = false;
  for (char c : raw) {
    if (c == ' ') continue;
    if (n == 0 && c == '.') {
      buffer[n++] = '0';
      addedZero = true;
    }
    buffer[n++] = c;
  }
  if (n > 0 && buffer[n - 1] == '.') buffer[n++] = '0';
  const char* const end = buffer + n;

  Extended v = 0;
  if (FastDecimal(buffer, end, v)) return Keep(v);

  const auto [ptr, ec] = std::from_chars(buffer, end, v);
  if (ec == std::errc::invalid_argument || ptr != end) {
    // The position moves to just after the first character the conversion
    // could not take, counted in the text as typed (blanks and the added
    // "0" do not count), so that the final step back marks that character.
    std::ptrdiff_t taken = ec == std::errc::invalid_argument ? 0 : ptr - buffer;
    if (addedZero && taken > 0) --taken;
    std::size_t i = 0;
    for (; i < raw.size(); ++i) {
      if (raw[i] == ' ') continue;
      if (taken == 0) break;
      --taken;
    }
    pos_ = start + static_cast<int32_t>(i) + 1;
    error_ = kEvalRealFormat;
    return 0.0f;
  }
  if (ec == std::errc::result_out_of_range) {
    if (DecimalIsLarge(buffer, end)) c_.tooLarge = true;
    return 0.0f;
  }
  return Keep(v);
}

// Factorial: undefined below 0, for a fractional part or above 32767; too
// large from 33 on; otherwise 1 x 2 x ... x n, rounded at each step.
float Parser::Factorial(float v) {
  if (v < 0 || v != std::trunc(v) || v > 32767) {
    c_.defined = false;
    return 0.0f;
  }
  if (v >= 33) {
    c_.tooLarge = true;
    return 0.0f;
  }
  const int n = static_cast<int>(v);
  float r = 1.0f;
  for (int i = 2; i <= n; ++i) r = Store(static_cast<Extended>(r) * i);
  return r;
}

float Parser::Apply(int name, float argument) {
  const Extended x = argument;
  switch (name) {
    case kPI: return 3.1415927f;
    case kRD: return 57.29578f;
    case kDR: return 0.01745329f;
    case kFT: return 12.0f;
    case kABS: return Keep(std::fabs(x));
    case kSQRT:
      if (x < 0) {
        c_.complex = true;
        return 0.0f;
      }
      return Keep(std::sqrt(x));
    case kSQR:
      if (std::fabs(x) >= 1e19L) {
        c_.tooLarge = true;
        return 0.0f;
      }
      return Keep(x * x);
    case kLN:
    case kLOG:
      if (x < 0) {
        c_.complex = true;
        return 0.0f;
      }
      if (x == 0) {
        c_.tooLarge = true;
        return 0.0f;
      }
      return Keep(name == kLN ? std::log(x) : std::log(x) / std::log(10.0L));
    case kEXP:
      if (std::fabs(x) >= 85) {
        if (x >= 0) c_.tooLarge = true;
        return 0.0f;
      }
      return Keep(std::exp(x));
    case kFACT: return Factorial(argument);
    case kSINH:
    case kCOSH:
      if (std::fabs(x) > 85) {
        c_.tooLarge = true;
        return 0.0f;
      }
      return Keep(name == kSINH ? std::sinh(x) : std::cosh(x));
    case kTANH: return Keep(std::tanh(x));
    case kSECH: return Keep(1 / std::cosh(x));
    case kCSCH:
    case kCOTH:
      if (x == 0) {
        c_.divisionByZero = true;
        return 0.0f;
      }
      return Keep(name == kCSCH ? 1 / std::sinh(x) : 1 / std::tanh(x));
    case kINT: return Keep(std::trunc(x));
    case kSIN: return Keep(Sine(x));
    case kCOS: return Keep(Cosine(x));
    case kTAN:
    case kSEC: {
      const Extended c = Cosine(x);
      if (c == 0) {
        c_.divisionByZero = true;
        return 0.0f;
      }
      return Keep(name == kTAN ? Sine(x) / c : 1 / c);
    }
    case kCSC:
    case kCOT: {
      const Extended s = Sine(x);
      if (s == 0) {
        c_.divisionByZero = true;
        return 0.0f;
      }
      return Keep(name == kCSC ? 1 / s : Cosine(x) / s);
    }
    case kASIN:
      if (std::fabs(x) > 1) {
        c_.complex = true;
        return 0.0f;
      }
      if (std::fabs(x) == 1) return Keep(x * kPi / 2);
      return Keep(std::asin(x));
    case kACOS: {
      if (std::fabs(x) > 1) {
        c_.complex = true;
        return 0.0f;
      }
      if (x == 0) return Keep(kPi / 2);
      if (x == 1) return 0.0f;
      if (x == -1) return Keep(kPi);
      Extended r = std::atan(std::sqrt(1 - x * x) / x);
      if (x < 0) r += kPi;
      return Keep(r);
    }
    case kATAN: return Keep(std::atan(x));
    default: return 0.0f;
  }
}

float Parser::Run(int32_t& error, int32_t& position) {
  error_ = kEvalOk;
  pos_ = 0;
  Next();
  float value = Sum();
  if (Ready() && ch_ != kEndMark) error_ = kEvalSyntax;

  // Conditions replace the code, in this order.
  if (!c_.defined) {
    error_ = kEvalUndefined;
  } else if (c_.tooLarge) {
    error_ = kEvalTooLarge;
  } else if (c_.complex) {
    error_ = kEvalComplex;
  } else if (c_.divisionByZero) {
    error_ = kEvalDivisionByZero;
  } else if (text_.find("..") != std::string_view::npos) {
    error_ = kEvalIllegalCharacter;
  }

  switch (error_) {
    case kEvalRealFormat:
    case kEvalUndefined:
    case kEvalTooLarge:
    case kEvalComplex:
    case kEvalDivisionByZero:
      --pos_;
      break;
    default:
      break;
  }
  if (error_ == kEvalOk) {
    pos_ = 0;
  } else {
    value = 0.0f;
  }
  if (c_.percent) value = Store(static_cast<Extended>(value) * kMillimetreFactor);

  error = error_;
  position = pos_;
  return value;
}

void ResetConditions(EvaluatorConditions& c) {
  c.defined = true;
  c.tooLarge = false;
  c.complex = false;
  c.divisionByZero = false;
  c.percent = false;
}

// Copies text and turns a..z into A..Z; no other byte changes. Works on
// eight bytes at a time, since fields arrive padded to their full width.
void UpperCaseCopy(std::string_view text, char* out) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    const uint64_t low7 = word & ~kHigh;
    const uint64_t fromA = low7 + (0x80 - 'a') * kOnes;     // high bit: >= 'a'
    const uint64_t pastZ = low7 + (0x80 - 'z' - 1) * kOnes;  // high bit: > 'z'
    const uint64_t lower = (fromA ^ pastZ) & ~word & kHigh;   // ASCII a..z only
    word ^= lower >> 2;                                       // clears bit 0x20
    std::memcpy(out + i, &word, sizeof word);
  }
  for (; i < text.size(); ++i) {
    const char c = text[i];
    out[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
}

}  // namespace

float EvaluateExpression(std::string_view text, int32_t& error, int32_t& position) {
  EvaluatorConditions& conditions = State().conditions;
  ResetConditions(conditions);
  if (text.size() > kMaxExpressionText) {
    error = kEvalIllegalCharacter;
    position = static_cast<int32_t>(kMaxExpressionText + 1);
    return 0.0f;
  }

  // The first "%" is the millimetre mark: it is removed and scales the
  // result; any further "%" is an illegal character.
  const std::size_t percent = text.find('%');
  if (percent == std::string_view::npos) return Parser(text, conditions).Run(error, position);

  conditions.percent = true;
  char stackText[kStackText];
  std::string heapText;
  char* copy = stackText;
  if (text.size() > kStackText) {
    heapText.resize(text.size());
    copy = heapText.data();
  }
  std::memcpy(copy, text.data(), percent);
  std::memcpy(copy + percent, text.data() + percent + 1, text.size() - percent - 1);
  return Parser(std::string_view(copy, text.size() - 1), conditions).Run(error, position);
}

EvalOutcome Eval(std::string_view text) {
  EvalOutcome out;
  if (text.size() > kEvalMaxText) {
    ResetConditions(State().conditions);
    out.error = kEvalIllegalCharacter;
    out.position = static_cast<int16_t>(kEvalMaxText + 1);
    return out;
  }
  char copy[kEvalMaxText];
  UpperCaseCopy(text, copy);
  int32_t error = 0;
  int32_t position = 0;
  out.value = EvaluateExpression(std::string_view(copy, text.size()), error, position);
  out.error = static_cast<int16_t>(error);
  out.position = static_cast<int16_t>(position);
  return out;
}

}  // namespace qbx::geomlib
