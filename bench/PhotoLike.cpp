/*
 * Builds a synthetic photograph in memory and moves JPEG bytes between memory and disk.
 * DrawPhotoLike lays noise into float planes, turns them into packed RGB bytes, draws shapes,
 * lines and stripes over those, blurs the result and writes it with grain into the bitmap. One
 * generator runs through these steps, so adding, dropping or reordering a draw changes what is
 * drawn after it. EncodeJpeg and WriteFile can turn such a bitmap into a file, and ReadFile gives
 * a file's bytes back.
 */
#include "bench/PhotoLike.h"

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace vx::bench {

namespace {

// A linear congruential generator whose state wraps modulo 2^32. The low bits of such a generator
// repeat after short cycles, so Next drops the lowest eight and gives 24 bits.
struct TRandom {
  uint32_t State;
  uint32_t Next() {
    State = State * 1664525u + 1013904223u;
    return State >> 8;
  }
  // -1 … 1
  float Signed() { return float(Next() & 0xFFFF) / 32767.5f - 1.0f; }
};

// Noise on a lattice of `cell`-pixel cells, smoothly interpolated, added to `plane` with
// the given strength.
void AddOctave(std::vector<float>& plane, int32_t w, int32_t h, int32_t cell, float strength,
               TRandom& random) {
  // Two more points than whole cells, because each pixel also reads the point right of and below
  // its cell. With w = 10 and cell = 4 there are 4 points; x = 9 lies in cell 2 and reads points 2
  // and 3.
  const int32_t lw = w / cell + 2, lh = h / cell + 2;
  std::vector<float> lattice(size_t(lw) * size_t(lh));
  for (float& v : lattice) v = random.Signed() * strength;
  for (int32_t y = 0; y < h; ++y) {
    const int32_t ly = y / cell;
    float fy = float(y % cell) / float(cell);
    // Smoothstep: the slope is zero at both ends of a cell, so no crease shows along the lattice
    // lines. A quarter of the way, 0.25, becomes 0.156.
    fy = fy * fy * (3 - 2 * fy);
    const float* r0 = &lattice[size_t(ly) * size_t(lw)];
    const float* r1 = r0 + lw;
    float* row = &plane[size_t(y) * size_t(w)];
    for (int32_t x = 0; x < w; ++x) {
      const int32_t lx = x / cell;
      float fx = float(x % cell) / float(cell);
      fx = fx * fx * (3 - 2 * fx);
      const float top = r0[lx] + (r0[lx + 1] - r0[lx]) * fx;
      const float bottom = r1[lx] + (r1[lx + 1] - r1[lx]) * fx;
      row[x] += top + (bottom - top) * fy;
    }
  }
}

uint8_t Clamp(float v) {
  return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

void DrawPhotoLike(TBitmap& b, uint32_t seed) {
  const int32_t w = b.Width(), h = b.Height();
  // An empty bitmap has to leave here, since the shapes below take remainders by w and h.
  if (w == 0 || h == 0) return;
  TRandom random{seed};
  const size_t n = size_t(w) * size_t(h);
  // Brightness with detail at every scale (strength halving with the cell size, 1/f), and
  // two colour planes that vary slowly, as light and materials do.
  std::vector<float> light(n, 0.0f), warm(n, 0.0f), green(n, 0.0f);
  const int32_t longest = std::max(w, h);
  float strength = 36;
  // A longest side of 6000 gives cells of 1000, 500, 250 and so on down to 3, with strengths 36,
  // 32.4, 29.2: each octave keeps nine tenths of the one before.
  for (int32_t cell = std::max(longest / 6, 4); cell >= 2; cell /= 2, strength *= 0.9f)
    AddOctave(light, w, h, cell, strength, random);
  AddOctave(warm, w, h, std::max(longest / 5, 2), 45, random);
  AddOctave(warm, w, h, std::max(longest / 40, 2), 15, random);
  AddOctave(green, w, h, std::max(longest / 7, 2), 40, random);
  AddOctave(green, w, h, std::max(longest / 60, 2), 12, random);

  std::vector<uint8_t> rgb(n * 3);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const size_t i = size_t(y) * size_t(w) + size_t(x);
      // A sky above, ground below.
      const float base = 150 - 60 * float(y) / float(h);
      const float l = base + light[i];
      // Warmth raises red and lowers blue, so one plane shifts the colour between orange and blue;
      // the green plane moves its channel alone.
      rgb[3 * i + 0] = Clamp(l + warm[i]);
      rgb[3 * i + 1] = Clamp(l + green[i]);
      rgb[3 * i + 2] = Clamp(l - warm[i] * 0.8f + 25 * (1 - float(y) / float(h)));
    }
  light = {};
  warm = {};
  green = {};

  // Lines may run past any edge, so pixels outside the picture are dropped here.
  auto put = [&](int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t bl) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    uint8_t* p = &rgb[3 * (size_t(y) * size_t(w) + size_t(x))];
    p[0] = r, p[1] = g, p[2] = bl;
  };
  // Shape sizes are stated for a longest side of 6000. At 1500 the scale is 0.25, and a side drawn
  // as 20 to 319 becomes 6 to 80 pixels; the added 1 keeps tiny pictures from getting empty
  // shapes.
  const float scale = float(longest) / 6000.0f;
  // Hard-edged shapes: windows, boards, stones.
  for (int i = 0; i < 60; ++i) {
    const int32_t x0 = int32_t(random.Next() % uint32_t(w)),
                  y0 = int32_t(random.Next() % uint32_t(h));
    const int32_t sw = 1 + int32_t(float(20 + random.Next() % 300) * scale);
    const int32_t sh = 1 + int32_t(float(20 + random.Next() % 300) * scale);
    // Separate declarators fix the order of the three draws. As arguments of one call their order
    // would be unspecified, and a seed could give other colours with another compiler.
    const uint8_t r = uint8_t(random.Next()), g = uint8_t(random.Next()),
                  bl = uint8_t(random.Next());
    const bool round = (random.Next() & 1) != 0;
    for (int32_t y = y0; y < std::min(h, y0 + sh); ++y)
      for (int32_t x = x0; x < std::min(w, x0 + sw); ++x) {
        if (round) {
          // Offsets from the centre as fractions of the width and height, taken at pixel centres;
          // beyond a radius of 0.5 (0.25 squared) the pixel is outside the ellipse.
          const float dx = (float(x - x0) + 0.5f) / float(sw) - 0.5f;
          const float dy = (float(y - y0) + 0.5f) / float(sh) - 0.5f;
          if (dx * dx + dy * dy > 0.25f) continue;
        }
        put(x, y, r, g, bl);
      }
  }
  // One-pixel lines at all angles: wires, twigs, masts.
  for (int i = 0; i < 400; ++i) {
    const float x0 = float(random.Next() % uint32_t(w)), y0 = float(random.Next() % uint32_t(h));
    // Tenths of a degree turned into radians: 3600 of them make a full circle.
    const float angle = float(random.Next() % 3600) * 0.001745329f;
    const float length = float(200 + random.Next() % 2500) * scale;
    const uint8_t v = (random.Next() & 1) != 0 ? 20 : 235;
    // Half-pixel steps move at most half a pixel along either axis, so the line has no gaps;
    // pixels hit twice just get the same value again.
    for (float t = 0; t < length; t += 0.5f)
      put(int32_t(x0 + t * std::cos(angle)), int32_t(y0 + t * std::sin(angle)), v, v, v);
  }
  // Fine stripes (fabric, railings, roof tiles), periods of two to seven pixels.
  for (int i = 0; i < 24; ++i) {
    const int32_t x0 = int32_t(random.Next() % uint32_t(w)),
                  y0 = int32_t(random.Next() % uint32_t(h));
    const int32_t sw = 1 + int32_t(float(100 + random.Next() % 500) * scale);
    const int32_t sh = 1 + int32_t(float(100 + random.Next() % 500) * scale);
    // Half of this, rounded down, is the width of both stripe and gap: 5 paints two pixels and
    // leaves two.
    const int32_t period = 2 + int32_t(random.Next() % 6);
    const bool across = (random.Next() & 1) != 0;
    const uint8_t r = uint8_t(random.Next()), g = uint8_t(random.Next()),
                  bl = uint8_t(random.Next());
    for (int32_t y = y0; y < std::min(h, y0 + sh); ++y)
      for (int32_t x = x0; x < std::min(w, x0 + sw); ++x)
        if (((across ? x : y) / std::max(period / 2, 1)) % 2 == 0) put(x, y, r, g, bl);
  }
  // A camera's softness (a small blur, rows then columns), then its grain.
  std::vector<uint8_t> row(size_t(w) * 3);
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* p = &rgb[3 * size_t(y) * size_t(w)];
    // The blur reads the left neighbour's old value, which the loop has already overwritten in
    // place, hence the copy. The weights are 1, 2, 1, and the 2 added rounds the quarter; the
    // first and last pixels stay as they are.
    std::memcpy(row.data(), p, row.size());
    for (int32_t x = 1; x + 1 < w; ++x)
      for (int c = 0; c < 3; ++c)
        p[3 * x + c] =
            uint8_t((row[3 * (x - 1) + c] + 2 * row[3 * x + c] + row[3 * (x + 1) + c] + 2) / 4);
  }
  // Holds the row above as it was before this pass. Each value is saved just before it is
  // overwritten, so one row of memory is enough.
  std::vector<uint8_t> above(size_t(w) * 3);
  for (size_t i = 0; i < above.size(); ++i) above[i] = rgb[i];
  for (int32_t y = 1; y + 1 < h; ++y) {
    uint8_t* p = &rgb[3 * size_t(y) * size_t(w)];
    const uint8_t* below = p + 3 * size_t(w);
    for (size_t i = 0; i < row.size(); ++i) {
      const uint8_t v = p[i];
      p[i] = uint8_t((above[i] + 2 * v + below[i] + 2) / 4);
      above[i] = v;
    }
  }
  for (int32_t y = 0; y < h; ++y) {
    TPixel* out = b.ScanLine(y);
    const uint8_t* p = &rgb[3 * size_t(y) * size_t(w)];
    for (int32_t x = 0; x < w; ++x, p += 3) {
      // One value for all three channels, so the grain changes brightness and not hue.
      const float grain = random.Signed() * 10;
      out[x] = TPixel(Clamp(p[0] + grain)) << 16 | TPixel(Clamp(p[1] + grain)) << 8 |
               TPixel(Clamp(p[2] + grain));
    }
  }
}

std::vector<unsigned char> EncodeJpeg(const TBitmap& b, int quality) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates and grows the buffer itself and leaves it to the caller to free; buffer and
  // size are final only after jpeg_finish_compress.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(b.Width());
  cinfo.image_height = JDIMENSION(b.Height());
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_EXT_BGRX;
  // The defaults depend on in_color_space, so that is set first. They also choose the 4:2:0 chroma
  // and a quality, so the wanted quality comes after.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row =
        reinterpret_cast<JSAMPROW>(const_cast<TPixel*>(b.ScanLine(int32_t(cinfo.next_scanline))));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<unsigned char> bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) throw std::runtime_error("cannot write " + path);
  const size_t n = std::fwrite(bytes.data(), 1, bytes.size(), f);
  // fclose is tested first so that it runs even after a short write; it also reports errors from
  // flushing the last buffered bytes.
  if (std::fclose(f) != 0 || n != bytes.size()) throw std::runtime_error("cannot write " + path);
}

std::vector<unsigned char> ReadFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) throw std::runtime_error("cannot read " + path);
  std::vector<unsigned char> bytes;
  unsigned char chunk[1 << 16];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + n);
  std::fclose(f);
  return bytes;
}

}  // namespace vx::bench
