// TBlitList: a frame of a style as a short list of blocks, each copied or stretched from
// the old frame or from the picture, in drawing order (later ones on top), with at most one
// shaded band drawn last. One list gives the frame both ways: drawn over a copy of the old
// frame with BitBlt and StretchBlt (the style's TEffectProc), and composed straight from
// the old frame and the picture in one pass, each pixel of the screen written once (its
// TComposeProc). Both ways pick the same source pixels, so they give the same bytes.
#pragma once

#include <array>
#include <cstdint>

#include "effects/Styles.h"
#include "raster/Bitmap.h"

namespace vx {

enum TBlitFrom : uint8_t { bfOldFrame, bfPicture };

// One block: BitBlt (a copy, source extents W × H) or StretchBlt (COLORONCOLOR) of the
// source rectangle onto the destination rectangle, with their rules for negative and zero
// extents and for the parts that lie outside either bitmap.
struct TBlit {
  bool Stretched = false;
  TBlitFrom Source = bfPicture;
  int32_t X = 0, Y = 0, W = 0, H = 0;
  int32_t SX = 0, SY = 0, SW = 0, SH = 0;
};

class TBlitList {
 public:
  // The most blocks a frame is made of.
  static constexpr int kCapacity = 4;

  // Add a block on top of those added before. Only the first block may come from the old
  // frame: drawn over a copy, later blocks would read what earlier ones drew there.
  void Copy(TBlitFrom source, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy);
  void Stretch(TBlitFrom source, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy,
               int32_t sw, int32_t sh);
  // The brightness ramp of ShadeColumns (ShadeRows) over the finished blocks.
  void ShadeColumns(uint8_t depth, int32_t first, int32_t count);
  void ShadeRows(uint8_t depth, int32_t first, int32_t count);

  int Count() const { return FCount; }
  const TBlit& operator[](int i) const { return FBlits[size_t(i)]; }

  // Draws the list over Screen, which holds the old frame, as a style's TEffectProc does.
  void Draw(TBitmap& Screen, const TBitmap& Picture) const;
  // Makes the same frame into Screen from OldFrame and Picture, row by row, each pixel
  // written once (the shaded band twice). All three are one size and none is another.
  void Compose(TBitmap& Screen, const TBitmap& OldFrame, const TBitmap& Picture) const;

 private:
  enum TShadeKind : uint8_t { skNone, skColumns, skRows };
  std::array<TBlit, kCapacity> FBlits{};
  int FCount = 0;
  TShadeKind FShade = skNone;
  uint8_t FShadeDepth = 0;
  int32_t FShadeFirst = 0, FShadeCount = 0;

  TBlit& Add(TBlitFrom source);
  void Shade(TBitmap& Screen) const;
};

// Defines a style's one-pass composition `name##InOnePass` (a TComposeProc) from the
// function that describes its frame, `void name##Blits(TBlitList& Blits, W, H, X, Y)`,
// whose body follows the macro.
#define VX_BLIT_COMPOSE(name)                                                                \
  void name##Blits(TBlitList& Blits, int32_t W, int32_t H, int32_t X, int32_t Y);            \
  VX_COMPOSE(name##InOnePass) {                                                              \
    TBlitList blits;                                                                         \
    name##Blits(blits, W, H, X, Y);                                                          \
    blits.Compose(Screen, OldFrame, Picture);                                                \
  }                                                                                          \
  void name##Blits(TBlitList& Blits, [[maybe_unused]] int32_t W, [[maybe_unused]] int32_t H, \
                   [[maybe_unused]] int32_t X, [[maybe_unused]] int32_t Y)

// The same, and the style's TEffectProc `name`, drawn from the same description.
#define VX_BLIT_STYLE(name)                                                       \
  void name##Blits(TBlitList& Blits, int32_t W, int32_t H, int32_t X, int32_t Y); \
  VX_EFFECT(name) {                                                               \
    TBlitList blits;                                                              \
    name##Blits(blits, W, H, X, Y);                                               \
    blits.Draw(Screen, Picture);                                                  \
  }                                                                               \
  VX_BLIT_COMPOSE(name)

}  // namespace vx
