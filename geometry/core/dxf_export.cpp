/*
 * Turns the drawing's points, lines and arcs into DXF text held in memory and writes that text to
 * a file the user picks. DxfText walks the table slots and sends each record through DxfWriter,
 * which appends to one string. WriteDxf asks for the name, refuses the whole export if a value is
 * not finite, and only then builds and writes the text, so Cancel or a refusal touches no file.
 * The menu command puts its prompt line around this.
 */
#include "geometry/core/dxf_export.h"

#include <charconv>
#include <cmath>

#include "platform/files/atomic_file.h"
#include "platform/format/picture_format.h"
#include "geometry/core/file_names.h"
#include "geometry/core/helpers.h"

namespace qbx::geometry {

namespace {

constexpr double kRadToDeg = 57.29577951;
constexpr std::string_view kNumberPattern = "###0.0#######";

// A DXF group is a pair of lines, the code and then its value, so every method but Line adds lines
// two at a time. The string belongs to the caller and must outlive the writer.
class DxfWriter {
 public:
  explicit DxfWriter(std::string& out) : out_(out) {}
  void Line(std::string_view text) {
    out_ += text;
    out_ += "\r\n";
  }
  void Number(std::string_view code, float value) {
    Line(code);
    Line(format::FormatNumber(value, kNumberPattern));
  }
  // An angle in degrees, held as a single like every stored value.
  void Angle(std::string_view code, float radians) {
    // The product is formed in double and rounded once to float, so a stored 1.5707964 becomes
    // exactly 90.
    Number(code, static_cast<float>(static_cast<double>(radians) * kRadToDeg));
  }
  void Zero(std::string_view code) {
    Line(code);
    Line("0.0");
  }
  // A whole number with its sign position and a trailing blank: " 11 ".
  void Color(int16_t color) {
    Line(" 62");
    std::string text(1, color < 0 ? '-' : ' ');
    char buffer[8];
    // Widened to int before negating, so -32768 gives 32768, five digits that fit the buffer. A
    // color of -7 ends up as "-7 ".
    const int magnitude = color < 0 ? -static_cast<int>(color) : color;
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    (void)ec;
    text.append(buffer, end);
    text += ' ';
    Line(text);
  }
  void Head(std::string_view type, const Entity& e) {
    Line("  0");
    Line(type);
    Line("  8");
    Line("QB");
    Color(e.Color);
  }

 private:
  std::string& out_;
};

std::optional<std::string> UnwritableEntity(const EntityTable& entities) {
  for (int slot = 1; slot <= kTableSlots; ++slot) {
    const Entity& e = entities[slot];
    if (e.Kind < entity_kind::kPoint || e.Kind > entity_kind::kArc) continue;
    // Walks the record by pointer, so X1 to A2 must stay neighbouring floats in Entity. All of
    // them are tested, even those the kind does not write: a point with an infinite A2 stops the
    // export.
    for (const float* v = &e.X1; v <= &e.A2; ++v) {
      if (!std::isfinite(*v)) {
        char buffer[8];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, slot);
        (void)ec;
        return "Entity " + std::string(buffer, end) + " holds a value that is not a finite number";
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::string DxfText(const EntityTable& entities) {
  std::string out;
  out.reserve(1 << 16);
  DxfWriter w(out);
  w.Line("  0");
  w.Line("SECTION");
  w.Line("  2");
  w.Line("ENTITIES");
  for (int slot = 1; slot <= kTableSlots; ++slot) {
    const Entity& e = entities[slot];
    switch (e.Kind) {
      case entity_kind::kPoint:
        w.Head("POINT", e);
        w.Number(" 10", e.X1);
        w.Number(" 20", e.Y1);
        w.Zero(" 30");
        break;
      case entity_kind::kLine:
        w.Head("LINE", e);
        w.Number(" 10", e.X1);
        w.Number(" 20", e.Y1);
        w.Zero(" 30");
        w.Number(" 11", e.X2);
        w.Number(" 21", e.Y2);
        w.Zero(" 31");
        break;
      case entity_kind::kArc: {
        const bool circle = IsFullCircle(e);
        w.Head(circle ? "CIRCLE" : "ARC", e);
        w.Number(" 10", e.X1);
        w.Number(" 20", e.Y1);
        w.Zero(" 30");
        w.Number(" 40", e.R);
        // A CIRCLE carries no angles. An ARC runs counter-clockwise from group 50 to group 51, the
        // same sense in which DrawEntity sweeps from A1 to A2.
        if (!circle) {
          w.Angle(" 50", e.A1);
          w.Angle(" 51", e.A2);
        }
        break;
      }
      default:
        break;
    }
  }
  w.Line("  0");
  w.Line("ENDSEC");
  w.Line("  0");
  w.Line("EOF");
  return out;
}

std::optional<std::string> WriteDxf(const Drawing& drawing, WindowSeam& window) {
  std::optional<std::string> chosen =
      window.Prompter().SaveFile("Save As", {kDxfFilter},
                                 DrawingFolderStart(drawing.State.CurrentFileName) + kDxfDefaultName);
  if (!chosen) return std::nullopt;
  const std::string path = WithDefaultExtension(*chosen, ".DXF");
  if (auto bad = UnwritableEntity(drawing.Entities)) {
    window.Prompter().Message(*bad + "; no DXF file was written.");
    return std::nullopt;
  }
  window.SetPointer(Pointer::Busy);
  const std::string text = DxfText(drawing.Entities);
  // The optional holds a value when the write failed.
  const bool failed = files::WriteFileAtomically(path, text).has_value();
  window.SetPointer(Pointer::CrossHair);
  if (failed) {
    window.Prompter().Message("Can't open " + path);
    return std::nullopt;
  }
  return path;
}

void ExportDxfCommand(const Drawing& drawing, WindowSeam& window) {
  window.SetPrompt(kDxfExportPrompt);
  WriteDxf(drawing, window);
  ResetPrompt(window);
}

}  // namespace qbx::geometry
