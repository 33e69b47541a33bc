#pragma once
// The stability check of the geometry file, shared by the fuzz target and
// the regression tests: whatever a reader made of some bytes, written, read
// back and written again, gives the same bytes, and no value that a reader
// lets in stops the writer.
#include <string>
#include <string_view>

#include "geometry/core/drawing_state.h"

namespace qbx::geometry {

enum class ReaderUnderTest { kWholeFile, kEntityOnly };

// Empty when the bytes pass, else what went wrong.
std::string RoundTripFault(Drawing& drawing, std::string_view bytes, ReaderUnderTest reader);

}  // namespace qbx::geometry
