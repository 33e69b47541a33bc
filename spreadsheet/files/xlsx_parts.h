#pragma once
// Names shared by the workbook writer and reader.
namespace qbx::spreadsheet::files {

inline constexpr char kNsMain[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr char kNsRel[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr char kNsPkgRel[] = "http://schemas.openxmlformats.org/package/2006/relationships";
// Our own part: the switches a workbook file has no field for. Other readers
// do not know it and leave it alone.
inline constexpr char kOwnPart[] = "customXml/qbxSettings.xml";
inline constexpr char kNsOwn[] = "urn:quillbex:sheet-settings";

}  // namespace qbx::spreadsheet::files
