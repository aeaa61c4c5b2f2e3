// How a region style is written: one function gives the region of a frame, and the style
// gets both ways of drawing it from that one function, so the two cannot drift apart. The
// effect procedure copies the picture through the region onto the copy of the old frame;
// the one-pass composition writes the whole frame from the old frame and the picture.
#pragma once

#include "effects/ClipAndCopy.h"
#include "effects/ComposeThroughRegion.h"
#include "effects/Styles.h"

namespace vx {

// Defines the effect procedure `name` and the composition `name`InOnePass, and begins the
// definition of the frame's region, a function of the contract's values that returns a
// TRegion: the body follows the macro. Both ways build the region alike, so a region drawn
// from the shared generator takes the same numbers either way.
#define VX_REGION_STYLE(name)                                                                      \
  static TRegion name##Region(const TBitmap& Picture, int32_t W, int32_t H, int32_t X, int32_t Y,  \
                              uint8_t Progress);                                                   \
  VX_EFFECT(name) {                                                                                \
    ClipAndCopy(Screen, Picture, W, H, name##Region(Picture, W, H, X, Y, Progress));               \
  }                                                                                                \
  /* An empty picture gets no region, as the copying way never calls the style for it. */          \
  VX_COMPOSE(name##InOnePass) {                                                                    \
    if (W > 0 && H > 0)                                                                            \
      ComposeThroughRegion(Screen, OldFrame, Picture, W, H,                                        \
                           name##Region(Picture, W, H, X, Y, Progress));                           \
  }                                                                                                \
  static TRegion name##Region([[maybe_unused]] const TBitmap& Picture, [[maybe_unused]] int32_t W, \
                              [[maybe_unused]] int32_t H, [[maybe_unused]] int32_t X,              \
                              [[maybe_unused]] int32_t Y, [[maybe_unused]] uint8_t Progress)

}  // namespace vx
