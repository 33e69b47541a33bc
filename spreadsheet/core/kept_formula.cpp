/*
 * Rewrites the references inside formula text without parsing the formula. RewriteReferences scans
 * the text once, copies quoted texts, bracketed parts and other characters through, and hands each
 * reference it recognises to a callback that moves it or declares it gone. Renaming a sheet,
 * adjusting after a structural edit and relocating a copy are that same scan with different
 * callbacks. All three go through RewriteKept, which takes off an array formula's mark before the
 * scan and puts it back afterwards.
 */
#include "spreadsheet/core/kept_formula.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace qbx::spreadsheet {

namespace {

// The characters that can make up one word of the scan. "$" belongs here so that "$A$1" stays in
// one piece, and bytes from 0x80 up so that non-ASCII names are not split.
bool IsNameChar(char ch) {
  unsigned char u = static_cast<unsigned char>(ch);
  return std::isalnum(u) || ch == '_' || ch == '.' || ch == '\\' || ch == '$' || u >= 0x80;
}

// "$AB" or "AB": a column of this sheet (A..IV); consumes it from `t`.
bool TakeColumn(std::string_view& t, int& col, bool& abs) {
  // Letters are read as base-26 digits from A = 1: "AB" is 1 * 26 + 2 = 28. Up to three are read
  // so that a third letter makes the test below fail instead of being left over. `t` and `col`
  // change only on success, but `abs` is written either way.
  size_t i = 0;
  abs = i < t.size() && t[i] == '$';
  if (abs) ++i;
  size_t start = i;
  int c = 0;
  while (i < t.size() && std::isalpha(static_cast<unsigned char>(t[i])) && i - start < 3) {
    c = c * 26 + (std::toupper(static_cast<unsigned char>(t[i])) - 'A' + 1);
    ++i;
  }
  if (i == start || i - start > 2 || c > kMaxCol) return false;
  col = c;
  t.remove_prefix(i);
  return true;
}

bool TakeRow(std::string_view& t, int& row, bool& abs) {
  // Like TakeColumn, shortens `t` only on success. At most six digits are read, which keeps r
  // small; a further digit stays in `t`, where the caller finds that the word is not used up. Row
  // 0 is refused.
  size_t i = 0;
  abs = i < t.size() && t[i] == '$';
  if (abs) ++i;
  size_t start = i;
  long r = 0;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])) && i - start < 6) r = r * 10 + (t[i++] - '0');
  if (i == start || r < 1 || r > kMaxRow) return false;
  row = static_cast<int>(r);
  t.remove_prefix(i);
  return true;
}

// The reference that `word` (and what follows it) spells wholly, or none.
bool ParseRef(std::string_view word, TextRef& ref) {
  // Tries a cell or block first, then whole columns, then whole rows, each on a copy of the word.
  // A form counts only when nothing is left over, so "A1x" and the mixed "A1:C" are no references.
  // `ref` may be partly filled when the result is false.
  std::string_view t = word;
  auto whole = [&] { return t.empty(); };
  std::string_view probe = t;
  if (TakeColumn(probe, ref.c1, ref.absC1)) {
    std::string_view afterCol = probe;
    if (TakeRow(probe, ref.r1, ref.absR1)) {  // A1 or A1:B2
      if (probe.empty()) { ref.kind = AreaKind::Cells; ref.single = true; ref.r2 = ref.r1; ref.c2 = ref.c1; return true; }
      if (probe[0] != ':') return false;
      probe.remove_prefix(1);
      if (!TakeColumn(probe, ref.c2, ref.absC2) || !TakeRow(probe, ref.r2, ref.absR2) || !probe.empty()) return false;
      ref.kind = AreaKind::Cells;
      ref.single = false;
      return true;
    }
    // The failed row attempt leaves the position just after the column, where "A:C" must go on
    // with ":".
    probe = afterCol;  // A:C
    if (probe.empty() || probe[0] != ':') return false;
    probe.remove_prefix(1);
    if (!TakeColumn(probe, ref.c2, ref.absC2) || !probe.empty()) return false;
    ref.kind = AreaKind::WholeColumns;
    ref.single = false;
    // The side that is not written gets the sheet's full extent, so r1..r2 and c1..c2 describe the
    // area for every kind.
    ref.r1 = 1;
    ref.r2 = kMaxRow;
    return true;
  }
  probe = t;  // 1:3
  if (!TakeRow(probe, ref.r1, ref.absR1) || probe.empty() || probe[0] != ':') return false;
  probe.remove_prefix(1);
  if (!TakeRow(probe, ref.r2, ref.absR2) || !probe.empty()) return false;
  (void)whole;
  ref.kind = AreaKind::WholeRows;
  ref.single = false;
  ref.c1 = 1;
  ref.c2 = kMaxCol;
  return true;
}

// Writes the reference afresh from its numbers, so a row typed as "A01" comes back as "A1". For
// whole columns or rows just the written side is used, and for a single cell just r1 and c1.
std::string RefText(const TextRef& r) {
  auto col = [](int c, bool abs) { return (abs ? "$" : "") + ColumnName(c); };
  auto row = [](int n, bool abs) { return (abs ? "$" : "") + std::to_string(n); };
  switch (r.kind) {
    case AreaKind::WholeColumns: return col(r.c1, r.absC1) + ":" + col(r.c2, r.absC2);
    case AreaKind::WholeRows: return row(r.r1, r.absR1) + ":" + row(r.r2, r.absR2);
    default:
      if (r.single) return col(r.c1, r.absC1) + row(r.r1, r.absR1);
      return col(r.c1, r.absC1) + row(r.r1, r.absR1) + ":" + col(r.c2, r.absC2) + row(r.r2, r.absR2);
  }
}

}  // namespace

std::string RewriteReferences(std::string_view text, int host, const std::function<int(std::string_view)>& sheetIndexOfName,
                              const std::function<bool(int sheet, TextRef& ref)>& change,
                              const std::function<std::string(std::string_view name)>& qualifier) {
  // The prefix "name!" as written, or what `qualifier` makes of it.
  auto prefix = [&](std::string_view name, std::string_view raw, bool oneSheet) {
    // The qualifier's answer replaces the whole prefix and must bring its own "!". It is asked
    // only about a prefix that names one sheet outside a bracketed workbook.
    std::string q = qualifier && oneSheet ? qualifier(name) : std::string();
    return q.empty() ? std::string(raw) + "!" : q;
  };
  std::string out;
  out.reserve(text.size() + 8);
  size_t i = 0, n = text.size();
  bool external = false;  // "[1]Sheet!A1": a reference into another workbook
  int sheet = host;       // the sheet of the next reference
  // external, sheet and qualified describe the next reference only: a prefix sets them, and the
  // next word or operator sets them back.
  bool qualified = false;
  while (i < n) {
    char ch = text[i];
    if (ch == '"') {  // a text constant, "" inside
      size_t j = i + 1;
      while (j < n && !(text[j] == '"' && (j + 1 >= n || text[j + 1] != '"'))) j += text[j] == '"' ? 2 : 1;
      j = std::min(n, j + 1);
      out.append(text.substr(i, j - i));
      i = j;
      continue;
    }
    if (ch == '[') {  // a workbook index or a table's column
      // Brackets can nest in table references, so the part ends where the depth returns to 0; an
      // unclosed one runs to the end of the text.
      size_t depth = 0, j = i;
      for (; j < n; ++j) {
        if (text[j] == '[') ++depth;
        else if (text[j] == ']' && --depth == 0) break;
      }
      j = std::min(n, j + 1);
      out.append(text.substr(i, j - i));
      i = j;
      external = true;
      continue;
    }
    if (ch == '\'') {  // 'Sheet name'!
      size_t j = i + 1;
      std::string name;
      while (j < n) {
        if (text[j] == '\'') {
          // A doubled apostrophe stands for one in the name. `name` collects the unescaped form
          // for the lookup, while `raw` keeps the spelling for the output.
          if (j + 1 < n && text[j + 1] == '\'') { name += '\''; j += 2; continue; }
          break;
        }
        name += text[j++];
      }
      j = std::min(n, j + 1);
      std::string_view raw = text.substr(i, j - i);
      i = j;
      if (i < n && text[i] == '!') {
        bool oneSheet = !external && name.find(':') == std::string::npos;
        out += prefix(name, raw, oneSheet);
        ++i;
        sheet = oneSheet ? sheetIndexOfName(name) : -1;
        qualified = true;
      } else {
        out.append(raw);
      }
      continue;
    }
    if (IsNameChar(ch)) {
      size_t j = i;
      while (j < n && (IsNameChar(text[j]) || text[j] == ':')) ++j;
      // ":" is taken into the word, so "A1:B2" reaches ParseRef whole and "Sheet1:Sheet3" is seen
      // as one prefix.
      std::string_view word = text.substr(i, j - i);
      if (j < n && text[j] == '!') {  // Sheet1! or Sheet1:Sheet3!
        bool oneSheet = !external && word.find(':') == std::string_view::npos;
        out += prefix(word, word, oneSheet);
        i = j + 1;
        sheet = oneSheet ? sheetIndexOfName(word) : -1;
        qualified = true;
        continue;
      }
      // A word before "(" is a function name, even when it is spelled like a cell.
      bool function = j < n && text[j] == '(';
      bool afterNumber = !out.empty() && (std::isdigit(static_cast<unsigned char>(out.back())) || out.back() == '.');
      TextRef ref;
      if (!function && !afterNumber && ParseRef(word, ref)) {
        // A target of -1 means that the reference lies outside the known sheets: it is copied as
        // written and `change` is not called. A prefix is already in `out` by now, so a lost
        // reference after it reads "Sheet1!#REF!".
        int target = qualified ? sheet : (external ? -1 : host);
        if (target >= 0 && !change(target, ref)) out += "#REF!";
        else out += target >= 0 ? RefText(ref) : std::string(word);
      } else {
        out.append(word);
      }
      i = j;
      external = false;
      qualified = false;
      sheet = host;
      continue;
    }
    out += ch;
    ++i;
    // An operator, comma or bracket ends a prefix's reach, so in "Table1[Col]*B2" the B2 belongs
    // to the host sheet again. Spaces do not end it.
    if (ch != ' ') { external = false; qualified = false; sheet = host; }
  }
  return out;
}

namespace {

constexpr char kArrayMark = '\x01', kCachedMark = '\x02';  // never in XML text

// Applies a rewriting of formula text to a kept formula, keeping its array mark.
template <class Rewrite>
std::string RewriteKept(std::string_view text, Rewrite rewrite) {
  // Just the formula part is rewritten. A cached value that happens to look like a reference must
  // stay as it was read, and so must the block's size.
  KeptArray array;
  std::string_view formula;
  if (!SplitKeptArray(text, array, formula)) return rewrite(text);
  return KeptArrayFormula(rewrite(formula), array);
}

}  // namespace

std::string KeptArrayFormula(std::string_view formula, const KeptArray& array) {
  // A 2 by 3 block of type "n" with the value 5 is laid out as array mark, "2,3,n", cached mark,
  // "5", array mark, formula. The type must hold no comma and neither mark, and the value no array
  // mark, or SplitKeptArray would cut in the wrong place.
  return kArrayMark + std::to_string(array.rows) + "," + std::to_string(array.cols) + "," + array.cachedType + kCachedMark +
         array.cachedValue + kArrayMark + std::string(formula);
}

bool SplitKeptArray(std::string_view kept, KeptArray& array, std::string_view& formula) {
  if (kept.empty() || kept[0] != kArrayMark) return false;
  const size_t end = kept.find(kArrayMark, 1), cached = kept.find(kCachedMark, 1);
  // The cached mark must lie between the two array marks; otherwise the text is taken as an
  // ordinary kept formula.
  if (end == std::string_view::npos || cached == std::string_view::npos || cached > end) return false;
  const std::string head(kept.substr(1, cached - 1));
  // The type is what follows the last comma, so an empty type, as in "2,3,", is read back as
  // empty.
  const size_t type = head.rfind(',');
  if (type == std::string::npos || std::sscanf(head.c_str(), "%d,%d", &array.rows, &array.cols) != 2) return false;
  array.cachedType = head.substr(type + 1);
  array.cachedValue = std::string(kept.substr(cached + 1, end - cached - 1));
  // A view into `kept`, not a copy, so the caller must keep that text alive while using it.
  formula = kept.substr(end + 1);
  return true;
}

std::string KeptFormulaShownText(std::string_view text) {
  KeptArray array;
  std::string_view formula;
  if (SplitKeptArray(text, array, formula)) text = formula;
  std::string out(text);
  static constexpr std::string_view kMark = "_xlfn.";
  for (size_t p; (p = out.find(kMark)) != std::string::npos;) out.erase(p, kMark.size());
  return out;
}

std::string RenameSheetInKeptFormula(std::string_view text, std::string_view from, const std::string& to) {
  // Sheet names are compared without regard to case, byte by byte.
  auto same = [](std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
  };
  // Tells whether the new name can stand without quotes: no digit in front, and just letters,
  // digits, "_", "." or bytes from 0x80 up.
  auto bare = [](const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    for (char ch : name) if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '.' || static_cast<unsigned char>(ch) >= 0x80)) return false;
    TextRef probe;
    return !ParseRef(name, probe);  // a name like "A1" must be quoted
  };
  auto qualifier = [&](std::string_view name) -> std::string {
    if (!same(name, from)) return {};
    // Returned without a further "!", since it takes the place of the whole prefix: "Old!A1"
    // becomes "#REF!A1".
    if (to.empty()) return "#REF!";
    if (bare(to)) return to + "!";
    std::string quoted = "'";
    // Apostrophes inside the name are doubled, the reverse of what the scan does: Year's end is
    // written as 'Year''s end'!.
    for (char ch : to) { if (ch == '\'') quoted += '\''; quoted += ch; }
    return quoted + "'!";
  };
  return RewriteKept(text, [&](std::string_view formula) {
    // With -1 as the host and for every name, no reference gets a valid target, so cell references
    // are copied letter for letter and only prefixes can change.
    return RewriteReferences(formula, -1, [](std::string_view) { return -1; }, [](int, TextRef&) { return true; }, qualifier);
  });
}

std::string AdjustKeptFormula(std::string_view text, int host, const Transform& t,
                              const std::function<int(std::string_view)>& sheetIndexOfName) {
  return RewriteKept(text, [&](std::string_view formula) {
    return RewriteReferences(formula, host, sheetIndexOfName, [&t](int sheet, TextRef& ref) {
      // A single cell is mapped through r1 and c1 alone; r2 and c2 may go stale because RefText
      // does not read them for it. A false result from either mapping turns the reference into
      // "#REF!".
      if (ref.single) return t.MapPoint(sheet, ref.r1, ref.c1);
      return t.MapArea(sheet, ref.r1, ref.c1, ref.r2, ref.c2, ref.kind);
    });
  });
}

std::string RelocateKeptFormula(std::string_view text, int dr, int dc) {
  auto moveRef = [dr, dc](int, TextRef& ref) {
    auto move = [](int& v, bool abs, int d, int limit) {
      if (!abs) v += d;
      // The limits are checked for absolute parts too, though these do not move. Moved by one
      // column and two rows, "A$1" becomes "B$1"; moved one column left, "A1" would need column 0
      // and is lost.
      return v >= 1 && v <= limit;
    };
    bool ok = true;
    // Whole rows skip the column step: their columns already span the sheet, so any sideways move
    // would push one edge out and lose the reference. A single cell has no marks of its own for
    // the second corner, so the first corner's are used.
    if (ref.kind != AreaKind::WholeRows) ok = move(ref.c1, ref.absC1, dc, kMaxCol) && move(ref.c2, ref.single ? ref.absC1 : ref.absC2, dc, kMaxCol) && ok;
    if (ref.kind != AreaKind::WholeColumns) ok = move(ref.r1, ref.absR1, dr, kMaxRow) && move(ref.r2, ref.single ? ref.absR1 : ref.absR2, dr, kMaxRow) && ok;
    return ok;
  };
  return RewriteKept(text, [&](std::string_view formula) {
    // Index 0 for the host and every name merely gives a reference into one sheet a valid target,
    // so that moveRef runs; moveRef ignores the sheet.
    return RewriteReferences(formula, 0, [](std::string_view) { return 0; }, moveRef);
  });
}

}  // namespace qbx::spreadsheet
