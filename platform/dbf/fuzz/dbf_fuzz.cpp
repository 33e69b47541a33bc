// Feeds the table reader arbitrary table and memo files: it must refuse or
// read them, never crash or hang. The input is split at its first 0x00 0xFF
// 0x00 0xFF marker into the table and the memo file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dbf/dbf_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const size_t cut = all.find(std::string_view("\x00\xFF\x00\xFF", 4));
  std::string dbf(all.substr(0, cut));
  std::string dbt(cut == std::string_view::npos ? std::string_view() : all.substr(cut + 4));
  try {
    auto t = qbx::dbf::Table::FromBytes(std::move(dbf), std::move(dbt));
    for (size_t r = 0; r < t->RecordCount() && r < 64; ++r)
      for (size_t f = 0; f < t->Fields().size(); ++f) (void)qbx::dbf::DisplayText(t->Get(r, f));
    (void)t->EncodeTable();
  } catch (const qbx::dbf::DbfError&) {
  }
  return 0;
}
