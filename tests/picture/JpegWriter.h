// JPEGs written for the tests through libjpeg, with the Exif segments a camera adds.
#pragma once

#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "raster/Bitmap.h"

namespace vx::test {

using TBytes = std::vector<unsigned char>;

// The bitmap as a JPEG with the given APP1 segments after the header. Chroma is kept at
// full resolution and the quality high, so flat 8 × 8 blocks come back nearly exact.
inline TBytes WriteTestJpeg(const TBitmap& b, const std::vector<TBytes>& app1 = {},
                            int quality = 98) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = JDIMENSION(b.Width());
  c.image_height = JDIMENSION(b.Height());
  c.input_components = 4;
  c.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  for (int i = 0; i < c.num_components; ++i) c.comp_info[i].h_samp_factor = 1;
  for (int i = 0; i < c.num_components; ++i) c.comp_info[i].v_samp_factor = 1;
  jpeg_start_compress(&c, TRUE);
  for (const TBytes& segment : app1)
    jpeg_write_marker(&c, JPEG_APP0 + 1, segment.data(), unsigned(segment.size()));
  while (c.next_scanline < c.image_height) {
    JSAMPROW row =
        reinterpret_cast<JSAMPROW>(const_cast<TPixel*>(b.ScanLine(int32_t(c.next_scanline))));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  TBytes bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

// An Exif segment's content whose first directory holds one orientation entry (and a
// second, unrelated entry before it, as cameras write the make first).
inline TBytes ExifSegment(int orientation, bool bigEndian = false) {
  TBytes s = {'E', 'x', 'i', 'f', 0, 0};
  auto u16 = [&](unsigned v) {
    if (bigEndian) {
      s.push_back(uint8_t(v >> 8));
      s.push_back(uint8_t(v));
    } else {
      s.push_back(uint8_t(v));
      s.push_back(uint8_t(v >> 8));
    }
  };
  auto u32 = [&](uint32_t v) {
    if (bigEndian) {
      u16(v >> 16);
      u16(v & 0xFFFF);
    } else {
      u16(v & 0xFFFF);
      u16(v >> 16);
    }
  };
  s.push_back(bigEndian ? 'M' : 'I');
  s.push_back(bigEndian ? 'M' : 'I');
  u16(42);
  u32(8);  // the first directory follows the header
  u16(2);  // two entries
  u16(0x010F), u16(2), u32(4), s.insert(s.end(), {'V', 'x', 0, 0});  // Make, ASCII, "Vx"
  u16(0x0112), u16(3), u32(1), u16(unsigned(orientation)), u16(0);   // Orientation, SHORT
  u32(0);                                                            // no next directory
  return s;
}

}  // namespace vx::test
