#include "geomlib/core/entity_trim.h"

#include "geomlib/core/trimming.h"

namespace qbx::geomlib {

namespace {

constexpr int16_t kEntityLine = 2;
constexpr int16_t kEntityArc = 3;

TrimElement Unpack(const EntityHead& record) {
  TrimElement e;
  if (record.kind == kEntityLine) {
    e.kind = kTrimLine;
    e.p = {record.x1, record.y1, 0.0f, record.x2, record.y2, 0.0f};
  } else if (record.kind == kEntityArc) {
    e.kind = kTrimArc;
    e.p = {record.x1, record.y1, 0.0f, record.r, record.a1, record.a2};
  }
  return e;
}

// Writes the geometry fields of a record from an element; the other fields stay.
void WriteGeometry(EntityHead& record, const TrimElement& e) {
  if (e.kind == kTrimLine) {
    record.x1 = e.p[0];
    record.y1 = e.p[1];
    record.x2 = e.p[3];
    record.y2 = e.p[4];
  } else if (e.kind == kTrimArc) {
    record.x1 = e.p[0];
    record.y1 = e.p[1];
    record.r = e.p[3];
    record.a1 = e.p[4];
    record.a2 = e.p[5];
  }
}

}  // namespace

int32_t TrimEntities(const EntityHead& edge1, const EntityHead& edge2, EntityHead& element,
                     EntityHead& secondPiece, float pickX, float pickY) {
  secondPiece.kind = 0;
  const TrimElement first = Unpack(edge1);
  const TrimElement second = Unpack(edge2);
  TrimElement piece = Unpack(element);
  TrimElement extra = Unpack(secondPiece);
  if (TrimElementAt(first, second, piece, extra, pickX, pickY) != 0) return 0;

  WriteGeometry(element, piece);
  if (extra.kind == kTrimLine || extra.kind == kTrimArc) {
    // The second piece takes the element's head (kind, colour, layer, mark and
    // numbers), then its own geometry.
    secondPiece = element;
    WriteGeometry(secondPiece, extra);
  }
  return -1;
}

}  // namespace qbx::geomlib
