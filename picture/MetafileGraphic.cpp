#include "picture/MetafileGraphic.h"

namespace vx {

void TMetafileGraphic::Draw(TCanvas& canvas, const TRect& rect) const {
  if (FMetafile.Empty() || rect.IsEmpty()) return;
  StretchDrawMetafile(canvas.Bitmap(), rect, FMetafile);
}

void TMetafileGraphic::LoadFromFile(const std::string& path) {
  // A file that cannot be read throws before the content is touched.
  FMetafile = TMetafile::FromFile(path);
  Changed();
}

std::unique_ptr<TGraphic> TMetafileGraphic::Clone() const {
  auto copy = std::make_unique<TMetafileGraphic>();
  copy->FMetafile = FMetafile;  // the records are shared, never changed
  return copy;
}

}  // namespace vx
