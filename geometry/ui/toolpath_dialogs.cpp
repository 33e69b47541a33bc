#include "geometry/ui/toolpath_dialogs.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>
#include <map>

#include "core/program_state.h"
#include "geometry/core/toolpath_dialogs.h"
#include "geometry/ui/dialog_presenters.h"
#include "geometry/ui/model_binding.h"
#include "shell/ui/field_binder.h"
#include "shell/ui/twips.h"

namespace qbx::geometry {

ToolPathDialog::ToolPathDialog(const DialogModel& model, QWidget* parent)
    : DialogBase(parent), okButton_(model.okButton), cancelButton_(model.cancelButton) {
  setObjectName(QString::fromStdString(model.name));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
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
      case DialogControl::Kind::Option: w = new QRadioButton(caption, this); break;
      case DialogControl::Kind::Label: w = new QLabel(caption, this); break;
      case DialogControl::Kind::Check: w = new QCheckBox(caption, this); break;
      case DialogControl::Kind::Button: {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setAutoDefault(false);
        const std::string id = c.name;
        if (id == okButton_) {
          button->setDefault(true);
          connect(button, &QPushButton::clicked, this, &DialogBase::Ok);
        } else if (id == cancelButton_ || id == "Bcancel") {
          connect(button, &QPushButton::clicked, this, [this, id] {
            pressed_ = id;
            Cancel();
          });
        } else if (id == "SSCommand1") {
          connect(button, &QPushButton::clicked, this, &DialogBase::HelpRequested);
        } else {
          connect(button, &QPushButton::clicked, this, [this, id] { Press(id); });
        }
        buttons->addWidget(button);
        continue;
      }
    }
    w->setObjectName(name);
    into->addWidget(w);
  }
  outer->addLayout(buttons);
  ApplyModelToWidgets(model, this);
}

void ToolPathDialog::Press(const std::string& button) {
  pressed_ = button;
  shell::Program().DialogOK = -1;
  done(QDialog::Accepted);
}

void ToolPathDialog::CloseBoxPressed() {
  pressed_ = cancelButton_;
  Cancel();
}

DialogResult ToolPathDialog::Present(DialogModel& model) {
  // An option group may show no choice at all (the drilling dialog's first
  // state): an exclusive radio button cannot be unchecked as it stands.
  for (const DialogControl& c : model.controls) {
    auto* radio = findChild<QRadioButton*>(QString::fromStdString(c.name));
    if (radio == nullptr || c.checked || !radio->isChecked()) continue;
    radio->setAutoExclusive(false);
    radio->setChecked(false);
    radio->setAutoExclusive(true);
  }
  ApplyModelToWidgets(model, this);
  shell::CenterOnScreen(this);
  shell::Program().DialogOK = 0;
  pressed_.clear();
  if (Modeless()) {
    setModal(false);
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    show();
    raise();
    activateWindow();
    while (isVisible()) loop.exec();
  } else {
    exec();
  }
  ReadWidgetsIntoModel(this, model);
  if (!pressed_.empty()) return {pressed_};
  return {shell::Program().DialogOK == -1 ? model.okButton : model.cancelButton};
}

GetCmodeDialog::GetCmodeDialog(const DialogModel& model, QWidget* parent)
    : ToolPathDialog(model, parent) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

namespace {

template <typename Dialog>
void Register(const char* form, std::function<DialogModel()> firstState) {
  RegisterDialogPresenter(form, [firstState](DialogModel& model, QWidget*) {
    static QPointer<Dialog> dialog;
    if (dialog.isNull()) dialog = new Dialog(firstState());
    return dialog->Present(model);
  });
}

}  // namespace

void RegisterToolPathDialogs() {
  Register<TpathsetDialog>("Tpathset", [] { return ToolPathSettingsDialog(); });
  Register<ZaxiscontrolDialog>("Zaxiscontrol", [] { return ZAxisDialog(); });
  Register<Tanto1Dialog>("tanto1", [] { return TangentToOneDialog(); });
  Register<GetCmodeDialog>("GetCmode", [] {
    const int16_t mode = shell::Program().CutMode, ok = shell::Program().DialogOK;
    DialogModel m = CuttingModeDialog();
    shell::Program().CutMode = mode;
    shell::Program().DialogOK = ok;
    return m;
  });
  // The close box unloads the drilling dialog: its next showing starts from
  // the model's defaults, which the command has already put back.
  Register<DrillSelDialog>("DrillSEL", [] { return DrillSelectedDialog().model; });
}

}  // namespace qbx::geometry
