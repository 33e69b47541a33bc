#pragma once
// The drilling parameters every hole of one drill file is written with, as
// the drilling parameters dialog answers them.
#include <cstdint>

namespace qbx::toolpath {

struct DrillCycleParams {
  float Depth = 0;
  float Clearance = 0;
  float Peck = 0;
  float Feed = 0;
  int16_t Cycle = 0;  // 81 standard drilling, 83 peck drilling
};

}  // namespace qbx::toolpath
