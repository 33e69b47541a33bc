#pragma once
// The drawing's two record types and the fixed tables that hold them.
//
// Entity: one drawing element. Its numeric head is the library's record head
// (40 bytes at fixed little-endian positions), so an Entity can be handed to
// the library's trimmer as it stands; FontName and Text follow and are never
// read by the library.
//
//   Kind  0 free slot, 1 point, 2 line, 3 arc or circle, 4 text
//   X1, Y1   point / first end / centre / text anchor
//   R        0 / 0 / radius / text height
//   X2, Y2   0 / second end / 0 / 0
//   A1, A2   0 / 0 / start and end angle (radians, counter-clockwise) / 0
//
// ToolMotion: one block of the tool path.
//
//   Kind  -1 free slot, 0 rapid, 1 linear, 2 clockwise arc, 3 counter-clockwise
//   P1..P3   end point X, Y, Z (straight) / centre X, Y and radius (arc)
//   P4..P6   start point X, Y, Z (straight) / start angle, end angle, Z (arc)
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "geomlib/exports/qbxlib32.h"

namespace qbx::geometry {

inline constexpr int kTableSlots = 10000;  // slots 1..10000 in each table

namespace entity_kind {
inline constexpr int16_t kFree = 0;
inline constexpr int16_t kPoint = 1;
inline constexpr int16_t kLine = 2;
inline constexpr int16_t kArc = 3;
inline constexpr int16_t kText = 4;
}  // namespace entity_kind

namespace motion_kind {
inline constexpr int16_t kFree = -1;
inline constexpr int16_t kRapid = 0;
inline constexpr int16_t kLinear = 1;
inline constexpr int16_t kClockwise = 2;
inline constexpr int16_t kCounterClockwise = 3;
}  // namespace motion_kind

struct Entity : QbxEntityHead {
  std::string FontName;
  std::string Text;

  Entity() : QbxEntityHead{} {}
  // The library's view of the record.
  QbxEntityHead& Head() { return *this; }
  const QbxEntityHead& Head() const { return *this; }
  bool Used() const { return Kind != entity_kind::kFree; }
};
static_assert(sizeof(QbxEntityHead) == 40);
static_assert(offsetof(QbxEntityHead, X1) == 12 && offsetof(QbxEntityHead, A2) == 36);

struct ToolMotion {
  int16_t Kind = motion_kind::kFree;
  int16_t Color = 0;
  int16_t Layer = 0;
  int32_t Mark = 0;
  float P1 = 0, P2 = 0, P3 = 0, P4 = 0, P5 = 0, P6 = 0;
  float Feed = 0;
  bool Used() const { return Kind != motion_kind::kFree; }
};

// A fixed table of slots 1..10000. Slot numbers outside that range throw
// std::out_of_range. The table remembers below which slot every slot is in
// use, so appending to a growing drawing costs no scan; any writable access
// to a slot makes it search again from slot 1.
template <typename Record>
class SlotTable {
 public:
  SlotTable() : slots_(std::make_unique<std::array<Record, kTableSlots + 1>>()) {}

  Record& operator[](int slot) {
    lowestMaybeFree_ = 1;
    return (*slots_)[Index(slot)];
  }
  const Record& operator[](int slot) const { return (*slots_)[Index(slot)]; }

  // The lowest free slot, or 0 when every slot is used.
  int LowestFree() {
    for (int slot = lowestMaybeFree_; slot <= kTableSlots; ++slot) {
      if (!(*slots_)[slot].Used()) {
        lowestMaybeFree_ = slot;
        return slot;
      }
    }
    lowestMaybeFree_ = kTableSlots + 1;
    return 0;
  }
  // Stores record into slot, which LowestFree just returned.
  void FillFree(int slot, const Record& record) {
    (*slots_)[Index(slot)] = record;
    lowestMaybeFree_ = slot + 1;
  }

 private:
  static std::size_t Index(int slot) {
    if (slot < 1 || slot > kTableSlots) throw std::out_of_range("table slot out of range");
    return static_cast<std::size_t>(slot);
  }
  std::unique_ptr<std::array<Record, kTableSlots + 1>> slots_;
  int lowestMaybeFree_ = 1;
};

using EntityTable = SlotTable<Entity>;
using MotionTable = SlotTable<ToolMotion>;

}  // namespace qbx::geometry
