// Writes every mill fixture (or, with "--lathe", every lathe fixture) as
// <name>.dat into the folder given, for checks that run outside the C++
// tests; prints the names written, one a line.
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "ncpost/tests/fixtures.h"

int main(int argc, char** argv) {
  const bool lathe = argc == 3 && std::string(argv[1]) == "--lathe";
  if (argc != 2 && !lathe) {
    std::fputs("usage: ncpost_fixtures [--lathe] FOLDER\n", stderr);
    return 1;
  }
  const std::filesystem::path folder = argv[argc - 1];
  namespace fx = qbx::ncpost::fixtures;
  const std::span<const fx::NamedFixture> list =
      lathe ? std::span<const fx::NamedFixture>(fx::kLatheFixtures)
            : std::span<const fx::NamedFixture>(fx::kMillFixtures);
  for (const auto& fixture : list) {
    const std::filesystem::path file = folder / (std::string(fixture.name) + ".dat");
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
      std::fprintf(stderr, "ncpost_fixtures: cannot write %s\n", file.c_str());
      return 1;
    }
    std::fwrite(fixture.text.data(), 1, fixture.text.size(), out);
    std::fclose(out);
    std::printf("%s\n", std::string(fixture.name).c_str());
  }
  return 0;
}
