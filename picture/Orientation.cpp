#include "picture/Orientation.h"

#include <cstddef>
#include <cstring>

namespace vx {

namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;

struct TTiffReader {
  const unsigned char* Data;
  size_t Size;
  bool BigEndian;

  bool Has(size_t offset, size_t count) const { return offset <= Size && count <= Size - offset; }
  uint16_t U16(size_t at) const {
    const unsigned a = Data[at], b = Data[at + 1];
    return uint16_t(BigEndian ? a << 8 | b : b << 8 | a);
  }
  uint32_t U32(size_t at) const {
    const uint32_t hi = U16(at), lo = U16(at + 2);
    return BigEndian ? hi << 16 | lo : lo << 16 | hi;
  }
};

}  // namespace

int ExifOrientation(const unsigned char* data, size_t size) {
  static constexpr unsigned char kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
  if (data == nullptr || size < sizeof kExif || std::memcmp(data, kExif, sizeof kExif) != 0)
    return 0;
  // Offsets count from the TIFF header that follows the Exif name.
  TTiffReader tiff{data + sizeof kExif, size - sizeof kExif, false};
  if (!tiff.Has(0, 8)) return 1;
  if (tiff.Data[0] == 'M' && tiff.Data[1] == 'M')
    tiff.BigEndian = true;
  else if (!(tiff.Data[0] == 'I' && tiff.Data[1] == 'I'))
    return 1;
  if (tiff.U16(2) != 42) return 1;
  // The orientation lives in the first directory; the next-directory links, and with them
  // any loop they might form, are never followed.
  const size_t directory = tiff.U32(4);
  if (directory < 8 || !tiff.Has(directory, 2)) return 1;
  const size_t entries = tiff.U16(directory);
  // Entries that would lie past the segment's end are not read (at most 65535, 12 bytes each).
  const size_t room = (tiff.Size - directory - 2) / 12;
  const size_t count = entries < room ? entries : room;
  for (size_t i = 0; i < count; ++i) {
    const size_t entry = directory + 2 + 12 * i;
    if (tiff.U16(entry) != kOrientationTag) continue;
    // One SHORT, held in the entry itself.
    if (tiff.U16(entry + 2) != kShortType || tiff.U32(entry + 4) < 1) return 1;
    const int value = tiff.U16(entry + 8);
    return value >= 1 && value <= 8 ? value : 1;
  }
  return 1;
}

void TOrientationPlacer::Place(const uint32_t* const* rows, int32_t firstRow, int32_t count,
                               uint32_t* upright) const {
  const int32_t W = FStoredWidth, H = FStoredHeight;
  const ptrdiff_t stride = UprightWidth();
  if (!SwapsAxes(FOrientation)) {
    // Each stored row is an upright row, perhaps mirrored, perhaps counted from the bottom.
    const bool mirror = FOrientation == 2 || FOrientation == 3;
    const bool flip = FOrientation == 3 || FOrientation == 4;
    for (int32_t i = 0; i < count; ++i) {
      const int32_t r = firstRow + i;
      uint32_t* d = upright + (flip ? H - 1 - r : r) * stride;
      const uint32_t* s = rows[i];
      if (mirror)
        for (int32_t x = 0; x < W; ++x) d[x] = s[W - 1 - x];
      else
        std::memcpy(d, s, size_t(W) * sizeof *s);
    }
    return;
  }
  // Stored rows become upright columns: stored column x goes to upright row x (5, 6) or
  // W − 1 − x (7, 8), stored row r to upright column r (5, 8) or H − 1 − r (6, 7). A band
  // of rows fills a short run of each upright row.
  const bool fromBottom = FOrientation == 7 || FOrientation == 8;
  const bool fromRight = FOrientation == 6 || FOrientation == 7;
  for (int32_t x = 0; x < W; ++x) {
    uint32_t* d = upright + (fromBottom ? W - 1 - x : x) * stride;
    if (fromRight) {
      uint32_t* run = d + (H - 1 - firstRow);
      for (int32_t i = 0; i < count; ++i) run[-i] = rows[i][x];
    } else {
      uint32_t* run = d + firstRow;
      for (int32_t i = 0; i < count; ++i) run[i] = rows[i][x];
    }
  }
}

}  // namespace vx
