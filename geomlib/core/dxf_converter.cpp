#include "geomlib/core/dxf_converter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geomlib/core/arc_fit.h"
#include "geomlib/core/geometry_rows.h"
#include "geomlib/core/library_state.h"
#include "geomlib/core/spline_sample.h"
#include "platform/files/atomic_file.h"
#include "platform/toolpath/toolpath_file.h"

namespace qbx::geomlib::dxf {

namespace {

constexpr double kNear = 0.00005;
constexpr double kPi = std::numbers::pi;
constexpr double kDegrees = 180.0 / kPi;
// Entities read (block copies included) before a drawing counts as too large:
// inserts nested to multiply may write no rows and still take for ever.
constexpr long kEntityBudget = 4 * qbx::toolpath::kGeneratorRecordBudget;
// Lines of block copies read before a drawing counts as too large: copies of
// long entities nested to multiply take time for each line they repeat.
constexpr long kBlockLineBudget = 32 * qbx::toolpath::kGeneratorRecordBudget;
// Curve points sampled before a drawing counts as too large: an arc-fitted
// chain of hundreds of samples may give a single row, so rows alone do not
// bound the work of a block of curves inserted many times.
constexpr long kCurveSampleBudget = qbx::toolpath::kGeneratorRecordBudget;

constexpr int kColourMap[16] = {1, 12, 14, 10, 11, 9, 13, 1, 8, 4, 6, 2, 3, 1, 5, 7};

bool Is(std::string_view value, std::string_view word) { return value == word; }

double WholePart(double v) { return std::trunc(v); }

// A text that ends without its pair "0 EOF".
DxfRefusal EndRefusal(const PairReader& reader) {
  if (reader.LastLine() == 0) return {1, "the file is empty"};
  return {reader.LastLine(), "the file ends before its EOF"};
}

// The groups every record read through ReadGroups converts as numbers.
bool IsNumberGroup(int code) {
  switch (code) {
    case 10: case 11: case 12: case 13: case 20: case 21: case 22: case 23:
    case 30: case 31: case 32: case 33: case 40: case 41: case 42: case 50: case 51:
    case 70: case 75: case 210: case 220: case 230:
      return true;
    default:
      return false;
  }
}

// Records that belong to another one (a polyline's vertices, an insert's
// attributes, a block's end) or are no part of the drawing's picture.
bool IsPartOfAnother(std::string_view name) {
  return name == "VERTEX" || name == "SEQEND" || name == "ATTRIB" || name == "ATTDEF" ||
         name == "ENDBLK" || name == "VIEWPORT";
}

// A column or row count of an INSERT: 1 unless a whole number above 1.
long InsertCount(std::string_view text) {
  double v = 0;
  if (text.empty() || TryParseReal(text, v) != NumberKind::kNumber || !(v >= 2)) return 1;
  return static_cast<long>(std::min(WholePart(v), 32767.0));
}

}  // namespace

uint8_t ByteOf(double whole) {
  // The low byte of a whole number of any magnitude (two's complement).
  double low = std::fmod(whole, 256.0);
  if (low < 0) low += 256.0;
  return static_cast<uint8_t>(low);
}

int MapDxfColour(int dxfColour) {
  const int n = dxfColour < 0 ? -dxfColour : dxfColour;
  return (n >= 0 && n < 16) ? kColourMap[n] : 1;
}

Converter::Converter(std::string_view text, const DxfImportOptions& options)
    : text_(text), options_(options) {
  allLayers_ = options.layer.empty() || options.layer.front() == '*';
  layerColours_.fill(15);
}

bool Converter::LayerPasses(std::string_view layerName) const {
  return allLayers_ || layerName == options_.layer;
}

int Converter::LayerNumber(std::string_view text) {
  if (text == lastLayerText_ && lastLayerNumber_ >= 0) return lastLayerNumber_;
  double v = 0;
  int number;
  if (TryParseReal(text, v) == NumberKind::kNumber && v <= 255) {
    number = ByteOf(WholePart(v));
  } else {
    const auto it = layerIndex_.find(text);
    number = (it != layerIndex_.end() ? it->second : layerCount_ + 1) & 0xFF;
  }
  lastLayerText_ = text;
  lastLayerNumber_ = number;
  return number;
}

void Converter::ReadGroups(PairReader& reader, EntityGroups& g, bool applyColour) {
  g = EntityGroups{};
  bool hasLayer = false;
  Pair p;
  while (reader.Peek(p) && p.code != 0) {
    reader.Next(p);
    switch (p.code) {
      case 2:
        if (p.value != "*D") name_ = p.value;
        break;
      case 8:
        g.layerName = p.value;
        hasLayer = true;
        break;
      case 10: case 20: case 30: case 11: case 21: case 31:
      case 12: case 22: case 32: case 13: case 23: case 33: {
        Vec3& pt = g.points[p.code % 10];
        const double v = NumberValue(p);
        if (p.code < 20) pt.x = v; else if (p.code < 30) pt.y = v; else pt.z = v;
        break;
      }
      case 40: g.radius = NumberValue(p); break;
      case 41: g.scaleX = NumberValue(p); break;
      case 42: g.scaleY = NumberValue(p); break;
      case 50: g.angle1 = NumberValue(p) / kDegrees; break;
      case 51: g.angle2 = NumberValue(p) / kDegrees; break;
      case 62: ReadColour(p, g); break;
      case 70:
      case 75: {
        const uint8_t byte = ByteOf(WholePart(NumberValue(p)));
        (p.code == 70 ? g.flags : g.curveType) = byte;
        if (p.code == 70) g.columns = p.value;
        break;
      }
      case 71: g.rows = p.value; break;
      case 210: g.extrusion.x = NumberValue(p); break;
      case 220: g.extrusion.y = NumberValue(p); break;
      case 230: g.extrusion.z = NumberValue(p); break;
      default: break;
    }
  }
  g.layer = hasLayer ? LayerNumber(g.layerName) : 0;
  g.passes = LayerPasses(g.layerName);
  if (applyColour) ApplyColour(g);
}

void Converter::ReadColour(const Pair& p, EntityGroups& g) {
  g.hasColour = true;
  char buffer[kLineLimit + 1];
  g.colourByLayer = !p.cut && WithoutBlanks(p.value, buffer) == "BYLAYER";
  g.colour = g.colourByLayer ? 0 : NumberValue(p);
}

void Converter::ApplyColour(const EntityGroups& g) {
  const int layerColour = layerColours_[g.layer & 0xFF];
  if (!g.hasColour) {
    if (levels_.empty()) colour_ = MapDxfColour(layerColour);
    return;
  }
  if (g.colourByLayer) {
    colour_ = MapDxfColour(layerColour);
    return;
  }
  const double whole = WholePart(g.colour);
  if (whole == 256) {
    colour_ = MapDxfColour(layerColour);
  } else if (whole <= 16) {
    colour_ = MapDxfColour(static_cast<int>(whole < -255 ? 0 : whole));
  }
}

void Converter::ReadLayerTable(PairReader& reader) {
  Pair p;
  bool found = false;
  while (reader.Next(p)) {
    if (p.code == 2 && Is(p.value, "TABLES")) { found = true; break; }
  }
  bool layerFound = false;
  while (found && reader.Next(p)) {
    if (p.code != 0) continue;
    if (Is(p.value, "LAYER")) { layerFound = true; break; }
    if (Is(p.value, "ENDSEC")) break;
  }
  if (!layerFound) {
    reader.Rewind();
    return;
  }
  // The table is read in full whatever layer is selected.
  bool entry = true;  // the pair "0 LAYER" just taken starts an entry
  while (true) {
    if (entry) {
      std::string_view name;
      bool hasColour = false;
      double colour = 0;
      EntityGroups entryGroups;
      while (reader.Peek(p) && p.code != 0) {
        reader.Next(p);
        if (p.code == 2) name = p.value;
        if (p.code == 62) {
          ReadColour(p, entryGroups);
          hasColour = true;
          colour = entryGroups.colour;
        } else if (IsNumberGroup(p.code)) {
          NumberValue(p);  // read as in any other record, though not used here
        }
      }
      if (!name.empty()) {
        if (layerCount_ >= 255) break;
        ++layerCount_;
        layerNames_[layerCount_] = name;
        layerIndex_.emplace(name, layerCount_);  // the first equal name wins
        if (hasColour) {
          layerColours_[layerCount_] =
              ByteOf(std::round(std::fabs(colour)));
        }
      }
    }
    if (!reader.Next(p)) break;
    if (p.code == 0 && Is(p.value, "ENDTAB")) break;
    entry = p.code == 0 && Is(p.value, "LAYER");
  }
  lastLayerNumber_ = -1;
}

void Converter::CopyBlocks(PairReader& reader) {
  Pair p;
  bool found = false;
  while (reader.Next(p)) {
    if (p.code == 2 && Is(p.value, "BLOCKS")) { found = true; break; }
  }
  if (!found) {
    reader.Rewind();
    return;
  }
  while (reader.Next(p)) {
    if (p.code != 0) continue;
    if (Is(p.value, "ENDSEC")) return;
    if (!Is(p.value, "BLOCK")) continue;
    EntityGroups header;
    ReadGroups(reader, header, false);
    BlockEntry entry;
    entry.name = name_;
    entry.base = header.points[0];
    entry.begin = reader.Position();
    entry.beginLine = reader.PositionLine();
    while (reader.Next(p)) {
      if (p.code == 0 && Is(p.value, "ENDBLK")) break;
    }
    entry.end = reader.Position();
    if (static_cast<int>(blocks_.size()) >= kMostDxfBlocks) {
      status_ = kDxfTooManyBlocks;
      blocks_.back() = entry;
    } else {
      blocks_.push_back(entry);
    }
  }
  reader.Rewind();
}

Vec3 Converter::Transform(Vec3 p) const {
  for (auto it = levels_.rbegin(); it != levels_.rend(); ++it) {
    const Level& l = *it;
    double x = (p.x - l.base.x) * l.scale.x;
    double y = (p.y - l.base.y) * l.scale.y;
    const double z = (p.z - l.base.z) * l.scale.z;
    const double rx = x * l.cosR - y * l.sinR;
    const double ry = x * l.sinR + y * l.cosR;
    p = {rx + l.insertion.x, ry + l.insertion.y, z + l.insertion.z};
  }
  return p;
}

bool Converter::EqualScales() const {
  for (const Level& l : levels_) {
    if (std::fabs(l.scale.x - l.scale.y) >= kNear) return false;
  }
  return true;
}

bool Converter::SimilarScales() const {
  for (const Level& l : levels_) {
    if (std::fabs(std::fabs(l.scale.x) - std::fabs(l.scale.y)) >= kNear) return false;
  }
  return true;
}

bool Converter::Mirrored() const {
  bool mirrored = false;
  for (const Level& l : levels_) {
    if ((l.scale.x < 0) != (l.scale.y < 0)) mirrored = !mirrored;
  }
  return mirrored;
}

void Converter::EnterBlock(const EntityGroups& g, bool dimension) {
  if (static_cast<int>(levels_.size()) >= kMostDxfNesting) return;
  const BlockEntry* block = nullptr;
  for (const BlockEntry& b : blocks_) {
    if (b.name == name_) { block = &b; break; }
  }
  if (block == nullptr) return;
  if (!dimension && countSkipped_) {
    // The copies of a multiple INSERT past the first are left out: counted,
    // so that the import says so.
    const long copies = InsertCount(g.columns) * InsertCount(g.rows);
    if (copies > 1) CountSkipped(kDxfInsertCopies, copies - 1);
  }
  Level level;
  if (!dimension) {
    level.insertion = g.points[0];
    auto scale = [](double v) { return std::fabs(v) >= kNear ? v : 1.0; };
    level.scale = {scale(g.scaleX), scale(g.scaleY), 1.0};
    level.rotation = g.angle1;
    level.cosR = std::cos(g.angle1);
    level.sinR = std::sin(g.angle1);
    level.base = block->base;
  }
  levels_.push_back(level);
  PairReader inner(text_, block->begin, block->end, block->beginLine);
  const bool counting = countSkipped_;
  if (dimension) countSkipped_ = false;
  ReadEntities(inner);
  countSkipped_ = counting;
  levels_.pop_back();
  // Each copy is read anew: count its lines (a copy's own lines are at most
  // the file's, so counting them when it ends is soon enough).
  blockLineCount_ += inner.LastLine() - block->beginLine + 1;
  if (blockLineCount_ > kBlockLineBudget) throw BudgetExceeded{};
}

void Converter::ReadEntities(PairReader& reader) {
  Pair p;
  EntityGroups g;
  while (reader.Next(p)) {
    if (p.code != 0) continue;
    const std::string_view v = p.value;
    if (v.empty()) continue;
    if (++entityCount_ > kEntityBudget) throw BudgetExceeded{};
    if (v == "LINE" || v == "3DLINE") {
      ReadGroups(reader, g, true);
      if (g.passes) WriteLineEntity(g);
    } else if (v == "ARC" || v == "CIRCLE") {
      ReadGroups(reader, g, true);
      if (g.passes) WriteArcEntity(g, v == "CIRCLE");
    } else if (v == "POINT") {
      ReadGroups(reader, g, true);
      if (g.passes) WritePointEntity(g);
    } else if (v == "3DFACE") {
      ReadGroups(reader, g, true);
      if (g.passes) Write3dFace(g);
    } else if (v == "LWPOLYLINE") {
      ReadLwPolyline(reader);
    } else if (v == "POLYLINE") {
      ReadGroups(reader, g, true);
      ReadPolyline(reader, g);
    } else if (v == "INSERT" || v == "DIMENSION") {
      ReadGroups(reader, g, true);
      if (g.passes) EnterBlock(g, v == "DIMENSION");
    } else if (v == "ENDSEC") {
      // What follows the ENTITIES section (OBJECTS, ...) is no entity.
      if (levels_.empty()) countSkipped_ = false;
    } else if (countSkipped_ && !IsPartOfAnother(v)) {
      SkipEntity(reader, v);
    }
    // Any other entity (TEXT, SOLID, TRACE, MTEXT, ELLIPSE, ...) and every
    // other record is stepped over pair by pair.
  }
}

void Converter::SkipEntity(PairReader& reader, std::string_view name) {
  // Its values are not looked at: only the layer decides whether it counts.
  std::string_view layerName;
  Pair p;
  while (reader.Peek(p) && p.code != 0) {
    reader.Next(p);
    if (p.code == 8) layerName = p.value;
  }
  if (!LayerPasses(layerName)) return;
  CountSkipped(name, 1);
}

void Converter::CountSkipped(std::string_view name, long count) {
  const auto [it, added] = skippedIndex_.emplace(name, skipped_.size());
  if (added) skipped_.push_back({std::string(name), 0});
  skipped_[it->second].count += count;
}

void Converter::WritePointEntity(const EntityGroups& g) {
  const Vec3 p = Transform(g.points[0]);
  PointRow(g.layer, p.x, p.y);
}

void Converter::WriteLineEntity(const EntityGroups& g) {
  const Vec3 a = Transform(g.points[0]);
  const Vec3 b = Transform(g.points[1]);
  if (std::fabs(a.x - b.x) < kNear && std::fabs(a.y - b.y) < kNear &&
      std::fabs(a.z - b.z) < kNear) {
    return;
  }
  LineRow(g.layer, a.x, a.y, b.x, b.y);
}

void Converter::Write3dFace(const EntityGroups& g) {
  Vec3 c[4];
  for (int i = 0; i < 4; ++i) c[i] = Transform(g.points[i]);
  LineRow(g.layer, c[0].x, c[0].y, c[1].x, c[1].y);
  LineRow(g.layer, c[1].x, c[1].y, c[2].x, c[2].y);
  const Vec3& a = g.points[2];
  const Vec3& b = g.points[3];
  if (std::fabs(a.x - b.x) >= kNear || std::fabs(a.y - b.y) >= kNear ||
      std::fabs(a.z - b.z) >= kNear) {
    LineRow(g.layer, c[2].x, c[2].y, c[3].x, c[3].y);
    LineRow(g.layer, c[3].x, c[3].y, c[0].x, c[0].y);
  } else {
    LineRow(g.layer, c[2].x, c[2].y, c[0].x, c[0].y);
  }
}

void Converter::WriteArcEntity(EntityGroups& g, bool circle) {
  const Vec3& e = g.extrusion;
  if (!(std::fabs(e.x) < 0.001 && std::fabs(e.y) < 0.001 && std::fabs(e.z) >= kNear)) return;
  double start = circle ? 0 : g.angle1;
  double end = circle ? 2 * kPi : g.angle2;
  if (std::fabs(end - start) < kNear) end = start + 2 * kPi;
  double radius = g.radius;
  if (!(radius > 0)) return;
  Vec3 centre = g.points[0];
  // Seen from below: mirrored in the block's (or drawing's) own coordinates.
  if (std::fabs(e.z + 1) < kNear) {
    centre.x = -centre.x;
    const bool full = std::fabs(std::cos(start) - std::cos(end)) * radius < kNear &&
                      std::fabs(std::sin(start) - std::sin(end)) * radius < kNear;
    if (!full) {
      const double s = 3 * kPi - end;
      end = 3 * kPi - start;
      start = s;
    }
  }
  if (!levels_.empty() && !EqualScales()) {
    WriteScaledArc(centre, radius, start, end, g.layer);
    return;
  }
  const Vec3 c = Transform(centre);
  for (const Level& l : levels_) {
    radius *= std::fabs(l.scale.x);
    const double turn = l.rotation + (l.scale.x < 0 ? kPi : 0);
    start += turn;
    end += turn;
  }
  ArcRow(g.layer, c.x, c.y, radius, start, end);
}

void Converter::WriteScaledArc(Vec3 centre, double radius, double start, double end,
                               int layer) {
  if (start > end) end += 2 * kPi;
  // The chain needs more points the flatter the ellipse and the wider the
  // sweep: the insert levels map the circle onto an ellipse whose axis ratio
  // is that of the singular values of their combined linear part.
  double m[2][2] = {{1, 0}, {0, 1}};
  for (int col = 0; col < 2; ++col) {
    double x = m[0][col];
    double y = m[1][col];
    for (auto it = levels_.rbegin(); it != levels_.rend(); ++it) {
      x *= it->scale.x;
      y *= it->scale.y;
      const double rx = x * it->cosR - y * it->sinR;
      y = x * it->sinR + y * it->cosR;
      x = rx;
    }
    m[0][col] = x;
    m[1][col] = y;
  }
  const double q = std::hypot((m[0][0] + m[1][1]) / 2, (m[1][0] - m[0][1]) / 2);
  const double r = std::hypot((m[0][0] - m[1][1]) / 2, (m[1][0] + m[0][1]) / 2);
  const double minor = std::fabs(q - r);
  // Twelve points per turn for each unit of the ratio keep the spline through
  // them well inside 1 % of the larger semi-axis; a degenerate or extreme
  // ratio is capped so that one arc cannot flood the rows.
  constexpr int kMostSteps = 256;
  const double ratio = minor > 0 ? (q + r) / minor : kMostSteps;
  const double wanted = std::ceil(12 * std::min(ratio, double{kMostSteps}) *
                                  (end - start) / (2 * kPi) - 1e-9);
  // A short arc (under two degrees a step at twelve steps) keeps four steps.
  int n = (end - start) / 12 * kDegrees < 2 ? 4 : 12;
  if (wanted > n) n = static_cast<int>(std::min(wanted, double{kMostSteps}));
  const double step = (end - start) / n;
  const Vec3 c = Transform(centre);
  std::vector<CurvePoint> chain;
  chain.reserve(n + 1);
  for (int i = 0; i <= n; ++i) {
    double x = radius * std::cos(start + i * step);
    double y = radius * std::sin(start + i * step);
    for (auto it = levels_.rbegin(); it != levels_.rend(); ++it) {
      x *= it->scale.x;
      y *= it->scale.y;
      const double rx = x * it->cosR - y * it->sinR;
      y = x * it->sinR + y * it->cosR;
      x = rx;
    }
    chain.push_back({static_cast<float>(x + c.x), static_cast<float>(y + c.y)});
  }
  // The chord points of an ellipse arc: always the cubic spline through them,
  // in pieces of even length where one spline cannot take them all.
  const int stepsPerSpline = kMostSplineKnots - 1;
  const int pieces = (n + stepsPerSpline - 1) / stepsPerSpline;
  int first = 0;
  for (int k = 1; k <= pieces; ++k) {
    const int last = static_cast<int>(static_cast<long>(n) * k / pieces);
    WriteCurveChain(std::span(chain).subspan(first, last - first + 1), CurveMode::kCubicSpline,
                    layer);
    first = last;
  }
}

void Converter::CountCurveSamples(std::size_t samples) {
  curveSampleCount_ += static_cast<long>(samples);
  if (curveSampleCount_ > kCurveSampleBudget) throw BudgetExceeded{};
}

void Converter::CountRow() {
  if (++rowCount_ > qbx::toolpath::kGeneratorRecordBudget) throw BudgetExceeded{};
}

void Converter::PointRow(int layer, double x, double y) {
  CountRow();
  AppendPointRow(rows_, static_cast<int16_t>(colour_), static_cast<int16_t>(layer),
                 static_cast<float>(x), static_cast<float>(y));
}

void Converter::LineRow(int layer, double x1, double y1, double x2, double y2) {
  CountRow();
  AppendLineRow(rows_, static_cast<int16_t>(colour_), static_cast<int16_t>(layer),
                static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                static_cast<float>(y2));
}

void Converter::ArcRow(int layer, double cx, double cy, double r, double startRad,
                       double endRad) {
  CountRow();
  AppendArcRow(rows_, static_cast<int16_t>(colour_), static_cast<int16_t>(layer),
               static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(r),
               static_cast<float>(startRad * kDegrees), static_cast<float>(endRad * kDegrees));
}

void Converter::CheckFirstSection(PairReader& reader) {
  Pair p;
  bool any = false;
  do {
    any = reader.Next(p);
  } while (any && p.code == 999);
  if (any && p.code == 0 && Is(p.value, "SECTION")) {
    reader.Rewind();
    return;
  }
  constexpr const char* kDue = " where the first SECTION was due";
  if (any && p.code == 0) throw Refused{{p.valueLine, Quoted(p.value) + kDue}};
  if (any) throw Refused{{p.codeLine, "group code " + std::to_string(p.code) + kDue}};
  if (reader.ReachedEof()) throw Refused{{reader.LastLine(), std::string("\"EOF\"") + kDue}};
  throw Refused{EndRefusal(reader)};
}

void Converter::WriteLastArcFit() const {
  if (lastArcFit_) files::WriteFileAtomically(kArcFitFileName, ArcFitFileBytes(*lastArcFit_));
}

DxfConversion Converter::Run() {
  State().curveTolerance = options_.tolerance;
  // A byte-order mark at the very start is not part of the first line.
  if (text_.starts_with("\xEF\xBB\xBF")) text_.remove_prefix(3);
  PairReader reader(text_);
  DxfConversion result;
  try {
    CheckFirstSection(reader);
    rows_.reserve(text_.size() / 2);
    ReadLayerTable(reader);
    CopyBlocks(reader);
    Pair p;
    while (reader.Next(p)) {
      if (p.code == 2 && Is(p.value, "ENTITIES")) break;
    }
    ReadEntities(reader);
    if (!reader.ReachedEof()) {
      throw Refused{EndRefusal(reader)};
    }
  } catch (const BudgetExceeded&) {
    WriteLastArcFit();
    result.status = kDxfTooLarge;
    return result;
  } catch (const Refused& refused) {
    WriteLastArcFit();
    result.status = kDxfRefused;
    result.refusal = refused.refusal;
    return result;
  }
  WriteLastArcFit();
  AppendGeometryEndRow(rows_);
  result.status = status_;
  result.rows = std::move(rows_);
  result.skipped = std::move(skipped_);
  return result;
}

}  // namespace qbx::geomlib::dxf
