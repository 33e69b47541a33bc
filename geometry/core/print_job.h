#pragma once
// File > Print and Print GDP: the drawing fitted to the page at equal scale,
// its axes, every entity and tool motion, tool circles, and for GDP the
// block numbers and the listing of the tool path on pages of their own. The
// job draws on a PrintDevice: the printer page, or a recording in tests.
#include <functional>
#include <string>

#include "geometry/core/drawing_target.h"
#include "geometry/core/drawing_state.h"
#include "geometry/core/window_view.h"

namespace qbx::geometry {

class PrintDevice : public DrawingTarget {
 public:
  // The printable area in twips, whole numbers.
  virtual long PageWidthTwips() const = 0;
  virtual long PageHeightTwips() const = 0;
  // The page shows the world rectangle from (left, top), width wide and
  // height (negative: Y up) high.
  virtual void SetScale(double left, double top, double width, double height) = 0;
  // Page units again: twips from the printable area's top-left corner.
  virtual void ResetScale() = 0;
  virtual bool NewPage() = 0;
  // The font of later texts; false (and the font unchanged) when a font of
  // that size cannot be made.
  virtual bool SetFont(const std::string& name, double points) = 0;
  // Line height and width of text in the current font, in the current
  // scale's units (magnitudes).
  virtual double TextHeight(const std::string& text) const = 0;
  virtual double TextWidth(const std::string& text) const = 0;
  // text with its top-left corner at (x, y) in the current scale.
  virtual void PrintText(double x, double y, const std::string& text) = 0;
};

// The world rectangle of the page: the view window at equal scale for the
// page's proportions (width / height as whole twips), its lower-left corner
// kept, the surplus to the right or the top. No width when the window cannot
// be shown.
struct PageWindow {
  double left = 0, top = 0, width = 0, height = 0;  // height negative
};
PageWindow FitPageWindow(const WorldWindow& view, long pageWidthTwips, long pageHeightTwips);

enum class PrintStatus { kPrinted, kCancelled, kFailed };

// Prints copies (below 1: one) of the drawing fitted as view (the window's
// world window) is, with the GDP numbers and
// listing when gdp is set. poll is called before every slot of both passes
// and returns false once the job is cancelled. The library's clip
// rectangle is the page's while the job runs and after every poll; the
// caller gives the screen its own back afterwards.
PrintStatus PrintDrawingJob(const Drawing& drawing, const WorldWindow& view, PrintDevice& device,
                            int copies, bool gdp, const std::function<bool()>& poll);

// The axes and their letters in the current scale (colour 0, dash-dot-dot;
// the letters and the pen afterwards in colour 1).
void PrintAxes(PrintDevice& device, const PageWindow& page, bool lathe);

// The X mark at (x, y) and n beside it, right of the point for odd n, left
// of it for even n, its top at y.
void PrintBlockNumber(PrintDevice& device, float x, float y, int n);

}  // namespace qbx::geometry
