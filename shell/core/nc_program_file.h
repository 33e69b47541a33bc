#pragma once
// NC program files: 8-bit text, lines ending in CR LF. Reading takes CR LF, LF
// and a lone CR as line breaks; the text held in memory separates its lines
// with LF alone. Writing turns every LF back into CR LF. No byte is changed on
// the way in either direction, so a file whose lines end in CR LF is written
// back exactly as it was read.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/atomic_file.h"

namespace qbx::shell {

// The extension added to a saved file name that has none.
inline constexpr const char* kTapeExtension = ".TAP";

// The file's bytes with every line break made LF; nullopt when the file cannot
// be read (missing, a folder, no permission, read error).
std::optional<std::string> ReadNcProgram(const std::filesystem::path& path);

// Line breaks of text (CR LF, LF, lone CR) made LF.
std::string WithLfBreaks(std::string_view text);
// The same in place on size bytes at text; returns the new size.
std::size_t MakeLfBreaks(char* text, std::size_t size);

// The bytes a text (lines separated by LF) is saved as: every LF becomes CR LF,
// and one CR LF ends the file unless the text already ends with a line break
// (so saving again and again does not add an empty line each time).
std::string NcProgramBytes(std::string_view text);

// path with ".TAP" appended when its last component (the file name) holds no
// "."; a dot in a folder name does not count.
std::string WithTapeExtension(std::string_view path);

// NC program files are written through a temporary file that is renamed
// into place (files::WriteFileAtomically), so a failed save never destroys
// the old file.
using files::WriteFileAtomically;

}  // namespace qbx::shell
