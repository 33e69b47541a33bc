#pragma once
// A compiled help file (.chm), read with chmlib: its objects by path, the
// context-number map, the window types, and the contents and index.
//
// The context-number map is read from two system objects: "/#IVB" holds a
// 32-bit byte count followed by pairs of 32-bit little-endian numbers (context
// number, offset into "/#STRINGS"); the string at that offset names the
// topic. Compilers write that name relative to the project, or (as chmcmd
// does) as the absolute path of the source file on the machine that compiled
// it; the reader strips the one leading folder that turns the most names into
// objects of the file.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/help/sitemap.h"

struct chmFile;

namespace qbx::help {

// A window type defined in the help file ("Main").
struct WindowType {
  std::string name;
  std::string title;
  std::string contentsFile;
  std::string indexFile;
  std::string defaultTopic;
  std::string homeTopic;
};

class ChmFile {
 public:
  // The file opened, or null when it cannot be read as a compiled help file.
  static std::unique_ptr<ChmFile> Open(const std::filesystem::path& path);
  ~ChmFile();
  ChmFile(const ChmFile&) = delete;
  ChmFile& operator=(const ChmFile&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  // Every file object ("/intro.htm", "/images/a.png"), sorted; system objects
  // ("/#...", "/$...") and folders are left out.
  const std::vector<std::string>& Objects() const { return objects_; }
  // The objects that are topics (.htm, .html).
  std::vector<std::string> Topics() const;

  // The object's path as stored, found without regard to case; none when the
  // file has no such object. path may lack its leading "/".
  std::optional<std::string> Find(std::string_view path) const;
  // The object's bytes; none when it is missing or cannot be read.
  std::optional<std::string> Read(std::string_view path) const;

  // The file's title, default topic, contents and index files (from the
  // "/#SYSTEM" object; contents and index fall back to the first .hhc and
  // .hhk object in the root).
  const std::string& Title() const { return title_; }
  const std::string& DefaultTopic() const { return defaultTopic_; }
  const std::string& ContentsFile() const { return contentsFile_; }
  const std::string& IndexFile() const { return indexFile_; }

  const std::vector<WindowType>& WindowTypes() const { return windowTypes_; }
  // The window type of that name (without regard to case), or null.
  const WindowType* FindWindowType(std::string_view name) const;

  // Context number -> topic object path.
  const std::map<std::uint32_t, std::string>& ContextMap() const { return contextMap_; }
  std::optional<std::string> TopicForContext(std::uint32_t contextId) const;

  // The contents and the index, parsed; empty when the file has none.
  std::vector<SitemapEntry> Contents() const;
  std::vector<SitemapEntry> Index() const;

 private:
  ChmFile() = default;
  void ReadObjectList();
  void ReadSystem();
  void ReadWindows(std::string_view strings);
  void ReadContextMap(std::string_view strings);

  std::filesystem::path path_;
  ::chmFile* handle_ = nullptr;
  std::vector<std::string> objects_;
  std::map<std::string, std::string> byLowerName_;
  std::string title_, defaultTopic_, contentsFile_, indexFile_;
  std::vector<WindowType> windowTypes_;
  std::map<std::uint32_t, std::string> contextMap_;
};

}  // namespace qbx::help
