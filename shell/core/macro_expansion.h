#pragma once
// The "#" placeholders of an NC macro. When a macro is inserted into a
// program, each "#" of its text is replaced by a value the user gives for it.
// The question names the register the value belongs to: the piece of output
// right before the "#" (the character before it, or the value just given when
// that character was itself a "#"), so "G00 X# Y#" asks for X and then Y.
//
// Texts are UTF-16, as the editor holds them; a surrogate pair counts as one
// character.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qbx::shell {

inline constexpr char16_t kMacroPlaceholder = u'#';
// The caption and default answer of the input box asking for a placeholder.
inline constexpr const char* kPlaceholderCaption = "NC-Code Macro";
inline constexpr const char* kPlaceholderDefault = "0";

// The input box prompt for a placeholder of register registerText: five line
// breaks, "Enter Setting for", a line break, "Register -", the register and
// "-" (line breaks CR LF).
std::u16string PlaceholderPrompt(std::u16string_view registerText);

// Asks the user for one placeholder, given its prompt: the answer, or nullopt
// when the user cancelled.
using PlaceholderAsker = std::function<std::optional<std::u16string>(const std::u16string& prompt)>;

// The text with every "#" replaced by the answer to its question, asked in
// text order. An empty answer, or a cancelled question, removes the "#"; the
// register shown for a "#" that follows it is then empty. A "#" at the very
// start has an empty register.
std::u16string ExpandPlaceholders(std::u16string_view text, const PlaceholderAsker& ask);

}  // namespace qbx::shell
