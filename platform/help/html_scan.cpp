/*
 * Cuts markup into tags and runs of text in one forward pass and hands each to a callback as it is
 * met; no tree is built and end tags are not matched with start tags. Attribute values go through
 * DecodeEntities before the callback sees them, while text arrives as slices of the input that the
 * caller decodes itself if it needs characters. Every round of the loops moves the index forward
 * or ends the scan, so malformed markup cannot stall it.
 */
#include "platform/help/html_scan.h"

#include "platform/help/help_paths.h"

#include <charconv>
#include <cstdint>

namespace qbx::help {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// Packs six bits into each trailing byte and the rest into the lead byte: 0xB0 becomes C2 B0 and
// 0x2013 becomes E2 80 93. Callers keep code at or below 0x10FFFF, which four bytes can hold.
void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

struct NamedEntity {
  const char* name;
  std::uint32_t code;
};

// Names match in exact case, which keeps oslash and Oslash apart.
constexpr NamedEntity kEntities[] = {
    {"amp", '&'},     {"lt", '<'},       {"gt", '>'},       {"quot", '"'},    {"apos", '\''},
    {"nbsp", 0xA0},   {"deg", 0xB0},     {"plusmn", 0xB1},  {"micro", 0xB5}, {"times", 0xD7},
    {"divide", 0xF7}, {"frac12", 0xBD},  {"frac14", 0xBC},  {"frac34", 0xBE}, {"sup2", 0xB2},
    {"sup3", 0xB3},   {"copy", 0xA9},    {"reg", 0xAE},     {"oslash", 0xF8}, {"Oslash", 0xD8},
    {"middot", 0xB7}, {"para", 0xB6},    {"sect", 0xA7},    {"ndash", 0x2013}, {"mdash", 0x2014},
    {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"bull", 0x2022},
    {"hellip", 0x2026}, {"trade", 0x2122}, {"larr", 0x2190}, {"rarr", 0x2192}, {"le", 0x2264},
    {"ge", 0x2265},   {"ne", 0x2260},    {"asymp", 0x2248}, {"pi", 0x3C0},    {"alpha", 0x3B1},
    {"beta", 0x3B2},  {"theta", 0x3B8},  {"Delta", 0x394},  {"empty", 0x2205},
};

}  // namespace

// The comparison is exact, so attributeName must be given in lower case. With a repeated attribute
// the first one wins.
std::string HtmlTag::Attribute(std::string_view attributeName) const {
  for (const auto& [n, v] : attributes) {
    if (n == attributeName) return v;
  }
  return {};
}

std::string DecodeEntities(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '&') {
      out.push_back(text[i++]);
      continue;
    }
    const std::size_t semi = text.find(';', i + 1);
    // A semicolon more than 12 bytes away is taken as unrelated, so the ampersand is plain text
    // and reading resumes just after it.
    if (semi == std::string_view::npos || semi - i > 12) {
      out.push_back(text[i++]);
      continue;
    }
    const std::string_view ref = text.substr(i + 1, semi - i - 1);
    bool done = false;
    if (ref.size() >= 2 && ref[0] == '#') {
      std::uint32_t code = 0;
      const bool hex = ref[1] == 'x' || ref[1] == 'X';
      const std::string_view digits = ref.substr(hex ? 2 : 1);
      const auto [ptr, ec] =
          std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
      // from_chars stops quietly at the first byte that is no digit, so ptr must have reached the
      // end: "&#12x;" is refused rather than read as 12.
      if (ec == std::errc() && ptr == digits.data() + digits.size() && !digits.empty() &&
          code > 0 && code <= 0x10FFFF) {
        AppendUtf8(out, code);
        done = true;
      }
    } else {
      for (const NamedEntity& e : kEntities) {
        if (ref == e.name) {
          AppendUtf8(out, e.code);
          done = true;
          break;
        }
      }
    }
    if (done) {
      i = semi + 1;
    } else {
      // Copies the ampersand alone, so a reference starting inside the failed one is still found:
      // "&x&amp;" gives "&x&".
      out.push_back(text[i++]);
    }
  }
  return out;
}

void ScanHtml(std::string_view html, const std::function<void(const HtmlTag&)>& onTag,
              const std::function<void(std::string_view)>& onText) {
  std::size_t i = 0;
  const std::size_t n = html.size();
  // Start of the text not yet reported. A "<" that opens no tag leaves it alone, so "a < b"
  // arrives as one run.
  std::size_t textStart = 0;
  auto flushText = [&](std::size_t end) {
    if (end > textStart && onText) onText(html.substr(textStart, end - textStart));
  };
  while (i < n) {
    if (html[i] != '<') {
      ++i;
      continue;
    }
    // A tag starts with "<" and a letter, "/", "!" or "?"; anything else is text.
    if (i + 1 >= n) break;
    const char next = html[i + 1];
    const bool letter = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z');
    if (!letter && next != '/' && next != '!' && next != '?') {
      ++i;
      continue;
    }
    flushText(i);
    // Tested before the general "<!" case because a comment may contain ">". Left unclosed, it
    // swallows the rest of the input.
    if (html.compare(i, 4, "<!--") == 0) {
      const std::size_t end = html.find("-->", i + 4);
      i = end == std::string_view::npos ? n : end + 3;
      textStart = i;
      continue;
    }
    if (next == '!' || next == '?') {
      const std::size_t end = html.find('>', i + 2);
      i = end == std::string_view::npos ? n : end + 1;
      textStart = i;
      continue;
    }
    // Tag name.
    std::size_t j = i + 1;
    HtmlTag tag;
    if (html[j] == '/') {
      tag.name.push_back('/');
      ++j;
    }
    while (j < n && !IsSpace(html[j]) && html[j] != '>' && html[j] != '/') {
      tag.name.push_back(html[j]);
      ++j;
    }
    tag.name = LowerAscii(tag.name);
    // Attributes: name, name=value, name="value", name='value'.
    while (j < n && html[j] != '>') {
      if (IsSpace(html[j]) || html[j] == '/') {
        ++j;
        continue;
      }
      std::string attrName;
      while (j < n && !IsSpace(html[j]) && html[j] != '=' && html[j] != '>') {
        attrName.push_back(html[j]);
        ++j;
      }
      while (j < n && IsSpace(html[j])) ++j;
      std::string value;
      if (j < n && html[j] == '=') {
        ++j;
        while (j < n && IsSpace(html[j])) ++j;
        if (j < n && (html[j] == '"' || html[j] == '\'')) {
          const char quote = html[j];
          // A quoted value may hold ">" and spaces; without its closing quote it runs to the end
          // of the input and the tag is still reported.
          const std::size_t end = html.find(quote, j + 1);
          const std::size_t stop = end == std::string_view::npos ? n : end;
          value = std::string(html.substr(j + 1, stop - j - 1));
          j = stop == n ? n : stop + 1;
        } else {
          while (j < n && !IsSpace(html[j]) && html[j] != '>') {
            value.push_back(html[j]);
            ++j;
          }
        }
      }
      if (!attrName.empty()) tag.attributes.emplace_back(LowerAscii(attrName), DecodeEntities(value));
    }
    i = j < n ? j + 1 : n;
    textStart = i;
    if (onTag) onTag(tag);
    // The content of script and style elements is not text.
    if (tag.name == "script" || tag.name == "style") {
      const std::string close = "</" + tag.name;
      // Lower-cased so that "</SCRIPT>" is found too. An offset in this copy is used in html,
      // which needs LowerAscii to keep the length.
      const std::string lower = LowerAscii(html.substr(i));
      const std::size_t end = lower.find(close);
      // Stops on the end tag itself, so the next round reports it.
      i = end == std::string::npos ? n : i + end;
      textStart = i;
    }
  }
  flushText(n);
}

}  // namespace qbx::help
