// Feeds arbitrary bytes to the stroke-font reader and the engraver: a damaged
// font and any arguments must give a status, never a crash, a hang or a row
// that is not a row.
//
// Input: byte 0 mirror flag (bit 0); bytes 1..40 the ten float arguments
// (width factor, start X, start Y, height, arc centre X, Y, radius, start
// angle, base angle, spacing); byte 41 the text's length L; L bytes of text;
// the rest is the font file.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "geomlib/core/engraver.h"
#include "geomlib/core/stroke_font.h"

namespace {

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "engrave_fuzz: %s\n", what);
  std::abort();
}

bool IsRowReal(std::string_view s) {
  std::size_t i = s.starts_with('-') ? 1 : 0;
  const std::size_t point = s.find('.');
  if (point == std::string_view::npos || point == i || s.size() - point != 7) return false;
  for (; i < s.size(); ++i) {
    if (i != point && (s[i] < '0' || s[i] > '9')) return false;
  }
  return true;
}

// "2 1 0 0 X1 Y1 0.0 X2 Y2 0.0 0.0"
bool IsRow(std::string_view line) {
  constexpr std::string_view head = "2 1 0 0 ";
  if (!line.starts_with(head)) return false;
  line.remove_prefix(head.size());
  std::string_view fields[7];
  for (int f = 0; f < 7; ++f) {
    const std::size_t blank = line.find(' ');
    fields[f] = line.substr(0, blank);
    line = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
  }
  return line.empty() && IsRowReal(fields[0]) && IsRowReal(fields[1]) && fields[2] == "0.0" &&
         IsRowReal(fields[3]) && IsRowReal(fields[4]) && fields[5] == "0.0" && fields[6] == "0.0";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  if (input.size() < 42) input.resize(42, '\0');
  float args[10];
  std::memcpy(args, input.data() + 1, sizeof args);
  const std::size_t textLength = std::min<std::size_t>(static_cast<unsigned char>(input[41]),
                                                       input.size() - 42);
  const std::string text = input.substr(42, textLength);
  std::string fontBytes = input.substr(42 + textLength);

  const auto font = qbx::geomlib::StrokeFont::FromBytes(fontBytes);
  if (!font) return 0;
  for (int code = 0; code < 256; ++code) {
    if (!font->Contains(static_cast<unsigned char>(code))) continue;
    const auto glyph = font->Glyph(static_cast<unsigned char>(code));
    Require(glyph.advance >= 0 && glyph.advance <= 255, "advance out of range");
    Require(glyph.steps.size() <= fontBytes.size() / 2, "more steps than byte pairs");
    for (const auto& step : glyph.steps) {
      Require(step.x >= 0 && step.x <= 127 && step.y >= -27 && step.y <= 100, "step out of range");
    }
  }

  qbx::geomlib::EngraveRequest q;
  q.font = 11;
  q.mirror = (input[0] & 1) != 0;
  q.widthFactor = args[0];
  q.startX = args[1];
  q.startY = args[2];
  q.height = args[3];
  q.arcCenterX = args[4];
  q.arcCenterY = args[5];
  q.arcRadius = args[6];
  q.arcStartAngle = args[7];
  q.baseAngle = args[8];
  q.spacing = args[9];
  q.text = text;
  std::string rows;
  const int16_t status = qbx::geomlib::EngraveRows(q, *font, rows);
  Require(status == qbx::geomlib::kEngraved || (status >= 2 && status <= 5), "status out of range");
  Require(status == qbx::geomlib::kEngraved || rows.empty(), "rows written with a refusal");
  std::string_view rest = rows;
  while (!rest.empty()) {
    const std::size_t end = rest.find("\r\n");
    Require(end != std::string_view::npos, "row without CR LF");
    Require(IsRow(rest.substr(0, end)), "malformed row");
    rest.remove_prefix(end + 2);
  }
  return 0;
}
