/*
 * Looks up transition styles by number or name and runs a style's procedure for one step of
 * progress. A style number becomes a table row through EffectOf, and ApplyEffect scales the
 * progress to the picture's size before passing it to the row's Proc.
 */
#include "effects/VXEffect.h"

#include "raster/MulDiv.h"
#include "raster/Raster.h"

namespace vx {

namespace {
char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}
}  // namespace

const TEffect* EffectOf(int style) {
  // Checked before the cast below, where style 0 would wrap to a huge index.
  if (style < 1 || style > kStyleCount) return nullptr;
  return &Effects[size_t(style - 1)];
}

std::string_view StyleNameOf(int style) {
  if (style == 0) return kCustomStyleName;
  if (style < 1 || style > kStyleCount) return {};
  return Effects[size_t(style - 1)].Name;
}

std::optional<int> StyleNumberOf(std::string_view name) {
  // Every name is ASCII, so folding ASCII letters is what a locale-aware comparison does.
  if (SameTextAscii(name, kCustomStyleName)) return 0;
  for (int i = 0; i < kStyleCount; ++i)
    if (SameTextAscii(name, Effects[size_t(i)].Name)) return i + 1;
  return std::nullopt;
}

TProgressXY ScaleProgress(int32_t W, int32_t H, int32_t Progress) {
  TProgressXY r{0, 0};
  // An empty picture gives 0, 0; this also keeps zero from reaching the divisors below.
  if (W <= 0 || H <= 0) return r;
  if (H > W) {
    r.Y = MulDiv(H, Progress, 100);
    r.X = MulDiv(r.Y, W, H);
  } else {
    // A 640 x 400 picture at 50 gives X = 320, then Y = 320 * 400 / 640 = 200.
    r.X = MulDiv(W, Progress, 100);
    r.Y = MulDiv(r.X, H, W);
  }
  return r;
}

void ApplyEffect(const TEffect& effect, TBitmap& Screen, const TBitmap& Picture, uint8_t progress) {
  const int32_t W = Picture.Width(), H = Picture.Height();
  SetStretchBltMode(Screen, COLORONCOLOR);
  const TProgressXY xy = ScaleProgress(W, H, progress);
  effect.Proc(Screen, Picture, W, H, xy.X, xy.Y, progress);
}

void ApplyEffect(int style, TBitmap& Screen, const TBitmap& Picture, uint8_t progress) {
  if (const TEffect* effect = EffectOf(style)) ApplyEffect(*effect, Screen, Picture, progress);
}

}  // namespace vx
