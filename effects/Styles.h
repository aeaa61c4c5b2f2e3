// How an effect procedure of the style table is written: with the contract's parameter
// names, declared by the table (EffectTable.cpp) and defined in the file of its family.
#pragma once

#include "effects/VXEffect.h"

namespace vx {

// Declares or defines an effect procedure (TEffectProc) with the contract's parameter names.
#define VX_EFFECT(name)                                                                         \
  void name([[maybe_unused]] TBitmap& Screen, [[maybe_unused]] const TBitmap& Picture,          \
            [[maybe_unused]] int32_t W, [[maybe_unused]] int32_t H, [[maybe_unused]] int32_t X, \
            [[maybe_unused]] int32_t Y, [[maybe_unused]] uint8_t Progress)

// Declares or defines a one-pass composition (TComposeProc) with the same names.
#define VX_COMPOSE(name)                                                                        \
  void name([[maybe_unused]] TBitmap& Screen, [[maybe_unused]] const TBitmap& OldFrame,         \
            [[maybe_unused]] const TBitmap& Picture, [[maybe_unused]] int32_t W,                \
            [[maybe_unused]] int32_t H, [[maybe_unused]] int32_t X, [[maybe_unused]] int32_t Y, \
            [[maybe_unused]] uint8_t Progress)

}  // namespace vx
