#pragma once
// Tapered pipe thread data in inches: dimensions by pipe size and the thread
// form by threads per inch.
#include <array>

namespace qbx::geomlib {

struct PipeSize {
  const char* nominal;
  float outsideDiameter;
  float minorAtSmallEnd;
  float handTightEngagement;
  float diameterAtHandTight;
  float effectiveLength;
  float diameterAtEffectiveLength;
};

// Rows for pipe sizes 1 to 24 (index size - 1).
extern const std::array<PipeSize, 24> kPipeSizes;

// Threads per inch of pipe size 1 to 24.
float PipeThreadsPerInch(int size);

struct PipeThreadForm {
  float threadsPerInch;
  // Maximum and minimum height, truncation and width of flat, as printed.
  const char* maxHeight;
  const char* minHeight;
  const char* maxTruncation;
  const char* minTruncation;
  const char* maxFlat;
  const char* minFlat;
};

extern const std::array<PipeThreadForm, 5> kPipeThreadForms;

// The form row whose threads per inch match within 0.00005, or nullptr.
const PipeThreadForm* FindPipeThreadForm(float threadsPerInch);

}  // namespace qbx::geomlib
