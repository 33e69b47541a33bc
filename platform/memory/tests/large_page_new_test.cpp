// The program's operator new, linked into this test program as into the
// main program.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <string>

namespace {

// The large pages the system gave the mapping that holds address, in kB;
// -1 when the system does not say.
long LargePagesAround(const void* address) {
  std::ifstream maps("/proc/self/smaps");
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::string line;
  bool inside = false;
  while (std::getline(maps, line)) {
    std::uintptr_t from = 0;
    std::uintptr_t to = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> from >> dash >> to && dash == '-') {
      inside = from <= at && at < to;
    } else if (inside && line.rfind("AnonHugePages:", 0) == 0) {
      return std::stol(line.substr(std::strlen("AnonHugePages:")));
    }
  }
  return -1;
}

bool SystemGivesLargePagesOnRequest() {
  std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string text;
  std::getline(mode, text);
  return text.find("[madvise]") != std::string::npos || text.find("[always]") != std::string::npos;
}

TEST(LargePageNewTest, ABlockOfManyMegabytesIsGivenLargePages) {
  if (!SystemGivesLargePagesOnRequest()) GTEST_SKIP() << "the system gives no large pages on request";
  constexpr std::size_t kBytes = std::size_t{64} << 20;
  const std::unique_ptr<char[]> block(new char[kBytes]);
  std::memset(block.get(), 1, kBytes);
  EXPECT_GT(LargePagesAround(block.get() + kBytes / 2), 0);
}

TEST(LargePageNewTest, AskingForMoreThanThereIsStillThrows) {
  const std::size_t tooMuch = std::size_t{1} << 60;
  EXPECT_THROW(static_cast<void>(std::make_unique<char[]>(tooMuch)), std::bad_alloc);
  // A new handler is called before giving up.
  static int calls = 0;
  std::set_new_handler([] {
    ++calls;
    std::set_new_handler(nullptr);
  });
  EXPECT_THROW(static_cast<void>(std::make_unique<char[]>(tooMuch)), std::bad_alloc);
  EXPECT_EQ(calls, 1);
}

}  // namespace
