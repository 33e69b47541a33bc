#include "spreadsheet/core/sheet_fingerprint.h"

#include "spreadsheet/core/sheet_data.h"

namespace qbx::spreadsheet {

namespace {

// FNV-1a over the bytes given.
void Mix(uint64_t& h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
}

template <class T>
void MixValue(uint64_t& h, const T& v) {
  Mix(h, &v, sizeof v);
}

}  // namespace

std::map<uint32_t, uint64_t> SheetFingerprints(const Book& book) {
  std::map<uint32_t, uint64_t> out;
  for (int i = 0; i < book.NumSheets(); ++i) {
    const SheetData& s = book.Data(i);
    uint64_t h = 14695981039346656037ull;
    for (int c = 1; c < static_cast<int>(s.cols.size()); ++c) {
      for (const auto& [r, cell] : s.cols[c]) {
        if (cell.value.IsEmpty() && !cell.formula) continue;
        MixValue(h, r);
        MixValue(h, c);
        if (cell.formula) {
          // An entered formula is an object of its own: a new one is a change;
          // a new result of the same formula is not.
          MixValue(h, cell.formula.get());
          continue;
        }
        MixValue(h, cell.value.type);
        MixValue(h, cell.value.number);
        MixValue(h, cell.value.error);
        Mix(h, cell.value.text.data(), cell.value.text.size());
      }
    }
    for (const auto& [at, text] : s.keptFormulas) Mix(h, text.data(), text.size());
    out[s.id] = h;
  }
  return out;
}

}  // namespace qbx::spreadsheet
