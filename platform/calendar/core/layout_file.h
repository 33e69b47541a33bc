#pragma once
// The print layout file: the print formats as XML in UTF-8 (see
// layout_file.md beside this file). Reading is strict: any text that is not
// a complete layout file of this kind is refused whole with the reason and
// the line, so a bad file never replaces good formats.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/calendar/core/print_format.h"

namespace qbx::calendar {

class LayoutFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The formats of a layout file's text; throws LayoutFileError.
std::vector<PrintFormat> ReadPrintLayouts(std::string_view text);
// Reads the file at path; throws LayoutFileError (also when it cannot be read).
std::vector<PrintFormat> LoadPrintLayouts(const std::filesystem::path& path);
// The text of a layout file holding formats.
std::string WritePrintLayouts(const std::vector<PrintFormat>& formats);
// Writes that text to path through a temporary file renamed into place, so
// a failed save leaves the old file; throws LayoutFileError with the
// system's reason.
void SavePrintLayouts(const std::filesystem::path& path, const std::vector<PrintFormat>& formats);

}  // namespace qbx::calendar
