// Build tool: converts one .jhf vector font into a stroke-font file.
//   jhf2chr <font.jhf> <OUT.CHR> <capital height>
// The output is written to a temporary file and renamed into place.
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "data/fonts/chr_builder.h"
#include "data/fonts/jhf_font.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: jhf2chr <font.jhf> <OUT.CHR> <capital height>\n");
    return 2;
  }
  const std::string_view heightText = argv[3];
  int height = 0;
  const auto [end, ec] =
      std::from_chars(heightText.data(), heightText.data() + heightText.size(), height);
  if (ec != std::errc() || end != heightText.data() + heightText.size()) {
    std::fprintf(stderr, "jhf2chr: capital height \"%s\" is not a whole number\n", argv[3]);
    return 2;
  }
  try {
    const std::string bytes = qbx::fonts::BuildChr(qbx::fonts::ReadJhfFile(argv[1]), height);
    const std::filesystem::path out = argv[2];
    std::filesystem::path temp = out;
    temp += ".part";
    {
      std::ofstream file(temp, std::ios::binary | std::ios::trunc);
      file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      if (!file.flush()) throw std::runtime_error("cannot write " + temp.string());
    }
    std::filesystem::rename(temp, out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "jhf2chr: %s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
