// The transition effects: the style table, the effect calling contract and the scaling
// of the progress to the picture.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "raster/Bitmap.h"

namespace vx {

// An effect paints, over the old frame in Screen, the part of Picture that its style shows
// at Progress (1…99). Screen and Picture are W × H; X is the progress scaled to the width
// and Y to the height. Screen has no clip region on entry and none on return.
using TEffectProc = void (*)(TBitmap& Screen, const TBitmap& Picture, int32_t W, int32_t H,
                             int32_t X, int32_t Y, uint8_t Progress);

struct TEffect {
  std::string_view Name;
  TEffectProc Proc;
};

inline constexpr int kStyleCount = 172;
inline constexpr std::string_view kCustomStyleName = "Custom";

// Style i is Effects[i − 1]; style 0 ("Custom") has no row.
extern const std::array<TEffect, kStyleCount> Effects;

// "Custom" for 0, the row's name for 1…172, an empty string for anything else.
std::string_view StyleNameOf(int style);

// The style a name selects: 0 for "Custom", else the first row with that name, compared
// case-insensitively; nothing when no row matches.
std::optional<int> StyleNumberOf(std::string_view name);

struct TProgressXY {
  int32_t X;
  int32_t Y;
};

// The longer side is scaled from the percentage and the shorter one follows it.
TProgressXY ScaleProgress(int32_t W, int32_t H, int32_t Progress);

// Calls the effect of `style` (1…172) for `progress` (1…99) on Screen, which already holds
// the old frame: sets the stretch mode, scales the progress and calls the row's procedure.
void ApplyEffect(int style, TBitmap& Screen, const TBitmap& Picture, uint8_t progress);

// One frame of a transition as the control composes it without frame events: the old
// frame at 0, the picture at 100, otherwise the old frame with the effect applied. Style
// 0 has no effect of its own and shows the old frame. All three bitmaps have one size.
void ComposeFrame(int style, TBitmap& Screen, const TBitmap& OldFrame, const TBitmap& Picture,
                  uint8_t progress);

}  // namespace vx
