// Pictures prepared for the display: the loader given a box, the box followed as the display
// changes, the picture on show taken over in place, and the main window's "Smooth scaling".
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "app/DisplayFit.h"
#include "app/PictureLoader.h"
#include "app/ShownPicture.h"
#include "picture/BitmapGraphic.h"
#include "picture/IconGraphic.h"
#include "picture/Picture.h"
#include "picture/PictureFit.h"
#include "tests/app/AppHarness.h"

namespace vx::test {
namespace {

// A photograph-like picture: smooth gradients under fine detail that a reduction by
// dropping pixels and one by averaging them render differently.
void AddPhoto(const TPictureFolder& folder, const std::string& name, int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const int fine = ((x * 7 + y * 13) % 5) * 40;
      row[x] = qRgb((x * 255 / w + fine) % 256, (y * 255 / h + fine / 2) % 256, (x ^ y) & 0xFF);
    }
  }
  ASSERT_TRUE(image.save(QString::fromStdString(folder.File(name)), nullptr, 95));
}

const TBitmap& BitmapOf(const TGraphic* graphic) {
  const auto* bitmap = dynamic_cast<const TBitmapGraphic*>(graphic);
  if (bitmap == nullptr) throw std::logic_error("not a bitmap graphic");
  return bitmap->Bitmap();
}

// What the picture container reads, as the show handed it over before pictures were prepared.
TImage ReadAsBefore(const std::string& path) {
  TPicture picture;
  picture.LoadFromFile(path);
  return TImage(BitmapOf(picture.Graphic()));
}

TImage ReadFitted(const std::string& path, const TFitBox& box) {
  TBitmap out;
  LoadFittedImageFile(path, box, out);
  return TImage(out);
}

struct TAnswer {
  bool Done = false;
  std::string Path;
  std::unique_ptr<TGraphic> Graphic;
  TPictureSize Full;
  std::exception_ptr Error;
};

TAnswer LoadWith(const std::string& path, const std::optional<TFitBox>& box) {
  TAnswer answer;
  TPictureLoader loader([&](const std::string& p, std::unique_ptr<TGraphic> g, TPictureSize full,
                            std::exception_ptr e) {
    answer = {true, p, std::move(g), full, e};
  });
  loader.Load(path, box);
  EXPECT_TRUE(WaitUntil([&] { return answer.Done; })) << path;
  return answer;
}

TEST(PictureLoaderFit, PreparesOpaquePicturesAtTheirFittedSizeAndLeavesTheRestAsRead) {
  TPictureFolder folder;
  AddPhoto(folder, "big.jpg", 1200, 900);
  AddPhoto(folder, "big.png", 1200, 900);
  AddPhoto(folder, "small.jpg", 40, 30);
  const TFitBox proportional{300, 300, fmProportional};
  const TFitBox stretch{300, 300, fmStretch};
  const TFitBox actual{300, 300, fmActualSize};
  struct TCase {
    const char* Name;
    std::optional<TFitBox> Box;
    int32_t Width, Height;
    bool Prepared;  // false: the bits the picture container reads
    TPictureSize Own;
  };
  const TPictureSize big{1200, 900}, small{40, 30};
  const TCase cases[] = {
      {"big.jpg", proportional, 300, 225, true, big},
      {"big.jpg", stretch, 300, 300, true, big},
      {"big.png", proportional, 300, 225, true, big},
      {"big.jpg", actual, 1200, 900, false, big},
      {"big.jpg", std::nullopt, 1200, 900, false, big},
      {"small.jpg", proportional, 40, 30, false, small},
      {"small.jpg", stretch, 40, 30, false, small},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + (c.Box ? " box mode " + std::to_string(c.Box->Mode) : ""));
    const std::string path = folder.File(c.Name);
    TAnswer a = LoadWith(path, c.Box);
    ASSERT_FALSE(a.Error);
    EXPECT_EQ(a.Path, path);
    EXPECT_EQ(a.Full, c.Own);
    const TBitmap& got = BitmapOf(a.Graphic.get());
    EXPECT_EQ(got.Width(), c.Width);
    EXPECT_EQ(got.Height(), c.Height);
    EXPECT_TRUE(SameImage(c.Prepared ? ReadFitted(path, *c.Box) : ReadAsBefore(path), got));
  }
}

TEST(PictureLoaderFit, IconsAndBrokenFilesAreReadAsBefore) {
  TPictureFolder folder;
  QImage icon(64, 64, QImage::Format_ARGB32);
  icon.fill(QColor(255, 0, 0, 128));
  ASSERT_TRUE(icon.save(QString::fromStdString(folder.File("icon.ico"))));
  // An icon keeps its transparency and its size: the display draws it over its colour.
  TAnswer a = LoadWith(folder.File("icon.ico"), TFitBox{16, 16, fmProportional});
  ASSERT_FALSE(a.Error);
  ASSERT_NE(dynamic_cast<TIconGraphic*>(a.Graphic.get()), nullptr);
  EXPECT_EQ(a.Graphic->Width(), 64);

  folder.AddTruncatedJpeg("cut.jpg");
  a = LoadWith(folder.File("cut.jpg"), TFitBox{16, 16, fmProportional});
  ASSERT_TRUE(a.Error);
  EXPECT_EQ(a.Graphic, nullptr);
  try {
    std::rethrow_exception(a.Error);
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find(folder.File("cut.jpg")), std::string::npos) << e.what();
  }
}

TEST(DisplayFit, TheBoxIsTheAreaInsideTheFrameWithTheLayoutsFitMode) {
  TVeloxa display;
  display.resize(300, 200);
  display.SetFrameWidth(5);
  int told = 0;
  TDisplayFit fit(display, [&] { ++told; });
  struct TCase {
    bool Stretch, Proportional, Enabled;
    int Frame;
    std::optional<TFitBox> Box;
  };
  const TCase cases[] = {
      {false, false, true, 5, std::nullopt},  // actual size: pictures as read
      {true, false, true, 5, TFitBox{290, 190, fmStretch}},
      {false, true, true, 5, TFitBox{290, 190, fmProportional}},
      {true, true, true, 0, TFitBox{300, 200, fmProportional}},
      {false, true, true, 120, TFitBox{60, 0, fmProportional}},  // the frame takes it all
      {false, true, false, 5, std::nullopt},                     // smooth scaling off
  };
  for (const TCase& c : cases) {
    display.SetStretch(c.Stretch);
    display.SetProportional(c.Proportional);
    display.SetFrameWidth(c.Frame);
    fit.SetEnabled(c.Enabled);
    const std::optional<TFitBox> box = fit.Box();
    EXPECT_TRUE(SameBox(box, c.Box))
        << c.Stretch << c.Proportional << c.Enabled << " frame " << c.Frame << ": "
        << (box ? std::to_string(box->Width) + "x" + std::to_string(box->Height) : "none");
  }
}

TEST(DisplayFit, AChangeIsToldOnceTheDisplayKeepsStill) {
  TVeloxa display;
  display.SetProportional(true);
  display.resize(300, 200);
  display.show();
  int told = 0;
  TDisplayFit fit(display, [&] { ++told; });
  fit.SetDelay(50);
  ASSERT_TRUE(WaitUntil([&] { return !fit.Waiting(); }));
  told = 0;
  // An edge dragged across twenty sizes: one change, for the size it ends at.
  std::optional<TFitBox> seen;
  fit.SetDelay(200);
  for (int i = 1; i <= 20; ++i) display.resize(300 + 10 * i, 200 + 5 * i);
  EXPECT_TRUE(fit.Waiting());
  EXPECT_EQ(told, 0);
  ASSERT_TRUE(WaitUntil([&] { return !fit.Waiting(); }));
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(SameBox(fit.Box(), TFitBox{500, 300, fmProportional}));
  // A move to the same size, or a switch that leaves the box as it is, is no change.
  display.resize(500, 300);
  display.SetCenter(!display.Center());
  fit.LayoutChanged();
  ASSERT_TRUE(WaitUntil([&] { return !fit.Waiting(); }));
  EXPECT_EQ(told, 1);
  display.SetStretch(true);
  display.SetProportional(false);
  fit.LayoutChanged();
  ASSERT_TRUE(WaitUntil([&] { return !fit.Waiting(); }));
  EXPECT_EQ(told, 2);
}

// Counts every event of a display.
struct TEventCount {
  int Events = 0;
  explicit TEventCount(TVeloxa& d) {
    d.OnChange = [this](TCustomVeloxa&) { ++Events; };
    d.OnProgress = [this](TCustomVeloxa&) { ++Events; };
    d.OnComplete = [this](TCustomVeloxa&) { ++Events; };
    d.OnStop = [this](TCustomVeloxa&) { ++Events; };
    d.OnStart = [this](TCustomVeloxa&, TBitmap&, TBitmap&) { ++Events; };
    d.OnBeforeNewFrame = [this](TCustomVeloxa&, TBitmap&, TBitmap&) { ++Events; };
    d.OnAfterNewFrame = [this](TCustomVeloxa&, TBitmap&, TBitmap&) { ++Events; };
  }
};

TEST(ShownPicture, ReplacesWhatIsShownWithoutEventsAndKeepsTheNextPicture) {
  for (const bool reverse : {false, true}) {
    for (const bool overDraw : {false, true}) {
      SCOPED_TRACE(std::string(reverse ? "reverse" : "forward") + (overDraw ? ", over draw" : ""));
      TVeloxa d;
      d.resize(90, 70);
      d.SetThreaded(false);
      d.SetStep(100);
      d.SetReverse(reverse);
      d.SetOverDraw(overDraw);
      d.SetStyle(5);
      d.show();
      SetUniquePicture(d.Picture(), 40, 30, kOldTag);
      d.Start();
      ASSERT_FALSE(d.Busy());
      SetUniquePicture(d.Picture(), 40, 30, kNewTag);  // the next picture, waiting
      TEventCount count(d);

      TBitmap shown(30, 20);
      FillUnique(shown, 3);
      auto graphic = std::make_unique<TBitmapGraphic>();
      graphic->Assign(shown);
      ASSERT_TRUE(ReplaceShownPicture(d, std::move(graphic)));
      EXPECT_EQ(count.Events, 0);
      EXPECT_FALSE(d.Busy());
      EXPECT_EQ(d.Reverse(), reverse);
      EXPECT_FALSE(d.Manual());
      d.grab();
      EXPECT_EQ(d.DisplayRect().Width(), 30);
      EXPECT_EQ(d.DisplayRect().Height(), 20);
      EXPECT_TRUE(SameImages(TImage(shown), SurfacePart(d.Surface(), d.DisplayRect())));
      TBitmap next(40, 30);
      FillUnique(next, kNewTag);
      EXPECT_TRUE(SameImage(TImage(next), BitmapOf(d.Picture().Graphic())));

      // The next transition goes to the next picture, with its events.
      d.Start();
      EXPECT_GT(count.Events, 0);
      if (!reverse) {
        d.grab();
        EXPECT_TRUE(SameImages(TImage(next), SurfacePart(d.Surface(), d.DisplayRect())));
      }
    }
  }
}

TEST(ShownPicture, NothingChangesWhileATransitionRuns) {
  TVeloxa d;
  d.resize(90, 70);
  d.SetManual(true);
  SetUniquePicture(d.Picture(), 40, 30, kOldTag);
  d.Start();
  ASSERT_TRUE(d.Busy());
  auto graphic = std::make_unique<TBitmapGraphic>();
  graphic->SetSize(10, 10);
  EXPECT_FALSE(ReplaceShownPicture(d, std::move(graphic)));
  EXPECT_TRUE(d.Busy());
  EXPECT_TRUE(d.Manual());
  EXPECT_EQ(d.Picture().Width(), 40);
  d.Stop();
}

// ---------------------------------------------------------------------------------------
// The main window

TEST(SmoothScaling, IsOnTheLayoutTabOnByDefaultAndRemembered) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("pictavia.conf"));
  {
    QSettings settings(file, QSettings::IniFormat);
    TShow show({}, "/nonexistent-program-folder/", &settings);
    auto* box = show.Child<QCheckBox>("ckSmoothScaling");
    EXPECT_EQ(box->text(), "Smooth scaling");
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(show.Child<QWidget>("TabSheet2")->isAncestorOf(box));
    box->setChecked(false);
    show->close();
  }
  QSettings settings(file, QSettings::IniFormat);
  TShow show({}, "/nonexistent-program-folder/", &settings);
  EXPECT_FALSE(show.Child<QCheckBox>("ckSmoothScaling")->isChecked());
}

// A display with the layout of the show's, showing `path` as the show showed every picture
// before they were prepared: read by the picture container, a transition to its end.
TImage ShownAsBefore(const TVeloxa& like, const std::string& path) {
  TVeloxa d;
  d.resize(like.size());
  d.SetColor(like.Color());
  d.SetBgPicture(like.BgPicture());
  d.SetBgMode(like.BgMode());
  d.SetFrameWidth(like.FrameWidth());
  d.SetFrameColor(like.FrameColor());
  d.SetCenter(like.Center());
  d.SetStretch(like.Stretch());
  d.SetProportional(like.Proportional());
  d.SetThreaded(false);
  d.SetStep(100);
  d.show();
  d.Picture().LoadFromFile(path);
  d.Start();
  d.grab();
  return TImage(d.Surface());
}

TEST(SmoothScaling, OffTheShowHandsOverThePicturesAsReadAndShowsTheSameFrames) {
  TPictureFolder folder;
  AddPhoto(folder, "big.jpg", 1200, 900);
  const std::string path = folder.File("big.jpg");
  QTemporaryDir dir;
  for (const bool smooth : {false, true}) {
    SCOPED_TRACE(smooth ? "smooth scaling on" : "smooth scaling off");
    QSettings settings(dir.filePath(QString("%1.conf").arg(smooth)), QSettings::IniFormat);
    settings.setValue(QStringLiteral("layout/smoothScaling"), smooth);
    TShow show({folder.Path()}, "/nonexistent-program-folder/", &settings);
    show->resize(700, 480);
    show->show();
    ASSERT_TRUE(WaitUntil([&] { return !show->Refitting() && !show->Loading(); }));
    const TBitmap& next = BitmapOf(show.Veloxa->Picture().Graphic());
    EXPECT_EQ(bool(SameImage(ReadAsBefore(path), next)), !smooth);
    ASSERT_TRUE(show.Next());
    ASSERT_TRUE(WaitUntil([&] { return !show->Refitting(); }));
    show.Veloxa->grab();
    const TImage old = ShownAsBefore(*show.Veloxa, path);
    // Off, every pixel is as before; on, the picture is shown from its prepared copy.
    EXPECT_EQ(bool(SameImage(old, show.Veloxa->Surface())), !smooth);
  }
}

TEST(SmoothScaling, AResizedDisplayTakesOverThePictureOnShowPreparedAgain) {
  TPictureFolder folder;
  AddPhoto(folder, "big.jpg", 1200, 900);
  const std::string path = folder.File("big.jpg");
  TShow show({folder.Path()});
  TShow& f = show;
  auto* fit = f.Child<TDisplayFit>("DisplayFit");
  fit->SetDelay(20);
  f->resize(700, 480);
  f->show();
  const auto settled = [&] { return !f->Refitting() && !f->Loading(); };
  ASSERT_TRUE(WaitUntil(settled));
  ASSERT_TRUE(show.Next());
  ASSERT_TRUE(WaitUntil(settled));
  const std::string shown = f->CurrentName();
  const QString status = f->StatusText(spShowing);

  const auto expectShownFor = [&](const TFitBox& box) {
    const TImage expected = ReadFitted(path, box);
    f.Veloxa->grab();
    const TRect r = f.Veloxa->DisplayRect();
    EXPECT_EQ(r.Width(), expected.W);
    EXPECT_EQ(r.Height(), expected.H);
    EXPECT_TRUE(SameImages(expected, SurfacePart(f.Veloxa->Surface(), r)));
    // The next picture is prepared for the box too.
    EXPECT_EQ(f.Veloxa->Picture().Width(), expected.W);
    EXPECT_EQ(f.Veloxa->Picture().Height(), expected.H);
  };
  const std::optional<TFitBox> small = fit->Box();
  ASSERT_TRUE(small);
  expectShownFor(*small);

  // Larger: until the copy prepared for the new box comes, the display enlarges the one
  // it has to the size the new one will have, so the picture does not shrink meanwhile.
  fit->SetDelay(60000);
  const int before = f.Veloxa->width();
  f->resize(1000, 700);
  ASSERT_TRUE(WaitUntil([&] { return f.Veloxa->width() > before; }));
  const std::optional<TFitBox> large = fit->Box();
  ASSERT_TRUE(large);
  ASSERT_GT(large->Width, small->Width);
  EXPECT_TRUE(f->Refitting());
  EXPECT_EQ(f.Veloxa->DisplayRect().Width(), ReadFitted(path, *large).W);
  EXPECT_EQ(f.Veloxa->DisplayRect().Height(), ReadFitted(path, *large).H);
  fit->SetDelay(20);
  ASSERT_TRUE(WaitUntil(settled));
  expectShownFor(*large);
  EXPECT_FALSE(f.Veloxa->Stretch());  // the layout of the user's choice again
  // Back to smaller again.
  f->resize(640, 440);
  ASSERT_TRUE(WaitUntil(settled));
  expectShownFor(*fit->Box());
  // No transition: the same picture, never busy, the status as it was.
  EXPECT_FALSE(f.Veloxa->Busy());
  EXPECT_EQ(f->CurrentName(), shown);
  EXPECT_EQ(f->StatusText(spShowing), status);

  // Turned off, the picture on show and the next one are the ones read as before.
  f.Child<QCheckBox>("ckSmoothScaling")->setChecked(false);
  ASSERT_TRUE(WaitUntil(settled));
  EXPECT_EQ(f.Veloxa->Picture().Width(), 1200);
  f.Veloxa->grab();
  EXPECT_TRUE(SameImage(ShownAsBefore(*f.Veloxa, path), f.Veloxa->Surface()));
}

}  // namespace
}  // namespace vx::test
