#pragma once
// What a benchmark prints beside its figures, so that they can be read on a
// machine shared with other work: the load of the machine and the resident
// memory of the process (Linux /proc).
#include <unistd.h>

#include <cstdio>
#include <string>

namespace qbx::tests {

// /proc/loadavg as it stands: the 1, 5 and 15 minute loads, the running and
// all tasks, the last process id.
inline std::string LoadAverage() {
  std::string text;
  if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
    char line[128] = {};
    if (std::fgets(line, sizeof line, f) != nullptr) text = line;
    std::fclose(f);
  }
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// The process's resident memory now, in megabytes.
inline double ResidentMegabytes() {
  long pages = 0;
  long resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1e6;
}

}  // namespace qbx::tests
