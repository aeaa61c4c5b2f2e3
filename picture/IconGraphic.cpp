#include "picture/IconGraphic.h"

#include "picture/ImageFile.h"
#include "raster/Raster.h"

namespace vx {

void TIconGraphic::Draw(TCanvas& canvas, const TRect& rect) const {
  const int32_t w = FImage.Width(), h = FImage.Height();
  if (w == 0 || h == 0) return;
  AlphaBlend(canvas, rect.Left, rect.Top, rect.Width(), rect.Height(), FImage.Canvas(), 0, 0, w, h);
}

void TIconGraphic::LoadFromFile(const std::string& path) {
  // Read into a bitmap of our own first, so that a broken file leaves the content as it was.
  TBitmap loaded;
  LoadTransparentImageFile(path, loaded);
  FImage.Swap(loaded);
  Changed();
}

std::unique_ptr<TGraphic> TIconGraphic::Clone() const {
  auto copy = std::make_unique<TIconGraphic>();
  copy->FImage.Assign(FImage);
  return copy;
}

void TIconGraphic::Assign(const TBitmap& image) {
  FImage.Assign(image);
  Changed();
}

}  // namespace vx
