#include "geomlib/core/engraver.h"

#include <array>
#include <cmath>
#include <vector>

#include "geomlib/core/float_ops.h"
#include "geomlib/core/geometry.h"
#include "geomlib/core/geometry_rows.h"
#include "platform/files/atomic_file.h"
#include "platform/paths/windows_folder.h"

namespace qbx::geomlib {

namespace {

constexpr Extended kDegreesToRadians = 0.01745329L;
constexpr int16_t kEngraveColor = 1;
constexpr int16_t kEngraveLayer = 0;

struct FontEntry {
  const char* name;
  long double divisor;  // the height is multiplied by 1 / divisor
};

constexpr std::array<FontEntry, 10> kFonts = {{
    {"LCOM", 0.75L},
    {"EURO", 0.9333L},
    {"GOTH", 0.84L},
    {"TSCR", 0.875L},
    {"SANS", 0.84L},
    {"SIMP", 0.75L},
    {"TRIP", 0.875L},
    {"BOLD", 1.0L},
    {"SCRI", 1.0L},
    {"LITT", 0.8571L},
}};

struct PenRecord {
  bool draw = false;
  float x = 0, y = 0;
};

// Nearest whole number, an exact half going to the even neighbour.
Extended RoundHalfEven(Extended v) {
  const Extended down = std::floor(v);
  const Extended rest = v - down;
  if (rest > 0.5L) return down + 1;
  if (rest < 0.5L) return down;
  return std::fmod(down, 2.0L) == 0 ? down : down + 1;
}

// First pass: every move and draw of every character, laid out and wrapped,
// in the order of the text.
std::vector<PenRecord> StrokeText(const EngraveRequest& q, const StrokeFont& font, float height) {
  const Extended top = font.CapitalHeight();
  const Extended scaleX = static_cast<Extended>(q.widthFactor) * height / top;
  const Extended scaleY = static_cast<Extended>(height) / top;
  const bool onArc = !IsZero(q.arcRadius);
  const Extended radius = q.arcRadius;
  Extended startAngle = q.arcStartAngle;
  if (q.arcRadius < 0) startAngle -= 180;
  const Extended startRadians = startAngle * kDegreesToRadians;

  // Each character's strokes are decoded once, however often it occurs.
  std::array<std::optional<StrokeGlyph>, 256> glyphs;
  std::vector<PenRecord> pen;
  Extended advance = 0;
  for (char c : q.text) {
    const auto code = static_cast<unsigned char>(c);
    if (!font.Contains(code)) continue;
    auto& glyph = glyphs[code];
    if (!glyph) glyph = font.Glyph(code);
    for (const PenStep& step : glyph->steps) {
      // The point in the text's own frame: origin at the start of the baseline.
      Extended x = (step.x + advance) * scaleX;
      Extended y = step.y * scaleY;
      if (onArc) {
        // Wrapped around the arc centre: the baseline on the circle of the
        // radius, the text's X measured along it.
        const Extended theta = startRadians - x / radius;
        const Extended rho = radius + y;
        x = q.arcCenterX + rho * std::cos(theta);
        y = q.arcCenterY + rho * std::sin(theta);
      } else {
        x += q.startX;
        y += q.startY;
      }
      pen.push_back({step.draw, Store(x), Store(y)});
    }
    advance += RoundHalfEven(glyph->advance * static_cast<Extended>(q.spacing));
  }
  return pen;
}

// Second pass: rotation about the start point, the mirror image across the
// line through it at right angles to the baseline, and the rows.
bool PlaceStrokes(const EngraveRequest& q, const std::vector<PenRecord>& pen, std::string& rows) {
  const float angle = Store(q.baseAngle * kDegreesToRadians);
  // The baseline's direction: the mirror line's normal.
  const Extended dx = std::cos(static_cast<Extended>(angle));
  const Extended dy = std::sin(static_cast<Extended>(angle));
  bool havePoint = false;
  float cx = 0, cy = 0;
  for (const PenRecord& r : pen) {
    float x = r.x, y = r.y;
    RotateAbout(x, y, q.startX, q.startY, angle);
    if (q.mirror) {
      const Extended vx = static_cast<Extended>(x) - q.startX;
      const Extended vy = static_cast<Extended>(y) - q.startY;
      const Extended along = vx * dx + vy * dy;
      x = Store(q.startX + vx - 2 * along * dx);
      y = Store(q.startY + vy - 2 * along * dy);
    }
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    // A draw with no point before it (a damaged font) only sets the point. A
    // draw of no length is dropped and the pen stays where it was, so a run
    // of tiny steps still joins up with the strokes around it.
    if (r.draw && havePoint) {
      if (IsZero(x - cx) && IsZero(y - cy)) continue;
      AppendLineRow(rows, kEngraveColor, kEngraveLayer, cx, cy, x, y);
    }
    cx = x;
    cy = y;
    havePoint = true;
  }
  return true;
}

}  // namespace

EngraverFont EngraverFontFor(int32_t font) {
  if (font >= 1 && font <= static_cast<int32_t>(kFonts.size())) {
    const FontEntry& e = kFonts[static_cast<std::size_t>(font - 1)];
    return {std::string(e.name) + ".CHR", 1.0L / e.divisor};
  }
  if (font == 11) return {"USER.CHR", std::nullopt};
  return {"XXX.CHR", std::nullopt};
}

std::filesystem::path EngraverFontPath(std::string_view fontFolder, std::string_view fileName) {
  while (!fontFolder.empty() && fontFolder.back() == '\\') fontFolder.remove_suffix(1);
  return qbx::paths::FindNoCase(std::filesystem::path(fontFolder), fileName);
}

int16_t EngraveRows(const EngraveRequest& q, const StrokeFont& font, std::string& rows) {
  if (!(q.widthFactor > 0) || !std::isfinite(q.widthFactor)) return kEngraveBadWidth;
  const auto factor = EngraverFontFor(q.font).heightFactor;
  const float height = factor ? Store(q.height * *factor) : q.height;
  if (!(height > 0) || !std::isfinite(height)) return kEngraveBadHeight;
  if (q.text.empty()) return kEngraveNoText;
  std::string out;
  if (!PlaceStrokes(q, StrokeText(q, font, height), out)) return kEngraveNotWritten;
  rows += out;
  return kEngraved;
}

int16_t Engrave(const EngraveRequest& q) {
  const auto font = StrokeFont::FromFile(
      EngraverFontPath(q.fontFolder, EngraverFontFor(q.font).fileName));
  if (!font) return kEngraveFontMissing;
  std::string rows;
  const int16_t status = EngraveRows(q, *font, rows);
  if (status != kEngraved) return status;
  if (qbx::files::WriteFileAtomically(kEngravingFileName, rows)) return kEngraveNotWritten;
  return kEngraved;
}

}  // namespace qbx::geomlib
