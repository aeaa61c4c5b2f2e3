#include "tools/veloxa-render/RenderPictures.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <sys/stat.h>

#include <memory>

#include "picture/BitmapGraphic.h"
#include "picture/ImageFile.h"
#include "picture/MetafileGraphic.h"
#include "picture/Picture.h"
#include "raster/Errors.h"
#include "raster/Raster.h"

namespace vx {

namespace {

// Whether both names lead to one file; false when either cannot be looked at (reading it
// then says why).
bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  struct stat sa {
  }, sb{};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// A file the show reads by its extension goes through the kind registered for it; any
// other is taken for a raster picture, whose content tells its format. With a box, an
// opaque picture is prepared for it as the show prepares it.
void Read(TPicture& picture, const std::string& path, const std::optional<TFitBox>& fit) {
  if (fit && IsOpaquePictureFile(path)) {
    auto bitmap = std::make_unique<TBitmapGraphic>();
    LoadFittedImageFile(path, *fit, bitmap->Bitmap());
    picture.SetGraphic(std::move(bitmap));
  } else if (TPicture::SupportsExtension(FileExtension(path))) {
    picture.LoadFromFile(path);
  } else {
    auto bitmap = std::make_unique<TBitmapGraphic>();
    bitmap->LoadFromFile(path);
    picture.SetGraphic(std::move(bitmap));
  }
  if (picture.Graphic()->Empty())
    throw EInvalidGraphic("Cannot read picture \"" + path + "\": the picture has no size");
}

bool NeedsFonts(const TPicture& picture) {
  return dynamic_cast<const TMetafileGraphic*>(picture.Graphic()) != nullptr;
}

// The picture at its natural size over the colour, as the control makes its new picture.
// An opaque bitmap is handed over as it is, without a copy.
void DrawOver(TPicture& picture, TColor color, TBitmap& out) {
  if (auto* bitmap = dynamic_cast<TBitmapGraphic*>(picture.Graphic())) {
    out.Swap(bitmap->Bitmap());
    return;
  }
  out.SetSize(picture.Width(), picture.Height());
  out.Fill(ColorToPixel(color));
  Draw(out.Canvas(), 0, 0, *picture.Graphic());
}

// Text needs the font database of a GUI application; one without a display does.
std::unique_ptr<QGuiApplication> StartFonts() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
  static int argc = 3;
  static char arg0[] = "veloxa-render", arg1[] = "-platform", arg2[] = "offscreen";
  static char* argv[] = {arg0, arg1, arg2, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

void ReadRenderPictures(const std::string& from, const std::string& to, TBitmap& oldFrame,
                        TBitmap& picture, TColor color, const std::optional<TFitBox>& fit) {
  const bool once = SameFile(from, to);
  TPicture fromPicture, toPicture;
  if (!once) Read(fromPicture, from, fit);
  Read(toPicture, to, fit);
  std::unique_ptr<QGuiApplication> fonts;
  if (NeedsFonts(toPicture) || (!once && NeedsFonts(fromPicture))) fonts = StartFonts();

  DrawOver(toPicture, color, picture);
  const int32_t W = picture.Width(), H = picture.Height();
  if (once) {
    oldFrame.Assign(picture);
    return;
  }
  TBitmap old;
  DrawOver(fromPicture, color, old);
  // The old frame has the new picture's size; a FROM of another size is stretched to it.
  if (old.Width() == W && old.Height() == H) {
    oldFrame.Swap(old);
  } else {
    oldFrame.SetSize(W, H);
    StretchBlt(oldFrame, 0, 0, W, H, old, 0, 0, old.Width(), old.Height());
  }
}

}  // namespace vx
