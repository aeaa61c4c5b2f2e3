#include "raster/Bitmap.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "raster/Errors.h"

// Large bitmaps are mapped from the system in huge pages where it has them: writing a fresh
// 24-megapixel bitmap page by page costs far more in page faults than its content does.
// (Not under AddressSanitizer, which watches heap blocks only.)
#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
#define VX_HUGE_PAGES 1
#include <sys/mman.h>
#endif

namespace vx {

namespace {
std::atomic<uint32_t> NextHandle{1};
std::atomic<uint64_t> StorageAllocations{0};
std::atomic<uint64_t> StorageLiveBytes{0};
constexpr size_t kRowAlignment = 64;
constexpr size_t kHugePage = size_t(2) << 20;
}  // namespace

int32_t* TCanvas::IndexScratch(size_t count) {
  if (FIndexCapacity < count) {
    const size_t capacity = std::max(count, size_t(FOwner.Width()) + size_t(FOwner.Height()));
    FIndexScratch.reset(new int32_t[capacity]);  // uninitialised: callers fill what they use
    FIndexCapacity = capacity;
  }
  return FIndexScratch.get();
}

TPixel* TCanvas::PixelScratch(size_t count) {
  if (FPixelCapacity < count) {
    const size_t capacity = std::max(count, size_t(FOwner.Width()) * size_t(FOwner.Height()));
    FPixelScratch.reset();
    FPixelScratch.reset(new TPixel[capacity]);
    FPixelCapacity = capacity;
  }
  return FPixelScratch.get();
}

TBitmapStorageStats BitmapStorageStats() {
  return {StorageAllocations.load(std::memory_order_relaxed),
          StorageLiveBytes.load(std::memory_order_relaxed)};
}

void TBitmap::TFree::operator()(TPixel* p) const {
  StorageLiveBytes.fetch_sub(Pixels, std::memory_order_relaxed);
#ifdef VX_HUGE_PAGES
  if (Mapped != 0) {
    ::munmap(p, Mapped);
    return;
  }
#endif
  std::free(p);
}

TBitmap::TBitmap() : FHandle(NextHandle.fetch_add(1, std::memory_order_relaxed)) {}

TBitmap::TBitmap(int32_t width, int32_t height) : TBitmap() {
  SetSize(width, height);
}

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int32_t width, int32_t height) {
  if (width < 0 || height < 0)
    throw EOutOfResources("Invalid bitmap size " + std::to_string(width) + " x " +
                          std::to_string(height));
  if (width == FWidth && height == FHeight) {
    Fill(0);
    return;
  }
  const uint64_t pixels = uint64_t(width) * uint64_t(height);
  if (pixels > kMaxBitmapPixels)
    throw EOutOfResources("A bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels is larger than the limit of " +
                          std::to_string(kMaxBitmapPixels) + " pixels");
  FStorage.reset();
  FPixels = nullptr;
  FWidth = FHeight = 0;
  if (pixels != 0) {
    const size_t bytes = size_t(pixels) * sizeof(TPixel);
    auto outOfMemory = [&] {
      return EOutOfResources("Out of memory for a bitmap of " + std::to_string(width) + " x " +
                             std::to_string(height) + " pixels");
    };
#ifdef VX_HUGE_PAGES
    if (bytes >= kHugePage) {
      // Mapped pages come zeroed; the block starts on a huge-page boundary.
      const size_t total = bytes + kHugePage;
      void* raw =
          ::mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (raw == MAP_FAILED) throw outOfMemory();
      const uintptr_t at = (reinterpret_cast<uintptr_t>(raw) + kHugePage - 1) & ~(kHugePage - 1);
      ::madvise(reinterpret_cast<void*>(at), bytes, MADV_HUGEPAGE);  // a hint; may be refused
      FStorage = std::unique_ptr<TPixel[], TFree>(static_cast<TPixel*>(raw), TFree{total, bytes});
      FPixels = reinterpret_cast<TPixel*>(at);
    }
#endif
    if (FPixels == nullptr) {
      // calloc: fresh memory from the system comes zeroed, so a large block is not written
      // twice (black first, then its content).
      void* raw = std::calloc(bytes + kRowAlignment, 1);
      if (raw == nullptr) throw outOfMemory();
      FStorage = std::unique_ptr<TPixel[], TFree>(static_cast<TPixel*>(raw), TFree{0, bytes});
      const uintptr_t at = reinterpret_cast<uintptr_t>(raw);
      FPixels = reinterpret_cast<TPixel*>((at + kRowAlignment - 1) / kRowAlignment * kRowAlignment);
    }
  }
  if (FStorage) {
    StorageAllocations.fetch_add(1, std::memory_order_relaxed);
    StorageLiveBytes.fetch_add(FStorage.get_deleter().Pixels, std::memory_order_relaxed);
  }
  FWidth = width;
  FHeight = height;
}

void TBitmap::Assign(const TBitmap& source) {
  if (&source == this) return;
  if (source.FWidth != FWidth || source.FHeight != FHeight) SetSize(source.FWidth, source.FHeight);
  if (source.ByteSize() != 0) std::memcpy(FPixels, source.FPixels, source.ByteSize());
}

void TBitmap::TouchPages() {
  constexpr size_t kPage = 4096;
  const size_t size = ByteSize();
  if (size == 0) return;
  auto* bytes = reinterpret_cast<uint8_t*>(FPixels);
  for (size_t at = 0; at < size; at += kPage) bytes[at] = 0;
  bytes[size - 1] = 0;  // the last page, where the storage does not start on a page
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
