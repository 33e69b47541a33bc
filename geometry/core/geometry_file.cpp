/*
 * Writes a drawing as rows of text and reads such rows back. On the way out UnwritableValue checks
 * the numbers, GeometryFileText builds the whole text in memory and WriteGeometryFile stores it.
 * On the way in a RowReader hands over one row at a time: settings go to ApplySetting, entities
 * fill their table from slot 1, and the first end row switches to the motions. The append
 * functions take entity rows alone and add them to the drawing. Writer and reader share kind
 * numbers and column order, so a change to one needs the same change in the other.
 */
#include "geometry/core/geometry_file.h"

#include <charconv>
#include <utility>
#include <cmath>

#include "shell/core/numeric_helpers.h"
#include "shell/core/program_state.h"
#include "platform/files/atomic_file.h"
#include "platform/format/picture_format.h"
#include "geometry/core/file_names.h"
#include "geometry/core/helpers.h"
#include "geometry/core/row_reader.h"
#include "geometry/core/tables.h"
#include "platform/toolpath/toolpath_file.h"

namespace qbx::geometry {

namespace {

constexpr double kRadToDeg = 57.29577951;
constexpr std::string_view kRealPattern = "###0.0######";
constexpr std::string_view kLineEnd = "\r\n";
// Has to start with the number in kEndKind, since the reading loops know the end of a part by that
// kind alone.
constexpr std::string_view kEndRow = "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 ";
constexpr int16_t kSettingsKind = 100;
constexpr int16_t kEndKind = -999;
constexpr int kSettings = 8;

// A blank takes the place of a plus sign and another blank ends the number: 100 gives " 100 " and
// -999 gives "-999 ".
void AppendInteger(std::string& out, long n) {
  out += n < 0 ? '-' : ' ';
  char buffer[24];
  // Negated as unsigned, because the lowest long has no positive counterpart and negating it
  // directly would overflow.
  const unsigned long magnitude = n < 0 ? 0UL - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
  (void)ec;
  out.append(buffer, end);
  out += ' ';
}

// Zero and whole values, which most rows are full of, are written directly:
// the digits and ".0", as the picture writes them.
void AppendReal(std::string& out, double v) {
  if (v == 0) {
    out += "0.0 ";
    return;
  }
  // The limit keeps the cast to long long in range; -12 comes out as "-12.0 ", and 0.5 goes on to
  // the picture below.
  if (std::fabs(v) < 1e15 && v == std::trunc(v)) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(v));
    (void)ec;
    out.append(buffer, end);
    out += ".0 ";
    return;
  }
  out += format::FormatNumber(v, kRealPattern);
  out += ' ';
}

// Expects radians. The stored float is not rounded to a neat angle: the one nearest a quarter turn
// gives about 90.0000025 degrees.
void AppendAngle(std::string& out, float radians) {
  AppendReal(out, static_cast<double>(radians) * kRadToDeg);
}

std::string SlotText(long n) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n);
  (void)ec;
  return std::string(buffer, end);
}

// The value of setting n (1..8) as written.
double SettingValue(const Drawing& drawing, int n) {
  const DrawingState& s = drawing.State;
  switch (n) {
    case 1: return s.ToolDiameter;
    case 2: return s.StockAllowance;
    case 3: return s.FeedRate;
    case 4: return s.LatheCompChoice;  // what the next Generate uses
    case 5: return s.ZClear;
    case 6: return s.ZDepth;
    case 7: return s.ShowTool;
    default: return s.SpindleUp;
  }
}

// Walks count floats from the address given, so the members a caller passes must lie next to each
// other as floats.
bool AllFinite(const float* values, int count) {
  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(values[i])) return false;
  }
  return true;
}

// Setting n from a settings row; integer settings outside 16 bits are
// ignored like an unknown setting number.
void ApplySetting(Drawing& drawing, long n, float value) {
  DrawingState& s = drawing.State;
  auto integer = [](double v, int16_t& target) {
    // A NaN fails both comparisons and leaves the target as it was, as does 40000. The test comes
    // before the cast because casting a double that does not fit is undefined.
    if (v >= -32768.0 && v <= 32767.0) target = static_cast<int16_t>(v);
  };
  switch (n) {
    case 1: s.ToolDiameter = value; break;
    case 2: s.StockAllowance = value; break;
    case 3: s.FeedRate = value; break;
    // Goes to LatheComp and not to the LatheCompChoice that SettingValue writes; ReadGeometryText
    // copies it over once the file has been read without damage. Rounded to the nearest whole
    // number, where settings 7 and 8 round down.
    case 4: integer(std::nearbyint(static_cast<double>(value)), s.LatheComp); break;
    case 5: s.ZClear = value; break;
    case 6: s.ZDepth = value; break;
    case 7: integer(std::floor(static_cast<double>(value)), s.ShowTool); break;
    case 8: integer(std::floor(static_cast<double>(value)), s.SpindleUp); break;
    default: break;
  }
}

// Copies the columns as they stand, in the order GeometryFileText writes them. The angles must
// already be radians here, as AppendAngle and NormalizedAngle take them.
Entity EntityFrom(const FileRow& row) {
  Entity e;
  e.Kind = row.Kind;
  e.Color = row.Color;
  e.Layer = row.Layer;
  e.Mark = row.Mark;
  e.X1 = row.V[0];
  e.Y1 = row.V[1];
  e.R = row.V[2];
  e.X2 = row.V[3];
  e.Y2 = row.V[4];
  e.A1 = row.V[5];
  e.A2 = row.V[6];
  e.FontName = row.FontName;
  e.Text = row.Text;
  return e;
}

ToolMotion MotionFrom(const FileRow& row) {
  ToolMotion m;
  m.Kind = row.Kind;
  m.Color = row.Color;
  m.Layer = row.Layer;
  m.Mark = row.Mark;
  m.P1 = row.V[0];
  m.P2 = row.V[1];
  m.P3 = row.V[2];
  m.P4 = row.V[3];
  m.P5 = row.V[4];
  m.P6 = row.V[5];
  m.Feed = row.V[6];
  return m;
}

void ShowFault(WindowSeam& window, const std::string& name, const RowReader& reader) {
  window.Prompter().Message(name + ", " + reader.FaultText() +
                            ". Reading stopped there; the rows before it were kept.");
}

// The one message of a file whose rows did not all fit the tables.
std::string PartlyReadMessage(const std::string& name, long entitiesLeft, long motionsLeft) {
  // With 2 entities and 1 motion left out, the message says "2 entity rows and 1 tool motion row
  // were left out"; a single row in total takes "was".
  std::string message;
  std::string left;
  if (entitiesLeft > 0) {
    message += std::string(kTooManyEntities) + shell::LineBreak;
    left = std::to_string(entitiesLeft) + (entitiesLeft == 1 ? " entity row" : " entity rows");
  }
  if (motionsLeft > 0) {
    message += std::string(kTooManyMotions) + shell::LineBreak;
    if (!left.empty()) left += " and ";
    left += std::to_string(motionsLeft) + (motionsLeft == 1 ? " tool motion row" : " tool motion rows");
  }
  const bool one = entitiesLeft + motionsLeft == 1;
  return message + name + " was read only in part: " + left + (one ? " was" : " were") +
         " left out; Save asks for a new name.";
}

void CannotOpen(WindowSeam& window, const std::string& path) {
  window.Prompter().Message("Can't Open File " + path);
  window.SetPointer(Pointer::CrossHair);
}

// Angles in 0..2 pi: a negative angle gets whole turns added.
float NormalizedAngle(float a) {
  // Zero, positive angles and a NaN go back unchanged, even an angle of more than one turn.
  if (!(a < 0)) return a;
  constexpr double kFullTurn = 6.283185307;
  // fmod keeps the sign of its first argument: -7.0 leaves about -0.7168, and one added turn makes
  // that 5.5664.
  double r = std::fmod(static_cast<double>(a), kFullTurn);
  if (r < 0) r += kFullTurn;
  return static_cast<float>(r);
}

}  // namespace

std::string GeometryFileText(const Drawing& drawing) {
  std::string out;
  out.reserve(1 << 20);
  for (int n = 1; n <= kSettings; ++n) {
    AppendInteger(out, kSettingsKind);
    AppendInteger(out, 0);
    AppendInteger(out, 0);
    // The setting number takes the Mark column, which is where ReadGeometryText looks for it.
    AppendInteger(out, n);
    AppendReal(out, SettingValue(drawing, n));
    // Six fillers bring the row to four integers and seven reals, the same shape as the entity and
    // motion rows.
    for (int i = 0; i < 6; ++i) out += " 0.0";
    out += kLineEnd;
  }
  for (int slot = 1; slot <= kTableSlots; ++slot) {
    const Entity& e = drawing.Entities[slot];
    if (!e.Used()) continue;
    AppendInteger(out, e.Kind);
    AppendInteger(out, e.Color);
    AppendInteger(out, e.Layer);
    AppendInteger(out, e.Mark);
    AppendReal(out, e.X1);
    AppendReal(out, e.Y1);
    AppendReal(out, e.R);
    AppendReal(out, e.X2);
    AppendReal(out, e.Y2);
    AppendAngle(out, e.A1);
    AppendAngle(out, e.A2);
    if (e.Kind == entity_kind::kText) {
      out += " \"";
      out += e.FontName;
      out += "\" \"";
      out += e.Text;
      out += '"';
    }
    out += kLineEnd;
  }
  out += kEndRow;
  out += kLineEnd;
  for (int slot = 1; slot <= kTableSlots; ++slot) {
    const ToolMotion& m = drawing.ToolMotions[slot];
    if (!m.Used()) continue;
    AppendInteger(out, m.Kind);
    AppendInteger(out, m.Color);
    AppendInteger(out, m.Layer);
    AppendInteger(out, m.Mark);
    AppendReal(out, m.P1);
    AppendReal(out, m.P2);
    AppendReal(out, m.P3);
    // On an arc P4 and P5 are angles and go out in degrees; on a rapid or linear motion they are
    // coordinates and must not be scaled.
    if (m.Kind == motion_kind::kClockwise || m.Kind == motion_kind::kCounterClockwise) {
      AppendAngle(out, m.P4);
      AppendAngle(out, m.P5);
    } else {
      AppendReal(out, m.P4);
      AppendReal(out, m.P5);
    }
    AppendReal(out, m.P6);
    AppendReal(out, m.Feed);
    out += kLineEnd;
  }
  out += kEndRow;
  out += kLineEnd;
  return out;
}

// Goes through the settings, then slot by slot the entity before the motion, and stops at the
// first bad value. GeometryFileText makes no such check itself, so callers have to ask here before
// they write.
std::optional<std::string> UnwritableValue(const Drawing& drawing) {
  for (int n = 1; n <= kSettings; ++n) {
    if (!std::isfinite(SettingValue(drawing, n))) {
      return "Setting " + SlotText(n) + " is not a finite number";
    }
  }
  for (int slot = 1; slot <= kTableSlots; ++slot) {
    const Entity& e = drawing.Entities[slot];
    if (e.Used() && !AllFinite(&e.X1, 7)) {
      return "Entity " + SlotText(slot) + " holds a value that is not a finite number";
    }
    const ToolMotion& m = drawing.ToolMotions[slot];
    if (m.Used() && !AllFinite(&m.P1, 7)) {
      return "Tool motion " + SlotText(slot) + " holds a value that is not a finite number";
    }
  }
  return std::nullopt;
}

bool WriteGeometryFile(Drawing& drawing, WindowSeam& window, std::string& path) {
  window.SetPointer(Pointer::Busy);
  // path changes before any check, so the caller sees the name with its extension even when the
  // write fails.
  path = WithDefaultExtension(path, ".QBG");
  if (auto bad = UnwritableValue(drawing)) {
    window.SetPointer(Pointer::Restore);
    window.Prompter().Message(*bad + "; the drawing was not saved to " + path + ".");
    return false;
  }
  const std::string text = GeometryFileText(drawing);
  if (const auto error = files::WriteFileAtomically(path, text)) {
    window.SetPointer(Pointer::Restore);
    window.Prompter().Message("Can't create " + path + ": " + *error);
    return false;
  }
  window.SetPointer(Pointer::Restore);
  // Cleared only after the write has succeeded; both early returns leave the unsaved mark
  // standing.
  drawing.State.Modified = false;
  return true;
}

// Works in stages over one reader: the entity part up to its end row, the motions, then the values
// that depend on them. Text that ends inside the entity part without a faulty row counts as an
// undamaged file with no motions.
ReadStatus ReadGeometryText(Drawing& drawing, WindowSeam& window, std::string_view text,
                            const std::string& name) {
  DrawingState& s = drawing.State;
  RowReader reader(text);
  FileRow row;
  bool damaged = false;
  bool atEnd = false;
  bool savedCompensation = false;

  // Entity part.
  int slot = 0;
  long entitiesLeft = 0;
  long motionsLeft = 0;
  for (;;) {
    const RowOutcome outcome = reader.Next(RowPart::kEntity, row);
    if (outcome == RowOutcome::kEndOfText) {
      atEnd = true;
      break;
    }
    if (outcome == RowOutcome::kFault) {
      damaged = true;
      break;
    }
    if (row.Kind == kEndKind) break;
    if (row.Kind == kSettingsKind) {
      ApplySetting(drawing, row.Mark, row.V[0]);
      if (row.Mark == 4) savedCompensation = true;
      // The file does not name its machine: its feed tells which one it was
      // set for, whatever machine opens it.
      if (row.Mark == 3 && row.V[0] > 0) s.FeedIsLathe = IsLatheFeed(row.V[0]);
      continue;
    }
    if (slot < kTableSlots) {
      // Entities land in slots without gaps, whatever slots they had when the file was written.
      drawing.Entities[++slot] = EntityFrom(row);
    } else {
      // Counting on instead of stopping lets the reader reach the end row, so the motions behind
      // the surplus rows are still read.
      ++entitiesLeft;
    }
  }

  // Motion part.
  if (!damaged && !atEnd) {
    int motion = 0;
    for (;;) {
      const RowOutcome outcome = reader.Next(RowPart::kMotion, row);
      if (outcome == RowOutcome::kEndOfText) break;
      if (outcome == RowOutcome::kFault) {
        damaged = true;
        break;
      }
      if (row.Kind == kEndKind) {
        // Frees the slot behind the last motion; with a full table there is none, hence the test.
        if (motion < kTableSlots) drawing.ToolMotions[motion + 1].Kind = motion_kind::kFree;
        break;
      }
      if (motion < kTableSlots) {
        drawing.ToolMotions[++motion] = MotionFrom(row);
        if (motion == 1) s.StartFollowsClearance = false;
      } else {
        ++motionsLeft;
      }
    }
  }
  const bool partly = entitiesLeft > 0 || motionsLeft > 0;
  // Added to the count already there, which this function does not reset.
  s.RowsLeftOut += entitiesLeft + motionsLeft;
  if (partly) {
    window.Prompter().Message(PartlyReadMessage(name, entitiesLeft, motionsLeft),
                              shell::MessageButtons::Ok, shell::MessageIcon::Exclamation);
  }
  if (damaged) ShowFault(window, name, reader);

  // The tool stands at the end of the last motion.
  for (int m = kTableSlots; m >= 1; --m) {
    const ToolMotion& last = std::as_const(drawing.ToolMotions)[m];
    if (last.Used()) {
      MotionEnd(last, s.ToolX, s.ToolY, s.ToolZ);
      break;
    }
  }
  // The tool-path values follow the file's tool, as the settings command
  // derives them.
  s.ToolRadius = shell::IsNearZero(s.ToolDiameter) != 0 ? 0.0f
                                                        : s.ToolDiameter / 2 + s.StockAllowance;
  // The compensation the file was saved with is the one the next Generate uses.
  if (!damaged && savedCompensation && s.LatheComp >= 0 && s.LatheComp <= 4) {
    // Copied for a file with a setting 4 row, read without damage, and a value from 0 to 4;
    // otherwise the earlier choice stays.
    s.LatheCompChoice = s.LatheComp;
  }

  window.SetPointer(Pointer::CrossHair);
  WorldWindow& view = window.View().ViewWindow;
  ComputeExtents(drawing, view.XMax, view.YMax, view.XMin, view.YMin);
  if (damaged) return ReadStatus::kStopped;
  return partly ? ReadStatus::kPartly : ReadStatus::kRead;
}

ReadStatus ReadGeometryFile(Drawing& drawing, WindowSeam& window, const std::string& path) {
  window.SetPointer(Pointer::Busy);
  toolpath::FileText file;
  if (!file.Open(path)) {
    CannotOpen(window, path);
    return ReadStatus::kNotOpened;
  }
  return ReadGeometryText(drawing, window, file.Text(), path);
}

ReadStatus AppendEntityText(Drawing& drawing, WindowSeam& window, std::string_view text,
                            const std::string& name) {
  RowReader reader(text);
  FileRow row;
  // Changed by a damaged row alone: the end row, the end of the text and a full table leave it at
  // kRead.
  ReadStatus status = ReadStatus::kRead;
  for (;;) {
    const RowOutcome outcome = reader.Next(RowPart::kEntity, row);
    if (outcome == RowOutcome::kEndOfText) break;
    if (outcome == RowOutcome::kFault) {
      ShowFault(window, name, reader);
      status = ReadStatus::kStopped;
      break;
    }
    if (row.Kind == kEndKind) break;
    // A settings row has no place in an entity-only file; kept as an entity
    // it would be written out as a settings row.
    if (row.Kind == kSettingsKind) continue;
    Entity e = EntityFrom(row);
    e.A1 = NormalizedAngle(e.A1);
    e.A2 = NormalizedAngle(e.A2);
    // A full table takes no further row: one message, not one per row.
    if (AddEntity(drawing, window, e) == 0) break;
  }
  window.SetPointer(Pointer::CrossHair);
  return status;
}

ReadStatus AppendEntityFile(Drawing& drawing, WindowSeam& window, const std::string& path) {
  window.SetPointer(Pointer::Busy);
  toolpath::FileText file;
  if (!file.Open(path)) {
    CannotOpen(window, path);
    return ReadStatus::kNotOpened;
  }
  return AppendEntityText(drawing, window, file.Text(), path);
}

}  // namespace qbx::geometry
