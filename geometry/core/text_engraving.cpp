/*
 * Carries a text from a dialog through the library's engraver into the drawing.
 * TextEngravingCommand shows the one shared model and hooks EngraveOnOk into its OK button; that
 * step turns the fields into an EngravingRequest, asks about characters the font cannot draw, and
 * runs the engraver, which leaves its strokes in a work file. The command appends that file only
 * if dialogOk reports success. The old work file must be removed before the engraver runs, and the
 * file is looked for in the current folder.
 */
#include "geometry/core/text_engraving.h"

#include <array>
#include <cmath>
#include <filesystem>

#include "shell/core/field_evaluation.h"
#include "shell/core/library_binding.h"
#include "geometry/core/geometry_file.h"
#include "geometry/core/work_files.h"
#include "geomlib/core/engraver.h"
#include "platform/paths/program_folder.h"

namespace qbx::geometry {

namespace {
// Sizes below this count as zero in the checks of OK.
constexpr float kNearZero = 0.00005f;
// Ties the three text type options together; ChosenOption is asked for the chosen one by this
// number.
constexpr int kTextTypeGroup = 1;
}  // namespace

DialogModel NewIngformModel() {
  DialogModel m;
  m.name = "Ingform";
  m.caption = "Text Engraving";
  m.helpContext = kEngravingHelpContext;
  using K = DialogControl::Kind;
  // The names are the keys other functions look controls up by. The starting state has to agree
  // with UpdateTextTypeFields: Linear is chosen, so the captions are the linear ones and the
  // radius is disabled.
  m.controls = {
      MakeControl("ingText", K::Field, "Text to Engrave", "QUILLBEX 2018", false, true, false, 0),
      MakeControl("Texthigh", K::Field, "Text Height", "1.0", true, true, false, 0),
      MakeControl("widthfact", K::Field, "Width (% of Height)", "0.75", true, true, false, 0),
      MakeControl("xspace", K::Field, "% Space Between", "100.0", true, true, false, 0),
      MakeControl("xbox", K::Field, "Start -X-", "0.0", true, true, false, 0),
      MakeControl("ybox", K::Field, "Start -Y-", "0.0", true, true, false, 0),
      MakeControl("Ang", K::Field, "Text Base Angle", "0.0", true, true, false, 0),
      MakeControl("Arad", K::Field, "Arc Raduis", "1.0", true, false, false, 0),
      MakeControl("TextType", K::Frame, "Text Type", "", false, true, false, 0),
      MakeControl("BLinear", K::Option, "Linear", "", false, true, true, kTextTypeGroup),
      MakeControl("Bcw", K::Option, "CW On Arc", "", false, true, false, kTextTypeGroup),
      MakeControl("Bccw", K::Option, "CCW on Arc", "", false, true, false, kTextTypeGroup),
      MakeControl("BMirror", K::Check, "Mirrored", "", false, true, false, 0),
      MakeControl("Bok", K::Button, "&Ok", "", false, true, false, 0),
      MakeControl("Bcancel", K::Button, "C&ancel", "", false, true, false, 0),
      MakeControl("SSCommand1", K::Button, "&Help", "", false, true, false, 0),
  };
  return m;
}

DialogModel& IngformModel() {
  static DialogModel model = NewIngformModel();
  return model;
}

void UpdateTextTypeFields(DialogModel& model) {
  // No chosen option counts as linear, just as EngravingRequestFrom falls back to mode 1.
  const bool linear = model.ChosenOption(kTextTypeGroup) != "Bcw" &&
                      model.ChosenOption(kTextTypeGroup) != "Bccw";
  model.At("xbox").caption = linear ? "Start -X-" : "Arc Center -X-";
  model.At("ybox").caption = linear ? "Start -Y-" : "Arc Center -Y-";
  model.At("Ang").caption = linear ? "Text Base Angle" : "Start Angle";
  model.At("Arad").enabled = !linear;
}

// Converts UTF-8 to one byte per character, for codes up to 0xFF. The bytes C3 A9 become E9, while
// the three bytes E2 82 AC are refused and returned whole in badCharacter.
std::optional<std::string> EightBitText(const std::string& utf8, std::string* badCharacter) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the length of the sequence; a stray continuation byte counts as 1 and is
    // refused below.
    std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the text is clipped, so the reads below stay inside the
    // string.
    if (i + length > utf8.size()) length = utf8.size() - i;
    if (length == 1 && c < 0x80) {
      out += static_cast<char>(c);
    } else if (length == 2 && c <= 0xC3) {
      out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
    } else {
      if (badCharacter != nullptr) *badCharacter = utf8.substr(i, length);
      return std::nullopt;
    }
    i += length;
  }
  return out;
}

// Checks run in a fixed order and the first failure ends them with one message. Until all have
// passed only the mirror flag is written, so the request is usable only after true.
bool EngravingRequestFrom(const DialogModel& model, WindowSeam& window, EngravingRequest& request) {
  const std::string type = model.ChosenOption(kTextTypeGroup);
  const int mode = type == "Bcw" ? 2 : type == "Bccw" ? 3 : 1;
  request.mirror = model.At("BMirror").checked;

  auto warn = [&window](const char* text) {
    window.Prompter().Message(text, shell::MessageButtons::Ok, shell::MessageIcon::Exclamation);
    return false;
  };
  const std::string& typed = model.At("ingText").text;
  if (typed.empty()) return warn(kNoEngravingText);

  float values[7] = {};
  const char* fields[7] = {"Texthigh", "widthfact", "xspace", "xbox", "ybox", "Ang", "Arad"};
  for (int i = 0; i < 7; ++i) {
    // A result of -1 means the field gave a value. Otherwise the evaluator's message is shown or,
    // if it has none, the field's current caption, which for an arc reads "Arc Center -X-".
    const shell::FieldEvaluation e = shell::EvaluateFieldText(model.At(fields[i]).text);
    if (e.result != -1) {
      // A disabled radius is not read.
      if (i == 6 && mode == 1) continue;
      window.Prompter().Message(
          e.message.empty() ? std::string(model.At(fields[i]).caption) + " is empty" : e.message,
          shell::MessageButtons::Ok, shell::MessageIcon::Exclamation);
      return false;
    }
    values[i] = e.value;
  }
  // The spacing is a percentage, so 100 becomes 1.0; the width is already a factor and 0.75 goes
  // on as it stands.
  const float height = values[0], width = values[1], spacing = values[2] / 100;
  // The typed sign of the radius is dropped because the sign is used further down to tell the arc
  // direction.
  const float x = values[3], y = values[4], angle = values[5], radius = std::fabs(values[6]);

  // A negative size strokes nothing: refused as a zero one is.
  if (!(height >= kNearZero) || !(width >= kNearZero)) return warn(kTextSizeZero);
  // Written as a negated comparison so that a NaN is refused too. The radius matters only for the
  // arc types.
  if (mode != 1 && !(radius >= kNearZero)) return warn(kArcRadiusZero);
  std::string bad;
  const std::optional<std::string> text = EightBitText(typed, &bad);
  if (!text) {
    window.Prompter().Message("The character \"" + bad + "\" cannot be engraved",
                              shell::MessageButtons::Ok, shell::MessageIcon::Exclamation);
    return false;
  }

  request.text = *text;
  request.height = height;
  request.widthFactor = width;
  request.spacing = spacing;
  request.startX = x;
  request.startY = y;
  if (mode == 1) {
    // The start fields serve both layouts: here they are a start point and the arc values are
    // cleared, while for an arc they are also its centre and the angle becomes the start angle.
    request.arcCenterX = request.arcCenterY = request.arcRadius = request.arcStartAngle = 0;
    request.baseAngle = angle;
  } else {
    request.arcCenterX = x;
    request.arcCenterY = y;
    // Clockwise text gets a positive radius and counterclockwise a negative one: a typed 2 is
    // handed on as 2 or -2.
    request.arcRadius = mode == 2 ? radius : -radius;
    request.arcStartAngle = angle;
    request.baseAngle = 0;
  }
  return true;
}

namespace {

// The font's file name without its extension, for the question shown to the user.
std::string FontName() {
  std::string name = geomlib::EngraverFontFor(kEngravingFont).fileName;
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  return name;
}

// The reverse of EightBitText for one byte: E9 becomes C3 A9 again, so messages can show the
// character.
std::string Utf8Of(unsigned char code) {
  if (code < 0x80) return std::string(1, static_cast<char>(code));
  return {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
}

}  // namespace

std::vector<std::string> CharactersWithoutStrokes(const std::string& text,
                                                  const std::filesystem::path& programFolder) {
  // Joining an empty path leaves a separator at the end, which the folder string needs as a
  // prefix.
  const auto font = geomlib::StrokeFont::FromFile(geomlib::EngraverFontPath(
      (programFolder / "").string(), geomlib::EngraverFontFor(kEngravingFont).fileName));
  if (!font) return {};
  return CharactersWithoutStrokes(text, *font);
}

std::vector<std::string> CharactersWithoutStrokes(const std::string& text,
                                                  const geomlib::StrokeFont& font) {
  std::vector<std::string> missing;
  std::array<bool, 256> named{};
  for (char c : text) {
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
    const auto code = static_cast<unsigned char>(c);
    if (named[code] || font.HasStrokes(code)) continue;
    named[code] = true;
    missing.push_back(Utf8Of(code));
  }
  return missing;
}

std::string WithoutStrokesQuestion(const std::vector<std::string>& characters) {
  std::string list;
  for (const std::string& c : characters) list += (list.empty() ? "\"" : ", \"") + c + "\"";
  return "The font " + FontName() + " has no strokes for " + list + ": engrave without them?";
}

// Returning false keeps the dialog open for a correction; true closes it, with dialogOk telling
// whether there are strokes to append. Bad input leads to false, while a missing font, a library
// error or an unwritable file closes the dialog with 0.
bool EngraveOnOk(DialogModel& model, WindowSeam& window, int16_t& dialogOk) {
  EngravingRequest r;
  if (!EngravingRequestFrom(model, window, r)) return false;
  // What the font cannot draw would be left out without a word.
  const std::vector<std::string> missing = CharactersWithoutStrokes(r.text, paths::ProgramFolder());
  // Any answer other than Yes goes back to the dialog, before the old work file is touched.
  if (!missing.empty() &&
      window.Prompter().Message(WithoutStrokesQuestion(missing), shell::MessageButtons::YesNo,
                                shell::MessageIcon::Question, {},
                                shell::MessageAnswer::No) != shell::MessageAnswer::Yes) {
    return false;
  }
  const std::filesystem::path here = std::filesystem::current_path();
  // Strokes of an earlier engraving must never be taken for this one's.
  if (!RemoveWorkFile(here, kEngravingWorkFileName)) {
    window.Prompter().Message("Can't create " + (here / kEngravingWorkFileName).string(),
                              shell::MessageButtons::Ok, shell::MessageIcon::Exclamation);
    dialogOk = 0;
    return true;
  }
  const std::string folder = (paths::ProgramFolder() / "").string();
  window.SetPointer(Pointer::Busy);
  int16_t status = 0;
  try {
    status = shell::lib::ingraver(kEngravingFont, r.widthFactor, r.startX, r.startY, r.height,
                                  r.arcCenterX, r.arcCenterY, r.arcRadius, r.arcStartAngle,
                                  r.baseAngle, r.spacing, r.text.c_str(), folder.c_str(), r.mirror);
  } catch (const shell::LibraryError& e) {
    // The pointer is restored on this path as well, before the message appears.
    window.SetPointer(Pointer::Restore);
    window.Prompter().Message(e.what(), shell::MessageButtons::Ok, shell::MessageIcon::Critical);
    dialogOk = 0;
    return true;
  }
  window.SetPointer(Pointer::Restore);
  switch (status) {
    case 0: dialogOk = -1; return true;
    case 1:
      window.Prompter().Message(kFontFileMissing, shell::MessageButtons::Ok,
                                shell::MessageIcon::Exclamation);
      dialogOk = 0;
      return true;
    // The engraver's own refusals of size or text can be corrected in the fields, so the dialog
    // stays open.
    case 2:
    case 3:
      window.Prompter().Message(kTextSizeZero, shell::MessageButtons::Ok,
                                shell::MessageIcon::Exclamation);
      return false;
    case 4:
      window.Prompter().Message(kNoEngravingText, shell::MessageButtons::Ok,
                                shell::MessageIcon::Exclamation);
      return false;
    default:
      window.Prompter().Message("Can't create " + (here / kEngravingWorkFileName).string(),
                                shell::MessageButtons::Ok, shell::MessageIcon::Exclamation);
      dialogOk = 0;
      return true;
  }
}

void TextEngravingCommand(Drawing& drawing, WindowSeam& window) {
  DialogModel& model = IngformModel();
  int16_t dialogOk = 0;
  // The handler captures locals of this call by reference while the model lives on, so it must be
  // cleared before the function returns.
  model.acceptOk = [&window, &dialogOk](DialogModel& m) { return EngraveOnOk(m, window, dialogOk); };
  const DialogResult answer = window.ShowDialog(model);
  model.acceptOk = nullptr;
  // Both tests are needed: a dialog closed by OK may still have failed to produce strokes, which
  // leaves dialogOk at 0.
  if (!answer.IsOk(model) || dialogOk == 0) return;
  AppendEntityFile(drawing, window,
                   WorkFilePath(std::filesystem::current_path(), kEngravingWorkFileName).string());
}

}  // namespace qbx::geometry
