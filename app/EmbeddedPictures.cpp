/*
 * Decodes the JPEG bytes built into the program and puts the result into the caller's picture.
 */
#include "app/EmbeddedPictures.h"

#include <span>

#include "app/EmbeddedData.h"
#include "picture/ImageFile.h"

namespace vx {

namespace {

void Load(TPicture& picture, std::span<const unsigned char> jpeg, const char* name) {
  TBitmap bitmap;
  // `picture` stays as it was until decoding has returned.
  DecodeJpeg(jpeg.data(), jpeg.size(), name, bitmap);
  picture.Bitmap().Assign(bitmap);
}

}  // namespace

void LoadSplashPicture(TPicture& picture) {
  Load(picture, SplashJpeg(), "the built-in splash picture");
}

void LoadTilePicture(TPicture& picture) {
  Load(picture, TileJpeg(), "the built-in background tile");
}

}  // namespace vx
