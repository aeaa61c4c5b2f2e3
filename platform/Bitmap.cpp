/*
 * Owns the pixel block behind a bitmap and sizes, clears, copies and swaps it. SetSize is where
 * blocks are allocated; the sizing constructor and Assign go through it. FStorage owns the block
 * and FPixels points to its start, so both must change together with FWidth and FHeight. A bitmap
 * without pixels has a null FPixels.
 */
#include "Bitmap.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "Errors.h"

namespace vx {

namespace {
std::atomic<uint32_t> NextHandle{1};
constexpr size_t kRowAlignment = 64;
}  // namespace

void TBitmap::TFree::operator()(TPixel* p) const { std::free(p); }

TBitmap::TBitmap() : FHandle(NextHandle.fetch_add(1, std::memory_order_relaxed)) {}

TBitmap::TBitmap(int32_t width, int32_t height) : TBitmap() { SetSize(width, height); }

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int32_t width, int32_t height) {
  if (width < 0 || height < 0)
    throw EOutOfResources("Invalid bitmap size " + std::to_string(width) + " x " +
                          std::to_string(height));
  if (width == FWidth && height == FHeight) {
    Fill(0);
    return;
  }
  // Widened before multiplying: 65536 x 65536 is 2^32, which would overflow 32 bits and slip past
  // the limit.
  const uint64_t pixels = uint64_t(width) * uint64_t(height);
  if (pixels > kMaxBitmapPixels)
    throw EOutOfResources("A bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels is larger than the limit of " +
                          std::to_string(kMaxBitmapPixels) + " pixels");
  // The old block goes first, so the two never coexist; if allocation then throws, an empty 0 x 0
  // bitmap remains.
  FStorage.reset();
  FPixels = nullptr;
  FWidth = FHeight = 0;
  if (pixels != 0) {
    // Rounded up to a multiple of the alignment, as aligned_alloc expects: 100 bytes become 128.
    const size_t bytes = (size_t(pixels) * sizeof(TPixel) + kRowAlignment - 1) / kRowAlignment *
                         kRowAlignment;
    auto* p = static_cast<TPixel*>(std::aligned_alloc(kRowAlignment, bytes));
    if (p == nullptr)
      throw EOutOfResources("Out of memory for a bitmap of " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels");
    std::memset(p, 0, bytes);
    FStorage.reset(p);
    FPixels = p;
  }
  FWidth = width;
  FHeight = height;
}

void TBitmap::Assign(const TBitmap& source) {
  if (&source == this) return;
  // Equal sizes skip SetSize, which would clear pixels about to be overwritten.
  if (source.FWidth != FWidth || source.FHeight != FHeight) SetSize(source.FWidth, source.FHeight);
  if (source.ByteSize() != 0) std::memcpy(FPixels, source.FPixels, source.ByteSize());
}

void TBitmap::Swap(TBitmap& other) noexcept {
  std::swap(FStorage, other.FStorage);
  std::swap(FPixels, other.FPixels);
  std::swap(FWidth, other.FWidth);
  std::swap(FHeight, other.FHeight);
}

void TBitmap::Fill(TPixel pixel) {
  const size_t n = size_t(FWidth) * size_t(FHeight);
  if (pixel == 0) {
    if (n != 0) std::memset(FPixels, 0, n * sizeof(TPixel));
    return;
  }
  std::fill(FPixels, FPixels + n, pixel);
}

}  // namespace vx
