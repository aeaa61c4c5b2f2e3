// TMetafile: a vector picture in the Windows metafile (WMF, placeable or plain) or
// enhanced metafile (EMF) format, loaded from bytes or a file, that knows its natural
// size and draws itself with QPainter onto 32-bit images.
//
// Loading checks every record, so a picture that loads draws without surprises; a file
// that is not a valid metafile gives EInvalidGraphic naming the file and the fault.
#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "raster/Bitmap.h"
#include "raster/Region.h"
#include "raster/Types.h"

namespace vx {

namespace metafile {
struct TMetafileData;
}

class TMetafile {
 public:
  TMetafile();  // empty: no picture
  ~TMetafile();
  TMetafile(const TMetafile&);
  TMetafile& operator=(const TMetafile&);

  // Reads a metafile; `name` stands for it in error messages. Throws EInvalidGraphic.
  static TMetafile FromBytes(const void* data, size_t size, const std::string& name);
  static TMetafile FromFile(const std::string& path);

  // The natural size in pixels at 96 per inch: for a placeable WMF from its bounding box
  // and units per inch; for a plain WMF from the window its records set (one unit a
  // pixel), else from the area its records draw on; for an EMF from its frame (0.01 mm),
  // else its bounds. Empty when either side is 0.
  int32_t Width() const;
  int32_t Height() const;
  bool Empty() const;
  bool Enhanced() const;
  const std::string& Name() const;

  // Draws the picture stretched into `dest` on `image` (any format QPainter draws on;
  // Format_RGB32 is the layout of TBitmap), limited to `dest`, the image and `clip` when
  // given. What the picture leaves undrawn keeps the pixels that were there.
  void StretchDraw(QImage& image, const TRect& dest, const TRegion* clip = nullptr) const;
  // At natural size with its top-left corner at (x, y).
  void Draw(QImage& image, int32_t x, int32_t y) const;

 private:
  explicit TMetafile(std::shared_ptr<const metafile::TMetafileData> data);
  std::shared_ptr<const metafile::TMetafileData> FData;
};

// Draws the picture stretched into `dest` of a bitmap, straight into its pixel memory,
// within the clip region of the bitmap's canvas.
void StretchDrawMetafile(TBitmap& bitmap, const TRect& dest, const TMetafile& picture);

// Reads a metafile held in memory, named "<memory>" in messages.
TMetafile LoadMetafileFromBytes(const uint8_t* data, size_t size);

// One fuzzing step: loads the bytes and, when they form a picture, draws it at its natural
// size (up to a small limit) and stretched into a small image. EInvalidGraphic is an
// expected outcome; any other exception, crash, hang or unbounded allocation is a fault.
// Returns 0, as a libFuzzer entry point does.
int FuzzMetafile(const uint8_t* data, size_t size);

}  // namespace vx
