// The transition effects: the style table, the effect calling contract and the scaling
// of the progress to the picture. The chief header of the effects: it brings the
// transition (Transition.h), which composes the frames of the styles, along.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "effects/Transition.h"
#include "raster/Bitmap.h"

namespace vx {

// An effect paints, over the old frame in Screen, the part of Picture that its style shows
// at Progress (1…99). Screen and Picture are W × H; X is the progress scaled to the width
// and Y to the height. Screen has no clip region on entry and none on return.
using TEffectProc = void (*)(TBitmap& Screen, const TBitmap& Picture, int32_t W, int32_t H,
                             int32_t X, int32_t Y, uint8_t Progress);

// Makes the whole frame of a style straight from the old frame and the picture into Screen,
// in one pass over the three bitmaps: exactly what copying OldFrame into Screen and calling
// the style's TEffectProc gives. All three are W × H and none is another.
using TComposeProc = void (*)(TBitmap& Screen, const TBitmap& OldFrame, const TBitmap& Picture,
                              int32_t W, int32_t H, int32_t X, int32_t Y, uint8_t Progress);

// One row of the table: what a transition needs to make the style's frames.
struct TEffect {
  std::string_view Name;
  TEffectProc Proc;
  // Set where the style can make a frame in one pass; the transition then uses it whenever
  // nothing has to see the copy of the old frame before the style draws.
  TComposeProc Compose = nullptr;
};

inline constexpr int kStyleCount = 172;
inline constexpr std::string_view kCustomStyleName = "Custom";

// Style i is Effects[i − 1]; style 0 ("Custom") has no row.
extern const std::array<TEffect, kStyleCount> Effects;

// The row of style 1…172; null for 0 ("Custom") and for anything else.
const TEffect* EffectOf(int style);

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

// Calls the effect of a row (or of `style`, 1…172) for `progress` (1…99) on Screen, which
// already holds the old frame: sets the stretch mode, scales the progress and calls the
// row's procedure. Other style numbers do nothing.
void ApplyEffect(const TEffect& effect, TBitmap& Screen, const TBitmap& Picture, uint8_t progress);
void ApplyEffect(int style, TBitmap& Screen, const TBitmap& Picture, uint8_t progress);

}  // namespace vx
