// EMF+ dual files: the EMF+ version of what it draws exactly, the GDI version of the rest.
// Each fixture lays a half-transparent blue square over a red one, written as EMF+ and
// then again as GDI (opaque, which is all GDI can say), the way drawing programs write it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/picture/metafile/MetafileSupport.h"

namespace vx::test {
namespace {

constexpr uint16_t kHeader = 0x4001, kGetDC = 0x4004, kObject = 0x4008, kFillRects = 0x400A,
                   kFillPolygon = 0x400C, kDrawLines = 0x400D, kTranslate = 0x402D,
                   kSetClipRect = 0x4032;
constexpr uint32_t kHalfBlue = 0x800000FF;  // ARGB

TBytes Header(bool dual) {
  TBytes d;
  for (uint32_t v : {0xDBC01002u, 1u, 96u, 96u}) Put32(d, v);
  return TEmfWriter::PlusRecord(kHeader, dual ? 1 : 0, d);
}

TBytes Record(uint16_t type, uint16_t flags = 0, const TBytes& data = {}) {
  return TEmfWriter::PlusRecord(type, flags, data);
}

// The square from (30, 30) to (70, 70) as a polygon of 16-bit points in a solid colour.
TBytes SquarePolygon() {
  TBytes d;
  Put32(d, kHalfBlue);
  Put32(d, 4);
  for (int v : {30, 30, 70, 30, 70, 70, 30, 70}) Put16(d, uint32_t(v));
  return Record(kFillPolygon, 0x8000 | 0x4000, d);
}

// The file: a red square from (10, 10) to (50, 50), the EMF+ records `plus`, the blue
// square again in GDI, the GetDC that ends the group, and a green square from (80, 80) to
// (90, 90) in GDI alone.
TBytes Picture(const TBytes& plus, bool dual = true) {
  TEmfWriter w;
  TBytes header = Header(dual);
  w.EmfPlus(header);
  w.SelectObject(w.CreatePen(PS_NULL, 0, 0));
  w.SelectObject(w.CreateBrush(BS_SOLID, CR(kRed)));
  w.Rectangle(10, 10, 50, 50);
  w.EmfPlus(plus);
  w.SelectObject(w.CreateBrush(BS_SOLID, CR(kBlue)));
  w.Rectangle(30, 30, 70, 70);
  w.EmfPlus(Record(kGetDC));
  w.SelectObject(w.CreateBrush(BS_SOLID, CR(kGreen)));
  w.Rectangle(80, 80, 90, 90);
  return w.Finish();
}

// Whether the pixel is blue at half strength over the colour `under` (0xRRGGBB).
::testing::AssertionResult HalfBlueOver(uint32_t got, uint32_t under) {
  const int want[3] = {int((under >> 16) * 127 / 255), int(((under >> 8) & 0xFF) * 127 / 255),
                       int(((under & 0xFF) * 127 + 255 * 128) / 255)};
  const int have[3] = {int(got >> 16), int((got >> 8) & 0xFF), int(got & 0xFF)};
  for (int i = 0; i < 3; ++i)
    if (std::abs(want[i] - have[i]) > 2)
      return ::testing::AssertionFailure() << std::hex << "0x" << got;
  return ::testing::AssertionSuccess();
}

TEST(EmfPlus, DualFilesBlendTheFillsTheirEmfPlusRecordsDraw) {
  TBytes brush;  // a solid-colour brush object, id 3
  for (uint32_t v : {0xDBC01002u, 0u, kHalfBlue}) Put32(brush, v);
  TBytes rects;  // brush 3, one rectangle in floats, moved by the world transform
  Put32(rects, 3);
  Put32(rects, 1);
  for (float v : {20.f, 20.f, 40.f, 40.f}) PutF32(rects, v);
  TBytes shift;
  for (float v : {10.f, 10.f}) PutF32(shift, v);
  TBytes shifted = Record(kObject, 0x0100 | 3, brush);
  Append(shifted, Record(kTranslate, 0, shift));
  Append(shifted, Record(kFillRects, 0, rects));
  for (const TBytes& plus : {SquarePolygon(), shifted}) {
    const QImage img = Render(Picture(plus));
    EXPECT_TRUE(HalfBlueOver(At(img, 40, 40), kRed));
    EXPECT_TRUE(HalfBlueOver(At(img, 60, 60), kBg));
    EXPECT_EQ(At(img, 20, 20), kRed);
    EXPECT_EQ(At(img, 75, 75), kBg);
    // What follows the group's GetDC is drawn as usual.
    EXPECT_EQ(At(img, 85, 85), kGreen);
  }
}

TEST(EmfPlus, TheGdiRecordsDrawWhatTheEmfPlusOnesCannot) {
  TBytes withLines = SquarePolygon();
  Append(withLines, Record(kDrawLines, 0x4000, TBytes(16, 0)));
  TBytes clipped;
  for (float v : {0.f, 0.f, 50.f, 50.f}) PutF32(clipped, v);
  clipped = Record(kSetClipRect, 0, clipped);
  Append(clipped, SquarePolygon());
  TBytes broken = SquarePolygon();
  Poke32(broken, 4, 4000);  // the record's size runs past its comment
  struct TCase {
    const char* Name;
    TBytes Plus;
    bool Dual;
  };
  const TCase cases[] = {
      {"a drawing record not drawn here in the group", withLines, true},
      {"a clip not followed here", clipped, true},
      {"a broken record", broken, true},
      {"not a dual file", SquarePolygon(), false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const QImage img = Render(Picture(c.Plus, c.Dual));
    EXPECT_EQ(At(img, 40, 40), kBlue);
    EXPECT_EQ(At(img, 60, 60), kBlue);
    EXPECT_EQ(At(img, 20, 20), kRed);
    EXPECT_EQ(At(img, 85, 85), kGreen);
  }
}

}  // namespace
}  // namespace vx::test
