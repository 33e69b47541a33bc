/*
 * Runs a drawing's life as a document: new, open, save and exit. Commands that discard the drawing
 * first pass through one offer to save, which stops them, lets them go on, or reports that the
 * changes were given up. Loading then clears the drawing, reads the file and sets the name and
 * flags that decide how the next save behaves. Modified, CurrentFileName, FileNameConfirmed and
 * ReadInPartFrom in the drawing's State carry this from one command to the next.
 */
#include "geometry/core/document_commands.h"

#include <filesystem>
#include <system_error>

#include "shell/core/program_state.h"
#include "geometry/core/file_names.h"
#include "geometry/core/geometry_file.h"
#include "geometry/core/tables.h"
#include "geometry/core/view.h"

namespace qbx::geometry {

std::string DocumentCaption(const std::string& fileName) {
  return "QUILLBEX 2018 - MINI CAM [" + fileName + "]";
}

std::string PartlyReadOverwriteQuestion(const std::string& path) {
  return path + " was read only in part: saving over it loses what was left out." +
         shell::LineBreak + "Save over it anyway?";
}

namespace {

enum class SaveOffer {
  kStop,      // Cancel, or the save did not happen
  kGo,        // nothing unsaved, or saved
  kGoUnsaved  // No: the changes are given up
};

// Whether path (".QBG" added as the write adds it) is the file the drawing
// was read from only in part.
bool SavesOverPartlyReadFile(const Drawing& drawing, const std::string& path) {
  const std::string& source = drawing.State.ReadInPartFrom;
  if (source.empty()) return false;
  std::error_code ec;
  const std::filesystem::path target = WithDefaultExtension(path, ".QBG");
  // The second test catches another spelling of the same file. With the error code it answers
  // false, rather than throwing, when the target does not exist yet.
  return target == source || std::filesystem::equivalent(target, source, ec);
}

// AskSaveChanges, telling No apart from a save.
SaveOffer OfferToSave(Drawing& drawing, WindowSeam& window, bool askFirst) {
  window.SetPrompt(kSaveGeometryPrompt);
  if (askFirst) {
    const shell::MessageAnswer answer =
        window.Prompter().Message(kSaveChangesQuestion, shell::MessageButtons::YesNoCancel,
                                  shell::MessageIcon::Question,
                                  DocumentCaption(drawing.State.CurrentFileName),
                                  shell::MessageAnswer::No);
    if (answer == shell::MessageAnswer::No) {
      // Later checks now find nothing unsaved; ReplaceOffer sets the mark again if the drawing
      // stays after all.
      drawing.State.Modified = false;
      return SaveOffer::kGoUnsaved;
    }
    if (answer != shell::MessageAnswer::Yes) return SaveOffer::kStop;
  }
  const std::optional<std::string> chosen = window.Prompter().SaveFile(
      kSaveGeometryPrompt, {kGeometryFilter}, drawing.State.CurrentFileName);
  if (!chosen) {
    ResetPrompt(window);
    return SaveOffer::kStop;
  }
  // The write may add the extension to this variable, so the name and caption below are taken from
  // it: "part" chosen is "part.QBG" there.
  std::string path = *chosen;
  if (SavesOverPartlyReadFile(drawing, path) &&
      window.Prompter().Message(PartlyReadOverwriteQuestion(path), shell::MessageButtons::YesNo,
                                shell::MessageIcon::Exclamation, "",
                                shell::MessageAnswer::No) != shell::MessageAnswer::Yes) {
    ResetPrompt(window);
    return SaveOffer::kStop;
  }
  // A failed write has shown its message; it is not a save.
  if (!WriteGeometryFile(drawing, window, path)) {
    ResetPrompt(window);
    return SaveOffer::kStop;
  }
  drawing.State.CurrentFileName = path;
  drawing.State.FileNameConfirmed = true;
  window.SetCaption(DocumentCaption(path));
  return SaveOffer::kGo;
}

SaveOffer OfferBeforeDiscarding(Drawing& drawing, WindowSeam& window) {
  if (!HasUnsavedChanges(drawing)) return SaveOffer::kGo;
  const SaveOffer offer = OfferToSave(drawing, window, true);
  // Cancel at the question leaves the save prompt standing, so it is reset here. When the command
  // may go on, the prompt is left to it.
  if (offer == SaveOffer::kStop) ResetPrompt(window);
  return offer;
}

}  // namespace

bool HasUnsavedChanges(const Drawing& drawing) {
  // A changed drawing that no longer holds any geometry has nothing to save, so it is discarded
  // without a question.
  return drawing.State.Modified && AnyGeometry(drawing);
}

int16_t AskSaveChanges(Drawing& drawing, WindowSeam& window, int16_t straightToSaveAs) {
  // With straightToSaveAs at -1 the question is skipped and No cannot occur, so a result of -1
  // then means a file was written. Save and Save As rely on this.
  return OfferToSave(drawing, window, straightToSaveAs != -1) == SaveOffer::kStop ? 0 : -1;
}

bool MayDiscardDrawing(Drawing& drawing, WindowSeam& window) {
  return OfferBeforeDiscarding(drawing, window) != SaveOffer::kStop;
}

ReplaceOffer::ReplaceOffer(Drawing& drawing, WindowSeam& window) : drawing_(drawing) {
  const SaveOffer offer = OfferBeforeDiscarding(drawing, window);
  mayReplace_ = offer != SaveOffer::kStop;
  // Only No leaves unsaved changes behind; after a save there is no mark to put back.
  unsavedKept_ = offer == SaveOffer::kGoUnsaved;
}

ReplaceOffer::~ReplaceOffer() {
  if (unsavedKept_) drawing_.State.Modified = true;
}

shell::RecentMenu& GeomRecentMenu() {
  static shell::RecentMenu menu;
  return menu;
}

bool IsRecentGeomFile(std::string_view path) { return GeomRecentMenu().IsRecentFile(path); }

void PushRecentGeomFile(std::string_view path) {
  shell::PushRecentFile(path, shell::kRecentGeomFilesSection);
}

void LoadRecentGeomFiles() {
  GeomRecentMenu().Load(shell::ReadRecentFiles(shell::kRecentGeomFilesSection));
}

void AddRecentGeomFile(std::string_view path) {
  // This asks the menu, not the settings file; the load that follows hands the stored list to the
  // menu.
  if (!IsRecentGeomFile(path)) PushRecentGeomFile(path);
  LoadRecentGeomFiles();
}

void LoadDrawingFile(Drawing& drawing, WindowSeam& window, const std::string& path) {
  // Cleared before the read, so that nothing of the old drawing mixes with what the file brings.
  ClearAll(drawing);
  ResetView(window.View());
  const ReadStatus status = ReadGeometryFile(drawing, window, path);
  drawing.State.CurrentFileName = path;
  // A drawing read only in part is never saved over the file it came from
  // without a question.
  const bool inPart = status == ReadStatus::kStopped || status == ReadStatus::kPartly;
  // An unconfirmed name sends the next Save to the file dialog, and ReadInPartFrom brings up the
  // overwrite question if the same file is chosen there.
  drawing.State.FileNameConfirmed = !inPart;
  drawing.State.ReadInPartFrom = inPart ? path : std::string();
  window.SetCaption(DocumentCaption(path));
  window.FitAndRedraw();
  // Cleared last, so that no mark set during the steps above outlives the load.
  drawing.State.Modified = false;
}

void NewDrawingCommand(Drawing& drawing, WindowSeam& window) {
  if (!MayDiscardDrawing(drawing, window)) return;
  drawing.State.Modified = false;
  ClearAll(drawing);
  ResetView(window.View());
  // A new drawing has no file yet: the next Save asks for one.
  drawing.State.CurrentFileName = kUntitledFileName;
  drawing.State.FileNameConfirmed = true;
  window.SetCaption(DocumentCaption(kUntitledFileName));
  window.FitAndRedraw();
  ResetPrompt(window);
}

void OpenDrawingCommand(Drawing& drawing, WindowSeam& window) {
  ReplaceOffer offer(drawing, window);
  if (!offer.MayReplace()) return;
  window.SetPrompt(kOpenGeometryPrompt);
  const std::optional<std::string> path = window.Prompter().OpenFile(
      kOpenGeometryPrompt, {kGeometryFilter}, drawing.State.CurrentFileName);
  if (path) {
    LoadDrawingFile(drawing, window, *path);
    // Without this call the offer's destructor would mark the newly loaded drawing as changed
    // after a No.
    offer.Replaced();
    AddRecentGeomFile(*path);
  }
  ResetPrompt(window);
}

void OpenRecentDrawingCommand(Drawing& drawing, WindowSeam& window, const std::string& path) {
  // Tested before the offer, so an empty entry asks nothing.
  if (path.empty()) return;
  // No further dialog can cancel the load from here, so the plain check is enough and no
  // ReplaceOffer is needed.
  if (!MayDiscardDrawing(drawing, window)) return;
  LoadDrawingFile(drawing, window, path);
  ResetPrompt(window);
  LoadRecentGeomFiles();
}

void SaveDrawingCommand(Drawing& drawing, WindowSeam& window) {
  window.SetPrompt(kSaveGeometryPrompt);
  DrawingState& s = drawing.State;
  bool written = false;
  if (s.CurrentFileName != kUntitledFileName && s.FileNameConfirmed) {
    // Writing through a copy keeps CurrentFileName as it was when the write fails.
    std::string path = s.CurrentFileName;
    written = WriteGeometryFile(drawing, window, path);
    if (written) s.CurrentFileName = path;  // ".QBG" may have been added
  } else {
    written = AskSaveChanges(drawing, window, -1) == -1;
  }
  ResetPrompt(window);
  // Both ways of saving have by now put the path written into CurrentFileName.
  if (written) AddRecentGeomFile(s.CurrentFileName);
}

void SaveDrawingAsCommand(Drawing& drawing, WindowSeam& window) {
  if (AskSaveChanges(drawing, window, -1) == -1) AddRecentGeomFile(drawing.State.CurrentFileName);
  ResetPrompt(window);
}

void ExitCommand(Drawing& drawing, WindowSeam& window) {
  // After a No, Modified is already false, so another HasUnsavedChanges check during closing would
  // not ask again.
  if (!MayDiscardDrawing(drawing, window)) return;
  window.CloseWindow();
}

}  // namespace qbx::geometry
