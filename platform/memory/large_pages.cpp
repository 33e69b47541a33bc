/*
 * Shrinks a block to its whole 2 MB pages and advises the kernel to back those with huge pages.
 */
#include "platform/memory/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace qbx::platform {

void AdviseLargePages(void* start, std::size_t bytes) noexcept {
  if (start == nullptr || bytes < kLargePagesFrom) return;
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  const auto first = reinterpret_cast<std::uintptr_t>(start);
  // A 5 MB block at 1 MB gives 2 to 6 MB.
  const std::uintptr_t from = (first + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t to = (first + bytes) & ~(kLargePage - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace qbx::platform
