// Frames of the costliest styles, and of the rotation beneath the pivots, against
// checksums of frames kept from their plain row-by-row code. A faster walk over the
// pixels must give exactly the same bytes; the per-pixel models of the family tests say
// what the frames mean, this says that nothing moved by a single pixel or byte.
//
// To make the table again (after a deliberate change of what a style draws):
//   effects_tests --gtest_also_run_disabled_tests --gtest_filter='KeptFrames.DISABLED_*'
// and paste its output over the tables below.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "effects/PixelRoutines.h"
#include "effects/VXEffect.h"
#include "tests/support/Fixture.h"
#include "tests/support/StyleFrame.h"

using namespace vx;
using namespace vx::test;

namespace {

// The angle is computed in long double, as PivotPushTest.cpp does for its models. A rotation's
// sine and cosine are truncated to 16.16 fixed point, so a less exact π could tip one over a step
// and change a kept checksum.
constexpr long double kPi = std::numbers::pi_v<long double>;

// The order counts: the outer loop of the test, of the printing and of kKeptStyles runs over
// these, the inner one over kSizes. A style added here needs one table row for each size, in the
// same place in the order.
constexpr int kStyles[] = {118, 120, 121, 122, 123, 131, 132};
// Tiny, odd, tall and wide; the last two are larger than any block a walk may cut the
// frame into, with sides that are no multiple of one.
constexpr TSize kSizes[] = {{1, 1},  {2, 3},   {7, 5},     {33, 17},  {5, 64},
                            {64, 5}, {97, 61}, {203, 149}, {131, 257}};
// Position i here is position i in each row's Hash, so 50 belongs to the fourth checksum. Values
// may not be reordered without making the table again.
constexpr uint8_t kProgress[] = {1, 2, 17, 50, 83, 99};
// Sizes TKeptStyle::Hash as well as the comparing loop. After adding a progress the old rows still
// compile, their last checksum filled with 0, and the row count check still passes; the comparison
// itself then fails. After removing one, the rows have too many values and do not compile.
constexpr size_t kProgressCount = std::size(kProgress);

// Every pixel has its own value in the low 24 bits (UniquePixel), and the reserved byte
// varies too, so a pixel copied from the wrong place or only in part changes the sum.
void FillKept(TBitmap& b, int tag) {
  // The shift binds tighter than the OR, so the masked sum lands in the top byte above
  // UniquePixel's 24 bits. A step right adds 7 to it and a step down 13, modulo 256, so neighbours
  // differ. It does repeat, for instance 13 columns right and 7 rows up (91 − 91 = 0), but there
  // the low bits still tell the two pixels apart.
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x)
      b.SetPixel(x, y,
                 UniquePixel(tag, b.Width(), x, y) | TPixel((x * 7 + y * 13 + tag * 101) & 0xFF)
                                                         << 24);
}

// FNV-1a over the bytes of every row, top row first.
uint64_t FrameHash(const TBitmap& b) {
  // The start value must not be zero: from 0, leading zero bytes would leave the sum at 0 and go
  // uncounted. Width and height do not enter the sum, which is why the table keeps the size beside
  // it.
  uint64_t h = 0xcbf29ce484222325ull;
  // Each row is fetched by its own ScanLine call, so the sum does not depend on how rows follow
  // one another in memory.
  for (int32_t y = 0; y < b.Height(); ++y) {
    // Unsigned bytes matter here: a signed 0x80 would widen to 0xffffffffffffff80 and flip the
    // upper 56 bits of the sum too.
    const auto* p = reinterpret_cast<const unsigned char*>(b.ScanLine(y));
    // Runs over whole pixels, reserved byte included, and stops at the width, so nothing past the
    // last pixel of a row is read. The bytes are taken in memory order, which ties the kept values
    // to the byte order of the machine.
    for (size_t i = 0; i < size_t(b.Width()) * sizeof(TPixel); ++i) {
      // XOR first and multiply second is what makes it the 1a variant; the other order gives
      // different sums and would invalidate both tables.
      h ^= p[i];
      // Overflow is intended: unsigned arithmetic wraps modulo 2^64.
      h *= 0x100000001b3ull;
    }
  }
  return h;
}

// Returns one checksum for each entry of kProgress, in that order. Both the comparing test and the
// table printer go through here, so what is printed is exactly what is later compared.
std::vector<uint64_t> StyleHashes(int style, TSize s) {
  // One fixture serves all the progresses. The two pictures are filled once, before the loop, so a
  // style that wrote into Old or Picture would also change the checksums of the progresses after
  // it.
  TStyleFrame f(s.W, s.H);
  FillKept(f.Old, kOldTag);
  FillKept(f.Picture, kNewTag);
  std::vector<uint64_t> out;
  for (uint8_t p : kProgress) {
    // Only Screen is summed; Compose has to leave the complete frame there for this progress,
    // whatever the previous one drew.
    f.Compose(style, p);
    out.push_back(FrameHash(f.Screen));
  }
  return out;
}

// RotateBitmap beyond what the pivots ask of it: hinges inside and far outside, angles
// past a quarter turn, a source of another size, one bitmap as both (which fixes the
// order of the walk), and a 40000-wide row whose sums wrap.
struct TRotateCase {
  // Dest is the size of the bitmap drawn on and hashed, Source that of the one turned. For the
  // in-place cases the two are equal.
  TSize Dest, Source;
  // The hinge, with rows counted upward from the bottom one: CY = −1 lies just below the picture
  // and CY = height just above it.
  int32_t CX, CY;
  int Steps;  // the angle in steps of π/200
  // When set, dest is passed as both bitmaps, so a pixel may be read after it has been
  // overwritten.
  bool InPlace;
};
// Entry i is checked against kKeptRotations[i]. A wrap, traced in the 40000-wide case (half a turn
// about column −1): for x = 39999 the distance is 40001, and 40001 · −65536 = −2621505536 does not
// fit 32 bits. It becomes 1673461760, which shifted right by 16 is 25535, so the pixel comes from
// column −1 + 25535 = 25534.
constexpr TRotateCase kRotations[] = {
    {{203, 149}, {203, 149}, 101, 74, 37, false},   {{203, 149}, {203, 149}, 101, 74, -250, false},
    {{203, 149}, {203, 149}, -1, 149, -1, false},   {{131, 257}, {131, 257}, 65, 128, 199, false},
    {{131, 257}, {131, 257}, 300, -200, 13, false}, {{203, 149}, {97, 61}, 20, 10, 61, false},
    {{97, 61}, {203, 149}, -30, 80, -133, false},   {{203, 149}, {203, 149}, 101, 74, 37, true},
    {{97, 61}, {97, 61}, -1, -1, 50, true},         {{40000, 2}, {40000, 2}, -1, 1, 200, false},
    {{2, 40000}, {2, 40000}, 1, -1, 100, false},
};

// Turns one case and sums the result. A target pixel whose source falls outside keeps what it had,
// so the fill of dest is part of the checksum as much as that of source.
uint64_t RotationHash(const TRotateCase& c) {
  // The source is made and filled for the in-place cases too, although they do not read it.
  TBitmap dest(c.Dest.W, c.Dest.H), source(c.Source.W, c.Source.H);
  FillKept(dest, kOldTag);
  FillKept(source, kNewTag);
  // Steps becomes long double in the multiplication, before the division; Steps / 200 by itself
  // would be an integer division and give 0 for a case such as 37.
  const long double angle = c.Steps * kPi / 200;
  if (c.InPlace)
    RotateBitmap(dest, dest, c.CX, c.CY, angle);
  else
    RotateBitmap(dest, source, c.CX, c.CY, angle);
  // Only the target is summed, so a change made to a separate source bitmap would not show here.
  return FrameHash(dest);
}

// One row of the table: six frames of one style at one size. Equal neighbours mean the frame did
// not change between those progresses. A 1×1 frame makes this plain: style 131 keeps the old
// pixel's sum up to progress 17 and has the new picture's from 50 on.
struct TKeptStyle {
  // Style and Size repeat what the row's position already says, so that a misplaced row is noticed
  // before its checksums are compared.
  int Style;
  TSize Size;
  // In the order of kProgress.
  uint64_t Hash[kProgressCount];
};

// clang-format off
const TKeptStyle kKeptStyles[] = {
    {118, {1, 1}, {0x4d5b717f9dfb9ae6ull, 0x4d5b717f9dfb9ae6ull, 0x4d5b717f9dfb9ae6ull, 0x4cb8fc7f9d7225c7ull, 0x4cb8fc7f9d7225c7ull, 0x4cb8fc7f9d7225c7ull}},
    {118, {2, 3}, {0x31805246f76810d5ull, 0x31805246f76810d5ull, 0x31805246f76810d5ull, 0x7c5a57f570c8a051ull, 0xe433d4c971f3246full, 0xe433d4c971f3246full}},
    {118, {7, 5}, {0x71b3a9f2910f4848ull, 0x71b3a9f2910f4848ull, 0x71b3a9f2910f4848ull, 0x04175fe3623382c3ull, 0x4223684d71776efbull, 0x4223684d71776efbull}},
    {118, {33, 17}, {0x975daf2b78ce83a0ull, 0x975daf2b78ce83a0ull, 0x4714e19edc5df820ull, 0x1fed7a7735a84cb5ull, 0x1f45f4ac320caa25ull, 0xf4e192f9a2096f5dull}},
    {118, {5, 64}, {0x9555f86ebbb867bdull, 0x9555f86ebbb867bdull, 0x9555f86ebbb867bdull, 0x4557935bd3c71052ull, 0x2fe227b631f328ddull, 0x2fe227b631f328ddull}},
    {118, {64, 5}, {0x48796eac5dbf3c25ull, 0x48796eac5dbf3c25ull, 0x48796eac5dbf3c25ull, 0xc240fb0b2ad3b467ull, 0xbbab53383bfd97e5ull, 0xbbab53383bfd97e5ull}},
    {118, {97, 61}, {0x8d5348027bcee0e7ull, 0x8d5348027bcee0e7ull, 0x0f3fa200e363453full, 0x834f2f9c556ca15eull, 0x492bb309282bb72aull, 0xdc64a65bff9a4cbaull}},
    {118, {203, 149}, {0xb9e695461c2f4e2aull, 0xf773d8adb0a0cde8ull, 0x7dd1dacb9f5293f4ull, 0x4f415a4f56733bfdull, 0x31edfb8c896bd908ull, 0x8e2ab9c4a02a0bd9ull}},
    {118, {131, 257}, {0xa0c111c0482ca1d1ull, 0x05fc485dd44b757bull, 0x22292b38ac2b0d9full, 0x5b063057939fe916ull, 0x7341b9275cc47231ull, 0xcdabee8b2eb5d0e6ull}},
    {120, {1, 1}, {0x4d5b717f9dfb9ae6ull, 0x4d5b717f9dfb9ae6ull, 0x4d5b717f9dfb9ae6ull, 0x4d5b717f9dfb9ae6ull, 0x4d5b717f9dfb9ae6ull, 0x4d5b717f9dfb9ae6ull}},
    {120, {2, 3}, {0x31805246f76810d5ull, 0x31805246f76810d5ull, 0x31805246f76810d5ull, 0x31805246f76810d5ull, 0xd66c64ccb2649ad8ull, 0xd66c64ccb2649ad8ull}},
    {120, {7, 5}, {0x71b3a9f2910f4848ull, 0x71b3a9f2910f4848ull, 0x71b3a9f2910f4848ull, 0xc1816a6b590a6ef4ull, 0x28d8c6a2a8c2c7e0ull, 0xe3c99318d05a724eull}},
    {120, {33, 17}, {0x975daf2b78ce83a0ull, 0x975daf2b78ce83a0ull, 0xe4360a44e2a5342bull, 0x682b888350e2f3c8ull, 0x7fe5b8cf403a42c0ull, 0xf99bf1354a75a4e6ull}},
    {120, {5, 64}, {0x9555f86ebbb867bdull, 0x9555f86ebbb867bdull, 0x9555f86ebbb867bdull, 0xad16686a47083b83ull, 0x079820f22f4c9279ull, 0x46650b0cd110399cull}},
    {120, {64, 5}, {0x48796eac5dbf3c25ull, 0x48796eac5dbf3c25ull, 0x48796eac5dbf3c25ull, 0x7ef914f848c3f4b3ull, 0xbd9e68ea8ac32662ull, 0x1a69ae22ca0e05f0ull}},
    {120, {97, 61}, {0x8d5348027bcee0e7ull, 0x8d5348027bcee0e7ull, 0x14bcf8cd3b7de283ull, 0x3348f537447adac8ull, 0x24a15b6484057b3bull, 0xd19480c8a72b4928ull}},
    {120, {203, 149}, {0xb9e695461c2f4e2aull, 0x6e871fd60541309full, 0x002528645d0a24f4ull, 0xdd536df0e11da735ull, 0xc3b036f26ee4e9deull, 0xa0150aed673d83a2ull}},
    {120, {131, 257}, {0xa0c111c0482ca1d1ull, 0xc6c2e74d480a9dceull, 0xbfa7a7fd5aa621bdull, 0x4b25d6dc8e5e7f77ull, 0x6991cf0e9004da0eull, 0x6e8bd394cf5c7d9bull}},
    {121, {1, 1}, {0x4d5b717f9dfb9ae6ull, 0x4d5b717f9dfb9ae6ull, 0x4d5b717f9dfb9ae6ull, 0x4d5b717f9dfb9ae6ull, 0x4d5b717f9dfb9ae6ull, 0x4d5b717f9dfb9ae6ull}},
    {121, {2, 3}, {0x31805246f76810d5ull, 0x31805246f76810d5ull, 0x31805246f76810d5ull, 0x31805246f76810d5ull, 0x836aff2e8215e87bull, 0x836aff2e8215e87bull}},
    {121, {7, 5}, {0x71b3a9f2910f4848ull, 0x71b3a9f2910f4848ull, 0x71b3a9f2910f4848ull, 0x2bb379a39764c381ull, 0x296e9065bb5b01c4ull, 0x3124da250013f990ull}},
    {121, {33, 17}, {0x975daf2b78ce83a0ull, 0x975daf2b78ce83a0ull, 0x0a7d37e147124fe9ull, 0x1787b433ff466343ull, 0x02d22cd12cd1174full, 0xa66717a9720e6026ull}},
    {121, {5, 64}, {0x9555f86ebbb867bdull, 0x9555f86ebbb867bdull, 0x9555f86ebbb867bdull, 0x841a7d67cfff8bedull, 0x584409f144ace31dull, 0x4696a81fc5ff44daull}},
    {121, {64, 5}, {0x48796eac5dbf3c25ull, 0x48796eac5dbf3c25ull, 0x48796eac5dbf3c25ull, 0x85c04dabff11ebc8ull, 0x9ef9c70fe893f278ull, 0x815458dd8de37791ull}},
    {121, {97, 61}, {0x8d5348027bcee0e7ull, 0x8d5348027bcee0e7ull, 0x839a95c32eda2c40ull, 0x2a8c4630e53c0d47ull, 0x76d893385aae5a8cull, 0x929f6754ac401d87ull}},
    {121, {203, 149}, {0xba310f945bc35e53ull, 0x7355a1a8ffb4a707ull, 0x66b4d775328c9b6aull, 0x7893eb45f45c242cull, 0x4c7745a8a8a052a7ull, 0x1484bc84387c03b3ull}},
    {121, {131, 257}, {0x02e351988f9d03d3ull, 0xaf4bcfa726cfd91aull, 0xda10ff3e29c23669ull, 0x3d61b5f5cfbb3f2dull, 0x90eb3ae8d6be8fa0ull, 0xe84e83a99c69f0ceull}},
    {122, {1, 1}, {0x4d5b717f9dfb9ae6ull, 0x4d5b717f9dfb9ae6ull, 0x4d5b717f9dfb9ae6ull, 0x4d5b717f9dfb9ae6ull, 0x4cb8fc7f9d7225c7ull, 0x4cb8fc7f9d7225c7ull}},
    {122, {2, 3}, {0x31805246f76810d5ull, 0x31805246f76810d5ull, 0x31805246f76810d5ull, 0x9228dc3ea1bd1156ull, 0xcbf0e436318d96b2ull, 0xe433d4c971f3246full}},
    {122, {7, 5}, {0x71b3a9f2910f4848ull, 0x71b3a9f2910f4848ull, 0xd1e42d5a6579f9f3ull, 0xe325519c6aeb2244ull, 0xfa147442af1ff11eull, 0x4223684d71776efbull}},
    {122, {33, 17}, {0x975daf2b78ce83a0ull, 0x975daf2b78ce83a0ull, 0x1d795dbcded53883ull, 0x4ae2763cedcb13adull, 0x879c1eccd540b34cull, 0xf4e192f9a2096f5dull}},
    {122, {5, 64}, {0x9555f86ebbb867bdull, 0x9555f86ebbb867bdull, 0x6bfe5e6183252855ull, 0xf7608e60de9c4af7ull, 0x4bd76162bc6c0ea9ull, 0x13f07529f4b9b2abull}},
    {122, {64, 5}, {0x48796eac5dbf3c25ull, 0x48796eac5dbf3c25ull, 0xabdb3852e63899fcull, 0x8501a87c3dc2d52cull, 0x9b417ccaa785b534ull, 0xbbab53383bfd97e5ull}},
    {122, {97, 61}, {0x8d5348027bcee0e7ull, 0x389bfaf6d28677a4ull, 0x724127cf5c196872ull, 0xa959a5d09f7962f1ull, 0xb643c5fa19e0ebb0ull, 0xec8bd8c2eaaeb269ull}},
    {122, {203, 149}, {0x9da0b5f648ef752bull, 0x5b51d77777903a02ull, 0x14be367b2e0e2a81ull, 0xf42308074412da8dull, 0x98aba7746e637b56ull, 0xb761be2327eb7305ull}},
    {122, {131, 257}, {0xe3836c054faba89dull, 0x46621dac6db94700ull, 0x2ac0c87bb719f2afull, 0x460e69a5baa2087cull, 0x93474a03edeeb5afull, 0xaad290c86d9d6b7aull}},
    {123, {1, 1}, {0x4d5b717f9dfb9ae6ull, 0x4d5b717f9dfb9ae6ull, 0x4d5b717f9dfb9ae6ull, 0x4d5b717f9dfb9ae6ull, 0x4d5b717f9dfb9ae6ull, 0x4d5b717f9dfb9ae6ull}},
    {123, {2, 3}, {0x6b3b5ea0bb610832ull, 0x6b3b5ea0bb610832ull, 0x6b3b5ea0bb610832ull, 0xab324fb167cf384full, 0xcb8a3b9a668985e9ull, 0xcb8a3b9a668985e9ull}},
    {123, {7, 5}, {0x3ef22fe634a9283cull, 0x3ef22fe634a9283cull, 0x30d37ecc82b8999bull, 0xbed07f4c18cb6974ull, 0x58d6463b7b8ad725ull, 0x9eba3e60b1a3869cull}},
    {123, {33, 17}, {0xb68c929e6bff8468ull, 0xb68c929e6bff8468ull, 0x0e424e0b23cb3539ull, 0xdee427c55ed767ebull, 0xeb39a268ebe5400cull, 0x9fb9b93b9b560246ull}},
    {123, {5, 64}, {0x2a5f36cc35b7a030ull, 0x2a5f36cc35b7a030ull, 0x4701d8562ddd7e77ull, 0xc864d08b32318107ull, 0x6a3f4beb6f93b393ull, 0xf406133bb729b7e1ull}},
    {123, {64, 5}, {0x001f46ffe2bb6beaull, 0x001f46ffe2bb6beaull, 0xdde66557d4de9b07ull, 0x782dfef5980790b4ull, 0xe6893a85bd69444aull, 0xb0061552226a1a65ull}},
    {123, {97, 61}, {0x884b269971c4007bull, 0xfeb1f996a734574eull, 0xaecb077d3deb8b55ull, 0x7d930d47fe781471ull, 0x7454d5cb3a7f82faull, 0x076a5f0d848b1e8bull}},
    {123, {203, 149}, {0xff67789480dbf1e9ull, 0x5c352e3757930d12ull, 0x3d67beede8088b95ull, 0x611eed4225e292e6ull, 0x7550f9e2288ccd5full, 0x65be4b8d65460ce9ull}},
    {123, {131, 257}, {0x723f098490fb93c5ull, 0x5e72bf7e88d8e860ull, 0xf3a4014653f074a6ull, 0x8311a3132206b40dull, 0x65dbf93239098452ull, 0x74074042e14c942bull}},
    {131, {1, 1}, {0x4d5b717f9dfb9ae6ull, 0x4d5b717f9dfb9ae6ull, 0x4d5b717f9dfb9ae6ull, 0x4cb8fc7f9d7225c7ull, 0x4cb8fc7f9d7225c7ull, 0x4cb8fc7f9d7225c7ull}},
    {131, {2, 3}, {0x31805246f76810d5ull, 0x31805246f76810d5ull, 0xd66c64ccb2649ad8ull, 0xd66c64ccb2649ad8ull, 0xd66c64ccb2649ad8ull, 0xe433d4c971f3246full}},
    {131, {7, 5}, {0x71b3a9f2910f4848ull, 0x71b3a9f2910f4848ull, 0x8b6ce3440a412a53ull, 0xdeea30ddb5b78c30ull, 0x752cc6499dfbfd04ull, 0x4223684d71776efbull}},
    {131, {33, 17}, {0x975daf2b78ce83a0ull, 0x660a8162263d17e7ull, 0x55d114295a30269aull, 0xbcb88822acb12a7dull, 0x71c73251d413ba03ull, 0xf4e192f9a2096f5dull}},
    {131, {5, 64}, {0x9555f86ebbb867bdull, 0x9555f86ebbb867bdull, 0xe65d236fd863b489ull, 0x6b95906312fddec2ull, 0xb3116ffb35955682ull, 0x2fe227b631f328ddull}},
    {131, {64, 5}, {0x16626a9a599b099aull, 0x16626a9a599b099aull, 0x6b61a08dc1411dd0ull, 0xb18c23d836a533c5ull, 0x489367102da08846ull, 0x22d303f51538fed4ull}},
    {131, {97, 61}, {0xe8645a92b5efde12ull, 0xd0033a3f747ffa46ull, 0x54ceec7f0c494fd5ull, 0x665f2bfa108adb71ull, 0x8dfe8a535c6db240ull, 0xf0c42bb94091947eull}},
    {131, {203, 149}, {0x8e6d8afc853604ebull, 0x3ae1d4702f07eb58ull, 0xbcd72cc97a1c2889ull, 0x3366ceae4cb44cb5ull, 0x5e2815f734763fe5ull, 0xba138839bd58dfc3ull}},
    {131, {131, 257}, {0xb261d0bd22edf752ull, 0x23cf9893bfdcc06eull, 0x3d29f9010397ad8cull, 0xdf77ae166fd6179cull, 0x9dae865af25c8229ull, 0x26b79297911417ffull}},
    {132, {1, 1}, {0x4d5b717f9dfb9ae6ull, 0x4d5b717f9dfb9ae6ull, 0x4d5b717f9dfb9ae6ull, 0x4cb8fc7f9d7225c7ull, 0x4cb8fc7f9d7225c7ull, 0x4cb8fc7f9d7225c7ull}},
    {132, {2, 3}, {0x31805246f76810d5ull, 0x31805246f76810d5ull, 0xa32a0c3b04116032ull, 0xa32a0c3b04116032ull, 0xa32a0c3b04116032ull, 0xe433d4c971f3246full}},
    {132, {7, 5}, {0x71b3a9f2910f4848ull, 0x71b3a9f2910f4848ull, 0x6b7b3ddcd9dfe963ull, 0x77d688525f8b79f0ull, 0x703cdcd118a9d2d0ull, 0x4223684d71776efbull}},
    {132, {33, 17}, {0x975daf2b78ce83a0ull, 0x9d69c2e23b4449edull, 0xa8e0ae17a6d0f66aull, 0xa196f1e2521bc445ull, 0xc4198f2ac1adfc37ull, 0xf4e192f9a2096f5dull}},
    {132, {5, 64}, {0x9555f86ebbb867bdull, 0x9555f86ebbb867bdull, 0x687bc5aabfcf8582ull, 0x6a926ae1015c3761ull, 0x296068864c36fbcdull, 0x2fe227b631f328ddull}},
    {132, {64, 5}, {0x4c5f02ba67b82eeaull, 0x4c5f02ba67b82eeaull, 0x6060cd3b17298cf0ull, 0x960695948e4fe605ull, 0x18f6425a2f818576ull, 0xaded2976d63c0d24ull}},
    {132, {97, 61}, {0x37f560eb054d1babull, 0xbf72cbce6275e902ull, 0xabc9ca053767c9c9ull, 0x3a63e58b1de62fb8ull, 0xa5486126a0501858ull, 0x466e02744744b8a3ull}},
    {132, {203, 149}, {0xa63cd9dd259c1b00ull, 0x15d1c4e525234bf0ull, 0x0343b84b9fc3e0beull, 0x73f8fa3a4c3ce7c3ull, 0x5ed81e16e2c095baull, 0x81ba50ea4f088878ull}},
    {132, {131, 257}, {0xf3fe433f1e5424acull, 0xef13e831cd644506ull, 0x45351094608cabdeull, 0x1982525a9c3f23deull, 0xcaaa059f86fafe47ull, 0xa7ae8960aef90bd1ull}},
};
// The third value also stands in kKeptStyles, as style 121 at 203×149 and progress 99. That pivot
// is the same turn: (99 − 100)·π/200 about (−1, height), on the same two fills. The two must stay
// equal.
const uint64_t kKeptRotations[] = {
    0xed7af226284d083full,
    0xc0cdb164ad0e752cull,
    0x1484bc84387c03b3ull,
    0x3638d22b7d8fbe59ull,
    0x7bc9049753ed0b31ull,
    0x1ffe46b5de0559e1ull,
    0x51b3ce58111baed5ull,
    0x3d0dcdd486d50f3bull,
    0xa856ca0128264cdeull,
    0x4e7d773a7804a3b9ull,
    0x7823e040f5ea2865ull,
};
// clang-format on

TEST(KeptFrames, StylesDrawTheKeptBytes) {
  // Has to come before the loops, since they index the table without a bound: 7 styles by 9 sizes
  // need 63 rows. It checks the count alone; order is checked row by row below.
  ASSERT_EQ(std::size(kKeptStyles), std::size(kStyles) * std::size(kSizes))
      << "the table is out of step with the cases; make it again";
  // Counts on across both loops, so it equals style index · 9 + size index.
  size_t row = 0;
  for (int style : kStyles)
    for (const TSize& s : kSizes) {
      const TKeptStyle& kept = kKeptStyles[row++];
      // ASSERT rather than EXPECT: once a row is out of place the following ones probably are too,
      // and their mismatches would say nothing about the drawing. It ends the whole test.
      ASSERT_EQ(kept.Style, style);
      ASSERT_EQ(kept.Size.W, s.W);
      ASSERT_EQ(kept.Size.H, s.H);
      // Composes all six frames of the row at once; the loop below only compares.
      const std::vector<uint64_t> got = StyleHashes(style, s);
      // EXPECT lets the run go on, so a single run lists each frame that differs. The progress is
      // cast to int for the message because a uint8_t prints as a character: 50 would appear as
      // "2".
      for (size_t i = 0; i < kProgressCount; ++i)
        EXPECT_EQ(got[i], kept.Hash[i])
            << "style " << style << ", " << s.W << "x" << s.H << ", progress " << int(kProgress[i]);
    }
}

TEST(KeptFrames, RotationDrawsTheKeptBytes) {
  // Guards the indexing below; both arrays are read with the same i. Unlike the style rows, these
  // values carry no case of their own, so two swapped entries show up only as wrong checksums.
  ASSERT_EQ(std::size(kKeptRotations), std::size(kRotations))
      << "the table is out of step with the cases; make it again";
  for (size_t i = 0; i < std::size(kRotations); ++i) {
    const TRotateCase& c = kRotations[i];
    // The message spells out the whole case, since the checksum by itself gives no hint of which
    // turn went wrong.
    EXPECT_EQ(RotationHash(c), kKeptRotations[i])
        << c.Dest.W << "x" << c.Dest.H << " from " << c.Source.W << "x" << c.Source.H << " about ("
        << c.CX << "," << c.CY << ") by " << c.Steps << "π/200" << (c.InPlace ? " in place" : "");
  }
}

// Prints both tables as source text.
TEST(KeptFrames, DISABLED_PrintTables) {
  std::printf("const TKeptStyle kKeptStyles[] = {\n");
  // Must nest like the loops of StylesDrawTheKeptBytes, styles outside and sizes inside, or the
  // pasted rows fail its style and size checks.
  for (int style : kStyles)
    for (const TSize& s : kSizes) {
      std::printf("    {%d, {%d, %d}, {", style, s.W, s.H);
      const std::vector<uint64_t> got = StyleHashes(style, s);
      // The separator goes before each value but the first. Padding to 16 digits keeps leading
      // zeros, as in 0x001f46ffe2bb6bea, and PRIx64 supplies the right length for uint64_t on any
      // platform.
      for (size_t i = 0; i < got.size(); ++i)
        std::printf("%s0x%016" PRIx64 "ull", i ? ", " : "", got[i]);
      // The first brace closes the checksums, the second the row.
      std::printf("}},\n");
    }
  // Ends the style table and opens the one for the rotations.
  std::printf("};\nconst uint64_t kKeptRotations[] = {\n");
  // One value to a line, in the order of kRotations, which is all that links a value to its case.
  for (const TRotateCase& c : kRotations)
    std::printf("    0x%016" PRIx64 "ull,\n", RotationHash(c));
  std::printf("};\n");
}

}  // namespace
