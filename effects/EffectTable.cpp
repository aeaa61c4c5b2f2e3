// The style table: 172 rows, style number = row index + 1. A style is its procedure, in
// the file of its family, declared here with its row; a style that can make its frame in
// one pass names that way in its row too.
#include "effects/Styles.h"
#include "effects/VXEffect.h"

namespace vx {

// Expand, slide, reveal, unroll and build-up styles along one axis, 1–34.
VX_EFFECT(ExpandFromRight);
// The table further down takes the address of each of these functions, so a declaration has to
// come before it. The order of the declarations means nothing: the number comes from the row
// alone, so ExpandFromLeft is style 2 because it stands in Effects[1].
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
// Row 33 shows the title "Expand from bottom", which row 18 (ExpandFromBottom) shows too. A title
// is therefore no key to a style; only the number or the procedure tells these two apart.
VX_EFFECT(BuildUpFromBottom);
// Row 34 shares its title "Expand in from top" with row 25 (ExpandInFromTop), so a search by title
// would stop at row 25.
VX_EFFECT(BuildUpFromTop);
// Each of these goes in the third field of the row that names the style without the suffix.
// VX_COMPOSE takes nothing but a name, so a row that paired one style with another's one-pass
// function would still compile and the two ways would draw different frames.
VX_COMPOSE(ExpandFromRightInOnePass);
VX_COMPOSE(ExpandFromLeftInOnePass);
VX_COMPOSE(SlideInFromRightInOnePass);
VX_COMPOSE(SlideInFromLeftInOnePass);
VX_COMPOSE(RevealFromLeftInOnePass);
VX_COMPOSE(RevealFromRightInOnePass);
VX_COMPOSE(ExpandInFromRightInOnePass);
VX_COMPOSE(ExpandInFromLeftInOnePass);
VX_COMPOSE(ExpandInToMiddleInOnePass);
VX_COMPOSE(ExpandOutFromMiddleInOnePass);
VX_COMPOSE(RevealOutFromMiddleInOnePass);
VX_COMPOSE(RevealInFromSidesInOnePass);
VX_COMPOSE(ExpandInFromSidesInOnePass);
VX_COMPOSE(UnrollFromLeftInOnePass);
VX_COMPOSE(UnrollFromRightInOnePass);
VX_COMPOSE(BuildUpFromRightInOnePass);
VX_COMPOSE(BuildUpFromLeftInOnePass);
VX_COMPOSE(ExpandFromBottomInOnePass);
VX_COMPOSE(ExpandFromTopInOnePass);
VX_COMPOSE(SlideInFromBottomInOnePass);
VX_COMPOSE(SlideInFromTopInOnePass);
VX_COMPOSE(RevealFromTopInOnePass);
VX_COMPOSE(RevealFromBottomInOnePass);
VX_COMPOSE(ExpandInFromBottomInOnePass);
VX_COMPOSE(ExpandInFromTopInOnePass);
VX_COMPOSE(ExpandInToMiddleHorizInOnePass);
VX_COMPOSE(ExpandOutFromMiddleHorizInOnePass);
VX_COMPOSE(RevealFromMiddleHorizInOnePass);
VX_COMPOSE(SlideInFromTopBottomInOnePass);
VX_COMPOSE(ExpandInFromTopBottomInOnePass);
VX_COMPOSE(UnrollFromTopInOnePass);
VX_COMPOSE(UnrollFromBottomInOnePass);
VX_COMPOSE(BuildUpFromBottomInOnePass);
VX_COMPOSE(BuildUpFromTopInOnePass);

// Corner and centre styles, 35–57.
VX_EFFECT(ExpandFromBottomRight);
// The whole picture is squeezed into an X × Y block whose right edge stays at W: for 800 × 600
// with X = 200 and Y = 150 the block starts at (600, 0).
VX_EFFECT(ExpandFromTopRight);
// The block's origin stays at (0, 0) and only its size grows, so this is the one corner that needs
// no offset.
VX_EFFECT(ExpandFromTopLeft);
// The top of the block is H − Y, which holds its lower edge at H: with H = 600 and Y = 150 it
// covers rows 450 to 599.
VX_EFFECT(ExpandFromBottomLeft);
// The picture keeps its full size and only its position changes. On 800 × 600 with X = 200 and Y =
// 150 it lies at (600, 450), so its top-left 200 × 150 pixels show and the rest falls outside the
// frame.
VX_EFFECT(SlideInFromBottomRight);
// The vertical offset is Y − H, zero or negative, so the picture comes down from above: at X =
// 200, Y = 150 on 800 × 600 it lies at (600, −450) and its bottom-left corner shows first.
VX_EFFECT(SlideInFromTopRight);
// Both offsets start negative and reach 0 together at X = W and Y = H; until then the picture's
// bottom-right X × Y pixels fill the top-left of the frame.
VX_EFFECT(SlideInFromTopLeft);
// The offsets have opposite signs, X − W across and H − Y down, so the picture's top-right corner
// leads: (−600, 450) for 800 × 600 at X = 200, Y = 150.
VX_EFFECT(SlideInFromBottomLeft);
// Source and destination are the same block, so the pixels stand still while more of them are
// uncovered; in the slide from this corner the source stays at (0, 0) and the picture moves.
VX_EFFECT(RevealFromTopLeft);
// H − Y is passed twice, as the destination row and as the source row. The two must stay equal, or
// the picture would shift while it is being uncovered.
VX_EFFECT(RevealFromBottomLeft);
// Both corners of the copy move, to (W − X, H − Y) in source and destination alike: on 800 × 600
// at X = 200, Y = 150 the block from (600, 450) to the far corner is drawn.
VX_EFFECT(RevealFromBottomRight);
VX_EFFECT(RevealFromTopRight);
// An X × Y piece of the picture is enlarged to (2W − X) × (2H − Y), so the frame is covered while
// the scale falls to 1. With W = 800, X = 400 gives 1200 / 400 = 3 times and X = 800 gives 800 /
// 800, the natural size.
VX_EFFECT(AppearAndContractToTopLeft);
// The source starts at row H − Y and the destination at Y − H. As Y − H + 2H − Y = H, the enlarged
// piece always ends on the bottom edge, which is what anchors the contraction there.
VX_EFFECT(AppearAndContractToBottomLeft);
// The same anchoring on both axes: the destination's right edge is X − W + 2W − X = W and its
// lower edge is H at every step. Changing an offset without the matching size would make the
// corner drift.
VX_EFFECT(AppearAndContractToBottomRight);
// Only the horizontal offsets differ from the top-left variant: the source starts at column W − X
// and the destination at X − W, while both begin at row 0.
VX_EFFECT(AppearAndContractToTopRight);
// The destination spans X − W to 2W − X, whose middle is always W / 2. With W = 800 and X = 400,
// source columns 200 to 599 are spread over −400 to 1199, four times as wide; at X = W both are 0
// to 799.
VX_EFFECT(AppearAndContractToMiddle);
// The margin is halved with integer division, so an odd remainder goes to the right and the
// bottom: W − X = 5 leaves 2 columns on the left and 3 on the right.
VX_EFFECT(ExpandOutFromCentre);
// The rounded margin (W − X) / 2 is used for source and destination alike. Rounding one of them
// differently would move the picture by a pixel on every other step.
VX_EFFECT(RevealOutFromCentre);
// The side strips are H − 2b tall and start at row b, below the upper band, so they meet the
// full-width bands without overlapping them. With H = 600 and Y = 200, b is 100 and the strips
// cover rows 100 to 499.
VX_EFFECT(RevealInToCentre);
// Each corner block is uncovered in place, which leaves a cross of the old frame between them: at
// X = 200, Y = 150 on 800 × 600 the blocks are 100 × 75 and the upright arm of the cross is
// columns 100 to 699.
VX_EFFECT(QuartersRevealInToMiddle);
// Each block shows its own quarter of the picture, shrunk from hw × hh to a × b: on 800 × 600 at X
// = 200, Y = 150 a 400 × 300 quarter is drawn 100 × 75 in its corner. At full progress on even
// sizes the scale is 1.
VX_EFFECT(QuartersExpandToMiddle);
// Each quarter moves along one axis only and from a different side: top-left from the left,
// top-right from above, bottom-right from the right, bottom-left from below. On 800 × 600 at X =
// 200, Y = 150 they stand at (−300, 0), (400, −225), (700, 300) and (0, 525).
VX_EFFECT(QuartersSlideInToMiddle);
// The one-pass forms of this family share the block lists of the styles above, so a change to a
// list changes both ways of making the frame together.
VX_COMPOSE(ExpandFromBottomRightInOnePass);
VX_COMPOSE(ExpandFromTopRightInOnePass);
VX_COMPOSE(ExpandFromTopLeftInOnePass);
VX_COMPOSE(ExpandFromBottomLeftInOnePass);
VX_COMPOSE(SlideInFromBottomRightInOnePass);
VX_COMPOSE(SlideInFromTopRightInOnePass);
VX_COMPOSE(SlideInFromTopLeftInOnePass);
VX_COMPOSE(SlideInFromBottomLeftInOnePass);
VX_COMPOSE(RevealFromTopLeftInOnePass);
VX_COMPOSE(RevealFromBottomLeftInOnePass);
VX_COMPOSE(RevealFromBottomRightInOnePass);
VX_COMPOSE(RevealFromTopRightInOnePass);
VX_COMPOSE(AppearAndContractToTopLeftInOnePass);
VX_COMPOSE(AppearAndContractToBottomLeftInOnePass);
VX_COMPOSE(AppearAndContractToBottomRightInOnePass);
VX_COMPOSE(AppearAndContractToTopRightInOnePass);
VX_COMPOSE(AppearAndContractToMiddleInOnePass);
VX_COMPOSE(ExpandOutFromCentreInOnePass);
VX_COMPOSE(RevealOutFromCentreInOnePass);
VX_COMPOSE(RevealInToCentreInOnePass);
VX_COMPOSE(QuartersRevealInToMiddleInOnePass);
VX_COMPOSE(QuartersExpandToMiddleInOnePass);
VX_COMPOSE(QuartersSlideInToMiddleInOnePass);

// Curved reveals, bars and uneven shreds, 58–83 and 100–109.
VX_EFFECT(CurvedRevealFromLeft);
// The left edge moves at twice the pace, to W − 2X, because its corners curve back by W. At X = W
// it is at −W, so the curved part has left the picture. The right edge at 3W keeps the other two
// corners, which begin at 2W, out of sight.
VX_EFFECT(CurvedRevealFromRight);
// Passes 2X as the horizontal extent and 0 as the vertical one, with kinds 1 and 0. For W = 800
// the extent is already 800 at X = 400.
VX_EFFECT(BarsInFromRight);
VX_EFFECT(BarsInFromLeft);
// Kind 4 where the next style has kind 5; the extent 2X is the same, so the kind alone decides
// which wave comes first.
VX_EFFECT(BarsLeftThenRight);
VX_EFFECT(BarsRightThenLeft);
// The extent here is X and not 2X: both waves run for the whole transition, so doubling it would
// finish them halfway.
VX_EFFECT(BarsFromBothSides);
// Kind 1 measures a strip from the far end: length 120 on a width of 800 covers columns 680 to
// 799. A length above the width is cut to the side.
VX_EFFECT(UnevenShredFromRight);
// Kind 2 measures from the near end, so a strip of length 120 covers columns 0 to 119.
VX_EFFECT(UnevenShredFromLeft);
// Kind 3 puts half of the length on either side of the middle, rounded down: length 121 on a width
// of 800 gives 60 each way, columns 340 to 459.
VX_EFFECT(UnevenShredOutFromMiddleHoriz);
// Kind 4 takes half of the length from each end: 120 on a width of 800 covers 0 to 59 and 740 to
// 799. At length 800 the halves meet, and one run 0 to 799 is recorded in place of two that touch,
// since the runs of a strip must stay apart.
VX_EFFECT(UnevenShredInToMiddleHoriz);
// The lower edge runs to 2Y because its corners are H deep. With H = 600 it is at 1200 when Y =
// 600, the corners begin at row 600, and no rounding is left inside the picture; an edge at Y
// would end with the corners still old.
VX_EFFECT(CurvedRevealFromTop);
// The upper edge is H − 2Y, 300 for H = 600 and Y = 150. The lower edge lies at 3H, so its corners
// begin at 2H and never show.
VX_EFFECT(CurvedRevealFromBottom);
// The vertical bars styles pass their extent and kind in the second place of each pair and 0 in
// the first; swapping a pair would turn the motion sideways.
VX_EFFECT(BarsFromBottom);
VX_EFFECT(BarsFromTop);
VX_EFFECT(BarsTopThenBottom);
VX_EFFECT(BarsBottomThenTop);
VX_EFFECT(BarsFromTopAndBottom);
// The strips are vertical, so kind 1 is measured along H: length 90 on a height of 600 covers rows
// 510 to 599. The one-pass sweep switches such a strip on at row 510 and books no end, because row
// 600 has no entry in its list of row heads.
VX_EFFECT(UnevenShredFromBottom);
// A strip of length 90 is switched on at row 0 and off at row 90, the first row it no longer
// covers; its run is half open.
VX_EFFECT(UnevenShredFromTop);
// Length 90 on a height of 600 covers rows 255 to 344, spreading up and down from the middle row.
VX_EFFECT(UnevenShredFromHorizon);
// Each strip can have two runs, so the sweep meets it twice: length 90 on 600 rows is on from 0,
// off at 45 and on again from 555.
VX_EFFECT(UnevenShredInToHorizon);
// The factor 3/2 carries the ellipse past the far corner. At X = W, Y = H its centre is (W/2,
// H/2), and the far corner measures 1/4 + 1/4, inside the limit of 1. With a factor of 1 the
// centre would be (0, 0) and the corner, at 1 + 1, would stay old.
VX_EFFECT(CurvedRevealFromTopLeft);
// Mirrored across: the moving edge is W − a, so X = 200 on a width of 800 gives a = 300 and an
// edge at column 500. The fixed edges at 2W and −H keep the other corners outside.
VX_EFFECT(CurvedRevealFromTopRight);
VX_EFFECT(CurvedRevealFromBottomLeft);
// Both moving edges run backwards, to W − a and H − c, which at full progress are −W/2 and −H/2,
// the same overshoot as in the other corners.
VX_EFFECT(CurvedRevealFromBottomRight);
// A pixel is new when a strip of either direction covers it. The first kind, 1, sends horizontal
// strips in from the right; the second, also 1, sends vertical ones up from the bottom.
VX_EFFECT(UnevenShredFromBottomAndRight);
// Kinds 1 and 2: the horizontal strips still start at the right, but the vertical ones start at
// row 0.
VX_EFFECT(UnevenShredFromTopAndRight);
// Kinds 2 and 1: the first number always goes with the horizontal strips and the second with the
// vertical ones, so the order here is the reverse of that in the name.
VX_EFFECT(UnevenShredFromBottomAndLeft);
VX_EFFECT(UnevenShredFromTopAndLeft);
// "Horiz" stands for the second kind, 3: the vertical strips spread from the middle row while the
// horizontal ones come from the right.
VX_EFFECT(UnevenShredFromHorizAndRight);
VX_EFFECT(UnevenShredFromHorizAndLeft);
// Here kind 3 belongs to the horizontal strips, which spread from the middle column, and the
// vertical strips rise from the bottom.
VX_EFFECT(UnevenShredFromBottomAndVertMiddle);
VX_EFFECT(UnevenShredFromTopAndVertMiddle);
// Kind 3 both ways gives a ragged cross. On 800 × 600, strips of length 100 cover columns 350 to
// 449 in one direction and rows 250 to 349 in the other.
VX_EFFECT(UnevenShredFromCentre);
// Kind 4 both ways grows from all four edges, so the area around the centre is the last to change.
VX_EFFECT(UnevenShredToCentre);
// From here the one-pass forms are grouped as curves, bars and shreds, not by style number; the
// row that names each one ties it to its number.
VX_COMPOSE(CurvedRevealFromLeftInOnePass);
VX_COMPOSE(CurvedRevealFromRightInOnePass);
VX_COMPOSE(CurvedRevealFromTopInOnePass);
VX_COMPOSE(CurvedRevealFromBottomInOnePass);
VX_COMPOSE(CurvedRevealFromTopLeftInOnePass);
VX_COMPOSE(CurvedRevealFromTopRightInOnePass);
VX_COMPOSE(CurvedRevealFromBottomLeftInOnePass);
VX_COMPOSE(CurvedRevealFromBottomRightInOnePass);
VX_COMPOSE(BarsInFromRightInOnePass);
VX_COMPOSE(BarsInFromLeftInOnePass);
VX_COMPOSE(BarsLeftThenRightInOnePass);
VX_COMPOSE(BarsRightThenLeftInOnePass);
VX_COMPOSE(BarsFromBothSidesInOnePass);
// A region band with at least 8 pieces and 4 rows is composed row by row from a whole source row
// with the other source's runs copied over it, or through a column mask. Ten runs across 1920
// columns take the first way (10 × 160 = 1600 fits); across 1280 columns they take the mask.
VX_COMPOSE(BarsFromBottomInOnePass);
VX_COMPOSE(BarsFromTopInOnePass);
VX_COMPOSE(BarsTopThenBottomInOnePass);
VX_COMPOSE(BarsBottomThenTopInOnePass);
VX_COMPOSE(BarsFromTopAndBottomInOnePass);
// Use one way or the other for a frame, not both: each draws its strips from the shared random
// generator, so a second call would get a different pattern and move the sequence on. An empty
// block draws nothing and, in this form, takes no random numbers.
VX_COMPOSE(UnevenShredFromRightInOnePass);
// Neighbouring strips overlap by RemY rows, and there the longer one wins. With a pitch of 10 and
// RemY = 3, row 21 is in strip 2 and also in strip 1, since 21 mod 10 = 1 is below 3; row 24 is in
// strip 2 alone.
VX_COMPOSE(UnevenShredFromLeftInOnePass);
VX_COMPOSE(UnevenShredOutFromMiddleHorizInOnePass);
VX_COMPOSE(UnevenShredInToMiddleHorizInOnePass);
// The column mask only changes on rows where a strip starts or stops, so rows must go from top to
// bottom without a gap. A row with every strip on is copied from the picture, one with none from
// the old frame, and a mixed one is selected pixel by pixel.
VX_COMPOSE(UnevenShredFromBottomInOnePass);
// Columns overlap too: with a pitch of 10 and RemX = 3, strip 2 reaches column 32. When it ends,
// column 31 stays on if strip 3 still covers it, which is why a repaint looks at both counts.
VX_COMPOSE(UnevenShredFromTopInOnePass);
VX_COMPOSE(UnevenShredFromHorizonInOnePass);
VX_COMPOSE(UnevenShredInToHorizonInOnePass);
// The horizontal strip's run is copied from the picture outright and the vertical strips decide
// only the rest of the row. With length 120 from the right on 800 columns, the mask is used for
// columns 0 to 679 and ignored from 680 on.
VX_COMPOSE(UnevenShredFromBottomAndRightInOnePass);
VX_COMPOSE(UnevenShredFromTopAndRightInOnePass);
VX_COMPOSE(UnevenShredFromBottomAndLeftInOnePass);
VX_COMPOSE(UnevenShredFromTopAndLeftInOnePass);
VX_COMPOSE(UnevenShredFromHorizAndRightInOnePass);
VX_COMPOSE(UnevenShredFromHorizAndLeftInOnePass);
VX_COMPOSE(UnevenShredFromBottomAndVertMiddleInOnePass);
VX_COMPOSE(UnevenShredFromTopAndVertMiddleInOnePass);
VX_COMPOSE(UnevenShredFromCentreInOnePass);
// With two runs in a row the gaps can be empty: for length 120 on 800 columns the gap before
// column 0 is skipped, 0 to 59 are copied, 60 to 739 are left to the vertical strips, 740 to 799
// are copied, and nothing remains after them.
VX_COMPOSE(UnevenShredToCentreInOnePass);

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
// The legs are twice X and Y because a point is inside while x / 2X + y / 2Y is below 1. The far
// corner gives 1/2 + 1/2 = 1 at full progress, so the slanted side arrives there exactly at the
// end.
VX_EFFECT(RevealDiagonalFromTopLeft);
// At X = 400, Y = 300 on 800 × 600 the triangle is (800, 0), (0, 0), (800, 600): half of the time
// uncovers half of the picture.
VX_EFFECT(RevealDiagonalFromTopRight);
// In the second half of the transition the upper point H − 2Y is negative, down to −H at the end;
// the part of the triangle above the picture is ignored.
VX_EFFECT(RevealDiagonalFromBottomLeft);
VX_EFFECT(RevealDiagonalFromBottomRight);
// Only X drives it. One wedge turns about the top-left corner as its far side grows rightwards
// along the bottom; the other turns about the bottom-right corner as its side grows leftwards
// along the top. At X = W they are the two halves on either side of the shared diagonal.
VX_EFFECT(DiagonalSweepFromTopLeftBottomRightAnticlockwise);
// Only Y drives it: the far sides run down the right edge and up the left one. With H = 600 and Y
// = 150 they reach (W, 150) and (0, 450).
VX_EFFECT(DiagonalSweepFromTopLeftBottomRightClockwise);
// Going round the edges, each far side starts at a corner and ends X or Y further on: along the
// top from (0, 0) to (X, 0), and down the right from (W, 0) to (W, Y). At full progress each
// triangle spans its whole edge and the four fill the picture.
VX_EFFECT(StarburstClockwiseFromCenter);
// The far sides start at the same corners but leave along the other edge: from (0, 0) it runs down
// to (0, Y) here. The outline must keep returning to the centre between triangles, or neighbouring
// ones would join into one shape.
VX_EFFECT(StarburstAnticlockwiseFromCenter);
// The builder is given Progress itself, not X and Y, so changing how those two are scaled does not
// change this style.
VX_EFFECT(TriangularShred);
VX_COMPOSE(RevealDiagonalFromTopLeftInOnePass);
VX_COMPOSE(RevealDiagonalFromTopRightInOnePass);
VX_COMPOSE(RevealDiagonalFromBottomLeftInOnePass);
VX_COMPOSE(RevealDiagonalFromBottomRightInOnePass);
// The two wedges are united into one region before the frame is composed: the first becomes the
// region and the second is merged into it. The order of the two makes no difference to the result.
VX_COMPOSE(DiagonalSweepFromTopLeftBottomRightAnticlockwiseInOnePass);
VX_COMPOSE(DiagonalSweepFromTopLeftBottomRightClockwiseInOnePass);
VX_COMPOSE(StarburstClockwiseFromCenterInOnePass);
VX_COMPOSE(StarburstAnticlockwiseFromCenterInOnePass);
// Slanted sides can split a region into bands of very few rows. A band under 4 rows is copied
// piece by piece however many pieces it has, since building a column mask would not pay for
// itself.
VX_COMPOSE(TriangularShredInOnePass);
VX_COMPOSE(EllipticRevealOutFromCentreInOnePass);
VX_COMPOSE(EllipticRevealInToCentreInOnePass);
VX_COMPOSE(CrissCrossRevealFromBottomRightInOnePass);
VX_COMPOSE(CrissCrossRevealFromTopRightInOnePass);
VX_COMPOSE(CrissCrossRevealFromBottomLeftInOnePass);
VX_COMPOSE(CrissCrossRevealFromTopLeftInOnePass);
VX_COMPOSE(CrissCrossRevealBounceFromTopLeftInOnePass);
VX_COMPOSE(CrissCrossRevealBounceFromBottomLeftInOnePass);
VX_COMPOSE(CrissCrossRevealBounceFromTopRightInOnePass);
VX_COMPOSE(CrissCrossRevealBounceFromBottomRightInOnePass);
VX_COMPOSE(CrissCrossRevealFromRightTopAndBottomInOnePass);
VX_COMPOSE(CrissCrossRevealFromLeftTopAndBottomInOnePass);
VX_COMPOSE(CrissCrossRevealFromLeftRightAndBottomInOnePass);
VX_COMPOSE(CrissCrossRevealFromLeftRightAndTopInOnePass);
VX_COMPOSE(CrissCrossRevealFromTopLeftRightAndBottomInOnePass);
VX_COMPOSE(CrissCrossRevealFromBottomLeftTopRightInOnePass);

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
VX_COMPOSE(RevealVFromLeftInOnePass);
VX_COMPOSE(RevealVFromRightInOnePass);
VX_COMPOSE(RevealVFromTopInOnePass);
VX_COMPOSE(RevealVFromBottomInOnePass);
VX_COMPOSE(BowTieHorizontalInOnePass);
VX_COMPOSE(BowTieVerticalInOnePass);
// The doubled "In" is right: the suffix InOnePass is added whole to DiagonalCrossIn. Shortening it
// would name a different function.
VX_COMPOSE(DiagonalCrossInInOnePass);
VX_COMPOSE(DiagonalCrossOutInOnePass);
VX_COMPOSE(ZigzagHorizontalInOnePass);
VX_COMPOSE(ZigzagVerticalInOnePass);
VX_COMPOSE(DiamondShredInOnePass);
VX_COMPOSE(RevealDiamondOutFromCentreInOnePass);
VX_COMPOSE(RevealDiamondInToCentreInOnePass);
VX_COMPOSE(DiagonalBoxOutInOnePass);

// Random bars: whole rows or columns in an order fixed for the transition, 170–171.
VX_EFFECT(RandomBarsHorizontal);
VX_EFFECT(RandomBarsVertical);
VX_COMPOSE(RandomBarsHorizontalInOnePass);
VX_COMPOSE(RandomBarsVerticalInOnePass);

// Pixel arithmetic and random pieces: fade, speckles, random squares, pixelate, dissolve
// and channel mix, 119, 124–128, 168, 169 and 172.
VX_EFFECT(Fade);
// Do not move rows to bring a family together in the table: the speckles are 124 to 127 while Fade
// is 119, and shifting a row renumbers every style between its old and new place.
VX_EFFECT(SpeckleAppearFromRight);
VX_EFFECT(SpeckleAppearFromLeft);
VX_EFFECT(SpeckleAppearFromBottom);
VX_EFFECT(SpeckleAppearFromTop);
VX_EFFECT(RandomSquaresAppear);
VX_EFFECT(Pixelate);
VX_EFFECT(Dissolve);
VX_EFFECT(ChannelMix);
VX_COMPOSE(FadeInOnePass);
VX_COMPOSE(ChannelMixInOnePass);
VX_COMPOSE(DissolveInOnePass);
VX_COMPOSE(PixelateInOnePass);
VX_COMPOSE(SpeckleAppearFromRightInOnePass);
VX_COMPOSE(SpeckleAppearFromLeftInOnePass);
VX_COMPOSE(SpeckleAppearFromBottomInOnePass);
VX_COMPOSE(SpeckleAppearFromTopInOnePass);
VX_COMPOSE(RandomSquaresAppearInOnePass);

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
VX_COMPOSE(PivotFromTopLeftInOnePass);
VX_COMPOSE(PivotFromBottomLeftInOnePass);
VX_COMPOSE(PivotFromTopRightInOnePass);
VX_COMPOSE(PivotFromBottomRightInOnePass);
VX_COMPOSE(PushRightInOnePass);
VX_COMPOSE(PushLeftInOnePass);
VX_COMPOSE(PushAndSqueezeRightInOnePass);
VX_COMPOSE(PushAndSqueezeLeftInOnePass);
VX_COMPOSE(PushDownInOnePass);
VX_COMPOSE(PushUpInOnePass);
VX_COMPOSE(PushAndSqueezeDownInOnePass);
VX_COMPOSE(PushAndSqueezeUpInOnePass);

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
VX_COMPOSE(BlindVerticallyInOnePass);
VX_COMPOSE(BlindHorizontallyInOnePass);
VX_COMPOSE(UnevenBlindFromLeftInOnePass);
VX_COMPOSE(UnevenBlindFromRightInOnePass);
VX_COMPOSE(UnevenBlindFromTopInOnePass);
VX_COMPOSE(UnevenBlindFromBottomInOnePass);
VX_COMPOSE(RectangularShredInOnePass);
VX_COMPOSE(SweepClockwiseInOnePass);
VX_COMPOSE(SweepAnticlockwiseInOnePass);
VX_COMPOSE(RectanglesFromLeftToRightInOnePass);
VX_COMPOSE(RectanglesFromRightToLeftInOnePass);
VX_COMPOSE(RectanglesFromTopToBottomInOnePass);
VX_COMPOSE(RectanglesFromBottomToTopInOnePass);
VX_COMPOSE(RotationalRectangleInOnePass);
VX_COMPOSE(RotationalStarInOnePass);
VX_COMPOSE(SpiralRectangleInOnePass);
// A new style needs its row and a matching kStyleCount. With more rows than the count the table
// does not compile, but with fewer the rows left over at the end are filled with empty values and
// nothing need be reported.
VX_COMPOSE(CircularShredInOnePass);

// clang-format off
const std::array<TEffect, kStyleCount> Effects = {{
    {"Expand from right", ExpandFromRight, ExpandFromRightInOnePass},  // 1
    {"Expand from left", ExpandFromLeft, ExpandFromLeftInOnePass},  // 2
    {"Slide in from right", SlideInFromRight, SlideInFromRightInOnePass},  // 3
    {"Slide in from left", SlideInFromLeft, SlideInFromLeftInOnePass},  // 4
    {"Reveal from left", RevealFromLeft, RevealFromLeftInOnePass},  // 5
    {"Reveal from right", RevealFromRight, RevealFromRightInOnePass},  // 6
    {"Expand in from right", ExpandInFromRight, ExpandInFromRightInOnePass},  // 7
    {"Expand in from left", ExpandInFromLeft, ExpandInFromLeftInOnePass},  // 8
    {"Expand in to middle", ExpandInToMiddle, ExpandInToMiddleInOnePass},  // 9
    {"Expand out from middle", ExpandOutFromMiddle, ExpandOutFromMiddleInOnePass},  // 10
    {"Reveal out from middle", RevealOutFromMiddle, RevealOutFromMiddleInOnePass},  // 11
    {"Reveal in from sides", RevealInFromSides, RevealInFromSidesInOnePass},  // 12
    {"Expand in from sides", ExpandInFromSides, ExpandInFromSidesInOnePass},  // 13
    {"Unroll from left", UnrollFromLeft, UnrollFromLeftInOnePass},  // 14
    {"Unroll from right", UnrollFromRight, UnrollFromRightInOnePass},  // 15
    {"Build up from right", BuildUpFromRight, BuildUpFromRightInOnePass},  // 16
    {"Build up from left", BuildUpFromLeft, BuildUpFromLeftInOnePass},  // 17
    {"Expand from bottom", ExpandFromBottom, ExpandFromBottomInOnePass},  // 18
    {"Expand from top", ExpandFromTop, ExpandFromTopInOnePass},  // 19
    {"Slide in from bottom", SlideInFromBottom, SlideInFromBottomInOnePass},  // 20
    {"Slide in from top", SlideInFromTop, SlideInFromTopInOnePass},  // 21
    {"Reveal from top", RevealFromTop, RevealFromTopInOnePass},  // 22
    {"Reveal from bottom", RevealFromBottom, RevealFromBottomInOnePass},  // 23
    {"Expand in from bottom", ExpandInFromBottom, ExpandInFromBottomInOnePass},  // 24
    {"Expand in from top", ExpandInFromTop, ExpandInFromTopInOnePass},  // 25
    {"Expand in to middle (horiz)", ExpandInToMiddleHoriz, ExpandInToMiddleHorizInOnePass},  // 26
    {"Expand out from middle (horiz)", ExpandOutFromMiddleHoriz, ExpandOutFromMiddleHorizInOnePass},  // 27
    {"Reveal from middle (horiz)", RevealFromMiddleHoriz, RevealFromMiddleHorizInOnePass},  // 28
    {"Slide in from top / bottom", SlideInFromTopBottom, SlideInFromTopBottomInOnePass},  // 29
    {"Expand in from top / bottom", ExpandInFromTopBottom, ExpandInFromTopBottomInOnePass},  // 30
    {"Unroll from top", UnrollFromTop, UnrollFromTopInOnePass},  // 31
    {"Unroll from bottom", UnrollFromBottom, UnrollFromBottomInOnePass},  // 32
    {"Expand from bottom", BuildUpFromBottom, BuildUpFromBottomInOnePass},  // 33
    {"Expand in from top", BuildUpFromTop, BuildUpFromTopInOnePass},  // 34
    {"Expand from bottom right", ExpandFromBottomRight, ExpandFromBottomRightInOnePass},  // 35
    {"Expand from top right", ExpandFromTopRight, ExpandFromTopRightInOnePass},  // 36
    {"Expand from top left", ExpandFromTopLeft, ExpandFromTopLeftInOnePass},  // 37
    {"Expand from bottom left", ExpandFromBottomLeft, ExpandFromBottomLeftInOnePass},  // 38
    {"Slide in from bottom right", SlideInFromBottomRight, SlideInFromBottomRightInOnePass},  // 39
    {"Slide in from top right", SlideInFromTopRight, SlideInFromTopRightInOnePass},  // 40
    {"Slide in from top left", SlideInFromTopLeft, SlideInFromTopLeftInOnePass},  // 41
    {"Slide in from bottom left", SlideInFromBottomLeft, SlideInFromBottomLeftInOnePass},  // 42
    {"Reveal from top left", RevealFromTopLeft, RevealFromTopLeftInOnePass},  // 43
    {"Reveal from bottom left", RevealFromBottomLeft, RevealFromBottomLeftInOnePass},  // 44
    {"Reveal from bottom right", RevealFromBottomRight, RevealFromBottomRightInOnePass},  // 45
    {"Reveal from top right", RevealFromTopRight, RevealFromTopRightInOnePass},  // 46
    {"Appear and Contract to top left", AppearAndContractToTopLeft, AppearAndContractToTopLeftInOnePass},  // 47
    {"Appear and Contract to bottom left", AppearAndContractToBottomLeft, AppearAndContractToBottomLeftInOnePass},  // 48
    {"Appear and Contract to bottom right", AppearAndContractToBottomRight, AppearAndContractToBottomRightInOnePass},  // 49
    {"Appear and Contract to top right", AppearAndContractToTopRight, AppearAndContractToTopRightInOnePass},  // 50
    {"Appear and Contract to middle", AppearAndContractToMiddle, AppearAndContractToMiddleInOnePass},  // 51
    {"Expand out from centre", ExpandOutFromCentre, ExpandOutFromCentreInOnePass},  // 52
    {"Reveal out from centre", RevealOutFromCentre, RevealOutFromCentreInOnePass},  // 53
    {"Reveal in to centre", RevealInToCentre, RevealInToCentreInOnePass},  // 54
    {"Quarters Reveal in to middle", QuartersRevealInToMiddle, QuartersRevealInToMiddleInOnePass},  // 55
    {"Quarters Expand to middle", QuartersExpandToMiddle, QuartersExpandToMiddleInOnePass},  // 56
    {"Quarters Slide in to middle", QuartersSlideInToMiddle, QuartersSlideInToMiddleInOnePass},  // 57
    {"Curved Reveal from left", CurvedRevealFromLeft, CurvedRevealFromLeftInOnePass},  // 58
    {"Curved Reveal from right", CurvedRevealFromRight, CurvedRevealFromRightInOnePass},  // 59
    {"Bars in from right", BarsInFromRight, BarsInFromRightInOnePass},  // 60
    {"Bars in from left", BarsInFromLeft, BarsInFromLeftInOnePass},  // 61
    {"Bars left then right", BarsLeftThenRight, BarsLeftThenRightInOnePass},  // 62
    {"Bars right then left", BarsRightThenLeft, BarsRightThenLeftInOnePass},  // 63
    {"Bars from both sides", BarsFromBothSides, BarsFromBothSidesInOnePass},  // 64
    {"Uneven shred from right", UnevenShredFromRight, UnevenShredFromRightInOnePass},  // 65
    {"Uneven shred from left", UnevenShredFromLeft, UnevenShredFromLeftInOnePass},  // 66
    {"Uneven shred out from middle (horiz)", UnevenShredOutFromMiddleHoriz, UnevenShredOutFromMiddleHorizInOnePass},  // 67
    {"Uneven shred in to middle (horiz)", UnevenShredInToMiddleHoriz, UnevenShredInToMiddleHorizInOnePass},  // 68
    {"Curved Reveal from top", CurvedRevealFromTop, CurvedRevealFromTopInOnePass},  // 69
    {"Curved Reveal from bottom", CurvedRevealFromBottom, CurvedRevealFromBottomInOnePass},  // 70
    {"Bars from bottom", BarsFromBottom, BarsFromBottomInOnePass},  // 71
    {"Bars from top", BarsFromTop, BarsFromTopInOnePass},  // 72
    {"Bars top then bottom", BarsTopThenBottom, BarsTopThenBottomInOnePass},  // 73
    {"Bars bottom then top", BarsBottomThenTop, BarsBottomThenTopInOnePass},  // 74
    {"Bars from top and bottom", BarsFromTopAndBottom, BarsFromTopAndBottomInOnePass},  // 75
    {"Unven shred from bottom", UnevenShredFromBottom, UnevenShredFromBottomInOnePass},  // 76
    {"Uneven shred from top", UnevenShredFromTop, UnevenShredFromTopInOnePass},  // 77
    {"Uneven shred from horizon", UnevenShredFromHorizon, UnevenShredFromHorizonInOnePass},  // 78
    {"Uneven shred in to horizon", UnevenShredInToHorizon, UnevenShredInToHorizonInOnePass},  // 79
    {"Curved reveal from top left", CurvedRevealFromTopLeft, CurvedRevealFromTopLeftInOnePass},  // 80
    {"Curved reveal from top right", CurvedRevealFromTopRight, CurvedRevealFromTopRightInOnePass},  // 81
    {"Curved reveal from bottom left", CurvedRevealFromBottomLeft, CurvedRevealFromBottomLeftInOnePass},  // 82
    {"Curved reveal from bottom right", CurvedRevealFromBottomRight, CurvedRevealFromBottomRightInOnePass},  // 83
    {"Elliptic reveal out from centre", EllipticRevealOutFromCentre, EllipticRevealOutFromCentreInOnePass},  // 84
    {"Elliptic reveal in to centre", EllipticRevealInToCentre, EllipticRevealInToCentreInOnePass},  // 85
    {"Criss Cross reveal from bottom right", CrissCrossRevealFromBottomRight, CrissCrossRevealFromBottomRightInOnePass},  // 86
    {"Criss Cross reveal from top right", CrissCrossRevealFromTopRight, CrissCrossRevealFromTopRightInOnePass},  // 87
    {"Criss Cross reveal from bottom left", CrissCrossRevealFromBottomLeft, CrissCrossRevealFromBottomLeftInOnePass},  // 88
    {"Criss Cross reveal from top left", CrissCrossRevealFromTopLeft, CrissCrossRevealFromTopLeftInOnePass},  // 89
    {"Criss Cross reveal bounce from top left", CrissCrossRevealBounceFromTopLeft, CrissCrossRevealBounceFromTopLeftInOnePass},  // 90
    {"Criss Cross reveal bounce from bottom left", CrissCrossRevealBounceFromBottomLeft, CrissCrossRevealBounceFromBottomLeftInOnePass},  // 91
    {"Criss Cross reveal bounce from top right", CrissCrossRevealBounceFromTopRight, CrissCrossRevealBounceFromTopRightInOnePass},  // 92
    {"Criss Cross reveal bounce from bottom right", CrissCrossRevealBounceFromBottomRight, CrissCrossRevealBounceFromBottomRightInOnePass},  // 93
    {"Criss Cross reveal from right top and bottom", CrissCrossRevealFromRightTopAndBottom, CrissCrossRevealFromRightTopAndBottomInOnePass},  // 94
    {"Criss Cross reveal from left top and bottom", CrissCrossRevealFromLeftTopAndBottom, CrissCrossRevealFromLeftTopAndBottomInOnePass},  // 95
    {"Criss Cross reveal from left right and bottom", CrissCrossRevealFromLeftRightAndBottom, CrissCrossRevealFromLeftRightAndBottomInOnePass},  // 96
    {"Criss Cross reveal from left right and top", CrissCrossRevealFromLeftRightAndTop, CrissCrossRevealFromLeftRightAndTopInOnePass},  // 97
    {"Criss Cross reveal from top left right and bottom", CrissCrossRevealFromTopLeftRightAndBottom, CrissCrossRevealFromTopLeftRightAndBottomInOnePass},  // 98
    {"Criss Cross reveal from bottom left top right", CrissCrossRevealFromBottomLeftTopRight, CrissCrossRevealFromBottomLeftTopRightInOnePass},  // 99
    {"Uneven shred from bottom and right", UnevenShredFromBottomAndRight, UnevenShredFromBottomAndRightInOnePass},  // 100
    {"Uneven shred from top and right", UnevenShredFromTopAndRight, UnevenShredFromTopAndRightInOnePass},  // 101
    {"Uneven shred from bottom and left", UnevenShredFromBottomAndLeft, UnevenShredFromBottomAndLeftInOnePass},  // 102
    {"Uneven shred from top and left", UnevenShredFromTopAndLeft, UnevenShredFromTopAndLeftInOnePass},  // 103
    {"Uneven shred from horiz and right", UnevenShredFromHorizAndRight, UnevenShredFromHorizAndRightInOnePass},  // 104
    {"Uneven shred from horiz and left", UnevenShredFromHorizAndLeft, UnevenShredFromHorizAndLeftInOnePass},  // 105
    {"Uneven shred from bottom and vert middle", UnevenShredFromBottomAndVertMiddle, UnevenShredFromBottomAndVertMiddleInOnePass},  // 106
    {"Uneven shred from top and vert middle", UnevenShredFromTopAndVertMiddle, UnevenShredFromTopAndVertMiddleInOnePass},  // 107
    {"Uneven shred from centre", UnevenShredFromCentre, UnevenShredFromCentreInOnePass},  // 108
    {"Uneven shred to centre", UnevenShredToCentre, UnevenShredToCentreInOnePass},  // 109
    {"Reveal diagonal from top left", RevealDiagonalFromTopLeft, RevealDiagonalFromTopLeftInOnePass},  // 110
    {"Reveal diagonal from top right", RevealDiagonalFromTopRight, RevealDiagonalFromTopRightInOnePass},  // 111
    {"Reveal diagonal from bottom left", RevealDiagonalFromBottomLeft, RevealDiagonalFromBottomLeftInOnePass},  // 112
    {"Reveal diagonal from bottom right", RevealDiagonalFromBottomRight, RevealDiagonalFromBottomRightInOnePass},  // 113
    {"Diagonal sweep from top left bottom right anticlockwise", DiagonalSweepFromTopLeftBottomRightAnticlockwise, DiagonalSweepFromTopLeftBottomRightAnticlockwiseInOnePass},  // 114
    {"Diagonal sweep from top left bottom right clockwise", DiagonalSweepFromTopLeftBottomRightClockwise, DiagonalSweepFromTopLeftBottomRightClockwiseInOnePass},  // 115
    {"Starburst clockwise from center", StarburstClockwiseFromCenter, StarburstClockwiseFromCenterInOnePass},  // 116
    {"Starburst anticlockwise from center", StarburstAnticlockwiseFromCenter, StarburstAnticlockwiseFromCenterInOnePass},  // 117
    {"Triangular shred", TriangularShred, TriangularShredInOnePass},  // 118
    {"Fade", Fade, FadeInOnePass},  // 119
    {"Pivot from top left", PivotFromTopLeft, PivotFromTopLeftInOnePass},  // 120
    {"Pivot from bottom left", PivotFromBottomLeft, PivotFromBottomLeftInOnePass},  // 121
    {"Pivot from top right", PivotFromTopRight, PivotFromTopRightInOnePass},  // 122
    {"Pivot from bottom right", PivotFromBottomRight, PivotFromBottomRightInOnePass},  // 123
    {"Speckle appear from right", SpeckleAppearFromRight, SpeckleAppearFromRightInOnePass},  // 124
    {"Speckle appear from left", SpeckleAppearFromLeft, SpeckleAppearFromLeftInOnePass},  // 125
    {"Speckle appear from bottom", SpeckleAppearFromBottom, SpeckleAppearFromBottomInOnePass},  // 126
    {"Speckle appear from top", SpeckleAppearFromTop, SpeckleAppearFromTopInOnePass},  // 127
    {"Random squares appear", RandomSquaresAppear, RandomSquaresAppearInOnePass},  // 128
    {"Push right", PushRight, PushRightInOnePass},  // 129
    {"Push left", PushLeft, PushLeftInOnePass},  // 130
    {"Push and squeeze right", PushAndSqueezeRight, PushAndSqueezeRightInOnePass},  // 131
    {"Push and squeeze left", PushAndSqueezeLeft, PushAndSqueezeLeftInOnePass},  // 132
    {"Push down", PushDown, PushDownInOnePass},  // 133
    {"Push up", PushUp, PushUpInOnePass},  // 134
    {"Push and sqeeze down", PushAndSqueezeDown, PushAndSqueezeDownInOnePass},  // 135
    {"Push and sqeeze up", PushAndSqueezeUp, PushAndSqueezeUpInOnePass},  // 136
    {"Blind vertically", BlindVertically, BlindVerticallyInOnePass},  // 137
    {"Blind horizontally", BlindHorizontally, BlindHorizontallyInOnePass},  // 138
    {"Uneven blind from left", UnevenBlindFromLeft, UnevenBlindFromLeftInOnePass},  // 139
    {"Uneven blind from right", UnevenBlindFromRight, UnevenBlindFromRightInOnePass},  // 140
    {"Uneven blind from top", UnevenBlindFromTop, UnevenBlindFromTopInOnePass},  // 141
    {"Uneven blind from bottom", UnevenBlindFromBottom, UnevenBlindFromBottomInOnePass},  // 142
    {"Rectangular shred", RectangularShred, RectangularShredInOnePass},  // 143
    {"Sweep clockwise", SweepClockwise, SweepClockwiseInOnePass},  // 144
    {"Sweep anticlockwise", SweepAnticlockwise, SweepAnticlockwiseInOnePass},  // 145
    {"Rectangles apear from left and disapear to right", RectanglesFromLeftToRight, RectanglesFromLeftToRightInOnePass},  // 146
    {"Rectangles apear from right and disapear to left", RectanglesFromRightToLeft, RectanglesFromRightToLeftInOnePass},  // 147
    {"Rectangles apear from up and disapear to bottom", RectanglesFromTopToBottom, RectanglesFromTopToBottomInOnePass},  // 148
    {"Rectangles apear from bottom and disapear to up", RectanglesFromBottomToTop, RectanglesFromBottomToTopInOnePass},  // 149
    {"Rotational rectangle in center", RotationalRectangle, RotationalRectangleInOnePass},  // 150
    {"Rotational star in center", RotationalStar, RotationalStarInOnePass},  // 151
    {"Spiral rectangle", SpiralRectangle, SpiralRectangleInOnePass},  // 152
    {"Circular shred", CircularShred, CircularShredInOnePass},  // 153
    {"Reveal V from left", RevealVFromLeft, RevealVFromLeftInOnePass},  // 154
    {"Reveal V from right", RevealVFromRight, RevealVFromRightInOnePass},  // 155
    {"Reveal V from top", RevealVFromTop, RevealVFromTopInOnePass},  // 156
    {"Reveal V from bottom", RevealVFromBottom, RevealVFromBottomInOnePass},  // 157
    {"Bow Tie Horizontal", BowTieHorizontal, BowTieHorizontalInOnePass},  // 158
    {"Bow Tie Vertical", BowTieVertical, BowTieVerticalInOnePass},  // 159
    {"Diagonal Cross In", DiagonalCrossIn, DiagonalCrossInInOnePass},  // 160
    {"Diagonal Cross Out", DiagonalCrossOut, DiagonalCrossOutInOnePass},  // 161
    {"Zigzag Horizontal", ZigzagHorizontal, ZigzagHorizontalInOnePass},  // 162
    {"Zigzag Vertical", ZigzagVertical, ZigzagVerticalInOnePass},  // 163
    {"Diamond shred", DiamondShred, DiamondShredInOnePass},  // 164
    {"Reveal diamond out from centre", RevealDiamondOutFromCentre, RevealDiamondOutFromCentreInOnePass},  // 165
    {"Reveal diamond in to centre", RevealDiamondInToCentre, RevealDiamondInToCentreInOnePass},  // 166
    {"Diagonal Box Out", DiagonalBoxOut, DiagonalBoxOutInOnePass},  // 167
    {"Pixelate", Pixelate, PixelateInOnePass},  // 168
    {"Dissolve", Dissolve, DissolveInOnePass},  // 169
    {"Random Bars Horizontal", RandomBarsHorizontal, RandomBarsHorizontalInOnePass},  // 170
    {"Random Bars Vertical", RandomBarsVertical, RandomBarsVerticalInOnePass},  // 171
    {"Channel Mix", ChannelMix, ChannelMixInOnePass},  // 172
}};
// clang-format on

}  // namespace vx
