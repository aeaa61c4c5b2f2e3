// TGraphic: a picture of some kind (a bitmap, an icon, a metafile) that knows its size and
// draws itself onto a canvas, at its own size or stretched.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "raster/Bitmap.h"
#include "raster/Types.h"

namespace vx {

class TGraphic {
 public:
  TGraphic() = default;
  virtual ~TGraphic() = default;
  TGraphic(const TGraphic&) = delete;
  TGraphic& operator=(const TGraphic&) = delete;

  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  // A graphic without pixels to show.
  virtual bool Empty() const { return Width() <= 0 || Height() <= 0; }
  // True when drawing may leave some pixels of the canvas as they were (an icon's
  // transparent parts), so that whoever draws it must have painted underneath first.
  virtual bool Transparent() const { return false; }

  // Draws the graphic scaled onto `rect` of the canvas, inside the canvas's clip region;
  // parts the graphic leaves transparent keep what the canvas held.
  virtual void Draw(TCanvas& canvas, const TRect& rect) const = 0;

  // Replaces the content from a file; throws EInvalidGraphic (naming the file) and keeps
  // the old content when the file cannot be read.
  virtual void LoadFromFile(const std::string& path) = 0;

  virtual std::unique_ptr<TGraphic> Clone() const = 0;

  // Set by the picture that holds the graphic; called after every change of content.
  std::function<void()> OnChange;

 protected:
  void Changed() {
    if (OnChange) OnChange();
  }
};

// Draws the graphic at its own size with its top-left corner at (x, y).
void Draw(TCanvas& canvas, int32_t x, int32_t y, const TGraphic& graphic);
// Draws the graphic scaled to the rectangle.
void StretchDraw(TCanvas& canvas, const TRect& rect, const TGraphic& graphic);

}  // namespace vx
