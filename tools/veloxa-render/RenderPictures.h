// The two pictures of a render, read through the picture container the show reads them
// with and drawn as the control draws its new picture: at their natural size over the
// control's colour, so that what a picture leaves transparent (an icon's background, what
// a metafile draws nothing on) shows that colour.
#pragma once

#include <optional>
#include <string>

#include "picture/PictureFit.h"
#include "raster/Bitmap.h"
#include "raster/Types.h"

namespace vx {

// The colour pictures are drawn over: the control's default colour, the Base colour of the
// platform's own palette, which is white.
inline constexpr TColor kRenderColor = 0x00FFFFFF;

// Reads FROM into `oldFrame`, stretched to the size of TO when its own differs, and TO into
// `picture`; the file is read once when both name the same one. With a `fit` box, JPEG,
// BMP and PNG pictures are prepared for it as the slide show prepares them (PictureFit.h);
// others, and pictures that fit already, are read as they are. Pictures with text get the
// fonts of an offscreen GUI application, started here when none runs. Throws
// EInvalidGraphic naming a file that cannot be read or has no size.
void ReadRenderPictures(const std::string& from, const std::string& to, TBitmap& oldFrame,
                        TBitmap& picture, TColor color = kRenderColor,
                        const std::optional<TFitBox>& fit = std::nullopt);

}  // namespace vx
