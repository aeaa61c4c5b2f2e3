// libFuzzer target for the region builders and the platform's shape constructors.
//
// The builders get what an effect could pass them: picture sizes up to 16384, extents
// from 0 to twice the size, any kinds, any seed of the shared generator. The shape
// constructors and ExtCreateRegion get any values at all. Every region made must pass
// pixman's own consistency check. Sizes and coordinates are mostly small: a shape is
// scanned row by row, and one as tall as the largest picture takes seconds under the
// sanitizers, so large ones come now and then and the small ones, where the edge cases
// are, get most of the runs.
#include <fuzzer/FuzzedDataProvider.h>
#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "effects/RegionBuilders.h"
#include "raster/Random.h"
#include "raster/Region.h"

namespace {

constexpr int32_t kMaxSide = 16384;

void Check(vx::TRegion&& region) {
  if (region.IsNull()) return;
  if (!pixman_region32_selfcheck(region.Native())) std::abort();
}

// A side, radius or coordinate of up to `most`, mostly below 600.
int32_t Mostly(FuzzedDataProvider& in, int32_t least, int32_t most) {
  if (in.ConsumeIntegralInRange(0, 7) != 0)
    return in.ConsumeIntegralInRange<int32_t>(std::max(least, -600), std::min(most, 600));
  return in.ConsumeIntegralInRange<int32_t>(least, most);
}

// Mostly near the picture, sometimes anywhere: a shape far out of range is scanned over
// the whole window of rows, which is slow, so it comes less often.
int32_t AnyCoord(FuzzedDataProvider& in) {
  if (in.ConsumeIntegralInRange(0, 7) != 0) return in.ConsumeIntegralInRange(-4096, 4096);
  return in.ConsumeIntegral<int32_t>();
}

long double AnyAngle(FuzzedDataProvider& in) {
  // Now and then a value no style computes (infinite, not a number, huge).
  if (in.ConsumeBool()) return in.ConsumeFloatingPointInRange<double>(-8.0, 8.0);
  const uint64_t bits = in.ConsumeIntegral<uint64_t>();
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  vx::SetRandSeed(in.ConsumeIntegral<uint32_t>());
  switch (in.ConsumeIntegralInRange(0, 9)) {
    case 0:
    case 1:
    case 2: {
      const int builder = in.ConsumeIntegralInRange(0, 2);
      const int32_t W = Mostly(in, 0, kMaxSide);
      const int32_t H = Mostly(in, 0, kMaxSide);
      const int32_t ex = in.ConsumeIntegralInRange<int32_t>(0, 2 * W);
      const int32_t ey = in.ConsumeIntegralInRange<int32_t>(0, 2 * H);
      const int32_t kx = in.ConsumeIntegralInRange<int32_t>(-1, 6);
      const int32_t ky = in.ConsumeIntegralInRange<int32_t>(-1, 6);
      if (builder == 0) Check(vx::CreateBarsRgn(ex, ey, W, H, kx, ky));
      if (builder == 1) Check(vx::CreateShredsRgn(ex, ey, W, H, kx, ky));
      if (builder == 2) Check(vx::CreateSpeckleRgn(ex, ey, W, H, kx, ky));
      break;
    }
    case 3: {
      const int32_t cx = Mostly(in, -2 * kMaxSide, 2 * kMaxSide);
      const int32_t cy = Mostly(in, -2 * kMaxSide, 2 * kMaxSide);
      const int32_t radius = Mostly(in, 0, 2 * kMaxSide);
      const long double start = AnyAngle(in), end = AnyAngle(in);
      const int32_t n = in.ConsumeIntegralInRange<int32_t>(-2, 400);
      Check(vx::CreateSectorRgn(cx, cy, radius, start, end, n));
      break;
    }
    case 4: {
      std::vector<int32_t> coords(in.ConsumeIntegralInRange<size_t>(0, 65));
      for (int32_t& c : coords) c = Mostly(in, -2 * kMaxSide, 3 * kMaxSide);
      Check(vx::CreatePolyRgn(coords));
      break;
    }
    case 5: {
      const int32_t l = AnyCoord(in), t = AnyCoord(in), r = AnyCoord(in), b = AnyCoord(in);
      const int32_t cw = AnyCoord(in), ch = AnyCoord(in);
      Check(vx::CreateRoundRectRgn(l, t, r, b, cw, ch));
      break;
    }
    case 6: {
      const int32_t l = AnyCoord(in), t = AnyCoord(in), r = AnyCoord(in), b = AnyCoord(in);
      Check(vx::CreateEllipticRgn(l, t, r, b));
      break;
    }
    case 7: {
      std::vector<vx::TPoint> points(in.ConsumeIntegralInRange<size_t>(0, 40));
      const int mode = in.ConsumeIntegralInRange(0, 3);
      for (vx::TPoint& p : points) {
        p.X = AnyCoord(in);
        p.Y = AnyCoord(in);
      }
      Check(vx::CreatePolygonRgn(points.data(), int32_t(points.size()), mode));
      break;
    }
    case 8: {
      const int32_t l = AnyCoord(in), t = AnyCoord(in), r = AnyCoord(in), b = AnyCoord(in);
      Check(vx::CreateRectRgn(l, t, r, b));
      break;
    }
    default: {
      // A region-data block, with a size that may claim more or fewer bytes than given.
      const uint32_t slack = in.ConsumeIntegralInRange<uint32_t>(0, 64);
      const bool shorter = in.ConsumeBool();
      std::vector<uint8_t> block = in.ConsumeRemainingBytes<uint8_t>();
      const uint32_t size = uint32_t(block.size());
      Check(vx::ExtCreateRegion(nullptr, shorter ? (size > slack ? size - slack : 0) : size,
                                block.data()));
      break;
    }
  }
  return 0;
}
