// Zip archives through libzip, in memory.
#include "spreadsheet/files/zip_archive.h"

#include <zip.h>

#include <memory>

#include "spreadsheet/files/file_type.h"

namespace qbx::spreadsheet::files {

namespace {

// Turns zip bytes into a map of entry names to contents and an ordered list of entries back into
// zip bytes, with libzip working on memory buffers. ReadZip checks each entry's declared size
// before allocating and its real length while reading. MakeZip writes into a growable source that
// it holds beyond the life of the archive, so the finished bytes can be copied out. Failures of
// either direction end in FileError.
std::string ZipErrorText(zip_error_t* e) {
  std::string s = zip_error_strerror(e);
  return s;
}

}  // namespace

// PK 3 4 opens a local entry header; PK 5 6 opens the end record, which comes first when an
// archive has no entries.
bool LooksLikeZip(std::string_view bytes) {
  return bytes.size() >= 4 && bytes[0] == 'P' && bytes[1] == 'K' &&
         ((bytes[2] == 3 && bytes[3] == 4) || (bytes[2] == 5 && bytes[3] == 6));
}

std::map<std::string, std::string> ReadZip(std::string_view bytes) {
  zip_error_t err;
  zip_error_init(&err);
  // The 0 leaves the buffer with the caller, so bytes must stay valid until the archive is
  // discarded.
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
  if (!src) throw FileError("The file cannot be read as a zip archive: " + ZipErrorText(&err));
  zip_t* za = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
  if (!za) {
    std::string text = ZipErrorText(&err);
    // Only a successful open hands the source to the archive; here it still has to be freed.
    zip_source_free(src);
    zip_error_fini(&err);
    throw FileError("The file is not a complete workbook (" + text + ").");
  }
  // Discards the archive on return and on every throw in the loop below.
  std::unique_ptr<zip_t, void (*)(zip_t*)> guard(za, [](zip_t* z) { zip_discard(z); });
  std::map<std::string, std::string> out;
  zip_int64_t n = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    // Size and name are used below, so libzip must report both as known.
    if (zip_stat_index(za, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_NAME))
      throw FileError("An entry of the workbook cannot be read.");
    std::string name = st.name;
    // A trailing slash marks a directory entry, which has no content.
    if (!name.empty() && name.back() == '/') continue;
    if (st.size > kMaxEntrySize)
      throw FileError("The workbook part \"" + name + "\" is larger than 256 MB.");
    zip_file_t* f = zip_fopen_index(za, i, 0);
    if (!f) throw FileError("The workbook part \"" + name + "\" cannot be opened: " + zip_strerror(za));
    std::string data(static_cast<size_t>(st.size), '\0');
    zip_int64_t got = data.empty() ? 0 : zip_fread(f, data.data(), data.size());
    char extra;
    // Asks for one byte past the declared size: with 10 declared and 12 stored, got is 10 and more
    // is 1, so the entry is refused. Reading to the end also lets libzip compare the checksum.
    zip_int64_t more = zip_fread(f, &extra, 1);
    // The text belongs to f, so it is copied before the close.
    std::string ferr = got < 0 || more < 0 ? zip_file_strerror(f) : "";
    zip_fclose(f);
    if (got < 0 || more < 0) throw FileError("The workbook part \"" + name + "\" is damaged: " + ferr);
    if (static_cast<zip_uint64_t>(got) != st.size || more != 0)
      throw FileError("The workbook part \"" + name + "\" is truncated or damaged.");
    out[name] = std::move(data);
  }
  return out;
}

std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* mem = zip_source_buffer_create(nullptr, 0, 0, &err);
  if (!mem) throw FileError("Out of memory making the workbook.");
  // zip_close releases the archive's reference; this extra one keeps the written bytes readable.
  zip_source_keep(mem);
  zip_t* za = zip_open_from_source(mem, ZIP_TRUNCATE, &err);
  if (!za) { zip_source_free(mem); throw FileError("The workbook cannot be made: " + ZipErrorText(&err)); }
  for (const auto& [name, data] : entries) {
    // The data is not copied, and libzip compresses it in zip_close, so entries must outlive that
    // call.
    zip_source_t* s = zip_source_buffer(za, data.data(), data.size(), 0);
    const zip_int64_t index = s ? zip_file_add(za, name.c_str(), s, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0 && s) zip_source_free(s);  // an added source belongs to the archive
    // Deflate level 5: the parts are repetitive XML, about 3 % larger than
    // at the default level 6 and written in less than half the time.
    if (index < 0 || zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 5) < 0) {
      std::string t = zip_strerror(za);
      zip_discard(za);
      zip_source_free(mem);
      throw FileError("The workbook cannot be made: " + t);
    }
  }
  if (zip_close(za) != 0) {
    std::string t = zip_strerror(za);
    zip_discard(za);
    zip_source_free(mem);
    throw FileError("The workbook cannot be made: " + t);
  }
  std::string out;
  if (zip_source_open(mem) == 0) {
    zip_source_seek(mem, 0, SEEK_END);
    zip_int64_t size = zip_source_tell(mem);
    zip_source_seek(mem, 0, SEEK_SET);
    if (size > 0) {
      out.resize(static_cast<size_t>(size));
      zip_int64_t got = zip_source_read(mem, out.data(), out.size());
      // A short read leaves out empty and so ends in the same error as a failed open.
      if (got != size) out.clear();
    }
    zip_source_close(mem);
  }
  zip_source_free(mem);
  if (out.empty()) throw FileError("The workbook cannot be made.");
  return out;
}

}  // namespace qbx::spreadsheet::files
