// Reading a tool path through a window of a few bytes: every record, fault,
// message and offset is that of the whole text read at once.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/format/number_parse.h"
#include "platform/toolpath/toolpath_file.h"

namespace qbx::toolpath {
namespace {

// A text handed out a few bytes at a time, as a slow file would; fails
// after failAt bytes when that is given.
class PieceSource : public ByteSource {
 public:
  PieceSource(std::string_view text, std::size_t step, long long failAt = -1)
      : text_(text), step_(step), failAt_(failAt) {}
  long long Read(char* into, std::size_t max) override {
    if (failAt_ >= 0 && static_cast<long long>(at_) >= failAt_) return -1;
    std::size_t n = std::min({max, step_, text_.size() - at_});
    if (failAt_ >= 0) n = std::min<std::size_t>(n, static_cast<std::size_t>(failAt_) - at_);
    std::memcpy(into, text_.data() + at_, n);
    at_ += n;
    return static_cast<long long>(n);
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t step_;
  long long failAt_;
};

struct Outcome {
  std::vector<std::string> records;  // each record's fields, as text
  ReadOutcome last = ReadOutcome::kRecord;
  std::string fault;
  long recordNumber = 0;
  std::vector<std::uint64_t> offsets;
};

std::string Fields(const ToolpathRecord& r) {
  return std::to_string(r.code) + " " + std::to_string(r.x) + " " + std::to_string(r.y) + " " +
         std::to_string(r.z) + " " + std::to_string(r.feed) + " " + std::to_string(r.retractZ) +
         " " + std::to_string(r.peckDepth) + " " + std::to_string(r.centerX) + " " +
         std::to_string(r.centerY);
}

Outcome ReadThrough(ToolpathReader& reader) {
  Outcome out;
  ToolpathRecord r;
  while ((out.last = reader.Next(r)) == ReadOutcome::kRecord) {
    out.records.push_back(Fields(r));
    out.offsets.push_back(reader.Offset());
  }
  if (out.last == ReadOutcome::kFault) out.fault = reader.Fault().Describe();
  out.recordNumber = reader.RecordNumber();
  return out;
}

void ExpectSame(const Outcome& a, const Outcome& b) {
  EXPECT_EQ(a.records, b.records);
  EXPECT_EQ(a.last, b.last);
  EXPECT_EQ(a.fault, b.fault);
  EXPECT_EQ(a.recordNumber, b.recordNumber);
  EXPECT_EQ(a.offsets, b.offsets);
}

TEST(ToolpathReaderWindow, EveryTextReadsAsWholeWhateverTheWindowAndPieces) {
  const std::string longField = "1 1 2 3 " + std::string(3000, '7') + "\r\n";
  const std::string texts[] = {
      "0 1.5 -0.5 0.1 0\r\n2 2 0 -0.25 12.5 1 0\r\n83 3 4 -1 5 0.1 0.25\r\n-999.0\r\n",
      "\xEF\xBB\xBF 1  0.5 0.25 -0.1 7.0\r\n 81 1.0 2.0 -0.5 4.0 0.1 0.0\r\n80 1.0 2.0 -0.5 4.0\r\n",
      "1,1,2,3,4\r\n1 1 2\r\n 3 4 5 6\r\n",     // fields split over lines and commas
      "1 1 1 1 1\r\n\x1a 1 2 3 4 5\r\n",        // a DOS end mark ends the text
      "0 1 2 3 0\r\n1 1 2.5.1 3 4\r\n",         // a field that is not a number
      "0 1 2 3 0\r\n1 1 2 3\r\n",               // the text ends inside a record
      ",1 1 1 1 1\r\n",                         // an empty first field
      "1 1 2 3 4\r\n,,1 1 1 1 1\r\n",           // two commas where a code would start
      "1 1 1 1 1\r\n \r\n  \n",
      longField + "1 1 1 1 1\r\n",              // a field longer than the window
      "1 1 2 3 " + std::string(100, 'A') + "\r\n",
      "",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 60));
    ToolpathReader whole(text);
    const Outcome expected = ReadThrough(whole);
    for (std::size_t window : {std::size_t{4}, std::size_t{5}, std::size_t{16}, kReadWindowBytes}) {
      for (std::size_t step : {std::size_t{1}, std::size_t{3}, std::size_t{1000}}) {
        SCOPED_TRACE(std::to_string(window) + " " + std::to_string(step));
        PieceSource source(text, step);
        ToolpathReader reader(source, window);
        ExpectSame(ReadThrough(reader), expected);
      }
    }
  }
}

// A file that cannot be read further is a fault of the record being read,
// never the end of the tool path.
TEST(ToolpathReaderWindow, AReadFailureIsAFaultNotTheEnd) {
  const std::string text = "0 1 2 3 0\r\n1 4 5 6 7\r\n-999.0\r\n";
  struct Case {
    long long failAt;
    long records;
    const char* fault;
  } cases[] = {
      {11, 1, "record 2, field code: cannot be read: the file cannot be read further"},
      {15, 1, "record 2, field Y: cannot be read: the file cannot be read further"},
  };
  for (const Case& c : cases) {
    PieceSource source(text, 4, c.failAt);
    ToolpathReader reader(source, 8);
    const Outcome out = ReadThrough(reader);
    EXPECT_EQ(out.last, ReadOutcome::kFault) << c.failAt;
    EXPECT_EQ(static_cast<long>(out.records.size()), c.records);
    EXPECT_EQ(out.fault, c.fault);
  }
}

// The number reader's quick path for plain decimals gives the correctly
// rounded value that the general conversion gives, for floats (halfway
// cases included) and doubles.
TEST(NumberParse, PlainDecimalsReadExactlyAsTheGeneralConversion) {
  std::mt19937_64 random(7);
  const auto general = [](const std::string& text, auto& value) {
    const bool negative = text[0] == '-';
    const char* begin = text.data() + (negative ? 1 : 0);
    std::from_chars(begin, text.data() + text.size(), value);
    if (negative) value = -value;
  };
  std::vector<std::string> tokens = {"0", "-0", "-0.0000", "12.0", "0.1", "16777217",
                                     "16777219", "0.30000001192092896", "1.00000005960464477",
                                     "33554435", "999999999999999", "0.0000000000000000000001"};
  for (int i = 0; i < 400000; ++i) {
    const int decimals = static_cast<int>(random() % 10);
    const long long units = static_cast<long long>(random() % 2000000000000ULL) - 1000000000000LL;
    std::string text = std::to_string(units / 100000000) ;
    if (decimals > 0) {
      std::string fraction = std::to_string(llabs(units) % 100000000 + 100000000).substr(1);
      fraction.resize(static_cast<std::size_t>(decimals), '5');
      text += "." + fraction;
    }
    if (units < 0 && text[0] != '-') text = "-" + text;
    tokens.push_back(text);
  }
  // Floats halfway between two neighbours: 2^24 + odd, and m.5 ulp forms.
  for (int i = 0; i < 20000; ++i) {
    const float f = std::ldexp(1.0f + static_cast<float>(random() % 8388608) / 8388608.0f,
                               static_cast<int>(random() % 40) - 20);
    const double half = (static_cast<double>(f) + static_cast<double>(std::nextafter(f, 1e30f))) / 2;
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, half, std::chars_format::fixed);
    (void)ec;
    tokens.emplace_back(buffer, end);
  }
  for (const std::string& token : tokens) {
    float quick = 0, slow = 0;
    double quickD = 0, slowD = 0;
    ASSERT_EQ(format::ParseNumber(token, quick), format::NumberStatus::kOk) << token;
    ASSERT_EQ(format::ParseNumber(token, quickD), format::NumberStatus::kOk) << token;
    general(token, slow);
    general(token, slowD);
    ASSERT_EQ(std::memcmp(&quick, &slow, sizeof quick), 0) << token;
    ASSERT_EQ(std::memcmp(&quickD, &slowD, sizeof quickD), 0) << token;
  }
}

}  // namespace
}  // namespace qbx::toolpath
