/*
 * Prints a drawing by fitting the view window to the page and replaying the entity and motion
 * tables for each copy. Strokes pass through PenTarget, which settles the colour, while texts,
 * axes and block numbers go straight to the device. The device's scale and font and the library's
 * clip rectangle are shared state that the steps change, so the job sets them again after a new
 * page, a listing or a poll. A GDP job gathers its listing lines during the motion pass and prints
 * them once that pass is complete.
 */
#include "geometry/core/print_job.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "shell/core/library_binding.h"
#include "shell/core/program_state.h"
#include "platform/format/picture_format.h"
#include "platform/draw/core/view_fit.h"
#include "geometry/core/drawing.h"
#include "geometry/core/gdp_listing.h"
#include "geometry/core/helpers.h"
#include "geometry/core/tables.h"

namespace qbx::geometry {

namespace {

// Forwards strokes; in black-and-white mode every colour becomes 1.
class PenTarget : public DrawingTarget {
 public:
  // Keeps only a reference, so the device must outlive this object.
  PenTarget(PrintDevice& device, bool blackAndWhite) : device_(device), bw_(blackAndWhite) {}
  float ScaleWidth() const override { return device_.ScaleWidth(); }
  void SetColor(int color) override { device_.SetColor(bw_ ? 1 : color); }
  void SetLineStyle(LineStyle style) override { device_.SetLineStyle(style); }
  void Line(float x1, float y1, float x2, float y2) override { device_.Line(x1, y1, x2, y2); }
  void MoveTo(float x, float y) override { device_.MoveTo(x, y); }

 private:
  PrintDevice& device_;
  bool bw_;
};

// The trial size in points at which PrintTextEntity measures "A" before it works out the real
// size.
constexpr double kTextProbeSize = 72;

// A text sized so that the reported height of "A" is R, its top 0.8 of
// that above the anchor. Texts of no height, or whose font cannot be made
// at that size, are left out. Returns the font left in use.
void PrintTextEntity(PrintDevice& device, const Entity& e, std::string& fontInUse) {
  // Written as !(R > 0) so that NaN is refused along with zero and negative heights.
  if (!(e.R > 0) || !std::isfinite(e.X1) || !std::isfinite(e.Y1) || !std::isfinite(e.R)) return;
  if (!device.SetFont(e.FontName, kTextProbeSize)) return;
  fontInUse = e.FontName;
  const double probe = device.TextHeight("A");
  if (!(probe > 0)) return;
  // Scales by proportion: if "A" measures 20 at size 72 and R is 5, the size is 5 * 72 / 20 = 18
  // points.
  if (!device.SetFont(e.FontName, e.R * kTextProbeSize / probe)) return;
  // Measured again because the font obtained need not be exactly R high.
  const double height = device.TextHeight("A");
  device.PrintText(e.X1, e.Y1 + 0.8 * height, e.Text);
}

void SetJobClip(const PageWindow& page) {
  // The height is negative, so top + height is the lower edge: top 8 and height -10 give -2.
  shell::lib::SetClipBounds(static_cast<float>(page.top), static_cast<float>(page.top + page.height),
                            static_cast<float>(page.left + page.width),
                            static_cast<float>(page.left));
}

// The listing on pages of its own: a new page whenever the next line would
// not fit, each page from the top.
bool PrintListing(PrintDevice& device, const std::vector<std::string>& lines) {
  // From here positions are in twips, the unit of PageHeightTwips. The caller has to set the world
  // scale again afterwards.
  device.ResetScale();
  device.SetColor(1);
  if (!device.NewPage()) return false;
  device.SetFont("Courier New", shell::Program().EditorFontSize);
  const double lineHeight = device.TextHeight("X");
  const double pageHeight = static_cast<double>(device.PageHeightTwips());
  double y = 0;
  for (const std::string& line : lines) {
    if (y > 0 && y + lineHeight > pageHeight) {
      if (!device.NewPage()) return false;
      y = 0;
    }
    device.PrintText(0, y, kGdpIndent + line);
    y += lineHeight;
  }
  return true;
}

}  // namespace

PageWindow FitPageWindow(const WorldWindow& view, long pageWidthTwips, long pageHeightTwips) {
  PageWindow page;
  // The returned window has width 0, which PrintDrawingJob takes as failure.
  if (pageWidthTwips <= 0 || pageHeightTwips <= 0) return page;
  // The screen's fit rule, on a device as many units wide as the page has
  // twips.
  const std::optional<draw::Viewport> fitted = draw::FitView(
      {view.XMin, view.XMax, view.YMin, view.YMax},
      static_cast<double>(pageWidthTwips) / static_cast<double>(pageHeightTwips),
      static_cast<int>(pageWidthTwips), static_cast<int>(pageHeightTwips));
  if (!fitted) return page;
  page.left = fitted->left;
  page.top = fitted->top;
  page.width = fitted->width;
  // The viewport's height is positive, but the page needs it negative because Y points up.
  page.height = -fitted->height;
  return page;
}

void PrintAxes(PrintDevice& device, const PageWindow& page, bool lathe) {
  device.SetLineStyle(LineStyle::DashDotDot);
  device.SetColor(0);
  device.Line(static_cast<float>(page.left), 0, static_cast<float>(page.left + page.width), 0);
  device.Line(0, static_cast<float>(page.top), 0, static_cast<float>(page.top + page.height));
  device.SetLineStyle(LineStyle::Solid);
  device.SetColor(1);
  // An axis gets its letter only when it lies strictly inside the page.
  if (page.top > 0 && page.top + page.height < 0) {
    device.PrintText(page.left + page.width / 20, 0, lathe ? "Z" : "X");
  }
  if (page.left < 0 && page.left + page.width > 0) {
    // The negative height moves the letter down from the top edge: top 8 and height -10 give 7.5.
    device.PrintText(0, page.top + page.height / 20, lathe ? "X" : "Y");
  }
}

void PrintBlockNumber(PrintDevice& device, float x, float y, int n) {
  PrintPointMark(device, x, y);
  const std::string text = format::FormatNumber(n, "####");
  // PrintText takes the left edge, so an even number is moved left by its own width to end at x.
  const double left = n % 2 != 0 ? x : x - device.TextWidth(text);
  device.PrintText(left, y, text);
}

PrintStatus PrintDrawingJob(const Drawing& drawing, const WorldWindow& view, PrintDevice& device,
                            int copies, bool gdp, const std::function<bool()>& poll) {
  if (copies < 1) copies = 1;
  const bool lathe = TheChoices().LatheMode;
  const bool bw = shell::Program().BWPrintMode;
  const bool showTool = drawing.State.ShowTool != 0;
  const PageWindow page =
      FitPageWindow(view, device.PageWidthTwips(), device.PageHeightTwips());
  // The negated test also catches a NaN width.
  if (!(page.width > 0) || !std::isfinite(page.width) || !std::isfinite(page.top)) {
    return PrintStatus::kFailed;
  }
  device.SetScale(page.left, page.top, page.width, page.height);
  SetJobClip(page);
  PenTarget pen(device, bw);
  auto going = [&] {
    // Without a poll function the job runs to its end.
    const bool go = !poll || poll();
    // Whatever the events drew, the job clips to its page.
    SetJobClip(page);
    return go;
  };

  bool cancelled = false;
  std::vector<std::string> listing;
  for (int copy = 1; copy <= copies && !cancelled; ++copy) {
    if (copy > 1) {
      if (!device.NewPage()) return PrintStatus::kFailed;
      device.SetScale(page.left, page.top, page.width, page.height);
    }
    std::string font = "Arial";
    // Texts of the previous copy may have changed the font; starting over keeps the copies alike.
    device.SetFont(font, 12);
    PrintAxes(device, page, lathe);

    for (int slot = 1; slot <= kTableSlots; ++slot) {
      if (!going()) {
        // The break leaves only this slot loop; the flag carries the cancel on to the copy loop
        // and the returned status.
        cancelled = true;
        break;
      }
      const Entity& e = drawing.Entities[slot];
      if (!e.Used()) continue;
      if (e.Kind == entity_kind::kText) {
        // In black-and-white mode the pen is already in colour 1, set by PrintAxes and kept by
        // PenTarget.
        if (!bw) device.SetColor(e.Color);
        PrintTextEntity(device, e, font);
      } else {
        DrawEntity(e, pen);
      }
    }
    if (cancelled) break;

    if (gdp) {
      // Block numbers use the font of the last text whose font could be set, or Arial if there was
      // none.
      device.SetFont(font, 8);
      // Otherwise the second copy would list the tool path twice.
      listing.clear();
    }
    for (int slot = 1; slot <= kTableSlots; ++slot) {
      if (!going()) {
        cancelled = true;
        break;
      }
      const ToolMotion& m = drawing.ToolMotions[slot];
      if (!m.Used()) continue;
      DrawMotion(m, pen, false, 0);
      float ex = 0, ey = 0, ez = 0;
      MotionEnd(m, ex, ey, ez);
      if (showTool && std::isfinite(ex) && std::isfinite(ey)) {
        if (m.Kind == motion_kind::kRapid) pen.SetLineStyle(LineStyle::Dashed);
        PrintToolCircle(pen, ex, ey, drawing.State.ToolDiameter);
        pen.SetLineStyle(LineStyle::Solid);
      }
      if (gdp) {
        if (std::isfinite(ex) && std::isfinite(ey)) PrintBlockNumber(device, ex, ey, slot);
        // Added even when the end point is not finite, so a motion without a circle or number on
        // the drawing still appears in the listing.
        listing.push_back(GdpLine(slot, m, lathe));
      }
    }
    if (cancelled) break;
    if (gdp && !PrintListing(device, listing)) return PrintStatus::kFailed;
    // Undoes the listing's change to twips.
    if (gdp) device.SetScale(page.left, page.top, page.width, page.height);
  }
  return cancelled ? PrintStatus::kCancelled : PrintStatus::kPrinted;
}

}  // namespace qbx::geometry
