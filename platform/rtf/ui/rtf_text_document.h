#pragma once
// Rich text in Qt: a read RTF document written into a QTextDocument, with
// its character and paragraph formats and its tables as QTextTable.
#include <QString>
#include <filesystem>

#include "platform/rtf/rtf_document.h"

class QTextDocument;

namespace qbx::rtf::ui {

// Replaces the contents of target by doc.
void FillTextDocument(const Document& doc, QTextDocument& target);

// Reads the RTF file at path into target. False with *error set (the file
// that cannot be read and why, or that it is not rich text); target is then
// left empty.
bool LoadRtfFile(const std::filesystem::path& path, QTextDocument& target, QString* error);

}  // namespace qbx::rtf::ui
