#pragma once
// Memory of many megabytes asked of the system in large pages (2 MB) where it
// gives them on request. Filling 50 MB of ordinary 4 KB pages costs one page
// fault each, on a virtual machine several times the writing itself; in
// large pages the faults all but vanish. Where the system gives no large
// pages on request, the memory stays ordinary.
#include <cstddef>

namespace qbx::platform {

// Blocks from this many bytes on are given large pages.
inline constexpr std::size_t kLargePagesFrom = std::size_t{4} << 20;

// Asks for large pages for the whole large pages inside [start, start +
// bytes), before anything is written there. Does nothing for a block shorter
// than kLargePagesFrom.
void AdviseLargePages(void* start, std::size_t bytes) noexcept;

}  // namespace qbx::platform
