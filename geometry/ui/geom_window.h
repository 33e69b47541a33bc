#pragma once
// The geometry window: the drawing picture with its scroll bars, prompt line
// and cursor readout, menus and toolbar; the one place the drawing's
// commands run. One command at a time: while one runs (and waits for a
// click), only the View and Help commands, the scroll bars and the keys of
// the picture stay live.
#include <QMainWindow>
#include <QPointer>
#include <QSet>

#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "geometry/core/menu_table.h"
#include "geometry/core/view.h"
#include "geometry/core/window_seam.h"
#include "geometry/core/drawing_state.h"
#include "geometry/ui/geom_picture.h"
#include "shell/ui/wait_box.h"

class QAction;
class QEventLoop;
class QLabel;
class QMenu;
class QScrollBar;
class QToolBar;
class QFrame;

namespace qbx::geometry {

inline constexpr int kGeometryHelpContext = 28;
inline constexpr int kTutorialsHelpContext = 73;

class GeomWindow : public QMainWindow, public WindowSeam {
  Q_OBJECT
 public:
  explicit GeomWindow(Drawing& drawing, QWidget* parent = nullptr);
  ~GeomWindow() override;

  // The load steps: captions for the mode, the drawing reset, fit and
  // redraw, caption, prompt, size and place on the screen.
  void Load();
  // Re-applies mill or lathe after the editor switched it (captions, the
  // tangency tolerance, feed and tool of the mode, the axis letters).
  void ApplyMachineMode();
  // Shows the window in front of the program's others (out of a minimised
  // state) and makes it the window the next question stands over.
  void BringUp();

  Drawing& TheDrawing() { return drawing_; }
  GeomPicture* Picture() const { return picture_; }
  QScrollBar* HScroll() const { return hscroll_; }
  QScrollBar* VScroll() const { return vscroll_; }
  QLabel* PromptLabel() const { return prompt_; }
  QLabel* Dro() const { return dro_; }
  QMenu* ViewMenu() const { return viewMenu_; }
  // The menu entry of a control name ("mnuzoom"), or null.
  QAction* Action(const QString& name) const;
  // The menu entry of a command, or null.
  QAction* Action(GeometryCommand id) const;
  // Runs the window command of a control name, or of an id, as its menu
  // entry would: false (and nothing run) while the entry is disabled.
  bool Trigger(const QString& name);
  bool Trigger(const MenuCommand& command);

  // Runs a command under the one-command guard: false (and nothing run)
  // while another command runs.
  bool RunCommand(const std::function<void()>& command);
  bool CommandRunning() const { return commandRunning_; }
  bool Waiting() const { return waitLoop_ != nullptr; }
  // Ends a pending wait as not clicked, and cancels a modeless dialog the
  // command waits on.
  void CancelWait();
  // Cancels the wait of the running command and runs exit once the command has
  // unwound (an empty exit: only the cancel).
  void ExitAfterCommand(std::function<void()> exit);

  // View commands.
  void FitAndRedraw() override;
  void Redraw() override;
  void ViewExtents();
  void ViewPrevious();
  void ViewZoom();
  // Where the picture's events go (the picture's signals call these).
  void OnPress(MouseButton button, float x, float y, QPoint global);
  void OnMove(float x, float y);
  void ShowReadout();
  void OnRelease(MouseButton button, float x, float y);
  void OnKey(int key);

  // WindowSeam.
  WindowView& View() override { return view_; }
  void SetPrompt(const std::string& text) override;
  std::string CurrentPrompt() const override;
  // The shell's prompter in use when the question comes.
  shell::Prompter& Prompter() override;
  void SetPointer(Pointer pointer) override;
  void DrawEntity(const Entity& entity) override;
  void DrawMotion(const ToolMotion& motion) override;
  void PumpEvents() override;
  std::optional<Click> AwaitClick() override;
  DialogResult ShowDialog(DialogModel& model) override;
  void SetCaption(const std::string& text) override;
  void CloseWindow() override;
  void Print(const Drawing& drawing, bool gdp) override;
  // The File menu's recent entries as the drawing's recent list stands.
  void ShowRecentEntries();
  // The offer to save a changed drawing before it is given up; false when
  // the user kept it.
  bool MayDiscard();

  // The window of the program's only instance (null before the first show).
  static GeomWindow* Instance();
  // Shows the instance for the machine of the entry that opened it, loading
  // it on its first show; an open window switches to that machine. While a
  // command runs the switch waits: the command's wait is cancelled and the
  // switch follows once it has unwound, so no command goes on under the
  // other machine's rules.
  static GeomWindow* ShowInstance(Machine machine);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolbar();
  void LayOut();
  void SetScrollBarsSilently();
  void OnScroll(bool horizontal, int value);
  void SetModeCaptions();
  void SetCaption();
  void AddRecentEntries();
  void ToolbarKeyPressed(const std::optional<MenuCommand>& command);
  // A View or Help entry: runs at once, also while a command waits.
  void RunWindowCommand(WindowCommand command);
  // A command of the drawing under the one-command guard; one that is not
  // there yet says so, with the entry's caption.
  void RunGeometryCommand(GeometryCommand id, const QString& caption);
  void SetCommandsEnabled(bool enabled);
  void NotAvailable(const QString& caption);
  void AfterCommand();
  // The dialogs on screen, and the taking over of those a command left open.
  static QSet<QWidget*> ShownDialogs();
  void AdoptDialogsShownSince(const QSet<QWidget*>& shownBefore);

  Drawing& drawing_;
  // What the picture shows, its drags and the state of a click wait.
  WindowView view_;
  GeomPicture* picture_ = nullptr;
  QScrollBar* vscroll_ = nullptr;
  QScrollBar* hscroll_ = nullptr;
  QFrame* lowerPanel_ = nullptr;
  QLabel* prompt_ = nullptr;
  QLabel* dro_ = nullptr;
  // The drawing point the readout shows (none before the pointer moved over
  // the picture); shown again in the labels of the machine in use.
  std::optional<std::pair<float, float>> readoutAt_;
  QToolBar* toolbar_ = nullptr;
  QMenu* viewMenu_ = nullptr;
  QMenu* nextBlockMenu_ = nullptr;
  std::map<QString, QAction*> actions_;
  std::vector<QAction*> guarded_;  // disabled while a command runs
  bool commandRunning_ = false;
  QEventLoop* waitLoop_ = nullptr;
  bool waitCancelled_ = false;
  std::optional<Click> waitClick_;  // the click that ended the wait
  bool closeAfterCommand_ = false;
  std::function<void()> exitAfterCommand_;
  std::optional<Machine> switchAfterCommand_;
  bool drawing_in_progress_ = false;
  bool refitPending_ = false;
  int loadedLathe_ = 0;
  // Closed by the user: the next show loads the window afresh.
  bool unloaded_ = false;
  qint64 lastPump_ = 0;
  std::string waitPrompt_;
  // While a command that works long without a word runs (Import DXF), the
  // busy pointer comes with the wait box.
  bool waitBoxWhenBusy_ = false;
  std::optional<shell::Wait> waitBox_;
};

// Registers the openers of Mill Geometry and Lathe Geometry and the
// geometry window's exit hook.
void RegisterGeometryOpeners();

}  // namespace qbx::geometry
