// TBitmapGraphic: a graphic that is one opaque 32-bit bitmap (JPEG, BMP and PNG files).
#pragma once

#include "picture/Graphic.h"
#include "raster/Bitmap.h"

namespace vx {

class TBitmapGraphic : public TGraphic {
 public:
  TBitmapGraphic() = default;

  int32_t Width() const override { return FBitmap.Width(); }
  int32_t Height() const override { return FBitmap.Height(); }
  void Draw(TCanvas& canvas, const TRect& rect) const override;
  void LoadFromFile(const std::string& path) override;
  std::unique_ptr<TGraphic> Clone() const override;

  const TBitmap& Bitmap() const { return FBitmap; }
  // Direct access for drawing; call Modified() afterwards so that the holder hears of it.
  TBitmap& Bitmap() { return FBitmap; }
  void Modified() { Changed(); }

  void Assign(const TBitmap& source);
  void SetSize(int32_t width, int32_t height);

 private:
  TBitmap FBitmap;
};

}  // namespace vx
