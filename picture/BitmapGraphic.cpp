#include "picture/BitmapGraphic.h"

#include "picture/ImageFile.h"
#include "raster/Raster.h"

namespace vx {

void TBitmapGraphic::Draw(TCanvas& canvas, const TRect& rect) const {
  const int32_t w = FBitmap.Width(), h = FBitmap.Height();
  if (w == 0 || h == 0) return;
  if (rect.Width() == w && rect.Height() == h)
    BitBlt(canvas, rect.Left, rect.Top, w, h, FBitmap.Canvas(), 0, 0, SRCCOPY);
  else
    StretchBlt(canvas, rect.Left, rect.Top, rect.Width(), rect.Height(), FBitmap.Canvas(), 0, 0, w,
               h, SRCCOPY);
}

void TBitmapGraphic::LoadFromFile(const std::string& path) {
  // Read into a bitmap of our own first, so that a broken file leaves the content as it was.
  TBitmap loaded;
  LoadImageFile(path, loaded);
  FBitmap.Swap(loaded);
  Changed();
}

std::unique_ptr<TGraphic> TBitmapGraphic::Clone() const {
  auto copy = std::make_unique<TBitmapGraphic>();
  copy->FBitmap.Assign(FBitmap);
  return copy;
}

void TBitmapGraphic::Assign(const TBitmap& source) {
  FBitmap.Assign(source);
  Changed();
}

void TBitmapGraphic::SetSize(int32_t width, int32_t height) {
  FBitmap.SetSize(width, height);
  Changed();
}

}  // namespace vx
