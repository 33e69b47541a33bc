#pragma once
// An NC editor window: a child window of the frame holding one NC program as
// 8-bit text in Text1 (ui/nc_text_box.h); commands reach the text through
// Editor() (ui/editor_text.h). Its slot number (in the frame's table of editor
// windows) is its tag; its caption is "Untitled", "Untitled:" and the slot
// number, or the file's path in upper case. The path the window saves to is
// kept apart from the caption, since on Linux the upper-case form names
// another file.
//
// Every window carries the whole command menu tree of the program; the frame
// shows the active window's menus in its menu bar. The commands themselves
// run in the frame (EditorWindowHost::RunEditorCommand), told which window's
// menu was used: the window reaches its frame only through EditorWindowHost
// (shell/ui/editor_window_host.h).
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string_view>

#include "shell/core/recent_files.h"
#include "shell/ui/command_menus.h"

class QAction;
class QMdiSubWindow;
class QMenu;

namespace qbx::shell {

class EditorText;
class EditorWindowHost;
class NcTextBox;

class EditorWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidthTwips = 9015;
  static constexpr int kHeightTwips = 6000;

  EditorWindow(EditorWindowHost* host, int slot);
  ~EditorWindow() override;

  int Slot() const { return slot_; }
  NcTextBox* Text1() const { return text1_; }
  // The text, as every command reads and changes it.
  EditorText& Editor() const;
  // The child window that holds this window in the frame.
  QMdiSubWindow* SubWindow() const;

  // The file the window was opened from or saved to (empty while untitled).
  const QString& FilePath() const { return filePath_; }
  // Records path as the window's file and makes its upper-case form the caption.
  void SetFilePath(const QString& path);
  QString Caption() const { return windowTitle(); }

  // The text with LF line breaks, each byte as its Latin-1 character.
  QString PlainText() const;
  // The selected text in the same form (empty when nothing is selected).
  QString SelectedText() const;
  // Replaces the whole text (line breaks CR LF, LF or CR).
  void SetPlainText(const QString& text);
  // Replaces the whole text by the bytes of an NC program (lines separated by
  // LF), each byte kept; nothing to undo afterwards.
  void LoadBytes(std::string_view bytes);

  // The window's menus.
  const CommandMenus& Menus() const { return *menus_; }
  QMenu* EditMenu() const;
  // The recent-file entries of this window's File menu.
  RecentMenu& Recent() { return recent_; }
  // Shows the entries of Recent() in the File menu.
  void ShowRecentEntries();

  // Closing without the question: the frame already asked (it is closing).
  void SetUnloading(bool unloading) { unloading_ = unloading; }

  // Undo/Redo: undoes the last edit; run again right after, it takes the undo
  // back.
  void UndoRedo();

  // Called whenever the text box of any editor window gets the focus (a
  // visible Find dialog comes to the front then); null for nothing.
  static void SetTextFocusHook(std::function<void()> hook);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillWindowList();

  EditorWindowHost* host_;
  int slot_;
  QString filePath_;
  NcTextBox* text1_ = nullptr;
  std::unique_ptr<CommandMenus> menus_;
  RecentMenu recent_;
  QList<QAction*> windowList_;
  bool unloading_ = false;
  bool lastWasUndo_ = false;
};

}  // namespace qbx::shell
