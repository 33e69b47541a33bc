#pragma once
// The drawing as a document: its file name and caption, File > New, Open,
// Save, Save As, the recent drawings, Exit, and the one offer to save a
// changed drawing that every way of discarding it goes through.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/core/recent_files.h"
#include "geometry/core/window_seam.h"
#include "geometry/core/drawing_state.h"

namespace qbx::geometry {

inline constexpr const char* kOpenGeometryPrompt = "Open a Geometry File ...";
inline constexpr const char* kSaveGeometryPrompt = "Save a Geometry File ...";
inline constexpr const char* kGeometryFilter = "Geometry Files (*.QBG *.qbg)";
inline constexpr const char* kSaveChangesQuestion = "File Has Been Modified\nDo you want to save the Changes";

// "QUILLBEX 2018 - MINI CAM [" name "]".
std::string DocumentCaption(const std::string& fileName);

// Asked (No the default) before a drawing read only in part is saved over
// the file it was read from.
std::string PartlyReadOverwriteQuestion(const std::string& path);

// The offer to save: unless straightToSaveAs is -1 it asks first (Yes, No,
// Cancel; No the default). No clears Modified and returns -1; Cancel returns
// 0. Then the Save As dialog preset with CurrentFileName: cancelled, or a
// write that failed, returns 0 and leaves the name, caption and Modified as
// they were; written, the name and caption follow the path written and -1
// comes back.
int16_t AskSaveChanges(Drawing& drawing, WindowSeam& window, int16_t straightToSaveAs);

// True when discarding the drawing offers to save it first: it holds
// something and changed since it was loaded, opened or saved.
bool HasUnsavedChanges(const Drawing& drawing);

// True when the drawing may be discarded: nothing unsaved, or the offer to
// save returned -1.
bool MayDiscardDrawing(Drawing& drawing, WindowSeam& window);

// The same offer for a command that replaces the drawing only after further
// choices (Open, Import DXF). No unmarks the drawing for what replaces it;
// when the command ends without replacing it (a dialog cancelled, a file
// refused), the drawing that stays is marked changed again, so the next way
// of discarding it asks again. The offer is made on construction and the
// mark put back, where needed, when it goes out of scope.
class ReplaceOffer {
 public:
  ReplaceOffer(Drawing& drawing, WindowSeam& window);
  ~ReplaceOffer();
  ReplaceOffer(const ReplaceOffer&) = delete;
  ReplaceOffer& operator=(const ReplaceOffer&) = delete;

  // False when the command must stop: Cancel, or a save that did not happen.
  bool MayReplace() const { return mayReplace_; }
  // The drawing has been replaced: its changed mark is the new drawing's.
  void Replaced() { unsavedKept_ = false; }

 private:
  Drawing& drawing_;
  bool mayReplace_ = false;
  bool unsavedKept_ = false;  // No was answered and the drawing is still there
};

// The recent drawings: section "Recent Geom Files" of the settings file and
// the window's entries 1..4 (the menu keeps what it showed for the run).
shell::RecentMenu& GeomRecentMenu();
bool IsRecentGeomFile(std::string_view path);
void PushRecentGeomFile(std::string_view path);
void LoadRecentGeomFiles();
// Pushed unless already listed (a listed path keeps its place); then loaded.
void AddRecentGeomFile(std::string_view path);

// ClearAll, read path, take it as the drawing's name, fit, redraw, not
// modified. A read that stopped at damage, or left rows out of full tables,
// leaves the name unconfirmed: the next Save asks for one.
void LoadDrawingFile(Drawing& drawing, WindowSeam& window, const std::string& path);

// The commands.
void NewDrawingCommand(Drawing& drawing, WindowSeam& window);
void OpenDrawingCommand(Drawing& drawing, WindowSeam& window);
// A recent entry: opens path without moving it on the list.
void OpenRecentDrawingCommand(Drawing& drawing, WindowSeam& window, const std::string& path);
void SaveDrawingCommand(Drawing& drawing, WindowSeam& window);
void SaveDrawingAsCommand(Drawing& drawing, WindowSeam& window);
void ExitCommand(Drawing& drawing, WindowSeam& window);

}  // namespace qbx::geometry
