#pragma once
// The View commands over the window seam: the reset window, the fit that
// falls back when a window cannot be shown, Extents, Previous and Zoom. The
// picture's scale itself, without the seam, is core/picture_scale.h.
#include "geometry/core/picture_scale.h"
#include "geometry/core/window_seam.h"

namespace qbx::geometry {

inline constexpr const char* kZoomPrompt = "Zoom Mode, Select the Viewing Window";
inline constexpr const char* kZoomTooSmall = "Zoom Area Too Small";

// The window a reset gives: +-5 inch or +-150 mm in both axes.
WorldWindow ResetViewWindow();

// The view of a cleared drawing: no zoom armed, no rubber band, the reset
// window both now and as the previous one.
void ResetView(WindowView& view);

// FitView of ViewWindow; a window that cannot be shown (but is not a single
// point, which keeps the view silently) shows "Zoom Area Too Small" and
// brings the previous window back once; when that fails too, the message
// shows once more and the reset window is fitted. Scroll origins and the
// visible window follow; the caller redraws and resets the scroll bars.
void FitViewOrFallBack(WindowView& view, PictureScale& scale, int deviceWidth,
                       int deviceHeight, WindowSeam& window);

// View > Extents: the extents of everything into ViewWindow (kept when there
// is nothing or no size), then the fit. PreviousWindow stays.
void ViewExtents(Drawing& drawing, PictureScale& scale, WindowSeam& window);
// View > Previous: ViewWindow and PreviousWindow exchanged, then the fit.
void ViewPrevious(PictureScale& scale, WindowSeam& window);
// View > Zoom: arms the zoom (the window saved, the prompt); the drag follows.
void ViewZoom(WindowSeam& window);

}  // namespace qbx::geometry
