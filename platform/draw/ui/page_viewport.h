#pragma once
// A printed page's viewport: the view window fitted onto the page by the
// same rule as on the screen, the page's shape taken from its printable
// area in whole twips.
#include <optional>

#include "platform/draw/core/view_fit.h"

class QPrinter;

namespace qbx::draw {

// The page's viewport for window on printer; nothing when the page has no
// printable area or the window cannot be shown.
std::optional<Viewport> PageViewport(const QPrinter& printer, const ViewWindow& window);

}  // namespace qbx::draw
