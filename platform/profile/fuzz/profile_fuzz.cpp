// Any bytes are an INI document: parsing, reading, editing and writing must
// never crash or hang, and an edit must read back after a rewrite.
//
// The input is taken as it is for the document. Its first bytes also pick the
// names and the value of the edit, so the fuzzer steers those too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/profile/ini_document.h"

namespace {

using qbx::profile::IniDocument;

void Check(bool ok) {
  if (!ok) std::abort();
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// What a written value reads back as: cut at a line break, trimmed, one pair
// of surrounding quotes stripped.
std::string Expected(std::string_view value) {
  std::size_t cut = value.find_first_of("\r\n");
  if (cut != std::string_view::npos) value = value.substr(0, cut);
  value = Trim(value);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

// A name the INI form can carry: letters, digits, blanks inside, and a few
// punctuation marks; never "=", ";", "[", "]" or a line break.
std::string Name(std::string_view raw) {
  static constexpr char kAlphabet[] = "ABCabc019 _-.M#";
  std::string name;
  for (char c : raw) name += kAlphabet[static_cast<unsigned char>(c) % (sizeof kAlphabet - 1)];
  std::string trimmed(Trim(name));
  return trimmed.empty() ? std::string("K") : trimmed;
}

std::string_view Take(std::string_view& in, std::size_t n) {
  n = n < in.size() ? n : in.size();
  std::string_view head = in.substr(0, n);
  in.remove_prefix(n);
  return head;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  IniDocument doc = IniDocument::Parse(bytes);
  // The names of the edit: from the first bytes, or taken from the document
  // itself, so that existing sections and keys are hit too.
  std::string_view in = bytes;
  const unsigned char mode = in.empty() ? 0 : static_cast<unsigned char>(in[0]);
  Take(in, 1);
  std::string section = Name(Take(in, 1 + mode % 5));
  std::string key = Name(Take(in, 1 + (mode >> 3) % 5));
  std::string value(Take(in, (mode >> 5) * 3));

  // Reads of whatever the document holds.
  for (const char* s : {"", "S", "DEFAULTS", "Machine Names"}) {
    for (const std::string& k : doc.Keys(s)) Check(doc.Get(s, k).has_value());
  }
  const std::string firstSerialized = doc.Serialize();
  Check(IniDocument::Parse(firstSerialized).Serialize() == firstSerialized);

  if (mode & 1) {
    // Edit a key that the document already has, when its section has any.
    for (const char* s : {"S", "DEFAULTS", "Machine Names"}) {
      std::vector<std::string> keys = doc.Keys(s);
      if (!keys.empty()) {
        section = s;
        key = keys[mode % keys.size()];
        break;
      }
    }
  }
  // Keys taken from the document may hold characters no written key can
  // carry; they are still names the document reads, so they edit alike.
  const std::size_t keyCount = doc.Keys(section).size();
  const bool had = doc.Get(section, key).has_value();

  doc.Set(section, key, value);
  Check(doc.Get(section, key) == Expected(value));
  IniDocument again = IniDocument::Parse(doc.Serialize());
  Check(again.Get(section, key) == Expected(value));
  Check(again.Keys(section).size() == keyCount + (had ? 0 : 1));

  Check(again.Remove(section, key));
  Check(!again.Get(section, key).has_value());
  Check(!again.Remove(section, key));
  IniDocument removed = IniDocument::Parse(again.Serialize());
  Check(!removed.Get(section, key).has_value());
  return 0;
}
