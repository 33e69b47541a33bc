#pragma once
// The drawing import's working parts, shared by its entity, block and
// polyline readers. Internal to the library core.
#include <array>
#include <cstdint>
#include <span>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "geomlib/core/arc_fit.h"
#include "geomlib/core/curve_point.h"
#include "geomlib/core/dxf_import.h"
#include "geomlib/core/dxf_pairs.h"
#include "geomlib/core/library_state.h"

namespace qbx::geomlib::dxf {

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

// One entity's groups (reset at each entity except where noted).
struct EntityGroups {
  std::string_view layerName;
  int layer = 0;
  std::array<Vec3, 4> points{};
  double radius = 0.25;
  double scaleX = 0, scaleY = 0;  // 41 (also the bulge), 42
  double angle1 = 0, angle2 = 0;  // radians
  bool hasColour = false;
  bool colourByLayer = false;  // 62 was "BYLAYER"
  double colour = 0;
  uint8_t flags = 0;
  uint8_t curveType = 0;
  // An INSERT's column (70) and row (71) counts as written.
  std::string_view columns, rows;
  Vec3 extrusion{0, 0, 1};
  bool passes = true;
};

// One level of block expansion.
struct Level {
  Vec3 insertion;
  Vec3 scale{1, 1, 1};
  double rotation = 0, cosR = 1, sinR = 0;
  Vec3 base;
};

struct BlockEntry {
  std::string_view name;
  Vec3 base;
  std::size_t begin = 0, end = 0;  // the definition's pairs in the text
  int32_t beginLine = 1;           // the line number at begin
};

struct BudgetExceeded {};

class Converter {
 public:
  Converter(std::string_view text, const DxfImportOptions& options);
  DxfConversion Run();

 private:
  // Reading.
  void CheckFirstSection(PairReader& reader);
  void ReadLayerTable(PairReader& reader);
  void CopyBlocks(PairReader& reader);
  void ReadEntities(PairReader& reader);
  // Reads the groups up to the next group 0 (left unread). Sets the layer
  // number, the selection result and, for entities, the current colour.
  void ReadGroups(PairReader& reader, EntityGroups& g, bool applyColour);
  int LayerNumber(std::string_view text);
  // Group 62: "BYLAYER" or a number.
  static void ReadColour(const Pair& p, EntityGroups& g);
  void ApplyColour(const EntityGroups& g);
  bool LayerPasses(std::string_view layerName) const;

  // Block expansion.
  Vec3 Transform(Vec3 p) const;
  bool EqualScales() const;
  // Every level scales X and Y by the same size, a mirror allowed: circles
  // stay circles.
  bool SimilarScales() const;
  bool Mirrored() const;
  void EnterBlock(const EntityGroups& g, bool dimension);
  // Steps over the groups of an entity the converter cannot take, counting
  // it when its layer passes.
  void SkipEntity(PairReader& reader, std::string_view name);
  void CountSkipped(std::string_view name, long count);

  // Entities.
  void WritePointEntity(const EntityGroups& g);
  void WriteLineEntity(const EntityGroups& g);
  void WriteArcEntity(EntityGroups& g, bool circle);
  void Write3dFace(const EntityGroups& g);
  void WriteScaledArc(Vec3 centre, double radius, double start, double end, int layer);

  // Polylines and curves.
  void ReadPolyline(PairReader& reader, EntityGroups& header);
  void ReadLwPolyline(PairReader& reader);
  // A segment between two vertices in the polyline's own coordinates (the
  // bulge with the polyline's own sign); the block levels are applied here.
  void WriteBulgeSegment(Vec3 local0, Vec3 local1, double bulge, bool compareZ, int layer);
  void WriteCurveChain(std::span<const CurvePoint> chain, CurveMode mode, int layer);

  // Rows.
  void CountCurveSamples(std::size_t samples);
  void CountRow();
  void PointRow(int layer, double x, double y);
  void LineRow(int layer, double x1, double y1, double x2, double y2);
  void ArcRow(int layer, double cx, double cy, double r, double startRad, double endRad);

  std::string_view text_;
  DxfImportOptions options_;
  bool allLayers_ = true;
  int16_t status_ = kDxfConverted;
  int colour_ = 1;
  std::string_view name_;  // group 2, kept from entity to entity

  std::array<std::string_view, 256> layerNames_{};
  std::array<uint8_t, 256> layerColours_{};
  int layerCount_ = 0;
  std::unordered_map<std::string_view, int> layerIndex_;
  std::string_view lastLayerText_;
  int lastLayerNumber_ = -1;

  // Skipped entities are counted in the drawing's ENTITIES section and the
  // blocks it inserts; not in a dimension's own picture (its arrows and text).
  bool countSkipped_ = true;
  std::vector<DxfSkipped> skipped_;
  std::unordered_map<std::string_view, std::size_t> skippedIndex_;

  std::vector<BlockEntry> blocks_;
  std::vector<Level> levels_;  // outermost first

  std::string rows_;
  // The records of the last arc-fitted chain, for ARCFIT.TMP.
  std::optional<std::vector<ArcFitRecord>> lastArcFit_;
  void WriteLastArcFit() const;
  long rowCount_ = 0;
  long entityCount_ = 0;
  long curveSampleCount_ = 0;
  long blockLineCount_ = 0;
};

// The low byte of a whole number of any magnitude: 256 -> 0, -1 -> 255.
uint8_t ByteOf(double whole);

// 16-colour palette colour of a DXF colour number.
int MapDxfColour(int dxfColour);

}  // namespace qbx::geomlib::dxf
