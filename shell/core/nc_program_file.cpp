#include "shell/core/nc_program_file.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace qbx::shell {

std::optional<std::string> ReadNcProgram(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return std::nullopt;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return std::nullopt;
  // The whole file in one read where its size is known (a long program is
  // not copied from buffer to buffer); anything more, as it comes.
  std::string bytes;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec) bytes.resize(static_cast<std::size_t>(size));
  std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
  bytes.resize(got);
  if (got == static_cast<std::size_t>(size) || ec) {
    char buffer[65536];
    for (;;) {
      const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
      bytes.append(buffer, n);
      if (n < sizeof buffer) break;
    }
  }
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  // In place: the text only gets shorter, and a long program is not held twice.
  bytes.resize(MakeLfBreaks(bytes.data(), bytes.size()));
  return bytes;
}

std::size_t MakeLfBreaks(char* text, std::size_t size) {
  // From CR to CR: the bytes between move down as a block.
  auto nextCr = [text, size](std::size_t from) {
    const void* cr = std::memchr(text + from, '\r', size - from);
    return cr == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(cr) - text);
  };
  std::size_t i = nextCr(0);
  std::size_t out = i;
  while (i < size) {
    text[out++] = '\n';
    ++i;
    if (i < size && text[i] == '\n') ++i;
    const std::size_t end = nextCr(i);
    std::memmove(text + out, text + i, end - i);
    out += end - i;
    i = end;
  }
  return out;
}

std::string WithLfBreaks(std::string_view text) {
  std::string out(text);
  out.resize(MakeLfBreaks(out.data(), out.size()));
  return out;
}

std::string NcProgramBytes(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 2);
  for (const char c : text) {
    if (c == '\n') {
      out += "\r\n";
    } else {
      out.push_back(c);
    }
  }
  if (text.empty() || (text.back() != '\n' && text.back() != '\r')) out += "\r\n";
  return out;
}

std::string WithTapeExtension(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::string out(path);
  if (name.find('.') == std::string_view::npos) out += kTapeExtension;
  return out;
}

}  // namespace qbx::shell
