// The pictures built into the program, decoded into picture containers.
#pragma once

#include "picture/Picture.h"

namespace vx {

// Puts the splash picture (450 x 260) into `picture`.
void LoadSplashPicture(TPicture& picture);
// Puts the background tile (128 x 128) into `picture`.
void LoadTilePicture(TPicture& picture);

}  // namespace vx
