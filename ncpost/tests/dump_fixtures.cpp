// Writes every mill fixture as <name>.dat into the folder given as the only
// argument, for checks that run outside the C++ tests.
#include <cstdio>
#include <filesystem>
#include <string>

#include "fixtures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: ncpost_fixtures FOLDER\n", stderr);
    return 1;
  }
  const std::filesystem::path folder = argv[1];
  for (const auto& fixture : qbx::ncpost::fixtures::kMillFixtures) {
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
