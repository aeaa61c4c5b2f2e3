// Draws the sample pictures that ship with the program and the pictures built into the
// application (the splash picture and the background tile), and writes them as JPEG files.
// Every picture is computed here, so the project carries no image files of its own.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

struct TRgb {
  double R, G, B;
};

TRgb Mix(TRgb a, TRgb b, double t) {
  return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}

double Clamp01(double v) {
  return v < 0 ? 0 : v > 1 ? 1 : v;
}
double Smooth(double e0, double e1, double x) {
  const double t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

using TShader = std::function<TRgb(double u, double v, double aspect)>;

bool WriteJpeg(const std::string& path, int w, int h, const TShader& shade) {
  std::vector<unsigned char> rgb(size_t(w) * h * 3);
  const double aspect = double(w) / h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const TRgb c = shade((x + 0.5) / w, (y + 0.5) / h, aspect);
      unsigned char* p = &rgb[(size_t(y) * w + x) * 3];
      p[0] = (unsigned char)std::lround(Clamp01(c.R) * 255);
      p[1] = (unsigned char)std::lround(Clamp01(c.G) * 255);
      p[2] = (unsigned char)std::lround(Clamp01(c.B) * 255);
    }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::perror(path.c_str());
    return false;
  }
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = JDIMENSION(w);
  cinfo.image_height = JDIMENSION(h);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = &rgb[size_t(cinfo.next_scanline) * w * 3];
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return std::fclose(f) == 0;
}

// Hills under an evening sky with a low sun.
TRgb Dusk(double u, double v, double aspect) {
  TRgb sky = Mix({0.10, 0.12, 0.35}, {0.98, 0.55, 0.30}, Smooth(0.0, 0.75, v));
  const double dx = (u - 0.68) * aspect, dy = v - 0.52;
  const double d = std::sqrt(dx * dx + dy * dy);
  sky = Mix(sky, {1.0, 0.93, 0.70}, 1 - Smooth(0.07, 0.09, d));
  sky = Mix(sky, {1.0, 0.75, 0.45}, 0.35 * (1 - Smooth(0.09, 0.35, d)));
  const double far = 0.62 + 0.05 * std::sin(u * 9.0) + 0.03 * std::sin(u * 23.0 + 1.0);
  const double near = 0.74 + 0.06 * std::sin(u * 5.0 + 2.0) + 0.02 * std::sin(u * 31.0);
  if (v > near) return Mix({0.10, 0.22, 0.12}, {0.03, 0.08, 0.05}, Smooth(near, 1.0, v));
  if (v > far) return Mix({0.32, 0.25, 0.40}, {0.20, 0.18, 0.30}, Smooth(far, near, v));
  return sky;
}

// Rings of colour spreading over dark water.
TRgb Ripples(double u, double v, double aspect) {
  const double x = (u - 0.5) * aspect, y = v - 0.5;
  const double r = std::sqrt(x * x + y * y);
  const double a = std::atan2(y, x);
  const double wave = 0.5 + 0.5 * std::sin(r * 60.0 - a * 3.0);
  TRgb base = Mix({0.02, 0.10, 0.20}, {0.05, 0.45, 0.55}, wave * (1 - Smooth(0.2, 0.8, r)));
  return Mix(base, {0.95, 0.85, 0.40}, 0.6 * (1 - Smooth(0.0, 0.12, r)));
}

// Bold stripes and a tilted checkerboard, good for seeing where pixels went.
TRgb Pattern(double u, double v, double aspect) {
  const double x = u * aspect * 8, y = v * 8;
  const double rx = 0.8 * x + 0.6 * y, ry = -0.6 * x + 0.8 * y;
  const bool check = (int(std::floor(rx)) + int(std::floor(ry))) % 2 == 0;
  const TRgb a = Mix({0.90, 0.20, 0.25}, {0.20, 0.30, 0.90}, u);
  const TRgb b = Mix({0.98, 0.90, 0.30}, {0.20, 0.80, 0.50}, v);
  return check ? a : b;
}

// A tall picture: a lighthouse beam over a night sea.
TRgb Lighthouse(double u, double v, double aspect) {
  TRgb c = Mix({0.02, 0.03, 0.10}, {0.10, 0.15, 0.35}, v);
  const double beam = std::abs((v - 0.35) - (u - 0.45) * 0.35 * aspect);
  if (u > 0.45)
    c = Mix(c, {0.95, 0.95, 0.75}, 0.5 * (1 - Smooth(0.0, 0.06 + 0.1 * (u - 0.45), beam)));
  if (std::abs(u - 0.45) < 0.04 && v > 0.35 && v < 0.75)
    c = (int((v - 0.35) * 20) % 2 == 0) ? TRgb{0.85, 0.15, 0.15} : TRgb{0.95, 0.95, 0.95};
  if (v > 0.75) c = Mix({0.05, 0.12, 0.25}, {0.01, 0.04, 0.08}, Smooth(0.75, 1.0, v));
  return c;
}

// Soft overlapping discs in spring colours.
TRgb Blossoms(double u, double v, double aspect) {
  TRgb c = Mix({0.85, 0.92, 0.80}, {0.55, 0.75, 0.55}, v);
  for (int i = 0; i < 14; ++i) {
    const double cx = std::fmod(0.13 + i * 0.377, 1.0), cy = std::fmod(0.21 + i * 0.611, 1.0);
    const double rad = 0.05 + 0.03 * ((i * 7) % 5);
    const double dx = (u - cx) * aspect, dy = v - cy;
    const double d = std::sqrt(dx * dx + dy * dy);
    const TRgb petal = i % 3 == 0   ? TRgb{0.95, 0.55, 0.70}
                       : i % 3 == 1 ? TRgb{1.0, 0.80, 0.85}
                                    : TRgb{0.98, 0.95, 0.60};
    c = Mix(c, petal, 0.85 * (1 - Smooth(rad * 0.8, rad, d)));
  }
  return c;
}

// The letters of the program's name on a 5 x 7 grid, one string per row.
struct TGlyph {
  char Letter;
  const char* Rows[7];
};
constexpr TGlyph kGlyphs[] = {
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'C', {".####", "#....", "#....", "#....", "#....", "#....", ".####"}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'V', {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
};

bool GlyphCell(char letter, int col, int row) {
  for (const TGlyph& g : kGlyphs)
    if (g.Letter == letter) return g.Rows[row][col] == '#';
  return false;
}

// Coverage (0 … 1) of a word set in the grid font, each pixel sampled 4 x 4 times so that
// the edges come out smooth. (x, y) is in cell units from the
// word's top-left corner.
double WordCoverage(const std::string& word, double x, double y, double pixel) {
  int inside = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx) {
      const double px = x + (sx + 0.5) / 4 * pixel - pixel / 2;
      const double py = y + (sy + 0.5) / 4 * pixel - pixel / 2;
      if (px < 0 || py < 0 || py >= 7) continue;
      const int letter = int(px / 6), col = int(px) - letter * 6, row = int(py);
      inside += letter < int(word.size()) && col < 5 && GlyphCell(word[size_t(letter)], col, row);
    }
  return inside / 16.0;
}

// The splash picture: the program's name over sliding panels of an evening sky.
TRgb Splash(double u, double v, double aspect) {
  TRgb c = Mix({0.07, 0.08, 0.22}, {0.55, 0.20, 0.45}, Smooth(0.0, 1.0, v * 0.8 + u * 0.2));
  c = Mix(c, {0.98, 0.62, 0.32},
          0.55 * Smooth(0.55, 1.0, v) * (1 - Smooth(0.0, 0.9, std::abs(u - 0.7))));
  // Translucent diagonal panels, as if caught in the middle of a transition.
  for (int i = 0; i < 5; ++i) {
    const double edge = (u * aspect + v * 0.55) - (0.35 + i * 0.34);
    if (edge > 0 && edge < 0.16) c = Mix(c, {1.0, 1.0, 1.0}, 0.06 + 0.02 * i);
  }
  // The name, centred a little above the middle, with a soft shadow.
  const double cell = 7.0 / 260.0, x0 = (aspect - 47 * cell) / 2, y0 = 0.36;
  const double x = (u * aspect - x0) / cell, y = (v - y0) / cell;
  const double pixel = 1.0 / 260.0 / cell;
  const double shadow = WordCoverage("PICTAVIA", x - 0.35, y - 0.35, pixel * 3);
  c = Mix(c, {0.02, 0.02, 0.08}, 0.45 * shadow);
  c = Mix(c, {1.0, 0.96, 0.88}, WordCoverage("PICTAVIA", x, y, pixel));
  // A thin rule under the name.
  if (std::abs(v - 0.68) < 0.004 && std::abs(u * aspect - aspect / 2) < 47 * cell / 2)
    c = Mix(c, {1.0, 0.85, 0.60}, 0.8);
  return c;
}

// The background tile: a quiet dark weave whose edges meet when tiled.
TRgb Tile(double u, double v, double /*aspect*/) {
  constexpr double kTwoPi = 6.283185307179586;
  const double a = std::cos(kTwoPi * 2 * (u + v)), b = std::cos(kTwoPi * 2 * (u - v));
  const double weave = 0.5 + 0.25 * (a + b);
  const double grain = 0.5 + 0.5 * std::sin(kTwoPi * 8 * u) * std::sin(kTwoPi * 8 * v);
  const double t = 0.75 * weave + 0.25 * grain;
  return Mix({0.09, 0.10, 0.13}, {0.17, 0.18, 0.23}, t);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--embedded") {
    const std::string dir = argv[2];
    bool ok = WriteJpeg(dir + "/splash.jpg", 450, 260, Splash);
    ok &= WriteJpeg(dir + "/tile.jpg", 128, 128, Tile);
    return ok ? 0 : 1;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_samples OUTDIR | make_samples --embedded OUTDIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = true;
  ok &= WriteJpeg(dir + "/01-dusk.jpg", 800, 600, Dusk);
  ok &= WriteJpeg(dir + "/02-ripples.jpg", 800, 600, Ripples);
  ok &= WriteJpeg(dir + "/03-pattern.jpg", 800, 600, Pattern);
  ok &= WriteJpeg(dir + "/04-lighthouse.jpg", 480, 640, Lighthouse);
  ok &= WriteJpeg(dir + "/05-blossoms.jpg", 960, 540, Blossoms);
  return ok ? 0 : 1;
}
