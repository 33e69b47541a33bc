#include "shell/ui/prefs_form.h"

#include <QEvent>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdint>
#include <string_view>

#include "shell/core/library_binding.h"
#include "shell/core/numeric_helpers.h"
#include "shell/core/palette.h"
#include "shell/core/program_state.h"
#include "shell/ui/editor_font_hook.h"
#include "shell/ui/program_font.h"
#include "shell/ui/prompter.h"
#include "shell/ui/stdcolors.h"
#include "shell/ui/twips.h"
#include "shell/ui/dialog_kit.h"
#include "shell/ui/dialog_owner.h"

namespace qbx::shell {

namespace {

QPointer<Prefs> g_prefs;

constexpr int16_t kMaxListDigits = 9;

QGroupBox* Frame(const QString& title, const QString& name, QWidget* parent) {
  auto* frame = new QGroupBox(title, parent);
  frame->setObjectName(name);
  return frame;
}

// A label the user clicks to change the setting it shows.
QLabel* SettingLabel(const QString& name, QGroupBox* frame) {
  auto* label = new QLabel(frame);
  label->setObjectName(name);
  label->setCursor(Qt::PointingHandCursor);
  // A long font name or sample is cut at the frame's edge rather than
  // widening the window.
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* layout = new QVBoxLayout(frame);
  layout->addWidget(label);
  return label;
}

QRadioButton* Option(const QString& text, const QString& name, QVBoxLayout* layout,
                     QWidget* parent) {
  auto* option = new QRadioButton(text, parent);
  option->setObjectName(name);
  layout->addWidget(option);
  return option;
}

void ShowSample(QLabel* label, int colorNumber) {
  const Rgb rgb = PaletteColor(colorNumber);
  QPalette palette = label->palette();
  // A filled swatch of the colour (the text colour too, for what reads it).
  const QColor colour(rgb.red, rgb.green, rgb.blue);
  palette.setColor(QPalette::Window, colour);
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

// The colour picker for one of the program's colours: the variable changes at
// once when a colour is chosen with Ok.
void PickColour(int16_t& variable) { variable = static_cast<int16_t>(Stdcolors::Pick(variable)); }

}  // namespace

Prefs::Prefs(QWidget* parent) : DialogBase(parent) {
  setObjectName(QStringLiteral("Prefs"));
  setWindowTitle(QStringLiteral("Preferences"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  SetHelpContext(kHelpContext);
  // An open Preferences window never keeps the program running.
  setAttribute(Qt::WA_QuitOnClose, false);

  auto* heading = new QLabel(QStringLiteral("Click On the Setting to be Changed"), this);
  heading->setObjectName(QStringLiteral("Label1"));
  heading->setAlignment(Qt::AlignCenter);
  heading->setFrameStyle(QFrame::Box | QFrame::Plain);
  heading->setAutoFillBackground(true);
  {
    QPalette palette = heading->palette();
    const Rgb green = PaletteColor(10);
    palette.setColor(QPalette::Window, QColor(green.red, green.green, green.blue));
    palette.setColor(QPalette::WindowText, Qt::black);
    heading->setPalette(palette);
    QFont font(QStringLiteral("Serif"), 12);
    font.setStyleHint(QFont::Serif);
    font.setBold(true);
    font.setItalic(true);
    heading->setFont(font);
  }

  auto* fontFrame = Frame(QStringLiteral("Font"), QStringLiteral("Frame1"), this);
  font_ = SettingLabel(QStringLiteral("Lfont"), fontFrame);
  auto* motionFrame = Frame(QStringLiteral("Tool Motion Color"), QStringLiteral("Frame2"), this);
  motionColor_ = SettingLabel(QStringLiteral("LMcolor"), motionFrame);
  auto* entityFrame = Frame(QStringLiteral("Geometry Color"), QStringLiteral("Frame3"), this);
  entityColor_ = SettingLabel(QStringLiteral("Lecolor"), entityFrame);
  auto* viewerFrame = Frame(QStringLiteral("NC-Viewer Color"), QStringLiteral("Frame4"), this);
  viewerColor_ = SettingLabel(QStringLiteral("LVcolor"), viewerFrame);
  for (QLabel* sample : {entityColor_, motionColor_, viewerColor_}) {
    sample->setAutoFillBackground(true);
    sample->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    sample->setMinimumHeight(sample->fontMetrics().height() + 4);
  }
  for (QLabel* label : {font_, entityColor_, motionColor_, viewerColor_}) {
    label->installEventFilter(this);
  }

  // Each pair of options sits in its own frame, so the two pairs are
  // exclusive on their own.
  auto* printFrame = Frame(QStringLiteral("Printing Mode"), QStringLiteral("Frame5"), this);
  auto* printLayout = new QVBoxLayout(printFrame);
  color_ = Option(QStringLiteral("Color"), QStringLiteral("Bcolor"), printLayout, printFrame);
  blackWhite_ = Option(QStringLiteral("B && W Only"), QStringLiteral("Bbw"), printLayout,
                       printFrame);
  auto* unitsFrame = Frame(QStringLiteral("Units"), QStringLiteral("Frame6"), this);
  auto* unitsLayout = new QVBoxLayout(unitsFrame);
  inch_ = Option(QStringLiteral("Inch"), QStringLiteral("Binch"), unitsLayout, unitsFrame);
  metric_ = Option(QStringLiteral("Metric"), QStringLiteral("BTNmetric"), unitsLayout, unitsFrame);

  auto* digitsLabel = new QLabel(QStringLiteral("Geometry Display Digits:"), this);
  digitsLabel->setObjectName(QStringLiteral("Label2"));
  digits_ = new QLineEdit(QStringLiteral("6"), this);
  digits_->setObjectName(QStringLiteral("geomdig"));
  digitsLabel->setBuddy(digits_);

  auto* ok = DefaultButton(this, QStringLiteral("&Ok"), QStringLiteral("Bok"));
  auto* help = NamedButton(this, QStringLiteral("&Help"), QStringLiteral("SSCommand1"));
  connect(ok, &QPushButton::clicked, this, &DialogBase::Ok);
  connect(help, &QPushButton::clicked, this, &DialogBase::HelpRequested);

  auto* grid = new QGridLayout;
  grid->addWidget(fontFrame, 0, 0);
  grid->addWidget(motionFrame, 0, 1);
  grid->addWidget(entityFrame, 1, 0);
  grid->addWidget(viewerFrame, 1, 1);
  grid->addWidget(printFrame, 2, 0);
  grid->addWidget(unitsFrame, 2, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);

  auto* digitsRow = new QHBoxLayout;
  digitsRow->addStretch(1);
  digitsRow->addWidget(digitsLabel);
  digitsRow->addWidget(digits_);
  digitsRow->addStretch(1);
  digits_->setMaximumWidth(TwipsToPixelsX(900, this));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addStretch(1);
  buttons->addWidget(help);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addLayout(grid);
  layout->addLayout(digitsRow);
  layout->addStretch(1);
  layout->addLayout(buttons);

  SetFixedSizeTwips(this, kWidthTwips, kHeightTwips);

  // What the window shows when it is made.
  RefreshPrefs();
  digits_->setText(QString::fromStdString(SignedNumberText(Program().GeomListDigits)));
}

Prefs* Prefs::Existing() { return g_prefs.data(); }

void Prefs::RefreshPrefs() {
  RefreshSamples();
  RefreshOptions();
}

void Prefs::RefreshSamples() {
  const std::string& name = Program().EditorFontName;
  font_->setText(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  ShowSample(entityColor_, Program().EntityColor);
  ShowSample(motionColor_, Program().MotionColor);
  ShowSample(viewerColor_, Program().ViewerColor);
  update();
}

void Prefs::RefreshOptions() {
  (Program().MetricUnits ? metric_ : inch_)->setChecked(true);
  (Program().BWPrintMode ? blackWhite_ : color_)->setChecked(true);
}

std::optional<int16_t> Prefs::DigitsFromText(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty() || trimmed.size() > 2) return std::nullopt;
  int value = 0;
  for (const QChar c : trimmed) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    value = value * 10 + (c.unicode() - '0');
  }
  if (value > kMaxListDigits) return std::nullopt;
  return static_cast<int16_t>(value);
}

int16_t Prefs::WholeFontSize(double pointSize) {
  double whole = std::floor(pointSize);
  const double rest = pointSize - whole;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
  if (whole < 1) return 1;
  if (whole > INT16_MAX) return INT16_MAX;
  return static_cast<int16_t>(whole);
}

// The choices made in the picker and the font dialog refresh the font name
// and the colour samples only: a unit or printing option chosen but not yet
// confirmed with Ok stays as the user left it.
void Prefs::ChooseFont() {
  const std::optional<QFont> chosen = Prompt().FontDialog(EditorFont());
  if (chosen) {
    double size = chosen->pointSizeF();
    if (size <= 0) size = QFontInfo(*chosen).pointSizeF();
    // The setting is a name and a size: every editor, open now or later,
    // shows the same upright face of it, whatever style the dialog offered.
    const std::string name = chosen->family().toLatin1().toStdString();
    QFont applied = ProgramFont(name, 10);
    applied.setPointSizeF(size);
    ApplyFontToOpenEditors(applied);
    Program().EditorFontName = name;
    Program().EditorFontSize = WholeFontSize(size);
  }
  show();
  raise();
  activateWindow();
  RefreshSamples();
}

void Prefs::ChooseEntityColor() {
  PickColour(Program().EntityColor);
  RefreshSamples();
}

void Prefs::ChooseMotionColor() {
  PickColour(Program().MotionColor);
  RefreshSamples();
}

void Prefs::ChooseViewerColor() {
  PickColour(Program().ViewerColor);
  RefreshSamples();
}

bool Prefs::AcceptDialog() {
  // A digits text that is not a count of decimals is refused, not read as 0.
  const std::optional<int16_t> digits = DigitsFromText(digits_->text());
  if (!digits) {
    Prompt().Message(QStringLiteral("Geometry Display Digits must be a whole number from 0 to %1.")
                         .arg(kMaxListDigits),
                     MessageButtons::Ok, MessageIcon::Exclamation);
    digits_->setFocus();
    digits_->selectAll();
    return false;
  }
  ProgramState& p = Program();
  p.MetricUnits = metric_->isChecked();
  p.BWPrintMode = blackWhite_->isChecked();
  p.GeomListDigits = *digits;
  try {
    lib::Setdgr(p.GeomListDigits);
  } catch (const LibraryError& e) {
    // The library was found at start-up; should it be gone now, say so and
    // keep the values: the next start-up reports it again.
    Prompt().Message(QString::fromLocal8Bit(e.what()), MessageButtons::Ok, MessageIcon::Critical);
  }
  return true;
}

void Prefs::reject() {
  // Esc leaves the window as its close box does.
  if (isVisible()) close();
}

void Prefs::CloseBoxPressed() {
  Cancel();
  if (g_prefs == this) g_prefs = nullptr;
  deleteLater();
}

bool Prefs::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    auto* label = qobject_cast<QLabel*>(watched);
    if (label != nullptr && mouse->button() == Qt::LeftButton &&
        label->rect().contains(mouse->position().toPoint())) {
      if (label == font_) ChooseFont();
      if (label == entityColor_) ChooseEntityColor();
      if (label == motionColor_) ChooseMotionColor();
      if (label == viewerColor_) ChooseViewerColor();
      return true;
    }
  }
  return DialogBase::eventFilter(watched, event);
}

void ShowPreferences() {
  if (g_prefs.isNull()) {
    g_prefs = new Prefs;
    OwnByMainWindow(g_prefs);
  }
  g_prefs->show();
  g_prefs->raise();
  g_prefs->activateWindow();
}

}  // namespace qbx::shell
