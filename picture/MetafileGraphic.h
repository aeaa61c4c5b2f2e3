// TMetafileGraphic: a WMF or EMF picture in the picture container. Drawn, it plays its
// records scaled to the rectangle; what the records leave undrawn keeps what the canvas
// held, so whoever draws it paints the background first.
#pragma once

#include "picture/Graphic.h"
#include "picture/metafile/Metafile.h"

namespace vx {

class TMetafileGraphic : public TGraphic {
 public:
  TMetafileGraphic() = default;

  int32_t Width() const override { return FMetafile.Width(); }
  int32_t Height() const override { return FMetafile.Height(); }
  bool Empty() const override { return FMetafile.Empty(); }
  bool Transparent() const override { return true; }
  void Draw(TCanvas& canvas, const TRect& rect) const override;
  void LoadFromFile(const std::string& path) override;
  std::unique_ptr<TGraphic> Clone() const override;

  const TMetafile& Metafile() const { return FMetafile; }

 private:
  TMetafile FMetafile;
};

}  // namespace vx
