// The reader on a generated 1 MB document with tables, to a QTextDocument,
// and one Find step over the result.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <string>

#include "platform/rtf/rtf_document.h"
#include "platform/rtf/ui/rtf_text_document.h"

namespace {

// Whole sections are appended until the text reaches 1,000,000 bytes, so the result runs over by
// less than one section plus the closing line. A section is a heading, a paragraph with a byte
// escape and a Unicode escape, and eight rows of three cells numbered section.row.cell. The last
// brace closes the group opened by the header.
std::string MegabyteDocument() {
  std::string rtf = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\pard\\plain\\fs20\n";
  int n = 0;
  while (rtf.size() < 1'000'000) {
    ++n;
    rtf += "{\\pard\\sb120\\b\\fs28 Section " + std::to_string(n) + "\\par}\n";
    rtf += "{\\pard Text of section " + std::to_string(n) +
           " with {\\i some} words and caf\\'e9 and \\u8364? prices.\\par}\n";
    for (int r = 0; r < 8; ++r) {
      rtf += "\\trowd\\cellx2000\\cellx4000\\cellx6000\n";
      for (int c = 0; c < 3; ++c)
        rtf += "\\pard\\intbl cell " + std::to_string(n) + "." + std::to_string(r) + "." +
               std::to_string(c) + "\\cell\n";
      rtf += "\\row\n";
    }
  }
  return rtf + "{\\pard needle at the end\\par}}";
}

// The text is generated once, outside the loop. Parsing, filling and destroying the QTextDocument
// are all timed, since each iteration makes a new one.
void BM_RtfToTextDocument(benchmark::State& state) {
  const std::string rtf = MegabyteDocument();
  for (auto _ : state) {
    QTextDocument doc;
    qbx::rtf::ui::FillTextDocument(qbx::rtf::ParseRtf(rtf), doc);
    benchmark::DoNotOptimize(doc.characterCount());
  }
  // Throughput counts bytes of RTF input, not characters of the result.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * rtf.size()));
}
BENCHMARK(BM_RtfToTextDocument)->Unit(benchmark::kMillisecond);

// QTextDocument::find ignores case by default, so NEEDLE matches the lower-case word.
void BM_FindStep(benchmark::State& state) {
  QTextDocument doc;
  qbx::rtf::ui::FillTextDocument(qbx::rtf::ParseRtf(MegabyteDocument()), doc);
  for (auto _ : state) {
    // From the start to the only hit at the end: the longest step.
    const QTextCursor hit = doc.find(QStringLiteral("NEEDLE"), 0);
    benchmark::DoNotOptimize(hit.position());
  }
}
BENCHMARK(BM_FindStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must come before QGuiApplication, which picks its platform plugin on construction.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
