// Draws the sample pictures that ship with the program and writes them as JPEG files.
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

double Clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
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
  if (u > 0.45) c = Mix(c, {0.95, 0.95, 0.75}, 0.5 * (1 - Smooth(0.0, 0.06 + 0.1 * (u - 0.45), beam)));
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
    const TRgb petal = i % 3 == 0 ? TRgb{0.95, 0.55, 0.70} : i % 3 == 1 ? TRgb{1.0, 0.80, 0.85} : TRgb{0.98, 0.95, 0.60};
    c = Mix(c, petal, 0.85 * (1 - Smooth(rad * 0.8, rad, d)));
  }
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_samples OUTDIR\n");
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
