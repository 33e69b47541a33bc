#pragma once
// The main program's frame window frmMDI: a multiple-document frame captioned
// "QUILLBEX 2018" that holds the NC editor windows, the top toolbar tbToolBar
// (11 buttons), the left toolbar QuillToolbar (39 buttons) and a File and an
// Options menu of its own, shown while no editor window is open. Loading the
// frame (StartUp) starts the program; its unloading ends it.
//
// The frame also runs the command table: every menu entry of an editor window
// and every toolbar button comes to RunEditorCommand by its id. Commands of
// the shell run here; the others run the opener that their subsystem
// registered (core/command_registry.h), or say that they are not available
// yet.
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "shell/core/command_ids.h"
#include "shell/core/recent_files.h"
#include "shell/ui/command_menus.h"
#include "shell/ui/editor_window_host.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace qbx::shell {

class EditorText;
class EditorWindow;
struct CompanionProgram;

class MainFrame : public QMainWindow, public EditorWindowHost {
  Q_OBJECT

 public:
  // The steps of start-up that belong to other parts of the program.
  struct StartupHooks {
    std::function<void()> setUpHelp;         // step 1
    std::function<void(int ms)> splash;      // step 5: returns when the splash is gone
    int splashMilliseconds = 5000;
    std::function<void(std::string_view step)> onStep;  // told after each step (tests)
  };

  enum class SaveResult { Saved, Declined, Failed };

  MainFrame();
  ~MainFrame() override;

  // The frame of the running program (the one made last), or null.
  static MainFrame* Current();

  // Start-up, in order: help set-up, restored size and place, shown
  // maximised, splash, program folder as current folder, settings (the first
  // library call: throws LibraryError when the library cannot be loaded),
  // editor window 1 "Untitled" in the editor font, recent files. Menus and
  // toolbars stay disabled until the end, so no command runs before the
  // program is ready.
  void StartUp(const StartupHooks& hooks);
  bool Starting() const { return starting_; }

  // ---- Editor windows
  // The window of slot (1..), or null when closed.
  EditorWindow* Document(int slot) const;
  // The open editor windows in slot order.
  QList<EditorWindow*> OpenDocuments() const override;
  // The active editor window (the current child window), or null.
  EditorWindow* ActiveDocument() const override;
  void ActivateDocument(EditorWindow* window) override;
  QWidget* FrameWindow() override { return this; }

  void NewDocument();
  void ShowOpenDialog();
  // Opens path in a new window; an unreadable file gives "Can't Open File "
  // and the path, and no window. Returns the window or null.
  EditorWindow* OpenDocumentFile(const QString& path);
  // The Save dialog: the chosen path, or an empty text when cancelled.
  QString AskSaveFileName();
  // Writes the window's text to path (".TAP" added when the file name has no
  // dot; path changes with it), asking "Overwrite existing file?" first when
  // the file exists.
  SaveResult SaveDocumentAs(EditorWindow* window, QString& path);
  // The question asked when a changed window closes; true when it may close.
  bool QueryUnload(EditorWindow* window) override;
  // A window has closed (called by the window).
  void DocumentUnloaded(EditorWindow* window) override;

  // ---- Recent files
  bool IsRecentFile(const QString& path) const;
  void UpdateRecentFiles(const QString& path);
  void LoadRecentFiles();

  // ---- Commands
  // Runs an editor menu command (EditorCommand::Copy); window is the editor
  // whose menu was used, null for the toolbars (the editor's default instance,
  // which is never one of the documents). index: the entry of a control array.
  void RunEditorCommand(EditorCommand command, EditorWindow* window, int index = -1) override;
  // True for the editor commands the frame runs itself, without an opener.
  static bool RunsItself(EditorCommand command);
  // Runs a command of the frame's own menus.
  void RunFrameCommand(FrameCommand command, int index = -1);
  // Runs the button of a toolbar whose key equals key exactly; a key not in
  // the table does nothing. True when a button was found.
  bool TopToolbarClick(const QString& key);
  bool QuillToolbarClick(const QString& key);
  // form: an editor window, or null for the frame.
  void ToggleToolbar(EditorWindow* form);
  // Runs the opener registered for command, or says it is not available yet.
  void RunRegisteredCommand(EditorCommand command);
  // Tells the user that the entry captioned caption is not available yet.
  void SayNotAvailable(std::string_view caption) override;
  // Starts a companion program, or shows its failure message.
  void StartCompanion(const CompanionProgram& program);
  void PrintActiveDocument();

  // ---- Parts
  QMdiArea* MdiArea() const { return mdi_; }
  QToolBar* TopToolbar() const { return top_; }
  bool TopToolbarShown() const override;
  QToolBar* LeftToolbar() const { return left_; }
  const CommandMenus& FrameMenus() const { return *frameMenus_; }
  // The editor window whose menus the menu bar shows, null for the frame's.
  EditorWindow* MenuOwner() const;

  // Shows the menus of window (null: the frame's own) in the menu bar.
  void ShowMenusOf(EditorWindow* window);

 signals:
  // The program ends (the frame unloaded or File > Exit of the frame).
  void programEnded();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  using OwnCommand = void (*)(MainFrame&, EditorWindow*, int);
  // The frame's own code for an editor command, or null.
  static const OwnCommand* FindOwnCommand(EditorCommand command);
  void BuildToolbars();
  void SetCommandsEnabled(bool enabled);
  void UpdateEditButtons();
  EditorWindow* CreateDocument(int slot);
  void ShowFrameRecentEntries();
  void Arrange(int code);
  void ExitFromEditor();
  void ExitFromFrame();
  void FileSave(EditorWindow* window);
  void FileSaveAs();
  void OpenRecent(const QString& path);
  // The text of the active editor window, or null.
  EditorText* ActiveTextBox() const;
  void ClipboardCopy();
  void ClipboardCut();
  void ClipboardPaste();
  void DeleteSelection();
  void SelectAll();
  void InsertTimeDate(EditorWindow* window);
  void Unload();
  void Step(std::string_view name);
  // A new editor window lies wholly inside the visible area of the frame.
  void KeepInView(QMdiSubWindow* sub);
  // Where the Open and Save As dialogs start: the folder of the NC program
  // opened or saved last in this run, else the program folder.
  QString FileDialogFolder() const;
  void RememberFolderOf(const QString& path);

  QMdiArea* mdi_ = nullptr;
  QToolBar* top_ = nullptr;
  QToolBar* left_ = nullptr;
  std::unique_ptr<CommandMenus> frameMenus_;
  RecentMenu frameRecent_;
  std::vector<QPointer<EditorWindow>> documents_;  // index slot - 1
  QPointer<EditorWindow> menuOwner_;
  std::function<void(std::string_view)> onStep_;
  bool starting_ = false;
  // This way out again, for an exit hook that stops it only until its own work
  // has unwound.
  std::function<void()> Again(std::function<void(MainFrame*)> way);
  bool geometryAsked_ = false;
  bool ending_ = false;
  QString lastFolder_;  // of the NC program opened or saved last; empty at start
};

// Registers the openers of the shell's own windows (Preferences, About).
void RegisterShellOpeners();

}  // namespace qbx::shell
