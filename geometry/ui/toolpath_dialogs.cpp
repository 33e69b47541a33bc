/*
 * Builds the tool path dialogs from their models and makes them available by form name. The base
 * constructor walks the model's controls in order and turns each one into a widget; two derived
 * constructors then adjust the finished window. Each registered presenter reuses one window per
 * dialog class, built from a first state, places it on its owner and passes the caller's model to
 * Present. The layout thus comes from the first state, while each showing works on the model
 * handed in.
 */
#include "geometry/ui/toolpath_dialogs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>
#include <map>

#include "geometry/core/drawing_state.h"
#include "geometry/core/toolpath_dialogs.h"
#include "geometry/ui/dialog_presenters.h"
#include "shell/ui/field_binder.h"
#include "shell/ui/twips.h"
#include "shell/ui/dialog_kit.h"
#include "shell/ui/window_placement.h"

namespace qbx::geometry {

ToolPathDialog::ToolPathDialog(const DialogModel& model, QWidget* parent)
    : ModelDialog(parent) {
  setObjectName(QString::fromStdString(model.name));
  SetKeepsCancelledEntries(true);
  // Copied because the model may be gone when the close box is pressed: Register builds the dialog
  // from a temporary.
  cancelButton_ = model.cancelButton;
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // Closing this dialog as the last visible window must not end the application.
  setAttribute(Qt::WA_QuitOnClose, false);
  SetHelpContext(model.helpContext);
  shell::ApplyToolDialogLook(this);

  auto* outer = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  outer->addLayout(body);
  auto* column = new QVBoxLayout;
  body->addLayout(column);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  // Controls before the first frame go straight into the column; each frame then redirects those
  // that follow into its own box.
  QVBoxLayout* into = column;
  int framesInColumn = 0;
  for (const DialogControl& c : model.controls) {
    const QString name = QString::fromStdString(c.name);
    const QString caption = QString::fromStdString(c.caption);
    QWidget* w = nullptr;
    switch (c.kind) {
      case DialogControl::Kind::Frame: {
        // Four frames a column, columns side by side.
        if (framesInColumn == 4) {
          // Nine frames give columns of 4, 4 and 1. Only frames count, not the controls inside
          // them.
          column = new QVBoxLayout;
          body->addLayout(column);
          framesInColumn = 0;
        }
        ++framesInColumn;
        auto* box = new QGroupBox(caption, this);
        box->setObjectName(name);
        into = new QVBoxLayout(box);
        column->addWidget(box);
        continue;
      }
      case DialogControl::Kind::Field: {
        auto* edit = new QLineEdit(this);
        if (c.expression) Fields().Attach(edit);
        w = edit;
        break;
      }
      // Adding the button to a box's layout makes the box its parent. Qt groups radio buttons by
      // parent, so the options of one frame exclude each other and leave other frames alone.
      case DialogControl::Kind::Option: w = new QRadioButton(caption, this); break;
      case DialogControl::Kind::Label: w = new QLabel(caption, this); break;
      case DialogControl::Kind::Check: w = new QCheckBox(caption, this); break;
      case DialogControl::Kind::Button: {
        QPushButton* button = shell::NamedButton(this, caption, name);
        const std::string id = c.name;
        if (id == model.okButton) {
          button->setDefault(true);
          connect(button, &QPushButton::clicked, this, &DialogBase::Ok);
        } else if (id == model.cancelButton || id == "Bcancel") {
          // "Bcancel" cancels even when the model names another cancel button, and it reports its
          // own name. The id is captured by value because the click comes after the constructor
          // has returned.
          connect(button, &QPushButton::clicked, this, [this, id] { CancelWith(id); });
        } else if (id == "SSCommand1") {
          connect(button, &QPushButton::clicked, this, &DialogBase::HelpRequested);
        } else {
          connect(button, &QPushButton::clicked, this, [this, id] { CloseWith(id); });
        }
        buttons->addWidget(button);
        continue;
      }
    }
    // QtDrillSelectedDialog finds its widgets by these names.
    w->setObjectName(name);
    into->addWidget(w);
  }
  outer->addLayout(buttons);
  Load(model);
}

void ToolPathDialog::CloseBoxPressed() { CancelWith(cancelButton_); }

QtCuttingModeDialog::QtCuttingModeDialog(const DialogModel& model, QWidget* parent)
    : ToolPathDialog(model, parent) {
  // Replaces the whole set of flags from the base constructor, so it has to run after it.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

QtDrillSelectedDialog::QtDrillSelectedDialog(const DialogModel& model, QWidget* parent)
    : ToolPathDialog(model, parent) {
  SetModeless(true);
  // The radius box stands beside the option it belongs to.
  auto* option = findChild<QRadioButton*>(QStringLiteral("Bo4"));
  auto* radius = findChild<QLineEdit*>(QStringLiteral("Arad"));
  // The option's parent is its group box when it follows a frame. If the two widgets don't share
  // that box's layout, nothing is moved.
  auto* column = option != nullptr ? qobject_cast<QBoxLayout*>(option->parentWidget()->layout()) : nullptr;
  if (radius != nullptr && column != nullptr && column->indexOf(radius) >= 0) {
    // Taken before the removals, so the row lands in the option's old place: option at 3 and
    // radius at 4 give a row at 3.
    const int at = column->indexOf(option);
    column->removeWidget(option);
    column->removeWidget(radius);
    auto* row = new QHBoxLayout;
    row->addWidget(option);
    row->addWidget(radius);
    column->insertLayout(at, row);
  }
}

namespace {

template <typename Dialog>
void Register(const char* form, std::function<DialogModel()> firstState) {
  RegisterDialogPresenter(form, [firstState](DialogModel& model, QWidget* owner) {
    // One pointer per Dialog class, so two forms need two classes to have separate windows.
    // QPointer turns null when the dialog is deleted.
    static QPointer<Dialog> dialog;
    Dialog& shown = shell::SingleWindow(dialog, [&firstState] { return new Dialog(firstState()); });
    // Owned by the window that shows it, so the window system keeps it in
    // front of that window: a click on the drawing never hides it.
    shell::PlaceOnOwner(&shown, owner);
    return shown.Present(model);
  });
}

}  // namespace

void RegisterToolPathDialogs() {
  Register<QtToolPathSettingsDialog>("Tpathset", [] { return ToolPathSettingsDialog(); });
  Register<QtZAxisDialog>("Zaxiscontrol", [] { return ZAxisDialog(TheDrawing().State); });
  Register<QtTangentToOneDialog>("tanto1", [] { return TangentToOneDialog(); });
  Register<QtCuttingModeDialog>("GetCmode", [] {
    // CuttingModeDialog may change the shared CutMode; saving and restoring it keeps the current
    // choice while the window is built.
    const int16_t mode = TheChoices().CutMode;
    DialogModel m = CuttingModeDialog();
    TheChoices().CutMode = mode;
    return m;
  });
  // The close box unloads the drilling dialog: its next showing starts from
  // the model's defaults, which the command has already put back.
  Register<QtDrillSelectedDialog>("DrillSEL", [] { return DrillSelectedDialog().model; });
}

}  // namespace qbx::geometry
