/*
 * Opens a compiled help file through chmlib and turns its system objects into lookup tables, which
 * stay unchanged once Open has returned. Open runs the readers in a fixed order: the object list
 * comes first because ReadSystem searches it for fallbacks, and the text of "/#STRINGS" is fetched
 * before the window and context readers, which take their names from it. System objects that are
 * missing or cut short leave their tables empty or partly filled and do not make Open fail. Object
 * bytes are not kept; Read fetches them from the handle on each call.
 */
#include "platform/help/chm_file.h"

#include "platform/help/help_paths.h"

#include <chm_lib.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace qbx::help {

namespace {

// Builds the number byte by byte, so neither the host's byte order nor alignment matters: 10 02 00
// 00 gives 0x210. A read past the end gives 0, which the callers take as a zero count or as offset
// 0, the empty text.
std::uint32_t Le32(std::string_view bytes, std::size_t at) {
  if (at + 4 > bytes.size()) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t Le16(std::string_view bytes, std::size_t at) {
  if (at + 2 > bytes.size()) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// The zero-terminated string at offset (offset 0 and offsets past the end: "").
std::string StringAt(std::string_view strings, std::uint32_t offset) {
  if (offset == 0 || offset >= strings.size()) return {};
  const std::size_t end = strings.find('\0', offset);
  // A last string without its terminator runs to the end of the table.
  return std::string(strings.substr(offset, (end == std::string_view::npos ? strings.size() : end) - offset));
}

std::string CutAtNul(std::string_view text) {
  const std::size_t end = text.find('\0');
  return std::string(end == std::string_view::npos ? text : text.substr(0, end));
}

// chmlib calls this for each entry; context is the objects_ vector that ReadObjectList passes in.
int CollectObject(struct chmFile*, struct chmUnitInfo* ui, void* context) {
  auto* list = static_cast<std::vector<std::string>*>(context);
  const std::string_view path(ui->path);
  // The size test drops the bare root "/" and keeps path[1] in range.
  if ((ui->flags & CHM_ENUMERATE_FILES) != 0 && path.size() > 1 && path.front() == '/' &&
      path[1] != '#' && path[1] != '$') {
    list->emplace_back(path);
  }
  return CHM_ENUMERATOR_CONTINUE;
}

}  // namespace

std::unique_ptr<ChmFile> ChmFile::Open(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
  ::chmFile* handle = chm_open(path.c_str());
  if (handle == nullptr) return nullptr;
  // The constructor is private, so std::make_unique cannot call it. Once handle_ is set, the
  // destructor closes the chmlib handle, even if one of the readers below throws.
  std::unique_ptr<ChmFile> file(new ChmFile());
  file->path_ = path;
  file->handle_ = handle;
  file->ReadObjectList();
  file->ReadSystem();
  const std::string strings = file->Read("/#STRINGS").value_or(std::string());
  file->ReadWindows(strings);
  file->ReadContextMap(strings);
  return file;
}

ChmFile::~ChmFile() {
  if (handle_ != nullptr) chm_close(handle_);
}

void ChmFile::ReadObjectList() {
  chm_enumerate(handle_, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, CollectObject, &objects_);
  // The sorted order also decides which file ReadSystem falls back to, since it takes the first
  // match.
  std::sort(objects_.begin(), objects_.end());
  objects_.erase(std::unique(objects_.begin(), objects_.end()), objects_.end());
  // emplace keeps the first of several names that differ only in case. With "/A.htm" and "/a.htm"
  // stored, both spellings lead to "/A.htm", because capitals sort first.
  for (const std::string& o : objects_) byLowerName_.emplace(LowerAscii(o), o);
}

std::vector<std::string> ChmFile::Topics() const {
  std::vector<std::string> topics;
  for (const std::string& o : objects_) {
    if (EndsWithNoCase(o, ".htm") || EndsWithNoCase(o, ".html")) topics.push_back(o);
  }
  return topics;
}

// Answers only for names in the object list. A system object such as "/#SYSTEM" is not found here,
// although Read can fetch it.
std::optional<std::string> ChmFile::Find(std::string_view path) const {
  std::string full = path.empty() || path.front() != '/' ? "/" + std::string(path) : std::string(path);
  struct chmUnitInfo ui{};
  // Paths longer than chmlib's limit skip chmlib and are looked up in the name table alone.
  if (full.size() <= CHM_MAX_PATHLEN &&
      chm_resolve_object(handle_, full.c_str(), &ui) == CHM_RESOLVE_SUCCESS) {
    // chmlib matches names without regard to case; answer the stored spelling.
    const auto it = byLowerName_.find(LowerAscii(ui.path));
    if (it != byLowerName_.end()) return it->second;
  }
  const auto it = byLowerName_.find(LowerAscii(full));
  if (it != byLowerName_.end()) return it->second;
  return std::nullopt;
}

std::optional<std::string> ChmFile::Read(std::string_view path) const {
  std::string full = path.empty() || path.front() != '/' ? "/" + std::string(path) : std::string(path);
  struct chmUnitInfo ui{};
  if (full.size() > CHM_MAX_PATHLEN ||
      chm_resolve_object(handle_, full.c_str(), &ui) != CHM_RESOLVE_SUCCESS) {
    // Second try with the stored spelling, for names chmlib did not resolve as given.
    const auto it = byLowerName_.find(LowerAscii(full));
    if (it == byLowerName_.end() ||
        chm_resolve_object(handle_, it->second.c_str(), &ui) != CHM_RESOLVE_SUCCESS) {
      return std::nullopt;
    }
  }
  // Objects of help files are small; refuse absurd sizes from a damaged file.
  constexpr LONGUINT64 kMaxObject = 256u * 1024u * 1024u;
  // The size comes from the file, so it is tested before the buffer is allocated.
  if (ui.length > kMaxObject) return std::nullopt;
  std::string data(static_cast<std::size_t>(ui.length), '\0');
  // An empty object exists: it gives an empty string, not "none".
  if (ui.length == 0) return data;
  const LONGINT64 got = chm_retrieve_object(handle_, &ui, reinterpret_cast<unsigned char*>(data.data()), 0,
                                            static_cast<LONGINT64>(ui.length));
  if (got <= 0) return std::nullopt;
  // A short read keeps the bytes that arrived and drops the zero padding after them.
  data.resize(static_cast<std::size_t>(got));
  return data;
}

void ChmFile::ReadSystem() {
  const std::string system = Read("/#SYSTEM").value_or(std::string());
  // A 32-bit version, then records: 16-bit code, 16-bit length, data.
  std::size_t at = 4;
  // A record at 4 with length 10 has its data at 8 to 17, and the next record starts at 18.
  // Unknown codes are stepped over by their length.
  while (at + 4 <= system.size()) {
    const std::uint16_t code = Le16(system, at);
    const std::uint16_t length = Le16(system, at + 2);
    at += 4;
    // A record that claims more bytes than remain ends the walk; the fields read before it stay.
    if (at + length > system.size()) break;
    const std::string_view data(system.data() + at, length);
    switch (code) {
      case 0: contentsFile_ = CutAtNul(data); break;
      case 1: indexFile_ = CutAtNul(data); break;
      case 2: defaultTopic_ = CutAtNul(data); break;
      case 3: title_ = CutAtNul(data); break;
      default: break;
    }
    at += length;
  }
  auto firstInRoot = [this](std::string_view suffix) {
    for (const std::string& o : objects_) {
      // No second "/" means the object lies in the root. The name is returned without its leading
      // "/", which Find and Read put back.
      if (o.find('/', 1) == std::string::npos && EndsWithNoCase(o, suffix)) return o.substr(1);
    }
    return std::string();
  };
  // A name that leads to no listed object is replaced too. Afterwards an empty name means there is
  // no such file, which Contents and Index test for.
  if (contentsFile_.empty() || !Find(contentsFile_)) contentsFile_ = firstInRoot(".hhc");
  if (indexFile_.empty() || !Find(indexFile_)) indexFile_ = firstInRoot(".hhk");
}

void ChmFile::ReadWindows(std::string_view strings) {
  const std::string windows = Read("/#WINDOWS").value_or(std::string());
  // Count, entry size, then the entries; texts are offsets into "/#STRINGS".
  const std::uint32_t count = Le32(windows, 0);
  const std::uint32_t size = Le32(windows, 4);
  // The last field read starts at 0x6C and takes four bytes, so an entry needs at least 0x70. A
  // missing object reads as size 0 and also ends here.
  if (size < 0x70) return;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t at = 8 + static_cast<std::size_t>(i) * size;
    // The stored count may exceed the entries present. With size 0x70 the second entry starts at
    // 120 and needs 232 bytes in all.
    if (at + size > windows.size()) break;
    WindowType w;
    w.name = StringAt(strings, Le32(windows, at + 0x08));
    w.title = StringAt(strings, Le32(windows, at + 0x14));
    w.contentsFile = StringAt(strings, Le32(windows, at + 0x60));
    w.indexFile = StringAt(strings, Le32(windows, at + 0x64));
    w.defaultTopic = StringAt(strings, Le32(windows, at + 0x68));
    w.homeTopic = StringAt(strings, Le32(windows, at + 0x6C));
    if (!w.name.empty()) windowTypes_.push_back(std::move(w));
  }
}

// The pointer leads into windowTypes_, so it is valid only as long as this ChmFile. The first of
// several equal names wins.
const WindowType* ChmFile::FindWindowType(std::string_view name) const {
  for (const WindowType& w : windowTypes_) {
    if (EqualsNoCase(w.name, name)) return &w;
  }
  return nullptr;
}

void ChmFile::ReadContextMap(std::string_view strings) {
  const std::string ivb = Read("/#IVB").value_or(std::string());
  if (ivb.size() < 4) return;
  // The stored byte count is capped at what follows it; the size test above keeps the subtraction
  // from wrapping.
  const std::size_t bytes = std::min<std::size_t>(Le32(ivb, 0), ivb.size() - 4);
  std::vector<std::pair<std::uint32_t, std::string>> names;
  // A byte count of 16 gives pairs at 4 and 12. A trailing part of a pair is ignored.
  for (std::size_t at = 4; at + 8 <= 4 + bytes; at += 8) {
    std::string name = StringAt(strings, Le32(ivb, at + 4));
    for (char& c : name) {
      if (c == '\\') c = '/';
    }
    if (!name.empty()) names.emplace_back(Le32(ivb, at), std::move(name));
  }
  if (names.empty()) return;

  // Each name is "<folder>/<object path>" for some leading folder, often "".
  // Try every leading folder of every name and keep the one that resolves the
  // most names; among equals, the longest.
  std::set<std::string> prefixes{""};
  for (const auto& [id, name] : names) {
    // "C:/proj/a/b.htm" adds "C:/", "C:/proj/" and "C:/proj/a/".
    for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
      prefixes.insert(name.substr(0, slash + 1));
    }
  }
  auto objectFor = [this](const std::string& name, const std::string& prefix) -> std::optional<std::string> {
    // A name equal to the prefix would leave no object path, so it does not count.
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size()) return std::nullopt;
    return Find(ResolveObjectPath("", name.substr(prefix.size())));
  };
  // Take the names "C:/proj/intro.htm" and "C:/proj/topics/a.htm" in a file that holds
  // "/intro.htm" and "/topics/a.htm". The prefix "C:/proj/" resolves both and wins;
  // "C:/proj/topics/" would look for "/a.htm". If nothing resolves, best stays "" and the map
  // stays empty.
  std::string best;
  std::size_t bestCount = 0;
  for (const std::string& prefix : prefixes) {
    std::size_t count = 0;
    for (const auto& [id, name] : names) {
      if (objectFor(name, prefix)) ++count;
    }
    if (count > bestCount || (count == bestCount && count > 0 && prefix.size() > best.size())) {
      best = prefix;
      bestCount = count;
    }
  }
  for (const auto& [id, name] : names) {
    // Names that do not resolve under the chosen prefix are dropped, and the first topic given for
    // a repeated number is kept.
    if (auto object = objectFor(name, best)) contextMap_.emplace(id, *object);
  }
}

std::optional<std::string> ChmFile::TopicForContext(std::uint32_t contextId) const {
  const auto it = contextMap_.find(contextId);
  if (it == contextMap_.end()) return std::nullopt;
  return it->second;
}

// Reads and parses the file again on each call, as Index does, so a caller that needs the entries
// often should hold on to them.
std::vector<SitemapEntry> ChmFile::Contents() const {
  if (contentsFile_.empty()) return {};
  return ParseSitemap(Read(contentsFile_).value_or(std::string()));
}

std::vector<SitemapEntry> ChmFile::Index() const {
  if (indexFile_.empty()) return {};
  return ParseSitemap(Read(indexFile_).value_or(std::string()));
}

}  // namespace qbx::help
