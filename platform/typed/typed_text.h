#pragma once
// What a user typed on a command line or into a script line, as the
// command-line drivers take it: the bytes are text in the locale's encoding,
// UTF-8 (the C locale included, as Qt and Python read it), decoded into the
// characters the user typed. A driver then types those characters as the
// window's user would, and a character that a table or file cannot hold is
// refused as the window refuses it.
#include <optional>
#include <string>
#include <string_view>

namespace qbx::typed {

// Whether bytes are UTF-8 text: no stray or overlong byte sequence, no
// surrogate, nothing beyond U+10FFFF.
bool IsUtf8(std::string_view bytes);

// The characters of bytes as UTF-16 (a character beyond the BMP as its
// surrogate pair); nullopt when bytes are not UTF-8 (a stray or overlong
// byte sequence, a surrogate, a value beyond U+10FFFF).
std::optional<std::u16string> Decode(std::string_view bytes);

// Typed text in one byte a character (Latin-1), as the 8-bit tables and files
// keep it.
struct Latin1Text {
  // The bytes, when every character fits.
  std::string bytes;
  // Otherwise the first character that does not fit, as UTF-8 (for the
  // refusal message); empty when all fit.
  std::string refused;
  bool Fits() const { return refused.empty(); }
};
// nullopt when bytes are not UTF-8.
std::optional<Latin1Text> ToLatin1(std::string_view bytes);

// The Latin-1 bytes of a typed argument that names or fills something kept
// in one byte a character (what: "the machine name"); nullopt with refusal
// set when it is not UTF-8 text or holds a character Latin-1 cannot hold.
std::optional<std::string> Latin1Argument(std::string_view bytes, std::string_view what,
                                          std::string& refusal);

// The message a driver gives for an argument or script line that is not
// UTF-8 text.
std::string NotTypedTextMessage(std::string_view bytes);

}  // namespace qbx::typed
