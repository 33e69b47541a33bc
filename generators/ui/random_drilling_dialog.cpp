#include "generators/ui/random_drilling_dialog.h"

#include <QVBoxLayout>

#include "generators/core/drill_writer.h"
#include "platform/toolpath/toolpath_record.h"

namespace qbx::generators {

RandomDrillingDialog::RandomDrillingDialog(QWidget* parent)
    : GeneratorDialog(RandomHolesMember().dialogCaption, kHelpContext, parent) {
  setObjectName(QStringLiteral("Drillran"));
  editor_ = new PointGridEditor(RandomHolesMember(), this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(editor_);
  layout->addWidget(Buttons());
}

// A value typed into the edit line and not yet entered is taken first.
// A count outside the limits never reaches the writer: the count field is
// left once more, with the member's message when it is refused. An empty
// cell is refused too: it would drill a hole at 0, 0.
bool RandomDrillingDialog::CheckAtOk() {
  return editor_->TakePendingEdit() && editor_->CommitCount() && editor_->CheckCellsFilled();
}

shell::GeneratorRun RandomDrillingDialog::TakeRun() {
  shell::GeneratorRun run;
  // The writer reads the count and the grid when it writes.
  run.writeHoles = [this](const toolpath::DrillCycleParams& drilling) {
    return WriteRandomHoles(toolpath::kToolpathFileName, editor_->Points(), drilling);
  };
  return run;
}

}  // namespace qbx::generators
