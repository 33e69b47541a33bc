#include "geometry/ui/modify_inquire_presenters.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <string>

#include "shell/core/program_state.h"
#include "geometry/core/inquire_commands.h"
#include "geometry/core/modify_commands.h"
#include "geometry/ui/dialog_presenters.h"
#include "shell/ui/program_font.h"
#include "shell/ui/results_form.h"
#include "shell/ui/stdcolors.h"
#include "shell/ui/twips.h"

namespace qbx::geometry {

namespace {

// The width of a results window that shows every line of text whole: the
// longest line in the editor font, plus the window's frames, margins and
// vertical scroll bar, never narrower than the usual window nor wider than
// the screen.
int ResultsWidthFor(const QString& text, const QWidget* owner) {
  const QFontMetrics metrics(shell::EditorFont());
  int longest = 0;
  for (QStringView line : QStringView(text).split(u'\n')) {
    if (line.endsWith(u'\r')) line.chop(1);
    longest = std::max(longest, metrics.horizontalAdvance(line.toString()));
  }
  const QStyle* style = QApplication::style();
  const int margins = 2 * style->pixelMetric(QStyle::PM_LayoutLeftMargin) +
                      2 * style->pixelMetric(QStyle::PM_LayoutRightMargin) +
                      4 * style->pixelMetric(QStyle::PM_DefaultFrameWidth);
  // The text box's own document margins and the cursor: a few characters.
  const int slack = 4 * metrics.averageCharWidth();
  const int wanted = longest + margins + style->pixelMetric(QStyle::PM_ScrollBarExtent) + slack;
  const int usual = shell::TwipsToPixels(shell::ResultsForm::kWidthTwips, 0, owner).width();
  const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
  const int most = screen != nullptr ? screen->availableGeometry().width() : wanted;
  return std::max(usual, std::min(wanted, most));
}

}  // namespace

void RegisterModifyInquireDialogs() {
  RegisterDialogPresenter(kStdcolorsForm, [](DialogModel& model, QWidget*) -> DialogResult {
    // The shared picker keeps its own last choice between uses.
    const std::optional<int> color = shell::Stdcolors::Choose(0);
    if (!color || *color == 0) return {model.cancelButton};
    model.Choose("Option3D1(" + std::to_string(*color - 1) + ")");
    return {model.okButton};
  });
  RegisterDialogPresenter(kResultsForm, [](DialogModel& model, QWidget* parent) -> DialogResult {
    // List All: point, line and circle lines read whole.
    const std::string& text = model.At("Text1").text;
    shell::ResultsForm::Show(text, parent, ResultsWidthFor(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())), parent));
    return {model.okButton};
  });
}

}  // namespace qbx::geometry
