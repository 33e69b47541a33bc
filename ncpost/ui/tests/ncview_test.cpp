// The tool-path viewer and its printing, driven offscreen. Each test has its
// own current folder holding NCCODE.DAT; messages and the printer dialog are
// answered by a scripted prompter, printing goes to a PDF file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "shell/core/help_service.h"
#include "shell/core/palette.h"
#include "shell/core/program_state.h"
#include "shell/core/settings_file.h"
#include "ncpost/ui/ncview.h"
#include "ncpost/ui/ncview_printing.h"
#include "ncpost/ui/ncview_render.h"
#include "platform/profile/profile.h"
#include "shell/ui/printer_service.h"
#include "shell/ui/printing_box.h"
#include "shell/ui/prompter.h"
#include "shell/ui/stdcolors.h"
#include "shell/ui/tests/window_test_support.h"

namespace qbx::ncpost {
namespace {

namespace fs = std::filesystem;
using shell::ScriptedPrompter;
using Kind = ScriptedPrompter::Kind;
using shell::testing::PdfPages;
using shell::testing::WhenModal;

// Rapid along the bottom from (0, 0) to (10, 0), feed up to (10, 5), a drill
// move to (5, 2.5) and the cycle's end.
constexpr const char* kPath =
    "0 0.00000000 0.00000000 0.10000000 0.00000000\r\n"
    "0 10.00000000 0.00000000 0.10000000 0.00000000\r\n"
    "1 10.00000000 5.00000000 -0.25000000 5.00000000\r\n"
    " 81 5.0 2.5 -0.5 5.0 0.1 0.0\r\n"
    "80 5.0 2.5 -0.5 5.0\r\n"
    "-999.0\r\n";

QColor Palette(int n) {
  const shell::Rgb rgb = shell::PaletteColor(n);
  return QColor(rgb.red, rgb.green, rgb.blue);
}

class NcViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    previousFolder = fs::current_path();
    fs::current_path(dir.path().toStdString());
    shell::ResetProgramState();
    shell::SetHelpService(&help);
    fs::remove(IniPath());
    WriteFile(kPath);
  }
  void TearDown() override {
    SetCopyStartHook({});
    if (NcView* view = NcView::Existing()) delete view;
    shell::SetHelpService(nullptr);
    fs::current_path(previousFolder);
  }

  static fs::path IniPath() {
    return fs::path(qEnvironmentVariable("QBX_WINDOWS_DIR").toStdString()) / shell::kSettingsFile;
  }
  // The line of key in the settings file as written (section DEFAULTS).
  static std::string IniLine(const std::string& key) {
    std::ifstream in(IniPath(), std::ios::binary);
    std::string line;
    bool inDefaults = false;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line[0] == '[') inDefaults = line == "[DEFAULTS]";
      if (inDefaults && line.rfind(key + "=", 0) == 0) return line;
    }
    return {};
  }
  void WriteFile(const std::string& text) {
    std::ofstream out(fs::path(dir.path().toStdString()) / "NCCODE.DAT",
                      std::ios::binary | std::ios::trunc);
    out << text;
  }
  QString Pdf() const { return dir.filePath(QStringLiteral("out.pdf")); }

  // The viewer as the post window's View button shows it.
  NcView& Open() {
    ShowToolpathViewer();
    NcView* view = NcView::Existing();
    EXPECT_NE(view, nullptr);
    QApplication::processEvents();
    return *view;
  }
  static QWidget* Picture(NcView& view) { return view.findChild<QWidget*>("NCPict"); }
  static void Click(NcView& view, const char* button) {
    auto* b = view.findChild<QPushButton*>(button);
    ASSERT_NE(b, nullptr) << button;
    b->click();
  }
  // The pixel of a world point in the picture.
  static QPoint PixelOf(const NcView& view, double x, double y) {
    const Viewport& vp = *view.PictureViewport();
    return QPoint(static_cast<int>(std::floor(vp.DeviceX(x))),
                  static_cast<int>(std::floor(vp.DeviceY(y))));
  }
  static QColor At(const NcView& view, QPoint p) { return view.PictureImage().pixelColor(p); }

  QTemporaryDir dir;
  fs::path previousFolder;
  ScriptedPrompter prompter;
  shell::PrompterOverride prompterScope{prompter};
  shell::RecordingHelpService help;
  shell::PdfPrinterService pdf{QString()};
  shell::PrinterServiceOverride printerScope{pdf};
};

TEST_F(NcViewTest, TheWindowAsMade) {
  NcView& view = Open();
  EXPECT_EQ(view.windowTitle(), "QUILLBEX VIEWER");
  EXPECT_EQ(view.palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));
  EXPECT_FALSE(view.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(view.windowFlags() & Qt::WindowMaximizeButtonHint);
  const char* names[] = {"Bextents", "Bzoom", "Bcopy", "Bcolor", "Bprint", "Bdone", "SSCommand1"};
  const char* texts[] = {"&Extents", "&Zoom", "&Copy", "Co&lor", "&Print", "&Done", "&Help"};
  int lastY = -1;
  for (int i = 0; i < 7; ++i) {
    auto* b = view.findChild<QPushButton*>(names[i]);
    ASSERT_NE(b, nullptr) << names[i];
    EXPECT_EQ(b->text(), texts[i]);
    EXPECT_GT(b->y(), lastY);  // a column, from the top in this order
    EXPECT_GT(b->x(), Picture(view)->geometry().right());
    lastY = b->y();
  }
  EXPECT_EQ(shell::Program().ViewerColor, 13);  // no VCOLOR yet
  ShowToolpathViewer();  // the one window again
  EXPECT_EQ(view.parent(), nullptr);
  EXPECT_EQ(QApplication::topLevelWidgets().count(&view), 1);
}

TEST_F(NcViewTest, ShowsThePathFittedToItsExtentsWithDashedRapidsSolidFeedsAndDrillMarks) {
  NcView& view = Open();
  ASSERT_TRUE(view.Window().has_value());
  EXPECT_FLOAT_EQ(view.Window()->xMin, -0.5f);
  EXPECT_FLOAT_EQ(view.Window()->xMax, 10.5f);
  EXPECT_FLOAT_EQ(view.Window()->yMin, -0.25f);
  EXPECT_FLOAT_EQ(view.Window()->yMax, 5.25f);
  ASSERT_TRUE(view.PictureViewport().has_value());
  const Viewport& vp = *view.PictureViewport();
  EXPECT_EQ(view.PictureImage().size(), Picture(view)->size());
  EXPECT_DOUBLE_EQ(vp.ScaleX(), vp.ScaleY());
  const QColor pen = Palette(13);

  // The feed up the right side: every pixel in the pen colour.
  const QPoint feedBottom = PixelOf(view, 10, 0), feedTop = PixelOf(view, 10, 5);
  ASSERT_LT(feedTop.y() + 2, feedBottom.y());
  for (int y = feedTop.y() + 1; y < feedBottom.y(); ++y) {
    EXPECT_EQ(At(view, QPoint(feedTop.x(), y)), pen) << y;
  }
  // The rapid along the bottom: pen and gaps.
  const QPoint rapidLeft = PixelOf(view, 0, 0), rapidRight = PixelOf(view, 10, 0);
  int inPen = 0, white = 0;
  for (int x = rapidLeft.x() + 1; x < rapidRight.x(); ++x) {
    const QColor c = At(view, QPoint(x, rapidLeft.y()));
    if (c == pen) ++inPen;
    if (c == Qt::white) ++white;
  }
  EXPECT_GT(inPen, 0);
  EXPECT_GT(white, 0);
  EXPECT_EQ(inPen + white, rapidRight.x() - rapidLeft.x() - 1);
  // The drill mark: the corners of an X about (5, 2.5), one sixtieth of the
  // visible width across.
  const QPoint hole = PixelOf(view, 5, 2.5);
  const int half = static_cast<int>(view.PictureImage().width() / 120.0);
  ASSERT_GE(half, 2);
  for (const QPoint corner : {QPoint(-half, -half), QPoint(half, -half), QPoint(-half, half),
                              QPoint(half, half)}) {
    bool found = false;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        found = found || At(view, hole + corner + QPoint(dx, dy)) == pen;
      }
    }
    EXPECT_TRUE(found) << corner.x() << "," << corner.y();
  }
  // Far from the path the picture is white.
  EXPECT_EQ(At(view, PixelOf(view, 2, 4)), Qt::white);
  EXPECT_TRUE(prompter.Calls().empty());
}

TEST_F(NcViewTest, ADragAfterZoomSetsTheWindowAndExtentsRestoresIt) {
  NcView& view = Open();
  const ViewWindow full = *view.Window();
  QWidget* picture = Picture(view);
  Click(view, "Bzoom");
  EXPECT_TRUE(view.ZoomArmed());
  EXPECT_EQ(picture->cursor().shape(), Qt::SizeAllCursor);

  const Viewport before = *view.PictureViewport();
  QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(100, 40));
  QTest::mouseMove(picture, QPoint(180, 120));
  // The rubber band shows, exclusive-ored: black on the white picture.
  ASSERT_TRUE(view.RubberBand().has_value());
  const QImage shown = picture->grab().toImage();
  EXPECT_EQ(shown.pixelColor(140, view.RubberBand()->top()), Qt::black);
  QTest::mouseMove(picture, QPoint(200, 150));
  QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(250, 200));  // not used
  EXPECT_FALSE(view.ZoomArmed());
  EXPECT_FALSE(view.RubberBand().has_value());
  EXPECT_EQ(picture->cursor().shape(), Qt::ArrowCursor);

  ASSERT_TRUE(view.Window().has_value());
  EXPECT_FLOAT_EQ(view.Window()->xMin, static_cast<float>(before.WorldX(100)));
  EXPECT_FLOAT_EQ(view.Window()->xMax, static_cast<float>(before.WorldX(200)));
  EXPECT_FLOAT_EQ(view.Window()->yMin, static_cast<float>(before.WorldY(150)));
  EXPECT_FLOAT_EQ(view.Window()->yMax, static_cast<float>(before.WorldY(40)));
  // The picture shows the zoomed window: its left edge is the press point.
  EXPECT_DOUBLE_EQ(view.PictureViewport()->left, static_cast<float>(before.WorldX(100)));
  EXPECT_LT(view.PictureViewport()->width, before.width / 2);

  Click(view, "Bextents");
  EXPECT_EQ(*view.Window(), full);

  // A press and release without a move: a window one unit square at the press.
  Click(view, "Bzoom");
  QTest::mousePress(picture, Qt::RightButton, {}, QPoint(120, 60));
  QTest::mouseRelease(picture, Qt::RightButton, {}, QPoint(120, 60));
  const Viewport& now = *view.PictureViewport();
  EXPECT_FLOAT_EQ(view.Window()->xMax - view.Window()->xMin, 1.0f);
  EXPECT_FLOAT_EQ(view.Window()->yMax - view.Window()->yMin, 1.0f);
  EXPECT_NEAR(now.left, before.WorldX(120), 1e-5);

  // Without Zoom a drag does nothing.
  const ViewWindow zoomed = *view.Window();
  QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseMove(picture, QPoint(200, 200));
  QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(200, 200));
  EXPECT_EQ(*view.Window(), zoomed);

  // An activation shows the whole path again.
  view.Activated();
  EXPECT_EQ(*view.Window(), full);
}

TEST_F(NcViewTest, AnActivationRedrawsFromTheKeptPathAndReadsTheFileOnlyWhenItChanged) {
  NcView& view = Open();
  EXPECT_EQ(view.File().Reads(), 1);
  const long images = view.ImagesDrawn();
  for (int i = 0; i < 3; ++i) view.Activated();
  EXPECT_EQ(view.File().Reads(), 1);
  EXPECT_EQ(view.ImagesDrawn(), images);  // nothing changed: the same image

  // A zoom, then an activation: drawn again from the kept path.
  Click(view, "Bzoom");
  QTest::mousePress(Picture(view), Qt::LeftButton, {}, QPoint(50, 50));
  QTest::mouseMove(Picture(view), QPoint(150, 150));
  QTest::mouseRelease(Picture(view), Qt::LeftButton, {}, QPoint(150, 150));
  view.Activated();
  EXPECT_EQ(view.File().Reads(), 1);
  EXPECT_EQ(view.ImagesDrawn(), images + 2);

  // The file changes: read again and drawn anew.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  WriteFile("0 0 0 0 0\r\n1 20 10 0 5\r\n-999.0\r\n");
  view.Activated();
  EXPECT_EQ(view.File().Reads(), 2);
  EXPECT_FLOAT_EQ(view.Window()->xMax, 21.0f);
  EXPECT_EQ(At(view, PixelOf(view, 10, 5)), Palette(13));
}

TEST_F(NcViewTest, ComingBackFromAnotherWindowShowsTheWholePathAgain) {
  NcView& view = Open();
  const ViewWindow full = *view.Window();
  Click(view, "Bzoom");
  QTest::mousePress(Picture(view), Qt::LeftButton, {}, QPoint(50, 50));
  QTest::mouseMove(Picture(view), QPoint(150, 150));
  QTest::mouseRelease(Picture(view), Qt::LeftButton, {}, QPoint(150, 150));
  ASSERT_NE(*view.Window(), full);

  QWidget other;
  other.show();
  other.activateWindow();
  QApplication::processEvents();
  view.activateWindow();
  for (int i = 0; i < 200 && !view.isActiveWindow(); ++i) QTest::qWait(10);
  ASSERT_TRUE(view.isActiveWindow());
  QApplication::processEvents();
  EXPECT_EQ(*view.Window(), full);
}

TEST_F(NcViewTest, CopyPutsThePictureOnTheClipboard) {
  NcView& view = Open();
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  Click(view, "Bcopy");
  const QImage copied = QGuiApplication::clipboard()->image();
  ASSERT_FALSE(copied.isNull());
  EXPECT_EQ(copied.size(), view.PictureImage().size());
  EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), view.PictureImage());
  EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

// Chooses colour n (1..15) in the colour picker, or cancels it with 0.
void AnswerColorPicker(int n) {
  WhenModal([n](QWidget* box) {
    if (n > 0) {
      auto* option = box->findChild<QRadioButton*>(QStringLiteral("Option3D1_%1").arg(n - 1));
      if (option != nullptr) option->setChecked(true);
      box->findChild<QPushButton*>("Bok")->click();
    } else {
      box->findChild<QPushButton*>("Bcancel")->click();
    }
  });
}

TEST_F(NcViewTest, ColorChangesThePenAndDoneWritesIt) {
  NcView& view = Open();
  const QPoint feed = PixelOf(view, 10, 2.5);
  AnswerColorPicker(0);
  Click(view, "Bcolor");
  EXPECT_EQ(shell::Program().ViewerColor, 13);
  EXPECT_EQ(At(view, feed), Palette(13));

  AnswerColorPicker(4);
  Click(view, "Bcolor");
  EXPECT_EQ(shell::Program().ViewerColor, 4);
  EXPECT_EQ(At(view, feed), Palette(4));
  EXPECT_FALSE(fs::exists(IniPath()));  // only Done writes it

  QPointer<NcView> alive(&view);
  Click(view, "Bdone");
  QApplication::processEvents();
  EXPECT_TRUE(alive.isNull());
  EXPECT_EQ(IniLine("VCOLOR"), "VCOLOR= 4");

  // The next viewer starts with the colour written.
  shell::Program().ViewerColor = 9;
  NcView& again = Open();
  EXPECT_EQ(shell::Program().ViewerColor, 4);
  EXPECT_EQ(At(again, PixelOf(again, 10, 2.5)), Palette(4));
}

TEST_F(NcViewTest, DoneWritesTheColourUnchangedAndTheCloseBoxWritesNothing) {
  {
    NcView& view = Open();
    view.close();
    QApplication::processEvents();
    EXPECT_EQ(NcView::Existing(), nullptr);
    EXPECT_FALSE(fs::exists(IniPath()));
  }
  NcView& view = Open();
  Click(view, "Bdone");
  EXPECT_EQ(IniLine("VCOLOR"), "VCOLOR= 13");
}

TEST_F(NcViewTest, HelpShowsTopic74) {
  NcView& view = Open();
  Click(view, "SSCommand1");
  EXPECT_EQ(help.topics, std::vector<int>{74});
}

TEST_F(NcViewTest, AMissingFileIsReportedAndThePictureKept) {
  fs::remove("NCCODE.DAT");
  NcView& view = Open();
  ASSERT_EQ(prompter.Calls().size(), 1u);
  EXPECT_EQ(prompter.Calls()[0].text, "Can't open NCCODE.DAT");
  EXPECT_EQ(prompter.Calls()[0].buttons, shell::MessageButtons::Ok);
  // The return from the message box activates the window again: no second
  // message until the file was there again.
  view.Activated();
  EXPECT_EQ(prompter.Calls().size(), 1u);
  // Extents asks each time.
  Click(view, "Bextents");
  EXPECT_EQ(prompter.Calls().size(), 2u);

  WriteFile(kPath);
  view.Activated();
  const QImage shown = view.PictureImage();
  ASSERT_FALSE(shown.isNull());
  fs::remove("NCCODE.DAT");
  view.Activated();
  EXPECT_EQ(prompter.Calls().size(), 3u);
  EXPECT_EQ(view.PictureImage(), shown);
}

TEST_F(NcViewTest, AFaultyRecordIsNamedAndThePathShownUpToIt) {
  WriteFile("0 0 0 0 0\r\n1 10 0 0 5\r\n1 10 5 0 5\r\n1 5 x 0 5\r\n1 0 0 0 5\r\n-999.0\r\n");
  NcView& view = Open();
  ASSERT_EQ(prompter.Calls().size(), 1u);
  EXPECT_EQ(prompter.Calls()[0].text,
            "NCCODE.DAT: record 4, field Y: \"x\" is not a number.\r\n"
            "The tool path is shown up to record 3.");
  // Records 1 to 3 are drawn; the window is theirs.
  EXPECT_FLOAT_EQ(view.Window()->xMax, 10.5f);
  EXPECT_EQ(At(view, PixelOf(view, 10, 2.5)), Palette(13));
  EXPECT_EQ(At(view, PixelOf(view, 5, 2.5)), Qt::white);
  // Told once: an activation finds the same file.
  view.Activated();
  EXPECT_EQ(prompter.Calls().size(), 1u);
}

// ---- Printing

class NcViewPrintTest : public NcViewTest {
 protected:
  void SetUp() override {
    NcViewTest::SetUp();
    pdf.SetOutputPath(Pdf());
  }
  void QueuePrint(int copies) {
    shell::PrintRequest request;
    request.copies = copies;
    prompter.QueuePrintDialog(request);
  }
};

TEST_F(NcViewPrintTest, EachCopyIsOnePageAndNoCopiesPrintsOne) {
  struct Case {
    int copies;
    int pages;
  };
  for (const Case c : {Case{0, 1}, Case{1, 1}, Case{3, 3}}) {
    SCOPED_TRACE(c.copies);
    NcView& view = Open();
    fs::remove(Pdf().toStdString());
    QueuePrint(c.copies);
    Click(view, "Bprint");
    EXPECT_EQ(PdfPages(Pdf()), c.pages);
    EXPECT_TRUE(shell::Printing::Instance().isHidden());
  }
  EXPECT_TRUE(prompter.CallsOf(Kind::Message).empty());
}

TEST_F(NcViewPrintTest, CancelInThePrintingBoxAbandonsTheJob) {
  NcView& view = Open();
  std::vector<int> copiesStarted;
  SetCopyStartHook([&copiesStarted](int copy) {
    copiesStarted.push_back(copy);
    if (copy == 2) {
      // Cancel is pressed while the second copy prints.
      QTimer::singleShot(0, [] {
        shell::Printing::Instance().findChild<QPushButton*>("Command1")->click();
      });
    }
  });
  QueuePrint(3);
  Click(view, "Bprint");
  EXPECT_EQ(copiesStarted, (std::vector<int>{1, 2}));
  EXPECT_TRUE(shell::Printing::Cancelled());
  // Abandoned: nothing printed, no file left.
  EXPECT_FALSE(QFile::exists(Pdf()));
  EXPECT_TRUE(shell::Printing::Instance().isHidden());
  EXPECT_TRUE(prompter.CallsOf(Kind::Message).empty());
  // The viewer works on.
  for (const char* name : {"Bprint", "Bdone", "Bextents"}) {
    EXPECT_TRUE(view.findChild<QPushButton*>(name)->isEnabled());
  }
  SetCopyStartHook({});
  QueuePrint(1);
  Click(view, "Bprint");
  EXPECT_EQ(PdfPages(Pdf()), 1);
}

// The page rendered at 300 dots an inch, grey.
constexpr int kDpi = 300;
QImage RenderPage(const QString& pdfPath, const QString& stem) {
  QProcess p;
  p.start(QStringLiteral("pdftoppm"),
          {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"),
           QStringLiteral("-singlefile"), QStringLiteral("-png"), pdfPath, stem});
  if (!p.waitForFinished(60000)) return {};
  return QImage(stem + QStringLiteral(".png"));
}

// Ink within a pixel of a point given in inches from the page's corner.
bool Ink(const QImage& page, double xInches, double yInches) {
  const int cx = static_cast<int>(xInches * kDpi), cy = static_cast<int>(yInches * kDpi);
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const QPoint p(cx + dx, cy + dy);
      if (page.valid(p) && qGray(page.pixel(p)) < 160) return true;
    }
  }
  return false;
}

// Where a world point lands on a Letter page with half-inch margins (7.5 x
// 10 inches printable) printing window: inches from the page's corner.
struct PageMap {
  explicit PageMap(const ViewWindow& w) {
    width = std::max(double{w.xMax} - w.xMin, (double{w.yMax} - w.yMin) * 0.75);
    left = w.xMin;
    top = w.yMin + width / 0.75;
  }
  double X(double x) const { return 0.5 + (x - left) * 7.5 / width; }
  double Y(double y) const { return 0.5 + (top - y) * 7.5 / width; }
  double width, left, top;
};

TEST_F(NcViewPrintTest, ADrillRecordPrintsADashedMoveAndItsMark) {
  // A rapid to (4, 4), the hole at (5, 5); the mark is one sixtieth of the
  // printed width (7.5 inches) across.
  WriteFile("0 4 4 0 0\r\n81 5 5 -1 5 0.1 0\r\n-999.0\r\n");
  NcView& view = Open();
  QueuePrint(1);
  Click(view, "Bprint");
  const QImage page = RenderPage(Pdf(), dir.filePath("page"));
  ASSERT_FALSE(page.isNull());
  ASSERT_EQ(page.width(), 85 * kDpi / 10);  // Letter
  const PageMap map(*view.Window());
  const double half = 7.5 / 120;
  const double x = map.X(5), y = map.Y(5);
  // The X: its four arms, nothing straight above or below its middle.
  EXPECT_TRUE(Ink(page, x - half * 0.7, y - half * 0.7));
  EXPECT_TRUE(Ink(page, x + half * 0.7, y - half * 0.7));
  EXPECT_TRUE(Ink(page, x - half * 0.7, y + half * 0.7));
  EXPECT_TRUE(Ink(page, x + half * 0.7, y + half * 0.7));
  EXPECT_FALSE(Ink(page, x, y - half * 0.8));
  EXPECT_FALSE(Ink(page, x, y + half * 0.8));
  // The move from (4, 4): dashed, so some points on it are inked, some not.
  int on = 0, off = 0;
  for (int i = 1; i < 200; ++i) {
    const double t = i / 200.0 * 0.9;
    (Ink(page, map.X(4 + t), map.Y(4 + t)) ? on : off)++;
  }
  EXPECT_GT(on, 60);
  EXPECT_GT(off, 20);
}

TEST_F(NcViewPrintTest, AZoomedViewPrintsOnlyItsWindowAtThePagesFullSize) {
  NcView& view = Open();
  // Zoom onto the start of the rapid along the bottom (0, 0) to (10, 0).
  Click(view, "Bzoom");
  const QPoint start = PixelOf(view, 0, 0);
  QTest::mousePress(Picture(view), Qt::LeftButton, {}, start + QPoint(-10, 10));
  QTest::mouseMove(Picture(view), start + QPoint(60, -30));
  QTest::mouseRelease(Picture(view), Qt::LeftButton, {}, start + QPoint(60, -30));
  const ViewWindow zoomed = *view.Window();
  ASSERT_LT(zoomed.xMax, 5);
  QueuePrint(1);
  Click(view, "Bprint");
  EXPECT_EQ(*view.Window(), zoomed);  // printing changes no window
  const QImage page = RenderPage(Pdf(), dir.filePath("page"));
  ASSERT_FALSE(page.isNull());
  // The rapid runs from its start to the right side of the printed area, at
  // the height the zoomed window gives it.
  const PageMap map(zoomed);
  ASSERT_LT(map.X(0), 4.0);
  for (const double from : {map.X(0) + 0.05, 4.0, 7.65}) {
    int inked = 0;
    for (double x = from; x < from + 0.3; x += 0.01) inked += Ink(page, x, map.Y(0));
    EXPECT_GT(inked, 5) << from;
  }
  // Nothing else of the path is in the window.
  int elsewhere = 0;
  for (int y = 0; y < page.height(); y += 3) {
    if (std::abs(y - map.Y(0) * kDpi) < 10) continue;
    for (int x = 0; x < page.width(); x += 3) elsewhere += qGray(page.pixel(x, y)) < 160;
  }
  EXPECT_EQ(elsewhere, 0);
}

TEST_F(NcViewPrintTest, ProblemsAreReportedAndNothingIsPrinted) {
  NcView& view = Open();
  // The printer dialog cancelled.
  Click(view, "Bprint");
  EXPECT_EQ(pdf.Jobs(), 0);
  EXPECT_TRUE(prompter.CallsOf(Kind::Message).empty());

  // The file gone: no job.
  fs::remove("NCCODE.DAT");
  QueuePrint(1);
  Click(view, "Bprint");
  EXPECT_EQ(pdf.Jobs(), 0);
  ASSERT_EQ(prompter.CallsOf(Kind::Message).size(), 1u);
  EXPECT_EQ(prompter.CallsOf(Kind::Message)[0].text, "Can't open NCCODE.DAT");

  // A printer that cannot start the job: reported, the viewer goes on.
  WriteFile(kPath);
  pdf.SetOutputPath(dir.filePath("no/such/folder/out.pdf"));
  QueuePrint(1);
  Click(view, "Bprint");
  ASSERT_EQ(prompter.CallsOf(Kind::Message).size(), 2u);
  EXPECT_EQ(prompter.CallsOf(Kind::Message)[1].text,
            "Printer Error 482 occurred.\r\nThe PDF file " + dir.filePath("no/such/folder/out.pdf") +
                " cannot be written: No such file or directory.");
  EXPECT_TRUE(shell::Printing::Instance().isHidden());
  EXPECT_NE(NcView::Existing(), nullptr);
}

// The list drawn through viewport by a plain painter, line by line.
QImage PaintedByThePainter(const ToolpathDisplayList& list, const Viewport& viewport,
                           const QColor& pen) {
  QImage painted(viewport.deviceWidth, viewport.deviceHeight, QImage::Format_RGB32);
  painted.fill(Qt::white);
  QPainter painter(&painted);
  PainterLineSink sink(painter, pen, 1);
  DrawToolpath(list, viewport, LibraryClipping(), sink);
  return painted;
}

// The picture drawn with its shortcuts (pixels set straight into the image,
// several threads) is the picture the painter draws line by line.
TEST(NcViewRenderTest, TheShortcutsDrawThePaintersPicture) {
  std::string text = "0 0 0 0 0\n";
  for (int i = 0; i < 7000; ++i) {
    const double x = (i * 37 % 120) / 10.0, y = (i * 53 % 80) / 10.0, r = 0.02 + (i % 13) * 0.15;
    const std::string p = std::to_string(x) + " " + std::to_string(y);
    const std::string c = std::to_string(x + r) + " " + std::to_string(y);
    text += "0 " + p + " 0 0\n1 " + std::to_string(x + 0.7) + " " + std::to_string(y + 0.3) + " 0 5\n";
    text += "1 " + p + " 0 5\n3 " + p + " 0 5 " + c + "\n2 " + std::to_string(x + r) + " " +
            std::to_string(y + r) + " 0 5 " + c + "\n";
    text += "81 " + std::to_string(x + 0.2) + " " + std::to_string(y - 0.4) + " 0 5 0.1 0\n";
  }
  const ToolpathDisplayList list = ToolpathDisplayList::Read(text);
  ASSERT_GT(list.MoveCount(), 32768u);
  const auto vp = FitView(*list.Extents(), 401.0 / 273.0, 401, 273);
  ASSERT_TRUE(vp.has_value());
  const QColor pen = Palette(12);

  const QImage painted = PaintedByThePainter(list, *vp, pen);
  QImage direct, threaded;
  RenderToolpath(direct, list, *vp, pen);
  RenderToolpath(threaded, list, *vp, pen, {}, 4);
  EXPECT_EQ(direct, painted);
  EXPECT_EQ(threaded, painted);
  // Zoomed in, where the lines are longer than a pixel.
  const auto zoomed = FitView({2, 4, 2, 3}, 401.0 / 273.0, 401, 273);
  RenderToolpath(direct, list, *zoomed, pen, {}, 4);
  EXPECT_EQ(direct, PaintedByThePainter(list, *zoomed, pen));
}

// Long feed moves and rapids in every direction, across the picture and
// out of it, with small arcs between: the same pixels as the painter's, the
// dashes of the rapids included, with one thread and with several.
TEST(NcViewRenderTest, LongSolidAndDashedLinesAreThePaintersPixels) {
  std::string text = "0 0 0 0 0\n";
  unsigned seed = 7;
  auto next = [&seed] {  // 0 .. 99.99
    seed = seed * 1103515245u + 12345u;
    return static_cast<double>((seed >> 8) % 10000) / 100.0;
  };
  double x = 0, y = 0;
  for (int i = 0; i < 40000; ++i) {
    const int kind = i % 10;
    if (kind < 2) {
      // A counter-clockwise arc about a point one unit to the right.
      const double cx = x + 1, a = next() * 0.0628;
      x = cx + std::cos(a);
      y = y + std::sin(a);
      text += "3 " + std::to_string(x) + " " + std::to_string(y) + " 0 5 " + std::to_string(cx) +
              " " + std::to_string(y - std::sin(a)) + "\n";
    } else {
      x = next();
      y = next();
      text += (kind == 2 ? "0 " : "1 ") + std::to_string(x) + " " + std::to_string(y) + " 0 5\n";
    }
  }
  const ToolpathDisplayList list = ToolpathDisplayList::Read(text);
  ASSERT_TRUE(list.Complete());
  ASSERT_GT(list.MoveCount(), kParallelDrawingMinimum);
  const QColor pen = Palette(13);
  const std::optional<Viewport> views[] = {
      FitView(*list.Extents(), 401.0 / 273.0, 401, 273),
      FitView({30, 60, 40, 60}, 401.0 / 273.0, 401, 273),  // most lines cross an edge
  };
  for (const std::optional<Viewport>& vp : views) {
    ASSERT_TRUE(vp.has_value());
    const QImage painted = PaintedByThePainter(list, *vp, pen);
    for (const unsigned threads : {1u, 3u}) {
      SCOPED_TRACE(threads);
      QImage rendered;
      RenderToolpath(rendered, list, *vp, pen, {}, threads);
      EXPECT_EQ(rendered, painted);
    }
  }
}

// A picture of the viewer for a person to look at: set
// QBX_NCVIEW_SCREENSHOT to a PNG path (and QBX_NCVIEW_PRINT to a PDF path
// for its print).
TEST_F(NcViewTest, Screenshot) {
  const QString target = qEnvironmentVariable("QBX_NCVIEW_SCREENSHOT");
  if (target.isEmpty()) GTEST_SKIP() << "QBX_NCVIEW_SCREENSHOT not set";
  std::string text = "0 -1 -1 0.1 0\r\n";
  // A pocket: rapids, feeds, arcs, a full circle and two drill patterns.
  text += "0 1 1 0.1 0\r\n1 1 1 -0.25 5\r\n1 6 1 -0.25 5\r\n3 7 2 -0.25 5 6 2\r\n";
  text += "1 7 4 -0.25 5\r\n3 6 5 -0.25 5 6 4\r\n1 2 5 -0.25 5\r\n3 1 4 -0.25 5 2 4\r\n";
  text += "1 1 1 -0.25 5\r\n0 4 3 0.1 5\r\n1 4 3 -0.25 5\r\n2 4 3 -0.25 5 4 2.2\r\n0 4 3 0.1 5\r\n";
  for (int i = 0; i < 4; ++i) {
    text += " 81 " + std::to_string(9 + i) + ".0 1.0 -0.5 5.0 0.1 0.0\r\n";
  }
  text += "80 12.0 1.0 -0.5 5.0\r\n";
  for (int i = 0; i < 3; ++i) {
    text += " 83 " + std::to_string(9 + i) + ".5 4.0 -0.75 4.0 0.1 0.25\r\n";
  }
  text += "80 11.5 4.0 -0.75 4.0\r\n0 0 0 1 5\r\n-999.0\r\n";
  WriteFile(text);
  NcView& view = Open();
  EXPECT_TRUE(view.grab().save(target));
  const QString print = qEnvironmentVariable("QBX_NCVIEW_PRINT");
  if (!print.isEmpty()) {
    pdf.SetOutputPath(print);
    prompter.QueuePrintDialog(shell::PrintRequest{});
    Click(view, "Bprint");
    EXPECT_EQ(PdfPages(print), 1);
  }
}

}  // namespace
}  // namespace qbx::ncpost
