/*
 * Imports a DXF file by way of a work file: the library converts the chosen DXF into geometry rows
 * in the program folder, and the ordinary geometry reader then loads them as a new drawing.
 * ImportDxfCommand runs the whole sequence, and the message functions word what went wrong or was
 * left out. The current tables are cleared only after the conversion has succeeded and its work
 * file is known to hold an entity row, so cancelling or a failed conversion ends before that
 * point. The settings dialog's model is shared between imports.
 */
#include "geometry/core/dxf_import.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "geomlib/core/dxf_import.h"
#include "shell/core/field_evaluation.h"
#include "shell/core/library_binding.h"
#include "shell/core/numeric_helpers.h"
#include "shell/core/program_state.h"
#include "geometry/core/document_commands.h"
#include "geometry/core/file_names.h"
#include "geometry/core/geometry_file.h"
#include "geometry/core/tables.h"
#include "geometry/core/view.h"
#include "geometry/core/work_files.h"
#include "platform/paths/program_folder.h"

namespace qbx::geometry {

// ImportDxfCommand looks up CTOL_TEXT and Barcfit by these names through At, so a rename here must
// be made there too.
DialogModel NewDxfInfoModel() {
  DialogModel m;
  m.name = "DXFinfo";
  m.caption = "DXF - IMPORT -- Polyline / Spline Settings";
  m.helpContext = 0;
  using K = DialogControl::Kind;
  m.controls = {
      MakeControl("CTOL_TEXT", K::Field, "Cutting Tolerance", "0.005", true, true, false, 0),
      MakeControl("Barcfit", K::Check, "Arc-Fit Splines", "", false, true, false, 0),
      MakeControl("Bok", K::Button, "&Ok", "", false, true, false, 0),
      MakeControl("Bcancel", K::Button, "C&ancel", "", false, true, false, 0),
  };
  return m;
}

DialogModel& DxfInfoModel() {
  static DialogModel model = NewDxfInfoModel();
  return model;
}

namespace {

// Whether the converted work file holds an entity row before its end row.
bool HoldsEntityRows(const std::filesystem::path& work) {
  std::ifstream in(work, std::ios::binary);
  std::string first;
  // Only the first row matters: a missing or empty file fails getline, and a first row starting
  // with -999 is the end row with no entity ahead of it.
  return std::getline(in, first) && !first.starts_with("-999");
}

}  // namespace

std::string DxfRefusedMessage(const std::string& dxfPath, int32_t line, const std::string& text) {
  std::string message = "Can't import " + dxfPath;
  // With a line number of 0 or less the message is the first sentence alone and text is not shown.
  if (line > 0) message += std::string(shell::LineBreak) + "Line " + std::to_string(line) + ": " + text;
  return message;
}

std::string NothingImportedMessage(const std::string& dxfPath) {
  return "No points, lines, arcs or circles were found in " + dxfPath + ": nothing was imported";
}

std::string SkippedEntitiesMessage(const std::vector<shell::lib::DxfSkipped>& skipped) {
  std::vector<const shell::lib::DxfSkipped*> entities;
  long copies = 0;
  for (const shell::lib::DxfSkipped& s : skipped) {
    // Copies of an INSERT are summed apart because they get a sentence of their own. The other
    // entries are kept as pointers into skipped, in its order.
    if (s.name == geomlib::kDxfInsertCopies) {
      copies += s.count;
    } else {
      entities.push_back(&s);
    }
  }
  std::string message;
  long total = 0;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    // Counts of 1, 3 and 2 for A, B and C read "1 A, 3 B and 2 C entities were not imported". The
    // singular depends on the total, not on the number of names.
    if (i > 0) message += i + 1 == entities.size() ? " and " : ", ";
    message += std::to_string(entities[i]->count) + " " + entities[i]->name;
    total += entities[i]->count;
  }
  if (!entities.empty()) {
    message += total == 1 ? " entity was not imported" : " entities were not imported";
  }
  if (copies > 0) {
    if (!message.empty()) message += shell::LineBreak;
    message += std::to_string(copies) + (copies == 1 ? " copy of a multiple INSERT was not imported"
                                                     : " copies of a multiple INSERT were not imported");
  }
  return message;
}

std::string ImportedDrawingName(const std::string& dxfPath) {
  std::filesystem::path p(dxfPath);
  // Only the last extension is replaced and the folder stays, so part.v2.dxf becomes part.v2.QBG
  // beside it.
  p.replace_extension(".QBG");
  return p.string();
}

void ImportDxfCommand(Drawing& drawing, WindowSeam& window) {
  ReplaceOffer offer(drawing, window);
  // This return comes before the prompt is set; every later one has to call ResetPrompt.
  if (!offer.MayReplace()) return;
  window.SetPrompt(kDxfImportPrompt);
  const std::optional<std::string> dxf = window.Prompter().OpenFile(
      kDxfImportPrompt, {kDxfImportFilter}, DrawingFolderStart(drawing.State.CurrentFileName));
  if (!dxf) {
    ResetPrompt(window);
    return;
  }

  DialogModel& settings = DxfInfoModel();
  float tolerance = 0;
  settings.acceptOk = [&window, &tolerance](DialogModel& m) {
    const shell::FieldEvaluation e = shell::EvaluateFieldText(m.At("CTOL_TEXT").text);
    // Here -1 is the success result; any other refuses OK, with a message if the evaluation
    // supplied one.
    if (e.result != -1) {
      if (!e.message.empty())
        window.Prompter().Message(e.message, shell::MessageButtons::Ok,
                                  shell::MessageIcon::Exclamation);
      return false;
    }
    m.At("CTOL_TEXT").text = e.text;
    // The negated test refuses NaN along with zero and negative values. By now the evaluated text
    // has already replaced what was typed.
    if (!(e.value > 0)) {
      window.Prompter().Message(kToleranceNotPositive, shell::MessageButtons::Ok,
                                shell::MessageIcon::Exclamation);
      return false;
    }
    tolerance = e.value;
    return true;
  };
  const DialogResult answer = window.ShowDialog(settings);
  // The model lives for the whole run, while the lambda refers to this call's window and
  // tolerance, so it must not stay behind in the model.
  settings.acceptOk = nullptr;
  if (!answer.IsOk(settings)) {
    ResetPrompt(window);
    return;
  }
  const bool arcFit = settings.At("Barcfit").checked;

  // Whatever an earlier import left must not be loaded after a failure.
  const std::filesystem::path folder = paths::ProgramFolder();
  RemoveWorkFile(folder, kDxfWorkFileName);
  const std::filesystem::path work = folder / kDxfWorkFileName;

  window.SetPointer(Pointer::Busy);
  int16_t status = 0;
  shell::lib::DxfRefusal refusal;
  std::vector<shell::lib::DxfSkipped> skipped;
  try {
    status = shell::lib::DXFTOQBG(*dxf, work.string(), "*", tolerance, arcFit);
    // Status 5 has a line and text to explain the refusal; 0 and 3 both produced a drawing and may
    // have skipped entities. These calls take no argument, so they are made straight after the
    // conversion they report on.
    if (status == 5) refusal = shell::lib::DXFREFUSAL();
    if (status == 0 || status == 3) skipped = shell::lib::DxfSkippedEntities();
  } catch (const shell::LibraryError& e) {
    window.SetPointer(Pointer::Restore);
    window.Prompter().Message(e.what(), shell::MessageButtons::Ok, shell::MessageIcon::Critical);
    ResetPrompt(window);
    return;
  }
  window.SetPointer(Pointer::Restore);
  // A refused conversion, or one without a single entity, keeps the drawing
  // as it was: nothing is cleared.
  const bool converted = status == 0 || status == 3;
  // Status 0 or 3 can still end here when the work file starts with its end row; the chain below
  // then picks the "nothing was imported" message. Statuses other than 0 to 4 get the refusal
  // message.
  if (!converted || !HoldsEntityRows(work)) {
    window.Prompter().Message(status == 1   ? "Can't Open File " + *dxf
                              : status == 2 ? "Can't create " + work.string()
                              : status == 4 ? std::string(kDxfTooLarge)
                              : converted   ? NothingImportedMessage(*dxf)
                                            : DxfRefusedMessage(*dxf, refusal.line, refusal.text),
                              shell::MessageButtons::Ok, shell::MessageIcon::Exclamation);
    ResetPrompt(window);
    return;
  }

  // From here the old drawing is gone and there is no way back. Caption, file name and flags are
  // set after the clear and the read, so that the values given here are the ones that stand.
  ClearAll(drawing);
  offer.Replaced();
  ResetView(window.View());
  ReadGeometryFile(drawing, window, WorkFilePath(folder, kDxfWorkFileName).string());
  window.SetCaption(kDxfImportCaptionStart + *dxf + "]");
  // Offered as the drawing's name, never written without being confirmed.
  drawing.State.CurrentFileName = ImportedDrawingName(*dxf);
  drawing.State.FileNameConfirmed = false;
  window.FitAndRedraw();
  // The imported drawing has not been saved under its offered name, so it counts as changed from
  // the start.
  drawing.State.Modified = true;
  // One message for all that was left out of a drawing that was imported.
  std::string leftOut = status == 3 ? kTooManyBlocks : "";
  // The block limit comes first and the skipped entities follow on a new line; if neither applies,
  // leftOut stays empty and no message appears.
  if (const std::string s = SkippedEntitiesMessage(skipped); !s.empty())
    leftOut += (leftOut.empty() ? "" : shell::LineBreak) + s;
  if (!leftOut.empty())
    window.Prompter().Message(leftOut, shell::MessageButtons::Ok, shell::MessageIcon::Exclamation);
  ResetPrompt(window);
}

}  // namespace qbx::geometry
