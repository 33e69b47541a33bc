/*
 * Passes tool-path records to a file writer and turns the outcome into a status. Open must succeed
 * before Write accepts a record. A failed write or a spent budget blocks later writes and makes
 * Finish drop the writer instead of completing the file.
 */
#include "geomlib/core/toolpath_sink.h"

#include <utility>

#include "geomlib/core/generator_status.h"

namespace qbx::geomlib {

ToolpathSink::ToolpathSink(std::filesystem::path path, long recordBudget)
    : path_(std::move(path)), budget_(recordBudget) {}

bool ToolpathSink::Open() {
  writer_.emplace();
  opened_ = writer_->Open(path_);
  failed_ = !opened_;
  return opened_;
}

bool ToolpathSink::Write(int16_t code, float x, float y, float z, float feed, float centreX,
                         float centreY) {
  if (failed_ || overBudget_ || !opened_) return false;
  // With a budget of 2 the third call sets overBudget_ and its record never reaches the writer.
  if (records_ >= budget_) {
    overBudget_ = true;
    return false;
  }
  qbx::toolpath::ToolpathRecord record;
  record.code = code;
  record.x = x;
  record.y = y;
  record.z = z;
  record.feed = feed;
  record.centerX = centreX;
  record.centerY = centreY;
  if (!writer_->Write(record)) {
    failed_ = true;
    return false;
  }
  lastX_ = x;
  ++records_;
  return true;
}

int32_t ToolpathSink::Finish() {
  const bool ready = opened_ && !failed_ && !overBudget_;
  // Cleared on either outcome, so later writes are refused.
  opened_ = false;
  if (!ready) {
    // Dropped unfinished: the temporary file goes, the old file stays.
    writer_.reset();
    return overBudget_ ? kPathTooLong : kPathWriteFailed;
  }
  const bool ok = writer_->Finish();
  writer_.reset();
  return ok ? kPathDone : kPathWriteFailed;
}

}  // namespace qbx::geomlib
