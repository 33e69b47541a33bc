#pragma once
// The soundness check of a post on any tool-path text, shared by the fuzz
// target and the regression tests: the text is posted for a mill, a lathe, an
// incremental mill and a DXF file in both orientations; no post writes a
// number that is not finite, every stop says why, a text the reader refuses
// never posts as complete, and every output line ends with CR LF.
#include <string>
#include <string_view>

namespace qbx::ncpost {

// Empty when the text passes, else the machine and what went wrong.
std::string PostFault(std::string_view toolpath);

}  // namespace qbx::ncpost
