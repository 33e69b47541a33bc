#pragma once
// Replaces a dense chain of points by lines and circular arcs, as records of
// ARCFIT.TMP: 48 bytes each, little-endian, no header (kind and a reserved 0
// as 32-bit integers, then end X, end Y, radius, centre X, centre Y as
// doubles). Each record continues from the end point of the one before it;
// the first from the chain's first point.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "geomlib/core/curve_point.h"

namespace qbx::geomlib {

inline constexpr int32_t kArcFitLine = 4;
inline constexpr int32_t kArcFitClockwise = 5;
inline constexpr int32_t kArcFitCounterClockwise = 6;
inline constexpr int kMostArcFitPoints = 250;
inline constexpr std::size_t kArcFitRecordSize = 48;
inline constexpr const char* kArcFitFileName = "ARCFIT.TMP";
// Centres at this distance from either axis or beyond are written as lines.
inline constexpr double kArcFitCentreLimit = 99.9;

struct ArcFitRecord {
  int32_t kind = kArcFitLine;
  double x = 0, y = 0;
  double radius = 0;  // arcs: centre to end point; lines 0
  double centreX = 0, centreY = 0;
};

// The records for the chain (at most 250 points; more, or fewer than two,
// give none). Every point of the chain lies within the tolerance of the arc
// that replaces it, and the records end at the chain's last point (a record
// within 5e-05 in X and Y of the one before it is left out).
std::vector<ArcFitRecord> FitArcs(std::span<const CurvePoint> chain, float tolerance);

// The 48-byte file form of the records.
std::string ArcFitFileBytes(std::span<const ArcFitRecord> records);

struct ArcFitResult {
  std::vector<ArcFitRecord> records;
  bool written = false;  // false when the file could not be replaced
};

// Fits the chain and replaces the file (ARCFIT.TMP of the current folder by
// default) with the records; the old file stays when writing fails. The
// records are returned either way.
ArcFitResult ArcFit(std::span<const CurvePoint> chain, float tolerance,
                    const std::filesystem::path& file = kArcFitFileName);

}  // namespace qbx::geomlib
