// TBitmap: a W × H bitmap of 32-bit pixels (bytes blue, green, red, reserved), and
// TCanvas, its drawing surface: the clip region (with its saved states), the stretch mode,
// the brush and pen that fills and outlines use, and the canvas lock.
//
// Rows lie top row first, each W·4 bytes, in one block. Routines that visit pixels "from
// the bottom row" start at ScanLine(H − 1) and keep that order themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "raster/Region.h"
#include "raster/Types.h"

namespace vx {

// The largest bitmap we create: 2^28 pixels (1 GiB), e.g. 16384 × 16384. A transition
// holds several bitmaps of the picture's size, so larger pictures are refused up front.
inline constexpr uint64_t kMaxBitmapPixels = uint64_t(1) << 28;

inline constexpr int COLORONCOLOR = 3;
inline constexpr uint32_t SRCCOPY = 0x00CC0020;

class TBitmap;

// The pixel storage of all bitmaps of the process, for memory diagnostics: the blocks
// taken from the system so far, and the bytes of pixels that the blocks alive hold.
struct TBitmapStorageStats {
  uint64_t Allocations = 0;
  uint64_t LiveBytes = 0;
};
TBitmapStorageStats BitmapStorageStats();

enum TBrushStyle : uint8_t { bsSolid, bsClear };
// psInsideFrame keeps a wide outline wholly inside the rectangle it outlines.
enum TPenStyle : uint8_t { psSolid, psClear, psInsideFrame };
enum TPenMode : uint8_t { pmCopy };

struct TBrush {
  TColor Color = 0x00FFFFFF;
  TBrushStyle Style = bsSolid;
};

struct TPen {
  TColor Color = 0x00000000;
  int32_t Width = 1;
  TPenStyle Style = psSolid;
  TPenMode Mode = pmCopy;
};

class TCanvas {
 public:
  explicit TCanvas(TBitmap& owner) : FOwner(owner) {}
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TBitmap& Bitmap() { return FOwner; }
  const TBitmap& Bitmap() const { return FOwner; }

  // The canvas lock: recursive, held while another thread may draw on the same bitmap.
  void Lock() { FLock.lock(); }
  void Unlock() { FLock.unlock(); }
  bool TryLock() { return FLock.try_lock(); }

  // The clip region in bitmap coordinates; no region means the whole bitmap.
  const TRegion& ClipRegion() const { return FClip; }
  bool HasClip() const { return !FClip.IsNull(); }
  void SetClip(TRegion region) { FClip = std::move(region); }

  int StretchMode() const { return FStretchMode; }
  void SetStretchMode(int mode) { FStretchMode = mode; }

  // What FillRect and Rectangle paint with.
  TBrush& Brush() { return FBrush; }
  const TBrush& Brush() const { return FBrush; }
  TPen& Pen() { return FPen; }
  const TPen& Pen() const { return FPen; }

  // The clip states kept by SaveDC (Raster.h), oldest first.
  std::vector<TRegion>& SavedClips() { return FSavedClips; }

  // Scratch memory for the raster operations, kept between calls so that frames do not
  // allocate. Its contents are undefined on return.
  int32_t* IndexScratch(size_t count);
  // Room for `count` pixels. The first use takes room for the whole bitmap at once, since
  // what is staged never exceeds it, so a transition whose blocks grow frame by frame does
  // not reallocate (and clear) the scratch on every frame.
  TPixel* PixelScratch(size_t count);

 private:
  TBitmap& FOwner;
  std::recursive_mutex FLock;
  TRegion FClip;
  int FStretchMode = COLORONCOLOR;
  TBrush FBrush;
  TPen FPen;
  std::vector<TRegion> FSavedClips;
  std::unique_ptr<int32_t[]> FIndexScratch;
  size_t FIndexCapacity = 0;
  std::unique_ptr<TPixel[]> FPixelScratch;
  size_t FPixelCapacity = 0;
};

class TBitmap {
 public:
  TBitmap();
  TBitmap(int32_t width, int32_t height);
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  // Resizes; the pixels are black afterwards. Throws EOutOfResources for sizes above
  // kMaxBitmapPixels or when memory runs out.
  void SetSize(int32_t width, int32_t height);
  // Takes the size and pixels of another bitmap.
  void Assign(const TBitmap& source);
  // Exchanges size and pixels with another bitmap without copying them; each keeps its
  // handle and canvas.
  void Swap(TBitmap& other) noexcept;
  void Fill(TPixel pixel);

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  bool Empty() const { return FWidth == 0 || FHeight == 0; }
  TRect BoundsRect() const { return {0, 0, FWidth, FHeight}; }

  TPixel* ScanLine(int32_t y) { return FPixels + ptrdiff_t(y) * FWidth; }
  const TPixel* ScanLine(int32_t y) const { return FPixels + ptrdiff_t(y) * FWidth; }
  TPixel* Bits() { return FPixels; }
  const TPixel* Bits() const { return FPixels; }
  TPixel Pixel(int32_t x, int32_t y) const { return ScanLine(y)[x]; }
  void SetPixel(int32_t x, int32_t y, TPixel p) { ScanLine(y)[x] = p; }
  size_t ByteSize() const { return size_t(FWidth) * size_t(FHeight) * sizeof(TPixel); }
  // Writes a zero into every page of the storage, so that the system maps the pages now
  // rather than when the pixels are first written. Meant for storage just mapped, which is
  // black and stays so.
  void TouchPages();

  // A serial number given to each bitmap when it is created; never reused in a run.
  uint32_t Handle() const { return FHandle; }

  TCanvas& Canvas() { return FCanvas; }
  const TCanvas& Canvas() const { return FCanvas; }

 private:
  struct TFree {
    TFree() noexcept : Mapped(0), Pixels(0) {}
    TFree(size_t mapped, size_t pixels) noexcept : Mapped(mapped), Pixels(pixels) {}
    size_t Mapped;  // bytes of a block mapped from the system, 0 for the heap
    size_t Pixels;  // bytes of pixels it holds
    void operator()(TPixel* p) const;
  };
  std::unique_ptr<TPixel[], TFree> FStorage;  // the block as allocated; FPixels lies aligned in it
  TPixel* FPixels = nullptr;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  uint32_t FHandle;
  TCanvas FCanvas{*this};
};

// RAII for the canvas lock.
class TCanvasLock {
 public:
  explicit TCanvasLock(TCanvas& canvas) : FCanvas(canvas) { FCanvas.Lock(); }
  ~TCanvasLock() { FCanvas.Unlock(); }
  TCanvasLock(const TCanvasLock&) = delete;
  TCanvasLock& operator=(const TCanvasLock&) = delete;

 private:
  TCanvas& FCanvas;
};

}  // namespace vx
