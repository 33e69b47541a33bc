#pragma once
// A fresh temporary folder with a tool-path file in it, and the records read
// back from that file for comparison with a table.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/temp_folder.h"
#include "platform/toolpath/toolpath_file.h"

namespace qbxtest {

namespace fs = std::filesystem;

struct Rec {
  int code = 0;
  float x = 0, y = 0, z = 0, feed = 0, cx = 0, cy = 0;
};

inline std::ostream& operator<<(std::ostream& os, const Rec& r) {
  os << r.code << " " << r.x << " " << r.y << " " << r.z << " " << r.feed;
  if (r.code == 2 || r.code == 3) os << " " << r.cx << " " << r.cy;
  return os;
}

// A test's own folder, with the place of the tool-path file in it.
class TempFolder : public qbx::tests::TempFolder {
 public:
  TempFolder() : qbx::tests::TempFolder("qbx-paths") {}
  fs::path file() const { return Path() / "NCCODE.DAT"; }
};

inline std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// The records of a file, which must end with the end line.
inline std::vector<Rec> ReadRecords(const fs::path& file) {
  const std::string text = ReadText(file);
  EXPECT_GE(text.size(), 8u);
  if (text.size() >= 8) {
    EXPECT_EQ(text.substr(text.size() - 8), "-999.0\r\n");
  }
  qbx::toolpath::ToolpathReader reader(text);
  std::vector<Rec> out;
  qbx::toolpath::ToolpathRecord r;
  for (;;) {
    const auto outcome = reader.Next(r);
    if (outcome != qbx::toolpath::ReadOutcome::kRecord) {
      EXPECT_EQ(outcome, qbx::toolpath::ReadOutcome::kEndLine);
      break;
    }
    Rec rec{r.code, r.x, r.y, r.z, r.feed, 0, 0};
    if (r.code == 2 || r.code == 3) {
      rec.cx = r.centerX;
      rec.cy = r.centerY;
    }
    out.push_back(rec);
  }
  return out;
}

inline void ExpectRecords(const std::vector<Rec>& actual, const std::vector<Rec>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    const Rec& a = actual[i];
    const Rec& e = expected[i];
    const bool same = a.code == e.code && std::fabs(a.x - e.x) < 1e-5 &&
                      std::fabs(a.y - e.y) < 1e-5 && std::fabs(a.z - e.z) < 1e-5 &&
                      std::fabs(a.feed - e.feed) < 1e-5 && std::fabs(a.cx - e.cx) < 1e-5 &&
                      std::fabs(a.cy - e.cy) < 1e-5;
    EXPECT_TRUE(same) << "record " << i + 1 << ": " << a << " expected " << e;
  }
}

// While alive, files may not grow beyond limit bytes: writes beyond it fail
// (also for root, unlike a read-only folder).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lower = old_;
    lower.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &old_); }

 private:
  rlimit old_{};
};

// While alive, the current folder is folder.
class InFolder {
 public:
  explicit InFolder(const fs::path& folder) : old_(fs::current_path()) {
    fs::current_path(folder);
  }
  ~InFolder() { fs::current_path(old_); }

 private:
  fs::path old_;
};

}  // namespace qbxtest
