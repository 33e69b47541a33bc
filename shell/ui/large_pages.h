#pragma once
// Room for a text of many megabytes, asked of the system in large pages of
// memory where it gives them on request. Writing 50 MB into the ordinary
// 4 KB pages costs one page fault each, several times the writing itself
// on a virtual machine; in 2 MB pages the faults all but vanish. Where the
// system gives no large pages on request, the room is ordinary.
#include <cstddef>
#include <string>

namespace qbx::shell {

// Texts from this many bytes on are given large pages.
inline constexpr std::size_t kLargePagesFrom = std::size_t{8} << 20;

// Reserves room for bytes in text, in large pages from kLargePagesFrom on.
void ReserveInLargePages(std::string& text, std::size_t bytes);

}  // namespace qbx::shell
