/*
 * Checks typed UTF-8 bytes and converts them. One decoding loop walks the bytes and hands each
 * code point to a callback; the validity check, the UTF-16 conversion and the Latin-1 conversion
 * differ in what that callback does. It runs before the rest of the text is checked, so a caller
 * must drop what it has gathered when the loop answers false.
 */
#include "platform/typed/typed_text.h"

#include <cstdint>
#include <utility>

namespace qbx::typed {

namespace {

// The code points of bytes, handed one by one to sink with the bytes they
// came from; false at the first sequence that is not UTF-8.
template <typename Sink>
bool ForEachCharacter(std::string_view bytes, Sink sink) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    char32_t value = 0;
    // The smallest value that needs this many bytes; a result below it is an overlong form.
    char32_t least = 0;
    // Lead bytes 0x80 to 0xC1 match no branch: those up to 0xBF are continuation bytes, and 0xC0
    // and 0xC1 could start only overlong forms.
    if (lead < 0x80) {
      length = 1, value = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, value = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, value = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, value = lead & 0x07, least = 0x10000;
    } else {
      return false;
    }
    // Must precede the loop below, which reads up to bytes[i + length - 1].
    if (i + length > bytes.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
      // sign.
      value = (value << 6) | (next & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    sink(value, bytes.substr(i, length));
    i += length;
  }
  return true;
}

}  // namespace

bool IsUtf8(std::string_view bytes) {
  return ForEachCharacter(bytes, [](char32_t, std::string_view) {});
}

std::optional<std::u16string> Decode(std::string_view bytes) {
  std::u16string out;
  // UTF-16 never needs more units than UTF-8 has bytes, so this one reservation is enough.
  out.reserve(bytes.size());
  const bool ok = ForEachCharacter(bytes, [&out](char32_t c, std::string_view) {
    if (c < 0x10000) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      // U+1F600 leaves 0xF600: its upper bits 0x3D give 0xD83D and its lower ten bits 0x200 give
      // 0xDE00.
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
  });
  if (!ok) return std::nullopt;
  return out;
}

std::optional<Latin1Text> ToLatin1(std::string_view bytes) {
  Latin1Text out;
  out.bytes.reserve(bytes.size());
  const bool ok = ForEachCharacter(bytes, [&out](char32_t c, std::string_view from) {
    // The walk goes on after the first misfit, so a bad sequence further on still makes the whole
    // text nullopt.
    if (!out.refused.empty()) return;
    if (c <= 0xFF) {
      out.bytes.push_back(static_cast<char>(static_cast<unsigned char>(c)));
    } else {
      out.refused = std::string(from);
    }
  });
  if (!ok) return std::nullopt;
  if (!out.refused.empty()) out.bytes.clear();
  return out;
}

std::optional<std::string> Latin1Argument(std::string_view bytes, std::string_view what,
                                          std::string& refusal) {
  std::optional<Latin1Text> text = ToLatin1(bytes);
  if (!text) {
    refusal = std::string(what) + ": " + NotTypedTextMessage(bytes);
    return std::nullopt;
  }
  if (!text->Fits()) {
    refusal = std::string(what) + " cannot hold \"" + text->refused +
              "\": it is kept in one byte a character (Latin-1)";
    return std::nullopt;
  }
  return std::move(text->bytes);
}

std::string NotTypedTextMessage(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0x0F];
    } else {
      shown += c;
    }
  }
  return "not UTF-8 text (the locale's encoding): \"" + shown + "\"";
}

}  // namespace qbx::typed
