// libFuzzer target for the raster picture readers: the JPEG decoder when VX_FUZZ_JPEG is
// set, otherwise the in-memory picture reader under the name VX_FUZZ_NAME (whose extension
// steers Qt's choice of reader, as a file's does).
#include <cstddef>
#include <cstdint>

#include "picture/ImageFile.h"
#include "raster/Bitmap.h"
#include "raster/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vx::TBitmap bitmap;
  try {
#ifdef VX_FUZZ_JPEG
    vx::DecodeJpeg(data, size, "fuzz.jpg", bitmap);
    // Decoded smaller too (DCT scaling), as pictures prepared for a display are.
    vx::DecodeJpeg(data, size, "fuzz.jpg", bitmap, [](int32_t w, int32_t h) {
      return vx::TPictureSize{w / 3, h / 5};
    });
#else
    vx::LoadImageFromBytes(data, size, VX_FUZZ_NAME, bitmap, 0x00808080u);
#endif
  } catch (const vx::EInvalidGraphic&) {
    // A refusal is the expected answer to most inputs.
  } catch (const vx::EOutOfResources&) {
  }
  return 0;
}
