// rtf-text: prints the plain text of RTF files as the reader sees it (UTF-8),
// for the independent checks.
//   rtf-text FILE...
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/rtf/rtf_document.h"

int main(int argc, char** argv) {
  int failures = 0;
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    try {
      const std::string text = qbx::rtf::ParseRtf(bytes.str()).PlainText();
      std::fwrite(text.data(), 1, text.size(), stdout);
    } catch (const qbx::rtf::RtfError& e) {
      std::fprintf(stderr, "%s: %s\n", argv[i], e.what());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
