// The effect procedures of the style table, one block per family of styles.
#pragma once

#include "effects/VXEffect.h"

namespace vx {

// Declares or defines an effect procedure with the contract's parameter names.
#define VX_EFFECT(name)                                                                         \
  void name([[maybe_unused]] TBitmap& Screen, [[maybe_unused]] const TBitmap& Picture,          \
            [[maybe_unused]] int32_t W, [[maybe_unused]] int32_t H, [[maybe_unused]] int32_t X, \
            [[maybe_unused]] int32_t Y, [[maybe_unused]] uint8_t Progress)

// Expand, slide, reveal, unroll and build-up styles along one axis, 1–34.
VX_EFFECT(ExpandFromRight);
VX_EFFECT(ExpandFromLeft);
VX_EFFECT(SlideInFromRight);
VX_EFFECT(SlideInFromLeft);
VX_EFFECT(RevealFromLeft);
VX_EFFECT(RevealFromRight);
VX_EFFECT(ExpandInFromRight);
VX_EFFECT(ExpandInFromLeft);
VX_EFFECT(ExpandInToMiddle);
VX_EFFECT(ExpandOutFromMiddle);
VX_EFFECT(RevealOutFromMiddle);
VX_EFFECT(RevealInFromSides);
VX_EFFECT(ExpandInFromSides);
VX_EFFECT(UnrollFromLeft);
VX_EFFECT(UnrollFromRight);
VX_EFFECT(BuildUpFromRight);
VX_EFFECT(BuildUpFromLeft);
VX_EFFECT(ExpandFromBottom);
VX_EFFECT(ExpandFromTop);
VX_EFFECT(SlideInFromBottom);
VX_EFFECT(SlideInFromTop);
VX_EFFECT(RevealFromTop);
VX_EFFECT(RevealFromBottom);
VX_EFFECT(ExpandInFromBottom);
VX_EFFECT(ExpandInFromTop);
VX_EFFECT(ExpandInToMiddleHoriz);
VX_EFFECT(ExpandOutFromMiddleHoriz);
VX_EFFECT(RevealFromMiddleHoriz);
VX_EFFECT(SlideInFromTopBottom);
VX_EFFECT(ExpandInFromTopBottom);
VX_EFFECT(UnrollFromTop);
VX_EFFECT(UnrollFromBottom);
VX_EFFECT(BuildUpFromBottom);
VX_EFFECT(BuildUpFromTop);

// Corner and centre styles, 35–57.
VX_EFFECT(ExpandFromBottomRight);
VX_EFFECT(ExpandFromTopRight);
VX_EFFECT(ExpandFromTopLeft);
VX_EFFECT(ExpandFromBottomLeft);
VX_EFFECT(SlideInFromBottomRight);
VX_EFFECT(SlideInFromTopRight);
VX_EFFECT(SlideInFromTopLeft);
VX_EFFECT(SlideInFromBottomLeft);
VX_EFFECT(RevealFromTopLeft);
VX_EFFECT(RevealFromBottomLeft);
VX_EFFECT(RevealFromBottomRight);
VX_EFFECT(RevealFromTopRight);
VX_EFFECT(AppearAndContractToTopLeft);
VX_EFFECT(AppearAndContractToBottomLeft);
VX_EFFECT(AppearAndContractToBottomRight);
VX_EFFECT(AppearAndContractToTopRight);
VX_EFFECT(AppearAndContractToMiddle);
VX_EFFECT(ExpandOutFromCentre);
VX_EFFECT(RevealOutFromCentre);
VX_EFFECT(RevealInToCentre);
VX_EFFECT(QuartersRevealInToMiddle);
VX_EFFECT(QuartersExpandToMiddle);
VX_EFFECT(QuartersSlideInToMiddle);

// Curved reveals, bars and uneven shreds, 58–83 and 100–109.
VX_EFFECT(CurvedRevealFromLeft);
VX_EFFECT(CurvedRevealFromRight);
VX_EFFECT(BarsInFromRight);
VX_EFFECT(BarsInFromLeft);
VX_EFFECT(BarsLeftThenRight);
VX_EFFECT(BarsRightThenLeft);
VX_EFFECT(BarsFromBothSides);
VX_EFFECT(UnevenShredFromRight);
VX_EFFECT(UnevenShredFromLeft);
VX_EFFECT(UnevenShredOutFromMiddleHoriz);
VX_EFFECT(UnevenShredInToMiddleHoriz);
VX_EFFECT(CurvedRevealFromTop);
VX_EFFECT(CurvedRevealFromBottom);
VX_EFFECT(BarsFromBottom);
VX_EFFECT(BarsFromTop);
VX_EFFECT(BarsTopThenBottom);
VX_EFFECT(BarsBottomThenTop);
VX_EFFECT(BarsFromTopAndBottom);
VX_EFFECT(UnevenShredFromBottom);
VX_EFFECT(UnevenShredFromTop);
VX_EFFECT(UnevenShredFromHorizon);
VX_EFFECT(UnevenShredInToHorizon);
VX_EFFECT(CurvedRevealFromTopLeft);
VX_EFFECT(CurvedRevealFromTopRight);
VX_EFFECT(CurvedRevealFromBottomLeft);
VX_EFFECT(CurvedRevealFromBottomRight);
VX_EFFECT(UnevenShredFromBottomAndRight);
VX_EFFECT(UnevenShredFromTopAndRight);
VX_EFFECT(UnevenShredFromBottomAndLeft);
VX_EFFECT(UnevenShredFromTopAndLeft);
VX_EFFECT(UnevenShredFromHorizAndRight);
VX_EFFECT(UnevenShredFromHorizAndLeft);
VX_EFFECT(UnevenShredFromBottomAndVertMiddle);
VX_EFFECT(UnevenShredFromTopAndVertMiddle);
VX_EFFECT(UnevenShredFromCentre);
VX_EFFECT(UnevenShredToCentre);

// Elliptic, criss-cross, diagonal and starburst styles, 84–99 and 110–118.
VX_EFFECT(EllipticRevealOutFromCentre);
VX_EFFECT(EllipticRevealInToCentre);
VX_EFFECT(CrissCrossRevealFromBottomRight);
VX_EFFECT(CrissCrossRevealFromTopRight);
VX_EFFECT(CrissCrossRevealFromBottomLeft);
VX_EFFECT(CrissCrossRevealFromTopLeft);
VX_EFFECT(CrissCrossRevealBounceFromTopLeft);
VX_EFFECT(CrissCrossRevealBounceFromBottomLeft);
VX_EFFECT(CrissCrossRevealBounceFromTopRight);
VX_EFFECT(CrissCrossRevealBounceFromBottomRight);
VX_EFFECT(CrissCrossRevealFromRightTopAndBottom);
VX_EFFECT(CrissCrossRevealFromLeftTopAndBottom);
VX_EFFECT(CrissCrossRevealFromLeftRightAndBottom);
VX_EFFECT(CrissCrossRevealFromLeftRightAndTop);
VX_EFFECT(CrissCrossRevealFromTopLeftRightAndBottom);
VX_EFFECT(CrissCrossRevealFromBottomLeftTopRight);
VX_EFFECT(RevealDiagonalFromTopLeft);
VX_EFFECT(RevealDiagonalFromTopRight);
VX_EFFECT(RevealDiagonalFromBottomLeft);
VX_EFFECT(RevealDiagonalFromBottomRight);
VX_EFFECT(DiagonalSweepFromTopLeftBottomRightAnticlockwise);
VX_EFFECT(DiagonalSweepFromTopLeftBottomRightClockwise);
VX_EFFECT(StarburstClockwiseFromCenter);
VX_EFFECT(StarburstAnticlockwiseFromCenter);
VX_EFFECT(TriangularShred);

// Polygon reveals: V, bow tie, diagonal cross, zigzag, diamond and diagonal box, 154–167.
VX_EFFECT(RevealVFromLeft);
VX_EFFECT(RevealVFromRight);
VX_EFFECT(RevealVFromTop);
VX_EFFECT(RevealVFromBottom);
VX_EFFECT(BowTieHorizontal);
VX_EFFECT(BowTieVertical);
VX_EFFECT(DiagonalCrossIn);
VX_EFFECT(DiagonalCrossOut);
VX_EFFECT(ZigzagHorizontal);
VX_EFFECT(ZigzagVertical);
VX_EFFECT(DiamondShred);
VX_EFFECT(RevealDiamondOutFromCentre);
VX_EFFECT(RevealDiamondInToCentre);
VX_EFFECT(DiagonalBoxOut);

// Random bars: whole rows or columns in an order fixed for the transition, 170–171.
VX_EFFECT(RandomBarsHorizontal);
VX_EFFECT(RandomBarsVertical);

// Pixel arithmetic and random pieces: fade, speckles, random squares, pixelate, dissolve
// and channel mix, 119, 124–128, 168, 169 and 172.
VX_EFFECT(Fade);
VX_EFFECT(SpeckleAppearFromRight);
VX_EFFECT(SpeckleAppearFromLeft);
VX_EFFECT(SpeckleAppearFromBottom);
VX_EFFECT(SpeckleAppearFromTop);
VX_EFFECT(RandomSquaresAppear);
VX_EFFECT(Pixelate);
VX_EFFECT(Dissolve);
VX_EFFECT(ChannelMix);

// Pivot and push styles, 120–123 and 129–136.
VX_EFFECT(PivotFromTopLeft);
VX_EFFECT(PivotFromBottomLeft);
VX_EFFECT(PivotFromTopRight);
VX_EFFECT(PivotFromBottomRight);
VX_EFFECT(PushRight);
VX_EFFECT(PushLeft);
VX_EFFECT(PushAndSqueezeRight);
VX_EFFECT(PushAndSqueezeLeft);
VX_EFFECT(PushDown);
VX_EFFECT(PushUp);
VX_EFFECT(PushAndSqueezeDown);
VX_EFFECT(PushAndSqueezeUp);

// Blinds, rectangular shred, sweeps, travelling rectangles, rotation, spiral and circular
// shred, 137–153.
VX_EFFECT(BlindVertically);
VX_EFFECT(BlindHorizontally);
VX_EFFECT(UnevenBlindFromLeft);
VX_EFFECT(UnevenBlindFromRight);
VX_EFFECT(UnevenBlindFromTop);
VX_EFFECT(UnevenBlindFromBottom);
VX_EFFECT(RectangularShred);
VX_EFFECT(SweepClockwise);
VX_EFFECT(SweepAnticlockwise);
VX_EFFECT(RectanglesFromLeftToRight);
VX_EFFECT(RectanglesFromRightToLeft);
VX_EFFECT(RectanglesFromTopToBottom);
VX_EFFECT(RectanglesFromBottomToTop);
VX_EFFECT(RotationalRectangle);
VX_EFFECT(RotationalStar);
VX_EFFECT(SpiralRectangle);
VX_EFFECT(CircularShred);

}  // namespace vx
