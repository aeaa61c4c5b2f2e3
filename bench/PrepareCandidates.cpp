/*
 * Puts several ways of shrinking a JPEG behind one function signature, so that they can be run and
 * compared alike. Most are built from two halves: a decoder that fills the bitmap and works out
 * the fitted size, and a reducer that replaces the bitmap with one of that size. The templates
 * Scaled and Full join the halves, while Module and Vips go from bytes to picture in their own
 * way. Candidates lists them all, and FindCandidate looks one up by name.
 */
#include "bench/PrepareCandidates.h"

// Before Qt, whose "signals" keyword glib's headers use as a name.
#ifdef VX_BENCH_VIPS
#include <vips/vips.h>
#endif

#include <QImage>

#include <pixman.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "picture/ImageFile.h"
#include "raster/Raster.h"

namespace vx::bench {

namespace {

// Decodes with DCT scaling at the smallest scale not below the fitted size; `target` gets
// that size.
void DecodeForBox(const std::vector<unsigned char>& jpeg, const TFitBox& box, TBitmap& out,
                  TPictureSize& target) {
  // The fitted size is computed in the callback, from the dimensions the decoder passes, and goes
  // two ways: back to the decoder and, through `target`, to the reducer that runs next.
  DecodeJpeg(jpeg.data(), jpeg.size(), "bench.jpg", out, [&](int32_t w, int32_t h) {
    target = FitSize(w, h, box);
    return target;
  });
}

void DecodeFull(const std::vector<unsigned char>& jpeg, const TFitBox& box, TBitmap& out,
                TPictureSize& target) {
  // The fitted size comes from the decoded bitmap, so it can be computed only after the decode.
  DecodeJpeg(jpeg.data(), jpeg.size(), "bench.jpg", out);
  target = FitSize(out.Width(), out.Height(), box);
}

// What the display does today: pixel centres sampled.
void Nearest(TBitmap& picture, TPictureSize t) {
  TBitmap out(t.Width, t.Height);
  StretchBlt(out, 0, 0, t.Width, t.Height, picture, 0, 0, picture.Width(), picture.Height());
  picture.Swap(out);
}

// Qt's smooth scaling: area averaging (rounding down), on Qt's thread pool for a large
// picture.
void QtSmooth(TBitmap& picture, TPictureSize t) {
  // The view wraps the bitmap's own pixels without copying them, so the picture must stay
  // unchanged until scaled() has returned; the swap comes last.
  const QImage view(reinterpret_cast<const uchar*>(picture.Bits()), picture.Width(),
                    picture.Height(), qsizetype(picture.Width()) * 4, QImage::Format_RGB32);
  const QImage reduced =
      view.scaled(t.Width, t.Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  TBitmap out(t.Width, t.Height);
  for (int32_t y = 0; y < t.Height; ++y) {
    const auto* from = reinterpret_cast<const TPixel*>(reduced.constScanLine(y));
    TPixel* to = out.ScanLine(y);
    // Qt keeps 0xFF in the top byte of an RGB32 pixel; the mask sets it to zero.
    for (int32_t x = 0; x < t.Width; ++x) to[x] = from[x] & 0x00FFFFFFu;
  }
  picture.Swap(out);
}

// The module's own area averaging.
void Area(TBitmap& picture, TPictureSize t) {
  ReducePicture(picture, t.Width, t.Height);
}

// Both pixman images work directly on the bitmaps' memory, so the result lands in `out` without
// another copy. The kernel is a parameter because the Lanczos and box candidates differ in nothing
// else.
void Pixman(TBitmap& picture, TPictureSize t, pixman_kernel_t sample) {
  TBitmap out(t.Width, t.Height);
  pixman_image_t* from = pixman_image_create_bits(
      PIXMAN_x8r8g8b8, picture.Width(), picture.Height(), picture.Bits(), picture.Width() * 4);
  pixman_image_t* to =
      pixman_image_create_bits(PIXMAN_x8r8g8b8, t.Width, t.Height, out.Bits(), t.Width * 4);
  // pixman's transform leads from the new picture back to the old one, so shrinking has factors
  // above 1: 6000 pixels to 1500 gives 4.
  const double sx = double(picture.Width()) / t.Width, sy = double(picture.Height()) / t.Height;
  pixman_transform_t transform;
  pixman_transform_init_scale(&transform, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy));
  pixman_image_set_transform(from, &transform);
  int n = 0;
  // A box reconstruction sampled by the kernel over each new pixel, as cairo does it.
  pixman_fixed_t* params = pixman_filter_create_separable_convolution(
      &n, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy), PIXMAN_KERNEL_BOX,
      PIXMAN_KERNEL_BOX, sample, sample, 4, 4);
  pixman_image_set_filter(from, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n);
  // pixman_image_set_filter has made its own copy of the parameters, so they can go already.
  std::free(params);
  // Near the border the kernel reaches outside the picture. Repeating the edge pixels there keeps
  // the border from mixing with transparent black and turning dark.
  pixman_image_set_repeat(from, PIXMAN_REPEAT_PAD);
  pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, t.Width, t.Height);
  // This releases only pixman's descriptions of the images; the pixels belong to the bitmaps.
  pixman_image_unref(from);
  pixman_image_unref(to);
  for (int32_t y = 0; y < out.Height(); ++y) {
    TPixel* row = out.ScanLine(y);
    for (int32_t x = 0; x < out.Width(); ++x) row[x] &= 0x00FFFFFFu;
  }
  picture.Swap(out);
}

// Fixes the kernel so that the function has the TReduce signature and can be a template argument.
void PixmanLanczos(TBitmap& picture, TPictureSize t) {
  Pixman(picture, t, PIXMAN_KERNEL_LANCZOS3);
}

void PixmanBox(TBitmap& picture, TPictureSize t) {
  Pixman(picture, t, PIXMAN_KERNEL_BOX);
}

// The reducer is a template argument, not a parameter, so that each instance is a plain function
// whose address fits TCandidate::Prepare.
template <TReduce reduce>
void Scaled(const std::vector<unsigned char>& jpeg, const TFitBox& box, TBitmap& out) {
  TPictureSize t;
  DecodeForBox(jpeg, box, out, t);
  reduce(out, t);
}

// Like Scaled, but the reducer gets the picture at its full size and does all of the shrinking.
template <TReduce reduce>
void Full(const std::vector<unsigned char>& jpeg, const TFitBox& box, TBitmap& out) {
  TPictureSize t;
  DecodeFull(jpeg, box, out, t);
  reduce(out, t);
}

// The module itself, as the show will call it.
void Module(const std::vector<unsigned char>& jpeg, const TFitBox& box, TBitmap& out) {
  LoadFittedImageFromBytes(jpeg.data(), jpeg.size(), "bench.jpg", box, out);
}

#ifdef VX_BENCH_VIPS
// libvips's thumbnail: shrink-on-load, the orientation, a Lanczos-3 reduction.
void Vips(const std::vector<unsigned char>& jpeg, const TFitBox& box, TBitmap& out) {
  // Started once, on the first call. A failed start is remembered too, and each later call throws
  // again.
  static const bool started = VIPS_INIT("prepare") == 0;
  if (!started) throw std::runtime_error("libvips did not start");
  VipsImage* image = nullptr;
  // VIPS_SIZE_DOWN never enlarges a picture smaller than the box. The options are a variable
  // argument list, which the final null ends.
  if (vips_thumbnail_buffer(const_cast<unsigned char*>(jpeg.data()), jpeg.size(), &image, box.Width,
                            "height", box.Height, "size", VIPS_SIZE_DOWN, nullptr) != 0)
    throw std::runtime_error(vips_error_buffer());
  size_t size = 0;
  // The pixels are a separate block that g_free releases, so the image can be dropped before they
  // are read.
  auto* rgb = static_cast<unsigned char*>(vips_image_write_to_memory(image, &size));
  const int w = vips_image_get_width(image), h = vips_image_get_height(image);
  const int bands = vips_image_get_bands(image);
  g_object_unref(image);
  if (rgb == nullptr || bands < 3) throw std::runtime_error("libvips gave no RGB picture");
  out.SetSize(w, h);
  const unsigned char* p = rgb;
  for (int y = 0; y < h; ++y) {
    TPixel* row = out.ScanLine(y);
    // Stepping by the number of bands passes over a fourth one, such as alpha.
    for (int x = 0; x < w; ++x, p += bands) row[x] = TPixel(p[0]) << 16 | TPixel(p[1]) << 8 | p[2];
  }
  g_free(rgb);
}
#endif

}  // namespace

// The table is built on the first call and lasts until the program ends, so pointers into it stay
// valid. Code that times Reduce alone must pass over entries where it is null.
const std::vector<TCandidate>& Candidates() {
  static const std::vector<TCandidate> all = {
      {"nearest", "full decode, pixel centres sampled (the display today)", Full<Nearest>, Nearest},
#ifdef VX_BENCH_VIPS
      {"vips", "libvips thumbnail (shrink-on-load, Lanczos 3)", Vips, nullptr},
#endif
      {"pixman-lanczos", "DCT-scaled decode, pixman separable Lanczos 3", Scaled<PixmanLanczos>,
       PixmanLanczos},
      {"pixman-box", "DCT-scaled decode, pixman separable box", Scaled<PixmanBox>, PixmanBox},
      {"qt-smooth", "DCT-scaled decode, Qt smooth scaling", Scaled<QtSmooth>, QtSmooth},
      {"qt-smooth-full", "full decode, Qt smooth scaling", Full<QtSmooth>, QtSmooth},
      {"area", "DCT-scaled decode, area averaging (LoadFittedImageFromBytes)", Module, Area},
      {"area-full", "full decode, our own area averaging", Full<Area>, Area},
  };
  return all;
}

// The name must match exactly. An unknown one gives null, and so does "vips" in a build without
// libvips.
const TCandidate* FindCandidate(const std::string& name) {
  for (const TCandidate& c : Candidates())
    if (name == c.Name) return &c;
  return nullptr;
}

}  // namespace vx::bench
