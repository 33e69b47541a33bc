// The geometry window offscreen: its controls, the picture drawn at the fit,
// and the waits driven by real mouse and key events.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "shell/core/command_registry.h"
#include "shell/core/help_service.h"
#include "shell/core/program_state.h"
#include "geometry/core/construction_flow.h"
#include "geometry/core/command_ids.h"
#include "geometry/core/command_table.h"
#include "geometry/core/tables.h"
#include "geometry/core/toolpath_dialogs.h"
#include "geometry/core/waits.h"
#include "geometry/ui/geom_window.h"
#include "geometry/ui/painter_target.h"
#include "geometry/ui/tests/window_test_support.h"
#include "shell/ui/dialog_owner.h"
#include "shell/ui/prompter.h"

namespace qbx::geometry {
namespace {

// The control names of the View and Help entries, which the window runs itself.
QStringList WindowCommandEntryNames() {
  QStringList names;
  for (const auto& row : WindowCommandNames()) names << QString::fromUtf8(row.control);
  return names;
}

// The entries of menu that run something, submenus' entries included.
void CollectEntries(QMenu* menu, QList<QAction*>& out) {
  for (QAction* a : menu->actions()) {
    if (a->menu() != nullptr) {
      CollectEntries(a->menu(), out);
    } else if (!a->isSeparator()) {
      out << a;
    }
  }
}

constexpr double kPi = 3.14159265358979;

// The window manager's stacking of the program's windows, bottom to top
// (on the xcb platform under a window manager; read with xprop).
std::vector<WId> Stacking() {
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
  std::vector<WId> order;
  if (!xprop.waitForFinished(5000)) return order;
  const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
  const qsizetype hash = out.indexOf(QLatin1Char('#'));
  if (hash < 0) return order;
  for (const QString& id : out.mid(hash + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    order.push_back(static_cast<WId>(id.trimmed().toULongLong(nullptr, 16)));
  }
  return order;
}

Entity Make(int16_t kind, float x1, float y1, float r = 0, float x2 = 0, float y2 = 0,
            float a1 = 0, float a2 = 0, int16_t color = 0) {
  Entity e;
  e.Kind = kind;
  e.Color = color;
  e.X1 = x1;
  e.Y1 = y1;
  e.R = r;
  e.X2 = x2;
  e.Y2 = y2;
  e.A1 = a1;
  e.A2 = a2;
  return e;
}

class GeomWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("QBX_PROGRAM_DIR", QBX_TEST_PROGRAM_DIR, 1);
    shell::ResetProgramState();
    TheChoices() = GeometryChoices{};
    override_ = std::make_unique<shell::PrompterOverride>(prompter_);
    drawing_ = std::make_unique<Drawing>();
    window_ = std::make_unique<GeomWindow>(*drawing_);
    ASSERT_TRUE(ShowLoadedWindow(*window_, QSize(800, 600)));
    QApplication::processEvents();
  }
  void TearDown() override {
    window_.reset();
    override_.reset();
  }

  // Runs body as a window command with a watchdog: a wait still open after
  // 5 s is cancelled and the test fails instead of hanging.
  void RunWithWatchdog(const std::function<void()>& body) {
    bool timedOut = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
      timedOut = true;
      window_->CancelWait();
    });
    watchdog.start(5000);
    EXPECT_TRUE(window_->RunCommand(body));
    EXPECT_FALSE(timedOut) << "a wait was not ended";
  }

  QPoint Device(double x, double y) const {
    const QPointF p = window_->Picture()->DeviceAt(x, y);
    return QPoint(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
  }
  // True when a pixel within one of p is not white.
  bool Inked(const QPoint& p) const {
    const QImage& img = window_->Picture()->Image();
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const QPoint q = p + QPoint(dx, dy);
        if (img.rect().contains(q) && img.pixel(q) != qRgb(255, 255, 255)) return true;
      }
    }
    return false;
  }

  shell::ScriptedPrompter prompter_;
  std::unique_ptr<shell::PrompterOverride> override_;
  std::unique_ptr<Drawing> drawing_;
  std::unique_ptr<GeomWindow> window_;
};

TEST_F(GeomWindowTest, ControlsMenusAndToolbar) {
  EXPECT_EQ(window_->windowTitle(), "QUILLBEX 2018 - MINI CAM [UNTITLED.QBG]");
  for (const char* name : {"mcToolBar", "Gpict", "VScroll", "HScroll", "Lowerpanel", "Prompt", "DRO"}) {
    EXPECT_NE(window_->findChild<QWidget*>(name), nullptr) << name;
  }
  EXPECT_EQ(window_->PromptLabel()->text(), "Please Select From the Menu ...");
  struct Shortcut { const char* name; const char* keys; } shortcuts[] = {
      {"mnuextents", "Ctrl+E"}, {"mnuprevious", "Ctrl+P"}, {"mnuredraw", "Ctrl+R"},
      {"mnuzoom", "Ctrl+Z"},    {"mnusave", "Ctrl+S"},     {"mnutsettings", "Ctrl+M"},
      {"mnutanto2", "Ctrl+T"},  {"menuDrawtext", "Ctrl+X"}};
  for (const Shortcut& s : shortcuts) {
    QAction* a = window_->Action(s.name);
    ASSERT_NE(a, nullptr) << s.name;
    EXPECT_EQ(a->shortcut(), QKeySequence(s.keys)) << s.name;
    EXPECT_EQ(a->shortcutContext(), Qt::WindowShortcut);
  }
  EXPECT_EQ(window_->Action("mnumirror")->text(), "&Mirror Entities");
  EXPECT_EQ(window_->Action("mnulhoriz")->text(), "&Horizontal");
  EXPECT_TRUE(window_->Action("mnuzaxis")->isEnabled());
  auto* bar = window_->findChild<QToolBar*>("mcToolBar");
  EXPECT_EQ(bar->actions().size(), 10);
  EXPECT_EQ(bar->actions().at(9)->toolTip(), "Exit Vivo-ZAR");
  // Every entry of the menu bar runs a command of the window's table or is
  // one the window runs itself, and every command has its entry.
  QList<QAction*> entries;
  for (QAction* top : window_->menuBar()->actions()) CollectEntries(top->menu(), entries);
  QStringList unknown;
  for (QAction* a : entries) {
    const QString name = a->objectName();
    const auto id = GeometryCommandNamed(name.toStdString());
    const bool runs = id ? GeometryCommands().Find(*id) != nullptr
                         : WindowCommandEntryNames().contains(name);
    if (!runs || window_->Action(name) != a) unknown << name;
  }
  EXPECT_TRUE(unknown.isEmpty()) << unknown.join(' ').toStdString();
  QStringList withoutEntry;
  for (const auto& row : GeometryCommandNames()) {
    if (window_->Action(row.id) == nullptr) withoutEntry << QString::fromUtf8(row.control);
  }
  for (const QString& name : WindowCommandEntryNames()) {
    if (window_->Action(name) == nullptr) withoutEntry << name;
  }
  EXPECT_TRUE(withoutEntry.isEmpty()) << withoutEntry.join(' ').toStdString();
  // Help.
  shell::RecordingHelpService help;
  shell::SetHelpService(&help);
  window_->Trigger("mnumchelp");
  window_->Trigger("mnututorials");
  shell::SetHelpService(nullptr);
  EXPECT_EQ(help.topics, (std::vector<int>{28, 73}));
}

// The ten buttons show pictures, each its own, and no text; the tooltips name them.
TEST_F(GeomWindowTest, ToolbarButtonsShowDistinctPicturesWithTheirTooltips) {
  auto* bar = window_->findChild<QToolBar*>("mcToolBar");
  ASSERT_NE(bar, nullptr);
  const QStringList tooltips = {"New File",         "File Open",        "Save File",
                                "Print File",       "Delete Last Geometry", "Status",
                                "Next tool motion", "Delete Last Tool Motion", "Help",
                                "Exit Vivo-ZAR"};
  ASSERT_EQ(bar->actions().size(), tooltips.size());
  std::vector<QImage> pictures;
  for (int i = 0; i < tooltips.size(); ++i) {
    QAction* a = bar->actions().at(i);
    SCOPED_TRACE(a->objectName().toStdString());
    EXPECT_EQ(a->toolTip(), tooltips[i]);
    ASSERT_FALSE(a->icon().isNull());
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    const QImage picture = a->icon().pixmap(24, 24).toImage();
    for (const QImage& other : pictures) EXPECT_NE(picture, other);
    pictures.push_back(picture);
  }
}

// Colour 7, the light grey of imported entities on layer "0", is drawn black;
// the entity keeps its colour number.
TEST_F(GeomWindowTest, ColourSevenIsDrawnBlack) {
  drawing_->Entities[1] = Make(entity_kind::kLine, -3, 1, 0, 3, 1, 0, 0, 7);
  drawing_->Entities[2] = Make(entity_kind::kLine, -3, -1, 0, 3, -1, 0, 0, 12);
  window_->Redraw();
  const QImage& img = window_->Picture()->Image();
  const auto colourNear = [&](const QPoint& p) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const QRgb c = img.pixel(p + QPoint(dx, dy)) & 0xFFFFFF;
        if (c != 0xFFFFFF) return c;
      }
    }
    return QRgb(0xFFFFFF);
  };
  EXPECT_EQ(colourNear(Device(0, 1)), 0x000000u);
  EXPECT_EQ(colourNear(Device(0, -1)), PaletteQColor(12).rgb() & 0xFFFFFF);
  EXPECT_EQ(drawing_->Entities[1].Color, 7);
}

TEST_F(GeomWindowTest, LatheModeSwitchedWhileOpenIsAppliedWhenShownAgain) {
  TheChoices().LatheMode = true;
  window_->ApplyMachineMode();
  EXPECT_EQ(window_->Action("mnulhoriz")->text(), "&Diameter");
  EXPECT_EQ(window_->Action("mnulvert")->text(), "S&holder");
  EXPECT_FALSE(window_->Action("mnuzaxis")->isEnabled());
  EXPECT_FLOAT_EQ(drawing_->State.ToolDiameter, 0.0625f);
  EXPECT_FLOAT_EQ(drawing_->State.FeedRate, 0.005f);
}

// Each geometry entry's opener hands its machine to the window: a first
// showing loads in that machine, a later one switches to it.
TEST_F(GeomWindowTest, EachGeometryOpenerShowsTheWindowForItsMachine) {
  RegisterGeometryOpeners();
  const struct {
    shell::EditorCommand command;
    bool lathe;
    const char* horizontal;
  } cases[] = {{shell::EditorCommand::LatheGeometry, true, "&Diameter"},
               {shell::EditorCommand::MillGeometry, false, "&Horizontal"},
               {shell::EditorCommand::LatheGeometry, true, "&Diameter"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.horizontal);
    const shell::Opener* opener = shell::FindOpener(c.command);
    ASSERT_NE(opener, nullptr);
    (*opener)();
    GeomWindow* shown = GeomWindow::Instance();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(TheChoices().LatheMode, c.lathe);
    EXPECT_EQ(shown->Action("mnulhoriz")->text(), c.horizontal);
    EXPECT_EQ(shown->Action("mnuzaxis")->isEnabled(), !c.lathe);
  }
  delete GeomWindow::Instance();
}

// Mended: after Lathe and back to Mill the readout kept the lathe labels
// until the pointer moved again. The readout follows every switch and names
// the same point in the labels of the machine shown.
TEST_F(GeomWindowTest, TheReadoutTakesTheLabelsOfEachMachineSwitchedTo) {
  RegisterGeometryOpeners();
  auto open = [](shell::EditorCommand command) {
    const shell::Opener* opener = shell::FindOpener(command);
    ASSERT_NE(opener, nullptr);
    (*opener)();
  };
  open(shell::EditorCommand::MillGeometry);
  GeomWindow* shown = GeomWindow::Instance();
  ASSERT_NE(shown, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
  // The pointer moved over the picture (straight to it: the fixture's own
  // window may stand over this one).
  const QPointF at = shown->Picture()->DeviceAt(1.5, 0.25);
  QMouseEvent move(QEvent::MouseMove, at, shown->Picture()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(shown->Picture(), &move);
  const QString mill = shown->Dro()->text();
  const QRegularExpression millForm(QStringLiteral("^X(-?[0-9.]+),Y(-?[0-9.]+)\r\nZ-?[0-9.]+$"));
  const QRegularExpressionMatch m = millForm.match(mill);
  ASSERT_TRUE(m.hasMatch()) << mill.toStdString();
  const QString lathe = QStringLiteral("X%1,Z%2").arg(m.captured(2), m.captured(1));

  open(shell::EditorCommand::LatheGeometry);
  EXPECT_EQ(shown->Dro()->text(), lathe);
  open(shell::EditorCommand::MillGeometry);
  EXPECT_EQ(shown->Dro()->text(), mill);
  open(shell::EditorCommand::LatheGeometry);
  EXPECT_EQ(shown->Dro()->text(), lathe);
  delete shown;
}

// A window closed without saving comes back as a new one: the discarded
// drawing and its tool path are gone, so Generate cannot post them.
TEST_F(GeomWindowTest, AWindowClosedWithoutSavingComesBackEmpty) {
  RegisterGeometryOpeners();
  GeomWindow* shown = GeomWindow::ShowInstance(Machine::Mill);
  Drawing& d = TheDrawing();
  d.Entities[1] = LineEntity(0, 0, 3, 2);
  d.ToolMotions[2].Kind = motion_kind::kLinear;  // after the start rapid in slot 1
  d.ToolMotions[2].P1 = 3;
  d.ToolMotions[2].P2 = 2;
  d.State.Modified = true;
  prompter_.QueueMessage(shell::MessageAnswer::No);  // "File Has Been Modified..."
  EXPECT_TRUE(shown->close());
  EXPECT_EQ(GeomWindow::ShowInstance(Machine::Lathe), shown);
  EXPECT_NE(d.Entities[1].Kind, entity_kind::kLine);
  EXPECT_FALSE(d.ToolMotions[2].Used());
  EXPECT_FALSE(d.State.Modified);
  delete shown;
}

TEST_F(GeomWindowTest, PixelsWhereTheFitRulePutsThem) {
  // Inch: -5..5 at equal scale, lower-left corner at (-5, -5).
  const PictureScale& sc = window_->Picture()->Scale();
  EXPECT_DOUBLE_EQ(sc.left, -5.0);
  EXPECT_NEAR(sc.top - sc.height, -5.0, 1e-9);
  EXPECT_NEAR(sc.width / sc.deviceWidth, sc.height / sc.deviceHeight, 1e-12);
  drawing_->Entities[1] = Make(entity_kind::kLine, 1, 1, 0, 3, 2);
  drawing_->Entities[2] = Make(entity_kind::kArc, -2, -2, 1.5f, 0, 0, 0, static_cast<float>(2 * kPi));
  window_->Redraw();
  EXPECT_TRUE(Inked(Device(2, 1.5)));  // the line's midpoint
  for (int deg : {0, 90, 180, 270}) {
    const double a = deg * kPi / 180;
    EXPECT_TRUE(Inked(Device(-2 + 1.5 * std::cos(a), -2 + 1.5 * std::sin(a)))) << deg;
  }
  EXPECT_FALSE(Inked(Device(-2, -2)));  // the centre stays white
  // Erasing paints the entity white.
  EraseEntity(*drawing_, *window_, 1);
  EXPECT_FALSE(Inked(Device(2, 1.5)));
}

TEST_F(GeomWindowTest, ClicksAndEscEndTheWait) {
  struct Case {
    Qt::MouseButton button;  // Qt::NoButton: Esc
    std::optional<MouseButton> clicked;
    bool indicated;
  } cases[] = {{Qt::LeftButton, MouseButton::Left, true},
               {Qt::RightButton, MouseButton::Right, false},
               {Qt::NoButton, std::nullopt, false}};
  const double pixel = window_->Picture()->Scale().width / window_->Picture()->width();
  for (const Case& c : cases) {
    const QPoint at = Device(1.5, 2);
    const auto clickSoon = [&] {
      QTimer::singleShot(50, [&] {
        if (c.button == Qt::NoButton) {
          QTest::keyClick(window_->Picture(), Qt::Key_Escape);
        } else {
          QTest::mouseClick(window_->Picture(), c.button, Qt::NoModifier, at);
        }
      });
    };
    // The wait hands back the click of any button, with its world point.
    clickSoon();
    std::optional<Click> click;
    RunWithWatchdog([&] {
      window_->View().PickPending = true;
      click = window_->AwaitClick();
    });
    ASSERT_EQ(click.has_value(), c.clicked.has_value());
    if (click) {
      EXPECT_EQ(click->button, *c.clicked);
      EXPECT_NEAR(click->x, 1.5, pixel);
      EXPECT_NEAR(click->y, 2.0, pixel);
    }
    EXPECT_FALSE(window_->View().PickPending);

    // A point is indicated by the left button only.
    clickSoon();
    std::optional<Click> indicated = Click{};
    RunWithWatchdog([&] { indicated = IndicatePoint(*window_, "Circle Center, "); });
    EXPECT_EQ(indicated.has_value(), c.indicated);
    if (indicated) {
      EXPECT_NEAR(indicated->x, 1.5, pixel);
      EXPECT_NEAR(indicated->y, 2.0, pixel);
    }
    EXPECT_EQ(window_->PromptLabel()->text(), "Please Select From the Menu ...");
  }
}

TEST_F(GeomWindowTest, ASecondCommandIsRefusedWhileOneWaits) {
  bool inner = true;
  QTimer::singleShot(50, [&] {
    EXPECT_FALSE(window_->Action("mnulcoords")->isEnabled());
    EXPECT_TRUE(window_->Action("mnuzoom")->isEnabled());
    inner = window_->RunCommand([] {});
    QTest::keyClick(window_->Picture(), Qt::Key_Escape);
  });
  RunWithWatchdog([&] { IndicatePoint(*window_, ""); });
  EXPECT_FALSE(inner);
  EXPECT_TRUE(window_->Action("mnulcoords")->isEnabled());
}

TEST_F(GeomWindowTest, ClosingDuringAWaitEndsItFirst) {
  std::optional<Click> result = Click{};
  QTimer::singleShot(50, [&] { window_->close(); });
  RunWithWatchdog([&] { result = IndicatePoint(*window_, ""); });
  EXPECT_FALSE(result);
  QTest::qWait(50);
  EXPECT_FALSE(window_->isVisible());
}

TEST_F(GeomWindowTest, AnExitChosenDuringAWaitGoesOnOnceTheCommandHasUnwound) {
  // The program's window and its hook, as the main program has them.
  RegisterGeometryOpeners();
  GeomWindow* shown = GeomWindow::ShowInstance(Machine::Mill);
  int exitsRun = 0;
  bool firstAllowed = true;
  bool againAllowed = false;
  const std::function<void()> exitAgain = [&] {
    ++exitsRun;
    againAllowed = shell::ExitHooksAllowExit();
  };
  std::optional<Click> result = Click{};
  bool waitCancelled = false;
  QTimer::singleShot(50, [&] {
    waitCancelled = shown->Waiting();
    firstAllowed = shell::ExitHooksAllowExit(exitAgain);
  });
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&] { shown->CancelWait(); });
  watchdog.start(5000);
  EXPECT_TRUE(shown->RunCommand([&] { result = IndicatePoint(*shown, ""); }));
  watchdog.stop();
  EXPECT_TRUE(waitCancelled);
  EXPECT_FALSE(firstAllowed) << "the exit went on under a command still on the stack";
  EXPECT_FALSE(result);
  EXPECT_EQ(exitsRun, 0);
  for (int i = 0; i < 100 && exitsRun == 0; ++i) QTest::qWait(20);
  EXPECT_EQ(exitsRun, 1) << "the exit stopped for the command did not go on";
  EXPECT_TRUE(againAllowed);
  QTest::qWait(50);
  EXPECT_EQ(exitsRun, 1) << "the exit is carried on once only";
  delete shown;
  shell::ClearExitHooks();
}

// A drilling run's parameters dialog, a dialog of the main program that its
// commands place on the main frame, stands in front of the geometry window
// while the run comes from there; the main frame owns the dialogs again after.
TEST_F(GeomWindowTest, TheDrillingRunsDialogStandsInFrontOfTheWindow) {
  RegisterGeometryOpeners();
  ResetToolPathDialogs();
  QMainWindow frame;
  shell::SetDialogOwner(&frame);
  GeomWindow* shown = GeomWindow::ShowInstance(Machine::Mill);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
  shown->TheDrawing().Entities[1] = Make(entity_kind::kPoint, 1, 1);
  QPointer<QDialog> drilling = new QDialog;
  QWidget* ownerWhenShown = nullptr;
  shell::SetDrillingDialogHook([&]() -> std::optional<toolpath::DrillCycleParams> {
    shell::OwnByMainWindow(drilling);  // as the drilling parameters dialog places itself
    ownerWhenShown = drilling->parentWidget();
    return std::nullopt;  // Cancel ends the run
  });
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && w->objectName() == QStringLiteral("DrillSEL")) {
        if (auto* ok = w->findChild<QAbstractButton*>(QStringLiteral("Bok"))) ok->click();
      }
    }
  });
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [shown] { shown->CancelWait(); });
  watchdog.start(5000);
  EXPECT_TRUE(shown->Trigger(QStringLiteral("drillselected")));
  watchdog.stop();
  EXPECT_EQ(ownerWhenShown, shown);
  EXPECT_EQ(shell::DialogOwner(), &frame);
  shell::SetDrillingDialogHook({});
  shell::SetDialogOwner(nullptr);
  delete drilling.data();
  delete shown;
  shell::ClearOpeners();
}

// A machine switch asked for while a command waits for a click waits for
// that command: the command goes on undisturbed (no pick is made for it)
// under the machine it started with, and the switch follows when it ends.
TEST_F(GeomWindowTest, AMachineSwitchWaitsForTheRunningCommand) {
  RegisterGeometryOpeners();
  GeomWindow* shown = GeomWindow::ShowInstance(Machine::Mill);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
  bool modeDuringCommand = true;
  bool waited = false;
  std::string promptBefore, promptAfter;
  QTimer::singleShot(0, [&] {
    waited = shown->Waiting();
    promptBefore = shown->CurrentPrompt();
    GeomWindow::ShowInstance(Machine::Lathe);  // Ctrl+L in the frame
    modeDuringCommand = TheChoices().LatheMode;
    // The command goes on waiting for the same pick, undisturbed.
    QTimer::singleShot(100, [&] {
      promptAfter = shown->CurrentPrompt();
      shown->CancelWait();
      QTimer::singleShot(50, [shown] { shown->CancelWait(); });  // its second wait
    });
  });
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [shown] { shown->CancelWait(); });
  watchdog.start(5000);
  EXPECT_TRUE(shown->Trigger(QStringLiteral("mnulpar")));  // Line > Parallel: waits for a pick
  watchdog.stop();
  EXPECT_TRUE(waited);
  EXPECT_EQ(promptAfter, promptBefore) << "the switch moved the waiting command on";
  EXPECT_FALSE(modeDuringCommand) << "the waiting command went on under the lathe's rules";
  EXPECT_FALSE(shown->CommandRunning());
  for (int i = 0; i < 50 && !TheChoices().LatheMode; ++i) QTest::qWait(20);
  EXPECT_TRUE(TheChoices().LatheMode) << "the switch did not follow the command";
  EXPECT_EQ(shown->Action(GeometryCommand::LineHorizontal)->text(), QStringLiteral("&Diameter"));

  // Asked for and taken back before the command ends: no switch at all.
  QTimer::singleShot(0, [&] {
    GeomWindow::ShowInstance(Machine::Mill);
    GeomWindow::ShowInstance(Machine::Lathe);
    QTimer::singleShot(50, [shown] { shown->CancelWait(); });
    QTimer::singleShot(100, [shown] { shown->CancelWait(); });
  });
  watchdog.start(5000);
  EXPECT_TRUE(shown->Trigger(QStringLiteral("mnulpar")));
  watchdog.stop();
  QTest::qWait(50);
  EXPECT_TRUE(TheChoices().LatheMode);
  delete shown;
  shell::ClearOpeners();
}

// The dialogs and tool windows the window's commands show belong to it (the
// window system keeps them in front of it), a click on the drawing leaves
// them reachable, and the program's exit still ends a command that waits on
// the drilling dialog.
TEST_F(GeomWindowTest, DialogsBelongToTheWindowAndNeverLockIt) {
  RegisterGeometryOpeners();
  ResetToolPathDialogs();
  GeomWindow* shown = GeomWindow::ShowInstance(Machine::Mill);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
  const QString oldFolder = QDir::currentPath();
  QTemporaryDir work;  // Generate writes NCCODE.DAT here
  QDir::setCurrent(work.path());
  // A stand-in for the post-processor window, shown without an owner as it is.
  QPointer<QDialog> post;
  shell::RegisterOpener(shell::kPostWindowOpener, [&post] {
    if (post.isNull()) post = new QDialog;
    post->show();
  });
  auto owned = [shown](QWidget* w) {
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget(), shown) << w->objectName().toStdString();
    ASSERT_NE(w->windowHandle(), nullptr);
    EXPECT_EQ(w->windowHandle()->transientParent(), shown->windowHandle());
  };
  auto clickDrawing = [shown] {
    QTest::mouseClick(shown->Picture(), Qt::LeftButton, {}, QPoint(40, 40));
    QApplication::processEvents();
  };

  bool settingsSeen = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->objectName(), QStringLiteral("Tpathset"));
    owned(d);
    clickDrawing();
    EXPECT_TRUE(d->isVisible());
    settingsSeen = true;
    d->reject();
  });
  EXPECT_TRUE(shown->Trigger(QStringLiteral("mnutsettings")));
  EXPECT_TRUE(settingsSeen);

  int exitsRun = 0;
  bool firstAllowed = true;
  bool drillSeen = false;
  QTimer::singleShot(0, [&] {
    QWidget* d = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && w->objectName() == QStringLiteral("DrillSEL")) d = w;
    }
    owned(d);
    clickDrawing();
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(shown->CommandRunning());
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
      // Under a window manager a click raises the window clicked: the
      // dialog must stay above it.
      shown->raise();
      shown->activateWindow();
      QTest::qWait(300);
      const std::vector<WId> order = Stacking();
      ASSERT_FALSE(order.empty()) << "no stacking from the window manager (xprop, x11-utils)";
      const auto at = [&order](const QWidget* w) { return std::find(order.begin(), order.end(), w->winId()) - order.begin(); };
      EXPECT_GT(at(d), at(shown)) << "the dialog went behind the geometry window";
      EXPECT_LT(at(d), static_cast<std::ptrdiff_t>(order.size()));
    }
    drillSeen = true;
    firstAllowed = shell::ExitHooksAllowExit([&exitsRun] { ++exitsRun; });
    EXPECT_FALSE(d->isVisible()) << "the exit closes the dialog the command waits on";
  });
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [shown] {
    shown->CancelWait();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* d = qobject_cast<QDialog*>(w); d != nullptr && d->objectName() == QStringLiteral("DrillSEL")) d->reject();
    }
  });
  watchdog.start(5000);
  EXPECT_TRUE(shown->Trigger(QStringLiteral("drillselected")));
  watchdog.stop();
  EXPECT_TRUE(drillSeen);
  EXPECT_FALSE(firstAllowed);
  for (int i = 0; i < 100 && exitsRun == 0; ++i) QTest::qWait(20);
  EXPECT_EQ(exitsRun, 1) << "the exit did not go on after the drilling dialog";
  EXPECT_FALSE(shown->CommandRunning());

  EXPECT_TRUE(shown->Trigger(QStringLiteral("mnutpost")));
  ASSERT_FALSE(post.isNull());
  EXPECT_TRUE(post->isVisible());
  owned(post);

  delete shown;  // its dialogs go with it
  EXPECT_TRUE(post.isNull());
  QDir::setCurrent(oldFolder);
  shell::ClearExitHooks();
  shell::ClearOpeners();
}

TEST_F(GeomWindowTest, TheRubberLineIsAnOverlayGoneAfterEsc) {
  const QImage before = window_->Picture()->Image().copy();
  WindowView& s = window_->View();
  s.RubberAnchorX = -4;
  s.RubberAnchorY = -4;
  s.RubberEndX = 4;
  s.RubberEndY = 4;
  s.RubberLine = true;
  s.ButtonHeld = true;
  QTimer::singleShot(50, [&] {
    const QImage shown = window_->Picture()->grab().toImage();
    // The overlay is there, within a pixel of where the line passes.
    bool inked = false;
    for (int d = -1; d <= 1; ++d) inked |= shown.pixel(Device(1.5, 1.5) + QPoint(d, 0)) != qRgb(255, 255, 255);
    EXPECT_TRUE(inked);
    QTest::keyClick(window_->Picture(), Qt::Key_Escape);
  });
  RunWithWatchdog([&] { IndicatePoint(*window_, ""); });
  EXPECT_FALSE(s.RubberLine);
  EXPECT_EQ(window_->Picture()->Image(), before);
  QApplication::processEvents();
  const QImage shown = window_->Picture()->grab().toImage().convertToFormat(before.format());
  EXPECT_EQ(shown.pixel(Device(2, 2)), before.pixel(Device(2, 2)));
}

TEST_F(GeomWindowTest, ZoomDragThenPreviousAndScrolling) {
  window_->Trigger("mnuzoom");
  EXPECT_EQ(window_->PromptLabel()->text(), "Zoom Mode, Select the Viewing Window");
  QWidget* pic = window_->Picture();
  const QPoint a = Device(-1, -1), b = Device(2, 1);
  QTest::mousePress(pic, Qt::LeftButton, Qt::NoModifier, a);
  QTest::mouseMove(pic, b);
  QTest::mouseRelease(pic, Qt::LeftButton, Qt::NoModifier, b);
  const WorldWindow& v = window_->View().ViewWindow;
  const double pixel = 10.0 / pic->height();
  EXPECT_NEAR(v.XMin, -1, 2 * pixel);
  EXPECT_NEAR(v.XMax, 2, 2 * pixel);
  EXPECT_EQ(window_->PromptLabel()->text(), "Please Select From the Menu ...");
  window_->HScroll()->setValue(10);
  const PictureScale& sc = window_->Picture()->Scale();
  EXPECT_NEAR(sc.left, window_->View().ScrollOriginX + sc.width / 10, 1e-6);
  window_->Trigger("mnuprevious");
  EXPECT_EQ(v.XMin, -5.0f);
  EXPECT_EQ(window_->HScroll()->value(), 0);
}

TEST_F(GeomWindowTest, AWindowTooSmallToDrawFallsBackOnce) {
  const WorldWindow tiny{1e6f + 0.001f, 1e6f, 0.001f, 0, 0, 0};
  const WorldWindow good{4, -4, 4, -4, 0, 0};
  struct Case {
    WorldWindow previous;
    int messages;
    float xMin;
  } cases[] = {{good, 1, -4.0f}, {WorldWindow{1e7f + 0.001f, 1e7f, 0.001f, 0, 0, 0}, 2, -5.0f}};
  for (const Case& c : cases) {
    window_->View().ViewWindow = tiny;
    window_->View().PreviousWindow = c.previous;
    prompter_.ClearCalls();
    window_->FitAndRedraw();
    int tooSmall = 0;
    for (const auto& call : prompter_.Calls()) tooSmall += call.text == "Zoom Area Too Small";
    EXPECT_EQ(tooSmall, c.messages);
    EXPECT_EQ(window_->View().ViewWindow.XMin, c.xMin);
  }
  // Extents of a single point keep the view.
  for (int slot = 1; slot <= kTableSlots; ++slot) drawing_->ToolMotions[slot].Kind = motion_kind::kFree;
  drawing_->Entities[1] = Make(entity_kind::kPoint, 1, 1);
  const PictureScale before = window_->Picture()->Scale();
  prompter_.ClearCalls();
  window_->Trigger("mnuextents");
  EXPECT_TRUE(prompter_.Calls().empty());
  EXPECT_EQ(window_->Picture()->Scale().left, before.left);
}

// A drawing of every kind with its tool path, fitted by View > Extents;
// QBX_GEOM_SCREENSHOT names a PNG to keep the window in.
TEST_F(GeomWindowTest, AFixtureDrawingOfEveryKindIsShown) {
  Drawing& d = *drawing_;
  d.State.ShowTool = -1;
  d.Entities[1] = Make(entity_kind::kLine, -3, -2, 0, 3, -2, 0, 0, 11);
  d.Entities[2] = Make(entity_kind::kLine, 3, -2, 0, 3, 2, 0, 0, 11);
  d.Entities[3] = Make(entity_kind::kArc, 2, 2, 1, 0, 0, 0, static_cast<float>(kPi), 11);
  d.Entities[4] = Make(entity_kind::kLine, 1, 2, 0, -3, 2, 0, 0, 11);
  d.Entities[5] = Make(entity_kind::kLine, -3, 2, 0, -3, -2, 0, 0, 11);
  d.Entities[6] = Make(entity_kind::kArc, -1, 0, 0.75f, 0, 0, 0, static_cast<float>(2 * kPi), 9);
  d.Entities[7] = Make(entity_kind::kPoint, -1, 0, 0, 0, 0, 0, 0, 4);
  d.Entities[8] = Make(entity_kind::kText, 0.5f, -1.5f, 0.4f, 0, 0, 0, 0, 2);
  d.Entities[8].Text = "PLATE 1";
  d.Entities[8].FontName = "DejaVu Sans";
  ToolMotion m;
  m.Color = 12;
  m.Kind = motion_kind::kRapid; m.P4 = 0; m.P5 = 0; m.P1 = -3.5f; m.P2 = -2.5f;
  d.ToolMotions[2] = m;
  m.Kind = motion_kind::kLinear; m.P4 = -3.5f; m.P5 = -2.5f; m.P1 = 3.5f; m.P2 = -2.5f;
  d.ToolMotions[3] = m;
  m.Kind = motion_kind::kLinear; m.P4 = 3.5f; m.P5 = -2.5f; m.P1 = 3.5f; m.P2 = 2;
  d.ToolMotions[4] = m;
  m.Kind = motion_kind::kCounterClockwise; m.P1 = 2; m.P2 = 2; m.P3 = 1.5f; m.P4 = 0;
  m.P5 = static_cast<float>(kPi);
  d.ToolMotions[5] = m;
  window_->Trigger("mnuextents");
  const QImage& img = window_->Picture()->Image();
  // The fixture's line from (-3, -2) to (3, -2) is there.
  EXPECT_TRUE(Inked(Device(0, -2)));
  long inked = 0;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) inked += img.pixel(x, y) != qRgb(255, 255, 255);
  }
  EXPECT_GT(inked, 1000);
  if (const char* path = std::getenv("QBX_GEOM_SCREENSHOT")) {
    QTest::qWait(200);
    window_->grab().save(QString::fromLocal8Bit(path));
  }
}

}  // namespace
}  // namespace qbx::geometry
