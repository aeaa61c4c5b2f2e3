// Pixel and point routines shared by several families of styles: brightness ramps across
// a band of columns or rows, a partial blend of one rectangle, a select of pixels through a
// mask, a fixed-point rotation of a whole bitmap and the rotation of a point list.
//
// The pixel routines change red, green and blue only; the reserved byte of every pixel
// stays as it was. Bands and rectangles are cut to the bitmaps, so a band that reaches
// past an edge changes only the pixels that exist.
#pragma once

#include <cstdint>
#include <span>

#include "raster/Bitmap.h"
#include "raster/Types.h"

namespace vx {

// Adds a brightness ramp to columns FirstColumn … FirstColumn + Count − 1 of every row,
// each channel clamped to 0…255. The ramp starts at −Depth at the first column, climbs
// towards the middle of the band and falls again, like the light on a cylinder. Count
// below 2 or Depth 0 changes nothing. The ramp lives in Bitmap's canvas scratch memory.
void ShadeColumns(TBitmap& Bitmap, uint8_t Depth, int32_t FirstColumn, int32_t Count);

// The same across rows FirstRow … FirstRow + Count − 1, whole rows. The ramp is walked
// from the band's last row up to its first and turns one step earlier than the column
// ramp, so row FirstRow ends darker than −Depth.
void ShadeRows(TBitmap& Bitmap, uint8_t Depth, int32_t FirstRow, int32_t Count);

// Moves the red, green and blue bytes of Dest inside the rectangle towards those of Source
// at the same position by Percent: d + ((s − d) · w >> 8) with w = MulDiv(256, Percent,
// 100), so 0 keeps Dest and 100 gives Source exactly; the shift rounds towards minus
// infinity.
void BlendRect(TBitmap& Dest, const TBitmap& Source, int32_t Percent, int32_t Left, int32_t Top,
               int32_t Width, int32_t Height);

// Draws Source into Dest turned by Angle (radians) about column CX and row CY, where rows
// are counted from the bottom row upward (row 0 is the bottom row): a positive angle turns
// counter-clockwise on the display. Computed in 16.16 fixed point, with the mapping offset
// by one pixel (at angle 0 Dest pixel (x, u) takes Source pixel (x + 1, u + 1)). Dest
// pixels whose source lies outside Source keep their value; the others take the whole
// Source pixel, reserved byte included. Both bitmaps normally have one size.
void RotateBitmap(TBitmap& Dest, const TBitmap& Source, int32_t CX, int32_t CY, long double Angle);

// The frame RotateBitmap draws over a copy of Old, made in one pass: each Dest row is
// written once, Source turned where it lands and Old elsewhere. Dest and Old have one
// size; Source is neither of them.
void RotateBitmapInto(TBitmap& Dest, const TBitmap& Old, const TBitmap& Source, int32_t CX,
                      int32_t CY, long double Angle);

// dst[i] := src[i] where mask[i] is all ones, old[i] where it is 0, for i < n: a select
// that runs as vector code. dst may be old itself; src and mask overlap neither.
void SelectPixels(TPixel* dst, const TPixel* old, const TPixel* src, const TPixel* mask, int32_t n);

// Turns every point about (CX, CY) by Angle (radians), rounding to the nearest integer with
// halves to even. With y growing downward a positive angle turns clockwise on the display.
void RotatePoints(std::span<TPoint> Points, int32_t CX, int32_t CY, long double Angle);

}  // namespace vx
