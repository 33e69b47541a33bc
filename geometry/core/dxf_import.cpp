#include "geometry/core/dxf_import.h"

#include <filesystem>

#include "core/field_evaluation.h"
#include "core/library_binding.h"
#include "core/numeric_helpers.h"
#include "geometry/core/document_commands.h"
#include "geometry/core/geometry_file.h"
#include "geometry/core/tables.h"
#include "geometry/core/work_files.h"
#include "paths/program_folder.h"

namespace qbx::geometry {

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

std::string ImportedDrawingName(const std::string& dxfPath) {
  std::filesystem::path p(dxfPath);
  p.replace_extension(".QBG");
  return p.string();
}

void ImportDxfCommand(Drawing& drawing, WindowSeam& window) {
  if (!MayDiscardDrawing(drawing, window)) return;
  window.SetPrompt(kDxfImportPrompt);
  const std::optional<std::string> dxf =
      window.OpenFile(kDxfImportPrompt, kDxfImportFilter, drawing.State.CurrentFileName);
  if (!dxf) {
    ResetPrompt(window);
    return;
  }

  DialogModel& settings = DxfInfoModel();
  float tolerance = 0;
  settings.acceptOk = [&window, &tolerance](DialogModel& m) {
    const shell::FieldEvaluation e = shell::EvaluateFieldText(m.At("CTOL_TEXT").text);
    if (e.result != -1) {
      if (!e.message.empty()) window.Message(e.message, Buttons::Ok, Icon::Exclamation);
      return false;
    }
    m.At("CTOL_TEXT").text = e.text;
    if (!(e.value > 0)) {
      window.Message(kToleranceNotPositive, Buttons::Ok, Icon::Exclamation);
      return false;
    }
    tolerance = e.value;
    return true;
  };
  const DialogResult answer = window.ShowDialog(settings);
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
  try {
    status = shell::lib::DXFTOQBG(*dxf, work.string(), "*", tolerance, arcFit);
  } catch (const shell::LibraryError& e) {
    window.SetPointer(Pointer::Restore);
    window.Message(e.what(), Buttons::Ok, Icon::Critical);
    ResetPrompt(window);
    return;
  }
  window.SetPointer(Pointer::Restore);
  if (status == 1 || status == 2 || status == 4) {
    window.Message(status == 1   ? "Can't Open File " + *dxf
                   : status == 2 ? "Can't create " + work.string()
                                 : std::string(kDxfTooLarge),
                   Buttons::Ok, Icon::Exclamation);
    ResetPrompt(window);
    return;
  }

  ClearAll(drawing);
  ReadGeometryFile(drawing, window, WorkFilePath(folder, kDxfWorkFileName).string());
  window.SetCaption(kDxfImportCaptionStart + *dxf + "]");
  // Offered as the drawing's name, never written without being confirmed.
  drawing.State.CurrentFileName = ImportedDrawingName(*dxf);
  drawing.State.FileNameConfirmed = false;
  window.FitAndRedraw();
  drawing.State.Modified = -1;
  if (status == 3) window.Message(kTooManyBlocks, Buttons::Ok, Icon::Exclamation);
  ResetPrompt(window);
}

}  // namespace qbx::geometry
