// Layout and painting: where the display rectangle lies, and what every pixel of the client
// shows (picture, frame, background), read from the control's surface.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include <string>
#include <vector>

#include "control/DrawTiled.h"
#include "picture/IconGraphic.h"
#include "raster/Errors.h"
#include "raster/Raster.h"
#include "tests/control/Harness.h"

namespace vx::test {
namespace {

constexpr TColor kColor = 0x00302010;       // the control's colour
constexpr TColor kFrameColor = 0x000000FF;  // red
constexpr int kTileTag = 3;

TImage Unique(int32_t w, int32_t h, int tag) {
  TBitmap b(w, h);
  FillUnique(b, tag);
  return TImage(b);
}

void Present(TVeloxa& c) {
  c.grab();
}

void SetUniqueBackground(TVeloxa& c, int32_t w, int32_t h, int tag = kTileTag) {
  SetUniquePicture(c.BgPicture(), w, h, tag);
}

// The background of a client of cw × ch: the colour, or the graphic tiled from the
// corner, stretched over the client, or centred over the colour.
TImage ModelBackground(int32_t cw, int32_t ch, TBackgroundMode mode, const TImage* graphic,
                       TPixel color) {
  TImage image(cw, ch, color);
  if (graphic == nullptr || graphic->W == 0 || graphic->H == 0) return image;
  const TImage& g = *graphic;
  switch (mode) {
    case bmTiled:
      for (int32_t y = 0; y < ch; ++y)
        for (int32_t x = 0; x < cw; ++x) image.At(x, y) = g.At(x % g.W, y % g.H);
      break;
    case bmStretched:
      ModelStretch(image, g, 0, 0, cw, ch, 0, 0, g.W, g.H);
      break;
    case bmCentered:
      ModelCopy(image, g, (cw - g.W) / 2, (ch - g.H) / 2, g.W, g.H, 0, 0);
      break;
    case bmNone:
      break;
  }
  return image;
}

// The whole client: the background, the frame band around D, the shown picture in D.
TImage ModelClient(TImage background, const TRect& D, int32_t frameWidth, TPixel frame,
                   const TImage& shown) {
  TImage image = std::move(background);
  TRect R = D;
  InflateRect(R, frameWidth, frameWidth);
  for (int32_t y = 0; y < image.H; ++y)
    for (int32_t x = 0; x < image.W; ++x)
      if (PtInRect(R, {x, y}) && !PtInRect(D, {x, y})) image.At(x, y) = frame;
  ModelStretch(image, shown, D.Left, D.Top, D.Width(), D.Height(), 0, 0, shown.W, shown.H);
  return image;
}

// Runs one transition of a single step to a unique picture and paints the control.
void Show(TVeloxa& c, int32_t w, int32_t h, int tag = kNewTag) {
  c.SetThreaded(false);
  c.SetStep(100);
  c.SetDelay(0);
  SetUniquePicture(c.Picture(), w, h, tag);
  c.Start();
  ASSERT_FALSE(c.Busy());
  Present(c);
}

// The rectangles of a 437 × 420 client, with the whole surface checked against the zones.
TEST(ControlLayout, DisplayRectanglesAndEveryPixelOfTheClient) {
  const struct {
    const char* Name;
    int32_t PW, PH;
    bool Center, Stretch, Proportional;
    int32_t FrameWidth;
    TBackgroundMode Mode;
    TRect Expected;
  } cases[] = {
      {"proportional shrinks a wide picture",
       800,
       600,
       true,
       false,
       true,
       1,
       bmTiled,
       {1, 47, 436, 373}},
      {"proportional shrinks a tall picture",
       600,
       800,
       true,
       false,
       true,
       1,
       bmTiled,
       {61, 1, 375, 419}},
      {"proportional keeps a small picture's size",
       300,
       200,
       true,
       false,
       true,
       1,
       bmTiled,
       {68, 110, 368, 310}},
      {"proportional with stretch enlarges it",
       300,
       200,
       true,
       true,
       true,
       1,
       bmStretched,
       {1, 65, 436, 355}},
      {"centred at its own size, past the client",
       800,
       600,
       true,
       false,
       false,
       1,
       bmTiled,
       {-181, -90, 619, 510}},
      {"stretch fills the area inside the frame",
       800,
       600,
       false,
       true,
       false,
       1,
       bmCentered,
       {1, 1, 436, 419}},
      {"stretch fills it for any picture",
       300,
       200,
       false,
       true,
       false,
       1,
       bmTiled,
       {1, 1, 436, 419}},
      {"equal ratios fill the height", 870, 836, true, true, true, 1, bmTiled, {1, 1, 436, 419}},
      {"proportional without centre", 800, 600, false, false, true, 1, bmTiled, {1, 1, 436, 327}},
      {"own size at the frame's corner",
       300,
       200,
       false,
       false,
       false,
       1,
       bmNone,
       {1, 1, 301, 201}},
      {"no frame: the background meets the picture",
       300,
       200,
       true,
       false,
       false,
       0,
       bmTiled,
       {68, 110, 368, 310}},
      {"a wide frame", 300, 200, true, false, false, 12, bmCentered, {68, 110, 368, 310}},
      {"a wide frame, stretched", 300, 200, false, true, false, 12, bmTiled, {12, 12, 425, 408}},
  };
  const TImage tile = Unique(128, 128, kTileTag);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    TVeloxa c;
    c.resize(437, 420);
    c.SetColor(kColor);
    c.SetFrameColor(kFrameColor);
    c.SetFrameWidth(k.FrameWidth);
    c.SetCenter(k.Center);
    c.SetStretch(k.Stretch);
    c.SetProportional(k.Proportional);
    c.SetBgMode(k.Mode);
    SetUniqueBackground(c, 128, 128);
    Show(c, k.PW, k.PH);
    EXPECT_EQ(c.DisplayRect(), k.Expected);
    const TImage expected =
        ModelClient(ModelBackground(437, 420, k.Mode, &tile, ColorToPixel(kColor)), c.DisplayRect(),
                    k.FrameWidth, ColorToPixel(kFrameColor), Unique(k.PW, k.PH, kNewTag));
    EXPECT_TRUE(SameImage(expected, c.Surface()));
  }
}

// Nothing shown yet: the whole client is background.
TEST(ControlLayout, BackgroundModes) {
  struct TCase {
    const char* Name;
    TBackgroundMode Mode;
    int32_t GW, GH;  // -1: no graphic
  };
  const TCase cases[] = {
      {"tiled from the corner, the last column cut", bmTiled, 128, 128},
      {"stretched over the client", bmStretched, 128, 128},
      {"centred over the colour", bmCentered, 128, 128},
      {"centred, larger than the client", bmCentered, 500, 450},
      {"no background mode", bmNone, 128, 128},
      {"no graphic", bmTiled, -1, -1},
      {"an empty graphic", bmStretched, 0, 0},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Name);
    TVeloxa c;
    c.resize(437, 420);
    c.SetColor(kColor);
    c.SetBgMode(k.Mode);
    if (k.GW >= 0) c.BgPicture().Bitmap().SetSize(k.GW, k.GH);
    if (k.GW > 0) {
      FillUnique(c.BgPicture().Bitmap().Bitmap(), kTileTag);
      c.BgPicture().Bitmap().Modified();
    }
    Present(c);
    const TImage graphic = k.GW > 0 ? Unique(k.GW, k.GH, kTileTag) : TImage();
    EXPECT_TRUE(SameImage(
        ModelBackground(437, 420, k.Mode, k.GW > 0 ? &graphic : nullptr, ColorToPixel(kColor)),
        c.Surface()));
    if (k.GW == 500) {
      // Centred with a negative corner: no colour is visible anywhere.
      EXPECT_EQ(c.Surface().Pixel(0, 0), UniquePixel(kTileTag, 500, 31, 15));
    }
  }
}

// A control that counts its paints and checks where the background may be painted.
class TPaintWatch : public TTestVeloxa {
 public:
  using TCustomVeloxa::InvalidateRect;
  int Backgrounds = 0;
  int Displays = 0;
  bool BackgroundReachedTheFrame = false;

 protected:
  void PaintBackground(TCanvas& Canvas, const TRect& Rect) override {
    ++Backgrounds;
    TRect R = DisplayRect();
    InflateRect(R, FrameWidth(), FrameWidth());
    if (&Canvas == &Surface().Canvas() && RectVisible(Canvas, R)) BackgroundReachedTheFrame = true;
    TTestVeloxa::PaintBackground(Canvas, Rect);
  }
  void PaintDisplay(TCanvas& Canvas) override {
    ++Displays;
    TTestVeloxa::PaintDisplay(Canvas);
  }
};

TEST(ControlLayout, PaintsServeOnlyTheirAreaAndInsideTheDisplayOnlyTheFrame) {
  TPaintWatch c;
  c.resize(120, 90);
  // Shown, so that grabbing it sends no resize events (which repaint everything).
  c.show();
  c.SetColor(kColor);
  c.SetFrameColor(kFrameColor);
  c.SetFrameWidth(3);
  c.SetCenter(true);
  SetUniqueBackground(c, 16, 16);
  Show(c, 40, 30);
  const TRect D = c.DisplayRect();
  ASSERT_EQ(D, (TRect{40, 30, 80, 60}));
  const TImage oldTile = Unique(16, 16, kTileTag), newTile = Unique(16, 16, kTileTag + 1);
  const TImage before =
      ModelClient(ModelBackground(120, 90, bmTiled, &oldTile, ColorToPixel(kColor)), D, 3,
                  ColorToPixel(kFrameColor), Unique(40, 30, kNewTag));
  ASSERT_TRUE(SameImage(before, c.Surface()));
  EXPECT_FALSE(c.BackgroundReachedTheFrame);

  // A paint inside the display rectangle is one stretch of the display buffer.
  c.Backgrounds = c.Displays = 0;
  c.InvalidateRect({45, 33, 70, 50});
  Present(c);
  EXPECT_EQ(c.Displays, 0);
  EXPECT_EQ(c.Backgrounds, 0);
  EXPECT_TRUE(SameImage(before, c.Surface()));

  // Change the background tile behind the control's back, then ask for a paint of an area
  // that spans background, frame and display: only that area shows the new tile.
  {
    TChangeDetach quiet(c.BgPicture());
    FillUnique(c.BgPicture().Bitmap().Bitmap(), kTileTag + 1);
  }
  const TRect area{20, 10, 50, 40};
  c.InvalidateRect(area);
  Present(c);
  EXPECT_EQ(c.Displays, 1);
  EXPECT_FALSE(c.BackgroundReachedTheFrame);
  const TImage after =
      ModelClient(ModelBackground(120, 90, bmTiled, &newTile, ColorToPixel(kColor)), D, 3,
                  ColorToPixel(kFrameColor), Unique(40, 30, kNewTag));
  TImage expected = before;
  for (int32_t y = area.Top; y < area.Bottom; ++y)
    for (int32_t x = area.Left; x < area.Right; ++x) expected.At(x, y) = after.At(x, y);
  EXPECT_TRUE(SameImage(expected, c.Surface()));
}

TEST(ControlLayout, ResizingLaysTheDisplayOutAgain) {
  TVeloxa c;
  c.resize(100, 80);
  c.SetColor(kColor);
  c.SetCenter(true);
  c.SetProportional(true);
  c.SetBgMode(bmStretched);
  SetUniqueBackground(c, 16, 16);
  Show(c, 40, 30);
  EXPECT_EQ(c.DisplayRect(), (TRect{30, 25, 70, 55}));
  c.resize(30, 60);  // narrower than the picture: it shrinks to 30 × 23
  Present(c);
  EXPECT_EQ(c.DisplayRect(), (TRect{0, 18, 30, 41}));
  const TImage tile = Unique(16, 16, kTileTag);
  EXPECT_TRUE(
      SameImage(ModelClient(ModelBackground(30, 60, bmStretched, &tile, ColorToPixel(kColor)),
                            c.DisplayRect(), 0, 0, Unique(40, 30, kNewTag)),
                c.Surface()));
}

TEST(ControlLayout, OldFrameIsTheBackgroundUnderTheDisplayScaledToThePicture) {
  TVeloxa c;
  c.resize(100, 80);
  c.SetColor(kColor);
  c.SetFrameWidth(2);
  c.SetStretch(true);
  SetUniqueBackground(c, 16, 16);
  SetUniquePicture(c.Picture(), 40, 30, kNewTag);
  c.SetManual(true);
  TImage old;
  c.OnStart = [&](TCustomVeloxa&, TBitmap&, TBitmap& screen) { old = TImage(screen); };
  c.Start();
  const TRect D = c.DisplayRect();
  ASSERT_EQ(D, (TRect{2, 2, 98, 78}));

  auto underDisplay = [&](TBackgroundMode mode) {
    const TImage tile = Unique(16, 16, kTileTag);
    const TImage client = ModelBackground(100, 80, mode, &tile, ColorToPixel(kColor));
    TImage part(D.Width(), D.Height());
    ModelCopy(part, client, 0, 0, D.Width(), D.Height(), D.Left, D.Top);
    TImage scaled(40, 30);
    ModelStretch(scaled, part, 0, 0, 40, 30, 0, 0, part.W, part.H);
    return scaled;
  };
  EXPECT_TRUE(SameImages(underDisplay(bmTiled), old));

  // A new background mode during a manual transition repaints the old frame and shows it.
  c.SetProgress(1);
  c.SetProgress(0);
  c.SetBgMode(bmCentered);
  Present(c);
  TImage shown(96, 76);
  ModelStretch(shown, underDisplay(bmCentered), 0, 0, 96, 76, 0, 0, 40, 30);
  EXPECT_TRUE(SameImages(shown, SurfacePart(c.Surface(), D)));
  c.Stop();
}

// A display rectangle of the picture's own size: the old frame is the background under it,
// black where the client does not reach, also when an earlier transition of that size left
// other pixels in the bitmaps' storage.
TEST(ControlLayout, OldFrameIsTheBackgroundUnderADisplayOfThePicturesSize) {
  const struct {
    const char* Case;
    int32_t PW, PH;
    bool Center;
  } cases[] = {
      {"centred inside the client", 40, 30, true},
      {"at the frame's corner", 40, 30, false},
      {"centred, larger than the client", 130, 95, true},
  };
  for (const auto& k : cases) {
    for (bool second : {false, true}) {
      SCOPED_TRACE(std::string(k.Case) + (second ? ", second transition" : ", first transition"));
      TVeloxa c;
      c.resize(100, 80);
      c.SetColor(kColor);
      c.SetFrameWidth(2);
      c.SetCenter(k.Center);
      c.SetOverDraw(false);  // every transition starts from the background
      SetUniqueBackground(c, 16, 16);
      c.SetManual(true);
      if (second) {
        SetUniquePicture(c.Picture(), k.PW, k.PH, kOldTag);
        c.OnStart = [](TCustomVeloxa&, TBitmap&, TBitmap& screen) { screen.Fill(0x00DEADBE); };
        c.Start();
        c.SetProgress(50);
        c.Stop();
      }
      SetUniquePicture(c.Picture(), k.PW, k.PH, kNewTag);
      TImage old;
      c.OnStart = [&](TCustomVeloxa&, TBitmap&, TBitmap& screen) { old = TImage(screen); };
      c.Start();
      const TRect D = c.DisplayRect();
      ASSERT_EQ(D.Width(), k.PW);
      const TImage tile = Unique(16, 16, kTileTag);
      const TImage client = ModelBackground(100, 80, bmTiled, &tile, ColorToPixel(kColor));
      TImage expected(k.PW, k.PH);
      ModelCopy(expected, client, 0, 0, k.PW, k.PH, D.Left, D.Top);
      EXPECT_TRUE(SameImages(expected, old));
      c.Stop();
    }
  }
}

TEST(ControlLayout, AutoSizeChangesOnlyTheSidesAlignLeavesFree) {
  const struct {
    TAlign Align;
    int Width, Height;
  } cases[] = {{alNone, 46, 36},  {alTop, 100, 36},   {alBottom, 100, 36},
               {alLeft, 46, 100}, {alRight, 46, 100}, {alClient, 100, 100}};
  for (const auto& k : cases) {
    SCOPED_TRACE(int(k.Align));
    TVeloxa c;
    c.SetFrameWidth(3);
    SetUniquePicture(c.Picture(), 40, 30, kNewTag);
    c.SetAlign(k.Align);
    c.SetAutoSize(true);
    EXPECT_EQ(c.width(), k.Width);
    EXPECT_EQ(c.height(), k.Height);
  }
  // Changing Align lets the freed side follow the picture.
  TVeloxa c;
  SetUniquePicture(c.Picture(), 40, 30, kNewTag);
  c.SetAlign(alClient);
  c.SetAutoSize(true);
  EXPECT_EQ(c.width(), 100);
  c.SetAlign(alTop);
  EXPECT_EQ(c.width(), 100);
  EXPECT_EQ(c.height(), 30);
}

TEST(ControlLayout, BackgroundPictureIsNotWatchedWhilePainted) {
  // A graphic that notes whether its picture's change handler is attached while drawn.
  class TWatchingGraphic : public TBitmapGraphic {
   public:
    const TPicture* Holder = nullptr;
    mutable int Draws = 0;
    mutable bool SawHandler = false;
    void Draw(TCanvas& canvas, const TRect& rect) const override {
      ++Draws;
      SawHandler = SawHandler || bool(Holder->OnChange);
      TBitmapGraphic::Draw(canvas, rect);
    }
  };
  TVeloxa c;
  auto graphic = std::make_unique<TWatchingGraphic>();
  graphic->SetSize(16, 16);
  graphic->Holder = &c.BgPicture();
  TWatchingGraphic& watched = *graphic;
  c.BgPicture().SetGraphic(std::move(graphic));
  Present(c);
  EXPECT_GT(watched.Draws, 0);
  EXPECT_FALSE(watched.SawHandler);
  EXPECT_TRUE(bool(c.BgPicture().OnChange));  // attached again afterwards
}

// Pixels of an icon: the left half opaque with their own values, the right half clear.
std::unique_ptr<TIconGraphic> HalfClearIcon(int32_t w, int32_t h) {
  TBitmap image(w, h);
  FillUnique(image, kTileTag);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      image.SetPixel(x, y, x < w / 2 ? image.Pixel(x, y) | 0xFF000000u : 0u);
  auto icon = std::make_unique<TIconGraphic>();
  icon->Assign(image);
  return icon;
}

TImage HalfClearOver(int32_t w, int32_t h, TPixel color) {
  TImage image = Unique(w, h, kTileTag);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = w / 2; x < w; ++x) image.At(x, y) = color;
  return image;
}

TEST(ControlLayout, TransparentPartsShowTheControlsColour) {
  TVeloxa c;
  c.resize(70, 50);
  c.SetColor(kColor);
  c.SetManual(true);
  c.Picture().SetGraphic(HalfClearIcon(20, 12));
  TImage picture;
  c.OnStart = [&](TCustomVeloxa&, TBitmap& p, TBitmap&) { picture = TImage(p); };
  c.Start();
  EXPECT_TRUE(SameImages(HalfClearOver(20, 12, ColorToPixel(kColor)), picture));
  c.Stop();
  c.Clear();

  // As a background, too: what the surface held before does not show through.
  for (TBackgroundMode mode : {bmTiled, bmStretched, bmCentered}) {
    SCOPED_TRACE(int(mode));
    c.SetColor(0x00000000);
    c.BgPicture().SetGraphic(nullptr);
    Present(c);  // black everywhere
    c.SetColor(kColor);
    c.SetBgMode(mode);
    c.BgPicture().SetGraphic(HalfClearIcon(20, 12));
    Present(c);
    const TImage tile = HalfClearOver(20, 12, ColorToPixel(kColor));
    EXPECT_TRUE(SameImage(ModelBackground(70, 50, mode, &tile, ColorToPixel(kColor)), c.Surface()));
  }
}

TEST(ControlLayout, APictureTooLargeForItsBitmapsIsRefusedBeforeAnyIsMade) {
  // A graphic that claims a size whose bitmaps could not be held (as a metafile may).
  class THugeGraphic : public TGraphic {
   public:
    int32_t Width() const override { return 70000; }
    int32_t Height() const override { return 70000; }
    void Draw(TCanvas&, const TRect&) const override { ADD_FAILURE() << "drawn"; }
    void LoadFromFile(const std::string&) override {}
    std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<THugeGraphic>(); }
  };
  TVeloxa c;
  c.SetColor(kColor);
  Show(c, 40, 30);
  c.Picture().SetGraphic(std::make_unique<THugeGraphic>());
  try {
    c.Start();
    ADD_FAILURE() << "no error";
  } catch (const EOutOfResources& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("70000 x 70000"), std::string::npos) << message;
    EXPECT_NE(message.find(std::to_string(kMaxBitmapPixels)), std::string::npos) << message;
  }
  EXPECT_FALSE(c.Busy());
  // What was shown stays.
  Present(c);
  EXPECT_TRUE(SameImages(Unique(40, 30, kNewTag), SurfacePart(c.Surface(), {0, 0, 40, 30})));
}

TEST(ControlLayout, AClientSmallerThanItsFrameShowsOnlyTheFrame) {
  TVeloxa c;
  c.resize(10, 10);
  c.SetColor(kColor);
  c.SetFrameColor(kFrameColor);
  c.SetFrameWidth(6);
  c.SetStretch(true);
  c.SetManual(true);
  // Shown, so that a grab paints only what was invalidated and the frames' own blits stay.
  c.show();
  SetUniquePicture(c.Picture(), 40, 30, kNewTag);
  c.Start();
  Present(c);
  c.SetProgress(50);
  c.SetProgress(100);
  Present(c);
  EXPECT_TRUE(c.DisplayRect().IsEmpty());
  EXPECT_TRUE(SameImage(TImage(10, 10, ColorToPixel(kFrameColor)), c.Surface()));
  c.Stop();
}

// A graphic that only notes where it was asked to draw.
class TRecordingGraphic : public TGraphic {
 public:
  TRecordingGraphic(int32_t w, int32_t h) : FW(w), FH(h) {}
  int32_t Width() const override { return FW; }
  int32_t Height() const override { return FH; }
  void Draw(TCanvas&, const TRect& rect) const override { Drawn.push_back(rect); }
  void LoadFromFile(const std::string&) override {}
  std::unique_ptr<TGraphic> Clone() const override {
    return std::make_unique<TRecordingGraphic>(FW, FH);
  }
  mutable std::vector<TRect> Drawn;

 private:
  int32_t FW, FH;
};

TEST(DrawTiled, DrawsOnlyTheTilesTheClipNeeds) {
  TBitmap canvas(437, 420);
  const TRect clipRects[] = {{100, 50, 140, 60}, {300, 300, 310, 420}, {0, 0, 5, 5}};
  const TRegion clip = TRegion::FromRects(clipRects);
  SelectClipRgn(canvas, clip);
  const TRect Rect{10, 7, 400, 350};
  TRecordingGraphic graphic(128, 128);
  DrawTiled(canvas.Canvas(), Rect, graphic);

  // Every tile of the grid from Rect's corner that meets Rect and the clip, row by row.
  std::vector<TRect> expected;
  for (int32_t top = Rect.Top; top < Rect.Bottom; top += 128)
    for (int32_t left = Rect.Left; left < Rect.Right; left += 128) {
      const TRect tile = IntersectRect(Bounds(left, top, 128, 128), Rect);
      bool needed = false;
      for (int32_t y = tile.Top; y < tile.Bottom && !needed; ++y)
        for (int32_t x = tile.Left; x < tile.Right && !needed; ++x) needed = clip.Contains(x, y);
      if (needed) expected.push_back(Bounds(left, top, 128, 128));
    }
  ASSERT_EQ(expected.size(), 3u);  // the last clip rectangle lies outside Rect
  EXPECT_EQ(graphic.Drawn, expected);
  // The clip is as it was.
  EXPECT_EQ(GetClipBox(canvas.Canvas()), clip.Bounds());
  EXPECT_TRUE(canvas.Canvas().SavedClips().empty());
}

TEST(DrawTiled, CoversTheRectangleFromItsCorner) {
  TBitmap canvas(100, 70);
  FillUnique(canvas, kOldTag);
  TImage expected(canvas);
  ExcludeClipRect(canvas, 40, 20, 60, 50);
  TBitmapGraphic tile;
  tile.SetSize(30, 20);
  FillUnique(tile.Bitmap(), kTileTag);
  const TImage t(tile.Bitmap());
  const TRect Rect{7, 5, 93, 66};
  DrawTiled(canvas.Canvas(), Rect, tile);
  for (int32_t y = Rect.Top; y < Rect.Bottom; ++y)
    for (int32_t x = Rect.Left; x < Rect.Right; ++x)
      if (!PtInRect({40, 20, 60, 50}, {x, y}))
        expected.At(x, y) = t.At((x - Rect.Left) % 30, (y - Rect.Top) % 20);
  EXPECT_TRUE(SameImage(expected, canvas));
}

// Layout and background changes on the GUI thread while the timer thread blits frames.
TEST(ThreadedLayout, LayoutChangesWhileFramesRun) {
  TVeloxa c;
  c.resize(120, 90);
  c.SetColor(kColor);
  c.SetFrameColor(kFrameColor);
  c.SetFrameWidth(2);
  c.SetStep(2);
  c.SetDelay(1);
  SetUniqueBackground(c, 16, 16);
  SetUniquePicture(c.Picture(), 40, 30, kNewTag);
  c.Start();
  int round = 0;
  ASSERT_TRUE(WaitUntil([&] {
    switch (round++ % 6) {
      case 0:
        c.SetCenter(!c.Center());
        break;
      case 1:
        c.SetStretch(!c.Stretch());
        break;
      case 2:
        c.SetBgMode(TBackgroundMode((c.BgMode() + 1) % 4));
        break;
      case 3:
        c.resize(c.width() == 120 ? 130 : 120, 90);
        break;
      case 4:
        c.SetProportional(!c.Proportional());
        break;
      default:
        Present(c);
        break;
    }
    return !c.Busy();
  }));
  DrainPostedEvents();
  Present(c);
  const TImage tile = Unique(16, 16, kTileTag);
  EXPECT_TRUE(
      SameImage(ModelClient(ModelBackground(c.width(), 90, c.BgMode(), &tile, ColorToPixel(kColor)),
                            c.DisplayRect(), 2, ColorToPixel(kFrameColor), Unique(40, 30, kNewTag)),
                c.Surface()));
}

}  // namespace
}  // namespace vx::test
