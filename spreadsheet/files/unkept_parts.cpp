/*
 * Tallies the features of a workbook package that have a slot in Kind and turns the non-zero
 * tallies into named results. FindUnkeptParts reads the workbook part, then passes the sheet parts
 * one by one to ScanSheet, which follows relations to comments, slicers, pivot tables and
 * drawings; ScanDrawing follows chart relations in turn. One Counts array, indexed by Kind,
 * travels by reference through these scans and is only added to. XML is read as a stream of start
 * elements, so a part that is not found yields no elements.
 */
#include "spreadsheet/files/unkept_parts.h"

#include <QString>
#include <QXmlStreamReader>

#include <array>
#include <map>

namespace qbx::spreadsheet::files {

namespace {

// The kinds, in the order the user is told of them.
enum Kind {
  // These values index both kNames and Counts, so a new kind goes before kKindCount and its names
  // go at the same position in kNames.
  kPictures, kChartsOfAnotherKind, kOtherDrawings, kShapeTexts, kPivotTables, kSlicers, kTables,
  kConditionalFormats, kComments, kValidations, kFilters, kSparklines, kFrozenPanes,
  kWorkbookProtection, kPageBreaks, kEmbeddedObjects, kFormControls, kExternalLinks, kMacros, kKindCount
};

struct KindName { const char* one; const char* many; };
// A missing entry at the end would still compile and leave null names, since the array size comes
// from kKindCount.
constexpr std::array<KindName, kKindCount> kNames{{
    {"picture", "pictures"},
    {"chart of another kind", "charts of another kind"},
    {"other drawing", "other drawings"},
    {"text in a shape", "texts in shapes"},
    {"pivot table", "pivot tables"},
    {"slicer", "slicers"},
    {"table", "tables"},
    {"conditional format", "conditional formats"},
    {"comment", "comments"},
    {"data validation", "data validations"},
    {"filter", "filters"},
    {"sparkline group", "sparkline groups"},
    {"frozen or split pane", "frozen or split panes"},
    {"workbook protection", "workbook protections"},
    {"page break", "page breaks"},
    {"embedded object", "embedded objects"},
    {"form control", "form controls"},
    {"link to another workbook", "links to other workbooks"},
    {"macro project", "macro projects"},
}};

using Counts = std::array<int, kKindCount>;

// Makes a UTF-8 copy, because the reader's views do not outlive its next read.
std::string S(QStringView s) { return s.toString().toStdString(); }

const std::string* Part(const PartLookup& partAt, const std::string& path) { return path.empty() ? nullptr : partAt(path); }

// A relation's target as a path in the package.
std::string Resolve(const std::string& base, const std::string& target) {
  // A leading slash means the path starts at the package root, so the base does not matter.
  if (!target.empty() && target[0] == '/') return target.substr(1);
  std::vector<std::string> parts;
  // Relative targets start from the folder of the base: "xl/worksheets/sheet1.xml" with
  // "../drawings/drawing1.xml" gives "xl/drawings/drawing1.xml". A base without a slash adds no
  // folder, as npos + 1 wraps to 0.
  std::string dir = base.substr(0, base.rfind('/') + 1) + target;
  size_t start = 0;
  while (start <= dir.size()) {
    size_t end = dir.find('/', start);
    if (end == std::string::npos) end = dir.size();
    std::string piece = dir.substr(start, end - start);
    // A ".." above the root is ignored.
    if (piece == "..") { if (!parts.empty()) parts.pop_back(); }
    else if (!piece.empty() && piece != ".") parts.push_back(piece);
    start = end + 1;
  }
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

struct Relation { std::string type, target; };

// The relations of a part (id -> type and target), the external ones left out.
std::map<std::string, Relation> Relations(const PartLookup& partAt, const std::string& part) {
  std::map<std::string, Relation> out;
  // Relations sit in a sibling folder: those of "xl/workbook.xml" are in
  // "xl/_rels/workbook.xml.rels".
  const std::string relsPath = part.substr(0, part.rfind('/') + 1) + "_rels/" + part.substr(part.rfind('/') + 1) + ".rels";
  const std::string* bytes = Part(partAt, relsPath);
  if (!bytes) return out;
  QXmlStreamReader x(QByteArray::fromStdString(*bytes));
  while (!x.atEnd()) {
    if (x.readNext() != QXmlStreamReader::StartElement || x.name() != u"Relationship") continue;
    const auto a = x.attributes();
    // An external target is not a path in the package, so it must not reach Resolve.
    if (a.value(QLatin1String("TargetMode")) == u"External") continue;
    out[S(a.value(QLatin1String("Id")))] = {S(a.value(QLatin1String("Type"))), Resolve(part, S(a.value(QLatin1String("Target"))))};
  }
  return out;
}

// Compares only the last segment of the type URI, so the namespace before it may vary. The slash
// is part of the match: "drawing" does not accept a type ending in "/vmlDrawing".
bool TypeIs(const std::string& type, const char* last) {
  const std::string tail = std::string("/") + last;
  return type.size() >= tail.size() && type.compare(type.size() - tail.size(), tail.size(), tail) == 0;
}

// Calls `on` for every start element of a part.
template <class On>
void EachElement(const std::string* bytes, On on) {
  if (!bytes) return;
  QXmlStreamReader x(QByteArray::fromStdString(*bytes));
  // atEnd is also true after a parse error, so a malformed part keeps what was counted before the
  // error.
  while (!x.atEnd()) {
    if (x.readNext() == QXmlStreamReader::StartElement) on(x);
  }
}

int CountElements(const std::string* bytes, const char* name) {
  int n = 0;
  EachElement(bytes, [&](QXmlStreamReader& x) { n += x.name() == QLatin1String(name); });
  return n;
}

// A chart is kept as a line chart of its data: any other plot is not.
bool ChartOfAnotherKind(const std::string* bytes) {
  bool other = false;
  EachElement(bytes, [&](QXmlStreamReader& x) {
    const QStringView n = x.name();
    // Plot elements have names such as "barChart" or "lineChart". One plot that is not a lineChart
    // is enough, so a chart mixing bars and lines is of another kind.
    if (n.endsWith(u"Chart") && n != u"lineChart" && n != u"chart") other = true;
  });
  return other;
}

void ScanDrawing(const PartLookup& partAt, const std::string& part, Counts& counts) {
  const auto rels = Relations(partAt, part);
  EachElement(Part(partAt, part), [&](QXmlStreamReader& x) {
    const QStringView n = x.name();
    if (n == u"pic") {
      ++counts[kPictures];
    } else if (n == u"graphicData") {
      const QStringView uri = x.attributes().value(QLatin1String("uri"));
      // A chart frame is not counted here; the chart element inside it leads to the chart's own
      // part, which decides.
      if (!uri.endsWith(u"/chart")) ++counts[kOtherDrawings];
    } else if (n == u"chart" && x.namespaceUri().endsWith(u"/chart")) {
      auto it = rels.find(S(x.attributes().value(QLatin1String("http://schemas.openxmlformats.org/officeDocument/2006/relationships"),
                                                  QLatin1String("id"))));
      if (it != rels.end() && ChartOfAnotherKind(Part(partAt, it->second.target))) ++counts[kChartsOfAnotherKind];
    } else if (n == u"t" && x.namespaceUri().endsWith(u"/main") && !x.readElementText().trimmed().isEmpty()) {
      ++counts[kShapeTexts];
    }
  });
}

void ScanSheet(const PartLookup& partAt, const std::string& part, Counts& counts) {
  // The validation rules this program keeps: custom rules with a formula.
  bool inValidation = false, custom = false, formula = false;
  // Only start elements are seen, so a validation is judged when the next unrelated element
  // starts. A "list" rule is counted; a "custom" rule with a formula1 is not. Clearing
  // inValidation keeps a rule from being counted twice.
  auto endValidation = [&] {
    if (inValidation && !(custom && formula)) ++counts[kValidations];
    inValidation = false;
  };
  EachElement(Part(partAt, part), [&](QXmlStreamReader& x) {
    const QStringView n = x.name();
    const auto a = x.attributes();
    // formula1, and an f nested in it, still belong to the open validation and must not close it.
    if (n != u"formula1" && n != u"f") endValidation();
    if (n == u"conditionalFormatting") ++counts[kConditionalFormats];
    else if (n == u"dataValidation") {
      inValidation = true;
      custom = a.value(QLatin1String("type")) == u"custom" && x.namespaceUri().endsWith(u"/main");
      formula = false;
    } else if (n == u"formula1") formula = true;
    else if (n == u"pane") ++counts[kFrozenPanes];
    else if (n == u"autoFilter") ++counts[kFilters];
    else if (n == u"tablePart") ++counts[kTables];
    else if (n == u"sparklineGroup") ++counts[kSparklines];
    else if (n == u"brk") ++counts[kPageBreaks];
    else if (n == u"oleObject") ++counts[kEmbeddedObjects];
    else if (n == u"control") ++counts[kFormControls];
  });
  // Closes a validation that no further element followed.
  endValidation();
  // Relations come in id order, not by kind, so both totals are gathered before one is chosen.
  int legacyComments = 0, threadedComments = 0;
  for (const auto& [id, rel] : Relations(partAt, part)) {
    const std::string* target = Part(partAt, rel.target);
    if (TypeIs(rel.type, "comments")) legacyComments += CountElements(target, "comment");
    else if (TypeIs(rel.type, "threadedComment")) threadedComments += CountElements(target, "threadedComment");
    else if (TypeIs(rel.type, "pivotTable")) ++counts[kPivotTables];
    else if (TypeIs(rel.type, "slicer")) counts[kSlicers] += CountElements(target, "slicer");
    else if (TypeIs(rel.type, "drawing")) ScanDrawing(partAt, rel.target, counts);
  }
  // A threaded comment comes with a plain copy for older readers: count one of them.
  counts[kComments] += legacyComments ? legacyComments : threadedComments;
}

}  // namespace

std::vector<Book::DroppedKind> FindUnkeptParts(const std::string& workbookPart, const std::vector<std::string>& sheetParts,
                                               const PartLookup& partAt) {
  // The braces zero the counts; without them the array would start with indeterminate values.
  Counts counts{};
  EachElement(Part(partAt, workbookPart), [&](QXmlStreamReader& x) {
    const QStringView n = x.name();
    if (n == u"workbookProtection") {
      // Some writers put an empty one in every workbook: it protects nothing.
      bool protects = false;
      // One attribute other than "0" or "false" is enough: lockStructure="1" counts,
      // lockStructure="0" alone does not.
      for (const QXmlStreamAttribute& a : x.attributes()) protects |= a.value() != u"0" && a.value() != u"false";
      if (protects) ++counts[kWorkbookProtection];
    } else if (n == u"externalReference") {
      ++counts[kExternalLinks];
    }
  });
  for (const auto& [id, rel] : Relations(partAt, workbookPart)) {
    if (TypeIs(rel.type, "vbaProject")) ++counts[kMacros];
  }
  for (const std::string& part : sheetParts) ScanSheet(partAt, part, counts);
  std::vector<Book::DroppedKind> out;
  // Walking the enum fixes the order of the result, whatever order the parts were scanned in.
  for (int k = 0; k < kKindCount; ++k) {
    if (counts[k] > 0) out.push_back({kNames[k].one, kNames[k].many, counts[k]});
  }
  return out;
}

}  // namespace qbx::spreadsheet::files
