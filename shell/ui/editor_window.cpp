/*
 * Ties an NC text box to its menus and to the frame that holds it. Menu picks, the close question
 * and the list of open windows go through EditorWindowHost, while the window itself looks after
 * its text, its caption and its menu entries. Edits mark the slot's entry in the shared document
 * table as modified. Whole texts come in as bytes through LoadBytes, which also resets the
 * Undo/Redo toggle. One focus hook serves the text boxes of all these windows.
 */
#include "shell/ui/editor_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

#include "shell/core/document_table.h"
#include "shell/ui/editor_window_host.h"
#include "shell/ui/nc_text_box.h"
#include "shell/ui/program_font.h"

namespace qbx::shell {

namespace {
std::function<void()>& TextFocusHook() {
  static std::function<void()> hook;
  return hook;
}
}  // namespace

void EditorWindow::SetTextFocusHook(std::function<void()> hook) { TextFocusHook() = std::move(hook); }

EditorWindow::EditorWindow(EditorWindowHost* host, int slot) : host_(host), slot_(slot) {
  setObjectName(QStringLiteral("frmNotePad"));
  setWindowTitle(QStringLiteral("Untitled"));
  // Closing leaves the object alive, so the pointer closeEvent hands to the host is still valid.
  setAttribute(Qt::WA_DeleteOnClose, false);

  text1_ = new NcTextBox(this);
  text1_->setObjectName(QStringLiteral("Text1"));
  // The text box's own font: the system's fixed-pitch font. Windows opened
  // from a file, and window 1, take the editor font of the settings instead.
  text1_->setFont(ProgramFont("SYSTEM", 10));
  text1_->setContextMenuPolicy(Qt::CustomContextMenu);
  text1_->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(text1_);

  connect(text1_, &NcTextBox::textChanged, this, [this] {
    DocumentTable& table = DocStates();
    if (slot_ >= 1 && slot_ <= table.Count()) table.State(slot_).Modified = -1;
  });
  connect(text1_, &NcTextBox::customContextMenuRequested, this, [this](const QPoint& pos) {
    EditMenu()->popup(text1_->viewport()->mapToGlobal(pos));
  });

  menus_ = std::make_unique<CommandMenus>(EditorMenuTree(), this, [this](const MenuItem& item) {
    if (const auto command = item.CommandOf<EditorCommand>()) {
      host_->RunEditorCommand(*command, this, item.index);
    } else {
      host_->SayNotAvailable(item.caption);
    }
  });
  if (QMenu* options = menus_->Menu("mnuOptions")) {
    if (QAction* toolbar = menus_->Action(EditorCommand::Toolbar)) toolbar->setCheckable(true);
    connect(options, &QMenu::aboutToShow, this, [this] {
      // The check mark follows the top toolbar, whichever window changed it.
      menus_->Action(EditorCommand::Toolbar)->setChecked(host_->TopToolbarShown());
    });
  }
  if (QMenu* window = menus_->Menu("mnuWindow")) {
    connect(window, &QMenu::aboutToShow, this, &EditorWindow::FillWindowList);
  }
}

EditorWindow::~EditorWindow() = default;

QMdiSubWindow* EditorWindow::SubWindow() const {
  return qobject_cast<QMdiSubWindow*>(parentWidget());
}

void EditorWindow::SetFilePath(const QString& path) {
  filePath_ = path;
  setWindowTitle(path.toUpper());
}

EditorText& EditorWindow::Editor() const { return *text1_; }

QString EditorWindow::PlainText() const { return FromEditorBytes(text1_->Text()); }

QString EditorWindow::SelectedText() const { return shell::SelectedText(*text1_); }

void EditorWindow::SetPlainText(const QString& text) { LoadBytes(EditorBytes(text)); }

void EditorWindow::LoadBytes(std::string_view bytes) {
  text1_->Load(bytes);
  lastWasUndo_ = false;
}

QMenu* EditorWindow::EditMenu() const { return menus_->Menu("mnuEdit"); }

void EditorWindow::ShowRecentEntries() {
  // Index 0 is the separator and the files follow from 1, so entry i takes captions[i - 1]. A
  // missing caption leaves its entry untouched.
  if (recent_.separatorVisible) menus_->Action(EditorCommand::RecentFile, 0)->setVisible(true);
  for (int i = 1; i <= kRecentFileCount; ++i) {
    const auto& caption = recent_.captions[static_cast<std::size_t>(i - 1)];
    if (!caption) continue;
    QAction* entry = menus_->Action(EditorCommand::RecentFile, i);
    const QString path = QString::fromStdString(*caption);
    // The action keeps the plain path as its data, while its text doubles each ampersand, which Qt
    // would otherwise take as a mnemonic mark.
    entry->setData(path);
    entry->setText(QString(path).replace(QLatin1Char('&'), QLatin1String("&&")));
    entry->setVisible(true);
  }
}

void EditorWindow::UndoRedo() {
  // Typing does not clear lastWasUndo_, so CanRedo() is asked too; with nothing to redo, the call
  // undoes again.
  if (lastWasUndo_ && text1_->CanRedo()) {
    text1_->Redo();
    lastWasUndo_ = false;
  } else {
    text1_->Undo();
    lastWasUndo_ = true;
  }
}

// Runs each time the Window menu is about to show, so captions, order and the check mark are
// current; the entries of the previous opening are removed first.
void EditorWindow::FillWindowList() {
  QMenu* menu = menus_->Menu("mnuWindow");
  for (QAction* a : windowList_) {
    menu->removeAction(a);
    a->deleteLater();
  }
  windowList_.clear();
  const QList<EditorWindow*> open = host_->OpenDocuments();
  if (open.isEmpty()) return;
  windowList_.push_back(menu->addSeparator());
  EditorWindow* active = host_->ActiveDocument();
  int n = 0;
  for (EditorWindow* w : open) {
    ++n;
    QString caption = w->Caption();
    caption.replace(QLatin1Char('&'), QLatin1String("&&"));
    // Only the first nine get a digit as access key: window 3 reads "&3 Untitled", window 10 "10
    // Untitled".
    QAction* a = menu->addAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(caption)
                                        : QStringLiteral("%1 %2").arg(n).arg(caption));
    a->setCheckable(true);
    a->setChecked(w == active);
    // The entry stays until the next refill, so its window may be deleted before it is triggered;
    // the QPointer then reads null.
    QPointer<EditorWindow> target(w);
    connect(a, &QAction::triggered, this, [this, target] {
      if (target && target->SubWindow()) {
        host_->ActivateDocument(target);
        target->Text1()->setFocus();
      }
    });
    windowList_.push_back(a);
  }
}

void EditorWindow::closeEvent(QCloseEvent* event) {
  // A refusal returns before DocumentUnloaded, so the host hears only of closes that go ahead.
  if (!unloading_ && !host_->QueryUnload(this)) {
    event->ignore();
    return;
  }
  event->accept();
  host_->DocumentUnloaded(this);
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
  // The hook only listens: the focus event still goes on to the text box.
  if (watched == text1_ && event->type() == QEvent::FocusIn && TextFocusHook()) {
    TextFocusHook()();
  }
  if (watched == text1_ && event->type() == QEvent::ShortcutOverride) {
    // Alt+Backspace is the Undo/Redo entry's key: the text box would take it
    // for its own undo, which does not take an undo back.
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Backspace && key->modifiers() == Qt::AltModifier) {
      // An ignored override lets Qt go on to match the key as a shortcut; returning true keeps the
      // text box from accepting it first.
      event->ignore();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace qbx::shell
