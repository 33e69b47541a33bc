#pragma once
// The library's side of the tool-path file: generators hand their records to
// a sink, which writes them in the library's line form (arc centre only for
// codes 2 and 3, "-999.0" at the end) into NCCODE.DAT of the current folder.
// Nothing replaces the old file before Finish: a generator that gives up, or
// a write that fails, leaves the old file byte for byte.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/toolpath/toolpath_file.h"
#include "platform/toolpath/toolpath_record.h"

namespace qbx::geomlib {

class ToolpathSink {
 public:
  // path: the file to replace; the tool-path file of the current folder by default.
  explicit ToolpathSink(std::filesystem::path path = qbx::toolpath::kToolpathFileName,
                        long recordBudget = qbx::toolpath::kGeneratorRecordBudget);

  // Starts the new file; false when it cannot be made (status 9).
  bool Open();

  // Writes one record; centreX and centreY are written only for arcs. False
  // once the record budget is passed or a write has failed.
  bool Write(int16_t code, float x, float y, float z, float feed, float centreX = 0,
             float centreY = 0);

  // The X of the last record written (0 before the first).
  float LastX() const { return lastX_; }
  long Records() const { return records_; }
  bool OverBudget() const { return overBudget_; }

  // Writes the end line and puts the file in place. Returns 0, 6 when the
  // budget was passed (the old file stays), or 9 when writing failed.
  int32_t Finish();


 private:
  std::filesystem::path path_;
  long budget_;
  std::optional<qbx::toolpath::ToolpathFileWriter> writer_;
  float lastX_ = 0;
  long records_ = 0;
  bool opened_ = false;
  bool overBudget_ = false;
  bool failed_ = false;
};

}  // namespace qbx::geomlib
