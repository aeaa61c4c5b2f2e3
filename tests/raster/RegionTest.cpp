/*
 * Checks region building and combining against answers worked out independently. SamePixels walks
 * a window and compares Contains with a predicate, and the shape predicates redo the geometry in
 * doubled integer coordinates, where pixel centres are whole numbers and nothing is rounded.
 * SameBoxes looks at the stored form instead: the box list must equal what pixman makes of the
 * same boxes, so equal pixels in differently split boxes do not pass. Throughout, an empty region
 * is kept apart from no region at all: degenerate shapes give the first, malformed data and
 * moved-from objects the second.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "raster/Region.h"

namespace vx {
namespace {

using TPredicate = std::function<bool(int32_t, int32_t)>;

// Compares region membership with a predicate over a window around the shape.
::testing::AssertionResult SamePixels(const TRegion& r, const TPredicate& inside, TRect window) {
  int bad = 0;
  std::string where;
  // Pixels beyond the window are not looked at, so callers pass one that reaches past the shape;
  // otherwise a region that spills over its edge would still pass.
  for (int32_t y = window.Top; y < window.Bottom; ++y)
    for (int32_t x = window.Left; x < window.Right; ++x)
      if (r.Contains(x, y) != inside(x, y)) {
        // Only the first six differing pixels are listed, but bad goes on counting, so a badly
        // wrong shape gives a short message with the true total.
        if (bad++ < 6)
          where += " (" + std::to_string(x) + "," + std::to_string(y) + ":" +
                   (inside(x, y) ? "missing" : "extra") + ")";
      }
  if (bad == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << bad << " pixels differ:" << where;
}

// Winding number of the pixel centre (x + ½, y + ½) by the crossing rule on doubled
// coordinates: an edge counts when it spans the centre's row half-open (top included)
// and crosses strictly to the right of the centre, so a centre on a left edge is inside
// and one on a right edge outside.
int WindingAt(const std::vector<TPoint>& poly, int32_t x, int32_t y) {
  // Corners become even and centres odd, so a centre never shares a row with a corner. Pixel 1,
  // for example, has its centre at 3, between the corners at 2 and 4.
  const int64_t px = 2 * int64_t(x) + 1, py = 2 * int64_t(y) + 1;
  int w = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    // The modulo joins the last point to the first, so the outline is closed without repeating a
    // point.
    const TPoint a = poly[i], b = poly[(i + 1) % poly.size()];
    const int64_t ax = 2 * int64_t(a.X), ay = 2 * int64_t(a.Y);
    const int64_t bx = 2 * int64_t(b.X), by = 2 * int64_t(b.Y);
    // A horizontal edge crosses no row of centres. Skipping it also keeps botY above topY in
    // value, which the sign test below relies on.
    if (ay == by) continue;
    const bool down = ay < by;
    const int64_t topY = down ? ay : by, botY = down ? by : ay;
    if (py < topY || py >= botY) continue;
    // Side of the centre relative to the edge directed downward.
    const int64_t tx = down ? ax : bx, bxx = down ? bx : ax;
    // The edge's x at row py, compared with px and multiplied by the positive height, so no
    // division is needed. For the edge (0,0)-(4,4) and pixel (1,1), px = py = 3 and the result is
    // 8*3 - 3*8 = 0: the centre is on the edge, which does not count.
    const int64_t cross = (bxx - tx) * (py - topY) - (px - tx) * (botY - topY);
    if (cross > 0) w += down ? 1 : -1;  // the edge lies strictly right of the centre
  }
  return w;
}

// The right and bottom coordinates are exclusive: x runs from 2 to 4 and y from 1 to 3.
TEST(RegionShapes, RectangleHoldsColumnsLeftToRightMinusOne) {
  const TRegion r = CreateRectRgn(2, 1, 5, 4);
  EXPECT_TRUE(SamePixels(r, [](int32_t x, int32_t y) { return x >= 2 && x < 5 && y >= 1 && y < 4; },
                         {-2, -2, 8, 8}));
  // Swapped corners are put in order first.
  const TRegion s = CreateRectRgn(5, 4, 2, 1);
  EXPECT_EQ(s.Bounds(), (TRect{2, 1, 5, 4}));
}

// The cases mix odd and even sizes, which put the middle on a pixel centre or between two, with
// single-pixel widths and negative origins.
TEST(RegionShapes, EllipseContainsExactlyTheCentresInside) {
  struct TCase {
    TRect R;
  };
  const TCase cases[] = {{{0, 0, 1, 1}}, {{0, 0, 2, 2}},  {{0, 0, 3, 2}},
                         {{0, 0, 5, 5}}, {{-3, 2, 8, 7}}, {{1, 1, 12, 4}},
                         {{0, 0, 2, 9}}, {{3, 3, 4, 10}}, {{0, 0, 17, 13}}};
  for (const TCase& c : cases) {
    const TRect rc = c.R;
    // Doubled: centre of pixel (2x+1, 2y+1); ellipse centre (l+r, t+b); half-axes r−l, b−t.
    auto inside = [rc](int32_t x, int32_t y) {
      const int64_t X = 2 * x + 1 - (rc.Left + rc.Right), Y = 2 * y + 1 - (rc.Top + rc.Bottom);
      const int64_t A = rc.Right - rc.Left, B = rc.Bottom - rc.Top;
      // X²/A² + Y²/B² against 1, multiplied by A²B² to stay in integers. In the 5 × 5 case pixel
      // (0,1) has X = -4 and Y = -2, giving 500 against 625, inside; the corner (0,0) gives 800,
      // outside.
      const int64_t lhs = X * X * B * B + Y * Y * A * A, rhs = A * A * B * B;
      return X < 0 ? lhs <= rhs : lhs < rhs;
    };
    SCOPED_TRACE(testing::Message()
                 << "ellipse " << rc.Left << "," << rc.Top << "," << rc.Right << "," << rc.Bottom);
    EXPECT_TRUE(SamePixels(CreateEllipticRgn(rc.Left, rc.Top, rc.Right, rc.Bottom), inside,
                           {rc.Left - 2, rc.Top - 2, rc.Right + 2, rc.Bottom + 2}));
  }
}

TEST(RegionShapes, SmallEllipsesHaveTheExpectedRows) {
  // 4 × 4: centres at ±0.5 and ±1.5 from the middle; (1.5, 1.5) lies outside the circle
  // of radius 2 only at the corners.
  const TRegion r = CreateEllipticRgn(0, 0, 4, 4);
  EXPECT_FALSE(r.Contains(0, 0));
  EXPECT_TRUE(r.Contains(1, 0));
  EXPECT_TRUE(r.Contains(0, 1));
  EXPECT_FALSE(r.Contains(3, 3));
  // The bounds still span the full square although its corners are missing, because the middle
  // rows and columns reach the sides.
  EXPECT_EQ(r.Bounds(), (TRect{0, 0, 4, 4}));
  // A 1 × 1 ellipse holds its only pixel; an empty rectangle holds nothing.
  EXPECT_TRUE(CreateEllipticRgn(5, 5, 6, 6).Contains(5, 5));
  EXPECT_TRUE(CreateEllipticRgn(5, 5, 5, 9).IsEmpty());
  // Zero width gives a valid region without pixels; callers can tell it from a failure by IsNull.
  EXPECT_FALSE(CreateEllipticRgn(5, 5, 5, 9).IsNull());
}

TEST(RegionShapes, RoundRectangleIsRectangleWithEllipticCorners) {
  struct TCase {
    TRect R;
    int32_t CW, CH;
  };
  const TCase cases[] = {{{0, 0, 10, 8}, 4, 4},    {{0, 0, 10, 8}, 5, 3}, {{2, 1, 9, 12}, 3, 6},
                         {{0, 0, 6, 6}, 100, 100}, {{0, 0, 7, 5}, 0, 4},  {{0, 0, 20, 3}, 8, 2},
                         {{-4, -4, 5, 5}, 9, 1}};
  for (const TCase& c : cases) {
    const TRect rc = c.R;
    // A corner larger than the rectangle is cut down to it: 100 × 100 on a 6 × 6 rectangle becomes
    // 6 × 6, which leaves a whole ellipse.
    const int64_t cw = std::min<int64_t>(c.CW, rc.Width()),
                  ch = std::min<int64_t>(c.CH, rc.Height());
    auto inside = [&](int32_t x, int32_t y) {
      if (x < rc.Left || x >= rc.Right || y < rc.Top || y >= rc.Bottom) return false;
      if (cw == 0 || ch == 0) return true;
      const int64_t X = 2 * x + 1, Y = 2 * y + 1;
      // Centres of the corner ellipses, doubled, so half of cw appears as cw itself. For 10 × 8
      // with 4 × 4 corners they lie at 4 and 16 across and at 4 and 12 down.
      const int64_t cxL = 2 * rc.Left + cw, cxR = 2 * rc.Right - cw;
      const int64_t cyT = 2 * rc.Top + ch, cyB = 2 * rc.Bottom - ch;
      int64_t dy = 0;
      if (Y < cyT) dy = cyT - Y;
      if (Y > cyB) dy = Y - cyB;
      // Rows between the upper and lower corner centres, like the columns between the left and
      // right ones below, belong to the straight part and need no ellipse test.
      if (dy == 0) return true;
      int64_t dx = 0;
      bool left = false;
      if (X < cxL) dx = cxL - X, left = true;
      if (X > cxR) dx = X - cxR;
      if (dx == 0) return true;
      // The ellipse test again, with distances from the nearest corner centre. With 4 × 4 corners
      // at the origin, pixel (0,0) has dx = dy = 3 and gives 288 against 256, outside; pixel (1,0)
      // has dx = 1 and gives 160, inside.
      const int64_t lhs = dx * dx * ch * ch + dy * dy * cw * cw, rhs = cw * cw * ch * ch;
      return left ? lhs <= rhs : lhs < rhs;
    };
    SCOPED_TRACE(testing::Message() << "round rect " << rc.Right << "x" << rc.Bottom << " corner "
                                    << c.CW << "x" << c.CH);
    EXPECT_TRUE(SamePixels(CreateRoundRectRgn(rc.Left, rc.Top, rc.Right, rc.Bottom, c.CW, c.CH),
                           inside, {rc.Left - 2, rc.Top - 2, rc.Right + 2, rc.Bottom + 2}));
  }
}

// The corners measure 13 × 9, exactly the size of the rectangle, so no straight part is left
// between them.
TEST(RegionShapes, RoundRectangleWithWholeCornersIsTheEllipse) {
  const TRegion a = CreateRoundRectRgn(1, 2, 14, 11, 13, 9);
  const TRegion b = CreateEllipticRgn(1, 2, 14, 11);
  EXPECT_TRUE(
      SamePixels(a, [&](int32_t x, int32_t y) { return b.Contains(x, y); }, {0, 0, 16, 13}));
}

TEST(RegionShapes, PolygonFollowsWindingAndAlternateFill) {
  struct TCase {
    const char* Name;
    std::vector<TPoint> Points;
  };
  // In the overlapping squares the joining edges between (0,0) and (4,4) run once each way and
  // cancel. The shared area then has winding 2, filled by WINDING and left out by ALTERNATE. The
  // bow tie has +1 in one half and -1 in the other, so both modes fill both halves.
  const TCase cases[] = {
      {"triangle", {{0, 0}, {9, 0}, {0, 7}}},
      {"diagonal edges through centres", {{0, 0}, {4, 4}, {0, 8}}},
      {"reversed triangle", {{0, 7}, {9, 0}, {0, 0}}},
      {"square", {{1, 1}, {6, 1}, {6, 5}, {1, 5}}},
      {"pentagram", {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}}},
      {"bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}},
      {"overlapping squares, same direction",
       {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}, {4, 4}, {12, 4}, {12, 12}, {4, 12}, {4, 4}}},
      {"negative coordinates", {{-5, -3}, {4, -6}, {7, 5}, {-2, 8}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto& p = c.Points;
    // One window serves all cases, as their coordinates stay between -6 and 20.
    const TRect window{-8, -8, 22, 22};
    EXPECT_TRUE(SamePixels(
        CreatePolygonRgn(p.data(), int32_t(p.size()), WINDING),
        [&](int32_t x, int32_t y) { return WindingAt(p, x, y) != 0; }, window));
    EXPECT_TRUE(SamePixels(
        CreatePolygonRgn(p.data(), int32_t(p.size()), ALTERNATE),
        [&](int32_t x, int32_t y) { return (WindingAt(p, x, y) & 1) != 0; }, window));
  }
}

TEST(RegionShapes, PolygonWindingFillsThePentagramCentreAlternateDoesNot) {
  // At pixel (10,10) two downward edges pass to the right of the centre and no upward one does, so
  // the winding is 2: nonzero, but even.
  const std::vector<TPoint> star{{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  EXPECT_TRUE(CreatePolygonRgn(star.data(), 5, WINDING).Contains(10, 10));
  EXPECT_FALSE(CreatePolygonRgn(star.data(), 5, ALTERNATE).Contains(10, 10));
}

TEST(RegionShapes, DegeneratePolygonsAreEmpty) {
  const TPoint two[] = {{0, 0}, {10, 10}};
  // All points share one row, so there are only horizontal edges and nothing to fill.
  const TPoint flat[] = {{0, 3}, {5, 3}, {9, 3}};
  EXPECT_TRUE(CreatePolygonRgn(two, 2, WINDING).IsEmpty());
  EXPECT_FALSE(CreatePolygonRgn(two, 2, WINDING).IsNull());
  EXPECT_TRUE(CreatePolygonRgn(flat, 3, WINDING).IsEmpty());
  EXPECT_TRUE(CreatePolygonRgn(nullptr, 0, WINDING).IsEmpty());
}

TEST(RegionShapes, HugeCoordinatesStayBounded) {
  // Arguments far outside any bitmap must neither hang nor overflow.
  const TRegion e = CreateEllipticRgn(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  EXPECT_TRUE(e.Contains(0, 0));
  const TRegion r = CreateRoundRectRgn(-2000000000, -5, 2000000000, 5, 2000000000, 4);
  EXPECT_TRUE(r.Contains(0, 0));
  const TPoint big[] = {{INT32_MIN, INT32_MIN}, {INT32_MAX, 0}, {0, INT32_MAX}};
  EXPECT_TRUE(CreatePolygonRgn(big, 3, WINDING).Contains(0, 0));
}

// ---- Combining, rectangle lists -------------------------------------------------------

TEST(RegionCombine, ModesGiveTheSetOperations) {
  struct TCase {
    int Mode;
    std::function<bool(bool, bool)> Op;
  };
  const TCase cases[] = {{RGN_AND, [](bool a, bool b) { return a && b; }},
                         {RGN_OR, [](bool a, bool b) { return a || b; }},
                         {RGN_XOR, [](bool a, bool b) { return a != b; }},
                         {RGN_DIFF, [](bool a, bool b) { return a && !b; }}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Mode);
    const TRegion a = CreateEllipticRgn(0, 0, 12, 10);
    const TRegion b = CreateRectRgn(5, 3, 15, 13);
    // The target has to be a region already, even an empty one; NoRegionIsAnError covers what
    // happens otherwise.
    TRegion target = TRegion::MakeEmpty();
    CombineRgn(target, a, b, c.Mode);
    EXPECT_TRUE(SamePixels(
        target, [&](int32_t x, int32_t y) { return c.Op(a.Contains(x, y), b.Contains(x, y)); },
        {-2, -2, 17, 15}));
  }
}

// The result must be built from the sources as they were, even when it replaces one of them. The
// overlap from (2,2) to (4,4) drops out of the first XOR, and a region XORed with itself leaves
// nothing.
TEST(RegionCombine, TargetMayBeASource) {
  TRegion a = CreateRectRgn(0, 0, 4, 4);
  const TRegion b = CreateRectRgn(2, 2, 6, 6);
  EXPECT_EQ(CombineRgn(a, a, b, RGN_XOR), COMPLEXREGION);
  EXPECT_TRUE(a.Contains(0, 0));
  EXPECT_FALSE(a.Contains(3, 3));
  EXPECT_TRUE(a.Contains(5, 5));
  EXPECT_EQ(CombineRgn(a, a, a, RGN_XOR), NULLREGION);
  EXPECT_TRUE(a.IsEmpty());
}

TEST(RegionCombine, NoRegionIsAnError) {
  // A default-constructed TRegion counts as no region, and CombineRgn reports it both as a source
  // and as a target.
  TRegion none;
  TRegion target = TRegion::MakeEmpty();
  EXPECT_EQ(CombineRgn(target, none, CreateRectRgn(0, 0, 1, 1), RGN_OR), ERROR_REGION);
  EXPECT_EQ(CombineRgn(none, CreateRectRgn(0, 0, 1, 1), CreateRectRgn(0, 0, 1, 1), RGN_OR),
            ERROR_REGION);
}

// Lays out a 32-byte header followed by 16 bytes per rectangle. The count is passed separately
// from the list so that a test can make the header claim more than the block holds.
std::vector<unsigned char> RegionData(const std::vector<TRect>& rects, uint32_t count) {
  std::vector<unsigned char> block(32 + 16 * rects.size());
  const TRgnDataHeader h{32, RDH_RECTANGLES, count, 16, {0, 0, 0, 0}};
  std::memcpy(block.data(), &h, sizeof h);
  std::memcpy(block.data() + 32, rects.data(), 16 * rects.size());
  return block;
}

TEST(RegionData, ExtCreateRegionIsTheUnionIgnoringEmptyRectangles) {
  // The second rectangle has its left beyond its right and the fourth has no width. Here a
  // reversed rectangle is dropped, whereas CreateRectRgn would swap its corners.
  const std::vector<TRect> rects{{0, 0, 3, 2}, {10, 10, 5, 20}, {2, 1, 6, 5}, {4, 4, 4, 9}};
  const auto block = RegionData(rects, 4);
  const TRegion r = ExtCreateRegion(nullptr, uint32_t(block.size()), block.data());
  ASSERT_FALSE(r.IsNull());
  EXPECT_TRUE(SamePixels(r,
                         [](int32_t x, int32_t y) {
                           return (x < 3 && y < 2 && x >= 0 && y >= 0) ||
                                  (x >= 2 && x < 6 && y >= 1 && y < 5);
                         },
                         {-1, -1, 12, 22}));
  // Only empty rectangles: an empty region, not a missing one.
  const auto emptyBlock = RegionData({{10, 10, 5, 20}}, 1);
  const TRegion e = ExtCreateRegion(nullptr, uint32_t(emptyBlock.size()), emptyBlock.data());
  EXPECT_FALSE(e.IsNull());
  EXPECT_TRUE(e.IsEmpty());
}

// The boxes of the region pixman itself makes of the same boxes, and of the same boxes one
// union at a time: the form every region has, whichever way it was built.
std::vector<pixman_box32_t> PixmanBoxes(const std::vector<pixman_box32_t>& boxes) {
  pixman_region32_t r;
  // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
  // returns void.
  EXPECT_TRUE(pixman_region32_init_rects(&r, boxes.data(), int(boxes.size())));
  int n = 0;
  const pixman_box32_t* b = pixman_region32_rectangles(&r, &n);
  // The boxes belong to the region, so they are copied out before fini frees them.
  std::vector<pixman_box32_t> out(b, b + n);
  pixman_region32_fini(&r);
  return out;
}

::testing::AssertionResult SameBoxes(const TRegion& r, const std::vector<pixman_box32_t>& want) {
  const auto got = r.Boxes();
  // Equal counts are settled first, so that the loop can index want safely.
  if (got.size() != want.size())
    return ::testing::AssertionFailure() << got.size() << " boxes, want " << want.size();
  for (size_t i = 0; i < got.size(); ++i)
    if (std::memcmp(&got[i], &want[i], sizeof want[i]) != 0)
      return ::testing::AssertionFailure()
             << "box " << i << " is (" << got[i].x1 << "," << got[i].y1 << "," << got[i].x2 << ","
             << got[i].y2 << "), want (" << want[i].x1 << "," << want[i].y1 << "," << want[i].x2
             << "," << want[i].y2 << ")";
  return ::testing::AssertionSuccess();
}

TEST(RegionData, UnionOfGivesPixmansOwnBoxesForOverlappingTouchingAndApartBoxes) {
  struct TCase {
    const char* name;
    std::vector<pixman_box32_t> boxes;
  };
  // The expected form is bands from top to bottom, merged where possible. The two boxes touching
  // sideways become (0,0)-(8,4); the cross becomes three bands, split at y = 4 and y = 6.
  std::vector<TCase> cases{
      {"one", {{1, 2, 5, 9}}},
      {"touching sideways become one", {{0, 0, 4, 4}, {4, 0, 8, 4}}},
      {"touching vertically with the same spans become one band", {{0, 0, 4, 4}, {0, 4, 4, 7}}},
      {"a gap parts two equal bands", {{0, 0, 4, 4}, {0, 5, 4, 7}}},
      {"cross", {{4, 0, 6, 10}, {0, 4, 10, 6}}},
      {"nested", {{0, 0, 10, 10}, {2, 2, 4, 4}}},
      {"negative and unsorted", {{-5, 3, -1, 8}, {-20, -9, -3, 0}, {-4, -1, 2, 4}}},
      {"far apart and unsorted",
       {{0, 2000000, 5, 2000010}, {3, -2000000, 9, 100}, {1, 50, 4, 2000005}, {8, 60, 12, 70}}},
  };
  // Overlapping squares at random, the way speckles and circles pile up.
  uint32_t seed = 12345;
  auto next = [&seed](int32_t n) {
    // A fixed seed and wrapping unsigned arithmetic give the same boxes on each run. The shift
    // drops the lowest bits, which repeat quickly in a generator of this kind.
    seed = seed * 1103515245u + 12345u;
    return int32_t((seed >> 8) % uint32_t(n));
  };
  for (int k = 0; k < 20; ++k) {
    TCase c{"random", {}};
    const int count = 1 + next(60);
    for (int i = 0; i < count; ++i) {
      const int32_t x = next(50) - 10, y = next(50) - 10;
      // Each side is 1 to 15 long, so no random box is empty. A braced list is evaluated left to
      // right, which keeps the order of the draws fixed.
      c.boxes.push_back({x, y, x + 1 + next(15), y + 1 + next(15)});
    }
    cases.push_back(c);
  }
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(SameBoxes(TRegion::UnionOf(c.boxes), PixmanBoxes(c.boxes)));
  }
  EXPECT_TRUE(TRegion::UnionOf({}).IsEmpty());
  EXPECT_FALSE(TRegion::UnionOf({}).IsNull());
}

TEST(RegionShapes, ShapesGivePixmansOwnBoxesForTheirRows) {
  const std::vector<TPoint> star{{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}};
  const std::vector<TPoint> zigzag{{0, 0}, {30, 5}, {0, 10}, {30, 15}, {0, 20}, {40, 30}, {40, 0}};
  std::vector<TRegion> shapes;
  shapes.push_back(CreateEllipticRgn(-3, 2, 40, 27));
  shapes.push_back(CreateRoundRectRgn(0, 0, 50, 30, 20, 12));
  shapes.push_back(CreatePolygonRgn(star.data(), int32_t(star.size()), WINDING));
  shapes.push_back(CreatePolygonRgn(star.data(), int32_t(star.size()), ALTERNATE));
  shapes.push_back(CreatePolygonRgn(zigzag.data(), int32_t(zigzag.size()), WINDING));
  for (size_t i = 0; i < shapes.size(); ++i) {
    SCOPED_TRACE(i);
    const auto boxes = shapes[i].Boxes();
    ASSERT_FALSE(boxes.empty());
    // Passing a region's own boxes through pixman must change nothing. Had a shape left two
    // mergeable rows apart, pixman would join them and the counts would differ.
    EXPECT_TRUE(SameBoxes(shapes[i], PixmanBoxes({boxes.begin(), boxes.end()})));
    EXPECT_EQ(shapes[i].Bounds(), shapes[i].Clone().Bounds());
    // pixman takes the region as its own: combining and freeing work on it.
    TRegion u = TRegion::MakeEmpty();
    // The added pixel lies clear of all the shapes, so the union cannot be a single rectangle.
    EXPECT_EQ(CombineRgn(u, shapes[i], CreateRectRgn(100, 100, 101, 101), RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(u.Contains(100, 100));
  }
}

TEST(RegionData, MalformedBlocksGiveNoRegion) {
  // One rectangle makes a block of 48 bytes; the calls below shorten it or contradict it.
  const auto block = RegionData({{0, 0, 3, 2}}, 1);
  EXPECT_TRUE(ExtCreateRegion(nullptr, 31, block.data()).IsNull());  // short header
  EXPECT_TRUE(ExtCreateRegion(nullptr, uint32_t(block.size()) - 1, block.data()).IsNull());
  const auto lying = RegionData({{0, 0, 3, 2}}, 1000);  // claims more than it holds
  EXPECT_TRUE(ExtCreateRegion(nullptr, uint32_t(lying.size()), lying.data()).IsNull());
  auto wrongType = block;
  // Byte 4 begins the second 32-bit field, where RegionData puts RDH_RECTANGLES.
  wrongType[4] = 2;
  EXPECT_TRUE(ExtCreateRegion(nullptr, uint32_t(wrongType.size()), wrongType.data()).IsNull());
  EXPECT_TRUE(ExtCreateRegion(nullptr, 100, nullptr).IsNull());
}

TEST(RegionBasics, MoveTransfersOwnershipAndNoRegionDiffersFromEmpty) {
  TRegion a = CreateRectRgn(0, 0, 2, 2);
  TRegion b = std::move(a);
  EXPECT_TRUE(a.IsNull());  // NOLINT(bugprone-use-after-move): the moved-from state is defined
  EXPECT_TRUE(b.Contains(1, 1));
  // Deleting leaves the variable as no region, the same state that moving from it does.
  DeleteObject(b);
  EXPECT_TRUE(b.IsNull());
  EXPECT_FALSE(TRegion::MakeEmpty().IsNull());
  TRegion o = CreateRectRgn(0, 0, 2, 2);
  EXPECT_EQ(OffsetRgn(o, 5, -1), SIMPLEREGION);
  EXPECT_EQ(o.Bounds(), (TRect{5, -1, 7, 1}));
}

}  // namespace
}  // namespace vx
