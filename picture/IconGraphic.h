// TIconGraphic: an icon, i.e. a picture with transparent parts. Of an icon file with
// several images it holds the largest; drawn, its transparent parts keep what the canvas
// held, so a picture drawn onto a coloured bitmap shows that colour through them.
#pragma once

#include "picture/Graphic.h"
#include "raster/Bitmap.h"

namespace vx {

class TIconGraphic : public TGraphic {
 public:
  TIconGraphic() = default;

  int32_t Width() const override { return FImage.Width(); }
  int32_t Height() const override { return FImage.Height(); }
  bool Transparent() const override { return true; }
  void Draw(TCanvas& canvas, const TRect& rect) const override;
  void LoadFromFile(const std::string& path) override;
  std::unique_ptr<TGraphic> Clone() const override;

  // The pixels with their opacity in the reserved byte, colours premultiplied by it.
  const TBitmap& Image() const { return FImage; }
  // Takes pixels in that form.
  void Assign(const TBitmap& image);

 private:
  TBitmap FImage;
};

}  // namespace vx
