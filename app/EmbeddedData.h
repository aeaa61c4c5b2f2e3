// The built-in pictures as the build compiled them in: JPEG files, byte for byte.
#pragma once

#include <span>

namespace vx {

// The 450 x 260 picture of the splash window.
std::span<const unsigned char> SplashJpeg();
// The 128 x 128 background tile of the main window's display.
std::span<const unsigned char> TileJpeg();

}  // namespace vx
