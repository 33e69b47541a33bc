#include "shell/ui/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace qbx::shell {

void ReserveInLargePages(std::string& text, std::size_t bytes) {
  text.reserve(bytes);
  if (bytes < kLargePagesFrom) return;
  // Only whole large pages inside the room; nothing has been written there.
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(text.data());
  const std::uintptr_t from = (start + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t to = (start + text.capacity()) & ~(kLargePage - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace qbx::shell
