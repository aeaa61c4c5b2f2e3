// Putting another copy of the picture on show in its place, at once: the show uses it to
// take over a picture prepared again for a display that changed size.
#pragma once

#include <memory>

#include "picture/Graphic.h"

namespace vx {

class TVeloxa;

// Shows `graphic` in place of what the idle display shows, as the last frame of a
// transition to it shows it, but without a transition: no frame in between, no event. The
// display's own picture (the one it will go to next) and its settings stay as they were.
// Returns false, changing nothing, while a transition runs or without a graphic.
bool ReplaceShownPicture(TVeloxa& display, std::unique_ptr<TGraphic> graphic);

}  // namespace vx
