// veloxa-render as a user calls it: the real program on real files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "effects/VXEffect.h"
#include "picture/ImageFile.h"
#include "picture/PictureFit.h"
#include "raster/Raster.h"
#include "tests/support/Fixture.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// What one run of the program left behind: its exit status and everything it wrote to each of the
// two streams.
struct TResult {
  // -1 cannot be mistaken for an exit status, since those lie between 0 and 255.
  int Status = -1;
  std::string Out, Err;
};

// Wraps s in single quotes for the shell that popen starts, so spaces in a path reach the program
// as they are. A single quote cannot stand inside such quotes, so each one closes them, adds an
// escaped quote and opens them again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class RenderCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run side by side from sharing a folder.
    FDir = fs::temp_directory_path() /
           ("vx-render-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }
  std::string Path(const std::string& n) const { return (FDir / n).string(); }

  // Hands args to the shell as they stand, so callers quote paths themselves. Standard output
  // comes through the pipe and is read to its end; the error text is read from its file only after
  // pclose has waited for the program, so it is complete by then.
  TResult Run(const std::string& args) const {
    const std::string err = Path("stderr.txt");
    // With standard error in a file there is only one pipe to empty, so the program cannot block
    // on a second, full one, and messages never mix with frames on standard output.
    const std::string cmd = std::string(VX_RENDER_BIN) + " " + args + " 2>" + Quote(err);
    TResult r;
    std::FILE* p = ::popen(cmd.c_str(), "r");
    std::array<char, 65536> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.Out.append(buf.data(), n);
    const int status = ::pclose(p);
    // pclose returns a wait status, not the exit code itself, and WEXITSTATUS has a meaning only
    // after a normal exit.
    r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(err);
    r.Err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return r;
  }

  fs::path FDir;
};

TEST_F(RenderCommand, ListsAllStyles) {
  const TResult r = Run("--list-styles");
  EXPECT_EQ(r.Status, 0);
  int lines = 0;
  // The ++pos in the loop steps past the newline just found; without it find would return the same
  // one for ever.
  size_t pos = 0;
  while ((pos = r.Out.find('\n', pos)) != std::string::npos) ++lines, ++pos;
  EXPECT_EQ(lines, 172);
  // The expected first line is exactly 20 characters long with its tab and newline, so this also
  // shows that nothing is printed before it.
  EXPECT_EQ(r.Out.substr(0, 20), "1\tExpand from right\n");
  // The leading newline ties the number to the start of a line; without it the end of a line
  // numbered 133 could match as well.
  EXPECT_NE(r.Out.find("\n33\tExpand from bottom\n"), std::string::npos);
  EXPECT_NE(r.Out.find("\n172\tChannel Mix\n"), std::string::npos);
}

TEST_F(RenderCommand, EndsAreTheOldFrameAndThePictureAndMiddleIsTheComposedFrame) {
  // The sizes differ so that the frames also show which picture sets their size: the old one is
  // stretched from 16 x 12 to 32 x 24.
  TBitmap from(16, 12), to(32, 24);
  test::FillUnique(from, test::kOldTag);
  test::FillUnique(to, test::kNewTag);
  SaveImageFile(Path("from.png"), from);
  SaveImageFile(Path("to.bmp"), to);
  // The number put into the file name is the progress and not a running count, so 0, 40 and 100
  // give f000.png, f040.png and f100.png.
  const TResult r = Run("--style 52 --progress 0,40,100 -o " + Quote(Path("f%03d.png")) + " " +
                        Quote(Path("from.png")) + " " + Quote(Path("to.bmp")));
  ASSERT_EQ(r.Status, 0) << r.Err;
  TBitmap oldFrame(32, 24);  // FROM stretched to TO's size
  StretchBlt(oldFrame, 0, 0, 32, 24, from, 0, 0, 16, 12);
  TBitmap f0, f40, f100;
  LoadImageFile(Path("f000.png"), f0);
  LoadImageFile(Path("f040.png"), f40);
  LoadImageFile(Path("f100.png"), f100);
  EXPECT_TRUE(test::SameImage(test::TImage(oldFrame), f0));
  EXPECT_TRUE(test::SameImage(test::TImage(to), f100));
  TBitmap expected(32, 24);
  // The expected middle frame is composed here from the same stretched old frame, so the program
  // is compared with ComposeFrame and not with a stored image.
  ComposeFrame(52, expected, oldFrame, to, 40);
  EXPECT_TRUE(test::SameImage(test::TImage(expected), f40));
}

TEST_F(RenderCommand, RawFramesGoToStandardOutput) {
  TBitmap a(5, 3), b(5, 3);
  test::FillUnique(a, test::kOldTag);
  test::FillUnique(b, test::kNewTag);
  SaveImageFile(Path("a.png"), a);
  SaveImageFile(Path("b.png"), b);
  const TResult r =
      Run("--style 5 --step 50 -o - " + Quote(Path("a.png")) + " " + Quote(Path("b.png")));
  ASSERT_EQ(r.Status, 0) << r.Err;
  // A step of 50 gives the progress values 50 and 100, so two frames of 5 x 3 pixels at 4 bytes
  // each: 120 bytes, with no header and no padding between rows.
  ASSERT_EQ(r.Out.size(), 2u * 5 * 3 * 4);
  // The last frame is the picture, top row first, bytes B, G, R, X.
  const auto* last = reinterpret_cast<const unsigned char*>(r.Out.data()) + 5 * 3 * 4;
  // 15 is 5 x 3, the pixels of one frame. A TPixel holds blue in its lowest byte, then green, then
  // red; the fourth byte of each pixel is left uncompared.
  for (int i = 0; i < 15; ++i) {
    const TPixel p = b.Bits()[i];
    EXPECT_EQ(last[4 * i], p & 0xFF);
    EXPECT_EQ(last[4 * i + 1], (p >> 8) & 0xFF);
    EXPECT_EQ(last[4 * i + 2], (p >> 16) & 0xFF);
  }
}

TEST_F(RenderCommand, ErrorsGiveOneLineAndTheirStatus) {
  TBitmap a(4, 4);
  SaveImageFile(Path("a.png"), a);
  // Begins with the bytes of a JPEG file but goes on as plain text, so the file cannot be decoded.
  // The temporary stream closes at the end of the statement, before the program runs.
  std::ofstream(Path("bad.jpg")) << "\xFF\xD8\xFF not really";
  const std::string good = Quote(Path("a.png"));
  struct TCase {
    std::string Args;
    int Status;
    std::string Says;
  };
  // Status 1 stands for a file that cannot be read or written, status 2 for a wrong command line.
  // In the status 2 cases a and b do not exist, so a message about the option shows that the
  // command line is judged before the pictures are opened.
  const TCase cases[] = {
      {"--progress 5 -o x.png " + good + " " + Quote(Path("missing.jpg")), 1, "missing.jpg"},
      {"--progress 5 -o x.png " + Quote(Path("bad.jpg")) + " " + good, 1, "bad.jpg"},
      {"--progress 5 -o " + Quote(Path("x.gif")) + " " + good + " " + good, 1, "x.gif"},
      {"--style 999 --progress 5 -o x.png a b", 2, "unknown style"},
      {"--progress 500 -o x.png a b", 2, "progress"},
      {"--progress 5,6 -o x.png a b", 2, "conversion"},
      {"--fit 0x100 --progress 5 -o x.png a b", 2, "--fit \"0x100\" is not a display size"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args);
    const TResult r = Run(c.Args);
    EXPECT_EQ(r.Status, c.Status);
    EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
    // rfind with position 0 can match only at the very start, which makes this a test for a
    // prefix.
    EXPECT_EQ(r.Err.rfind("veloxa-render: ", 0), 0u) << r.Err;
  }
}

TEST_F(RenderCommand, HelpAndVersionGoToStandardOutput) {
  TResult r = Run("--version");
  EXPECT_EQ(r.Status, 0);
  // The whole output is compared, so an extra line or a missing newline would fail.
  EXPECT_EQ(r.Out, std::string("veloxa-render ") + VX_VERSION + "\n");
  EXPECT_EQ(r.Err, "");

  r = Run("--help");
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Out.rfind("usage: veloxa-render", 0), 0u) << r.Out;
  EXPECT_NE(r.Out.find("--version"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("--list-styles"), std::string::npos) << r.Out;
  EXPECT_EQ(r.Err, "");

  // A wrong command line points at --help, on standard error only.
  r = Run("--bogus");
  EXPECT_EQ(r.Status, 2);
  // Standard output stays empty on an error, because a caller may be reading it as frames.
  EXPECT_EQ(r.Out, "");
  EXPECT_NE(r.Err.find("--help"), std::string::npos) << r.Err;
}

TEST_F(RenderCommand, MetafilesAndIconsAreDrawnOverWhiteAtTheirNaturalSize) {
  const std::string dir = std::string(VX_WRITTEN_BY_DIR) + "/";
  const TResult r =
      Run("--style 5 --progress 0,100 -o " + Quote(Path("f%03d.png")) + " " +
          Quote(dir + "inkscape-shapes.wmf") + " " + Quote(dir + "libreoffice-drawing.emf"));
  ASSERT_EQ(r.Status, 0) << r.Err;
  TBitmap from, to;
  LoadImageFile(Path("f000.png"), from);
  LoadImageFile(Path("f100.png"), to);
  // The EMF at its 6 cm x 4 cm: the red band, the blue square at half opacity over white,
  // and its text, drawn with fonts though no display is there.
  ASSERT_EQ(to.Width(), 227);
  // 6 cm and 4 cm at 96 pixels per inch are 226.8 and 151.2 pixels, rounded to 227 and 151. The
  // sizes are asserted because the pixel positions below hold only for them.
  ASSERT_EQ(to.Height(), 151);
  EXPECT_EQ(to.Pixel(100, 20) & 0xFFFFFF, 0xFF0000u);
  // Blue at half opacity over white keeps blue at 255 and brings red to about half of 255, near
  // 128. The margin of 3 leaves room for rounding.
  const TPixel half = to.Pixel(75, 95);
  EXPECT_NEAR(int((half >> 16) & 0xFF), 128, 3);
  EXPECT_NEAR(int(half & 0xFF), 255, 3);
  // Counts dark pixels in the area of the text, 120 wide and 35 high. A count is used because the
  // exact pixels depend on the font that draws them.
  int ink = 0;
  for (int y = 116; y < 151; ++y)
    for (int x = 0; x < 120; ++x) ink += (to.Pixel(x, y) & 0xFF) < 0x40;
  EXPECT_GT(ink, 100);
  // The WMF (200 x 120) over white, stretched to that size: its blue box, white around.
  EXPECT_EQ(from.Pixel(56, 37) & 0xFFFFFF, 0x3366CCu);
  // The frame has the EMF's size, so positions map back to the WMF by 200/227 and 120/151: (56,
  // 37) is about (49, 29) there, and (2, 2) lies close to its corner.
  EXPECT_EQ(from.Pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);

  // One progress value gives one frame, so a plain file name without a number pattern is enough.
  const TResult icon = Run("--progress 100 -o " + Quote(Path("i.png")) + " " +
                           Quote(dir + "gimp-icon.ico") + " " + Quote(dir + "gimp-icon.ico"));
  ASSERT_EQ(icon.Status, 0) << icon.Err;
  TBitmap i;
  LoadImageFile(Path("i.png"), i);
  // The icon is transparent in its corner and shows the white beneath; its middle is opaque red.
  EXPECT_EQ(i.Pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(i.Pixel(8, 8) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(RenderCommand, APictureWithoutASizeIsRefusedByName) {
  // An EMF whose header gives neither frame nor bounds, and that draws nothing: the header
  // record and the end record.
  std::vector<unsigned char> emf;
  // Appends each value as four bytes, lowest first, the byte order of an EMF: 88 becomes 58 00 00
  // 00 in hexadecimal.
  const auto put = [&emf](std::initializer_list<uint32_t> values) {
    for (uint32_t v : values)
      for (int i = 0; i < 4; ++i) emf.push_back(uint8_t(v >> (8 * i)));
  };
  // The bounds run from 0 to -1 in both directions, which makes them empty, and the frame is all
  // zero. The 88 is the header's length: the 22 values in this call and the next two, at 4 bytes
  // each.
  put({1, 88, 0, 0, uint32_t(-1), uint32_t(-1), 0, 0, 0, 0});  // type, size, bounds, frame
  put({0x464D4520, 0x10000, 108, 2, 0, 0, 0, 0});  // signature, version, bytes, records, …
  put({0, 0, 0, 0});                               // reference device
  // The end record has 5 values, 20 bytes, and repeats its size as the last one. With the header's
  // 88 bytes that makes the 108 bytes and 2 records stated above.
  put({14, 20, 0, 16, 20});
  std::ofstream(Path("empty.emf"), std::ios::binary)
      .write(reinterpret_cast<const char*>(emf.data()), std::streamsize(emf.size()));
  TBitmap a(4, 4);
  SaveImageFile(Path("a.png"), a);
  const TResult r =
      Run("--progress 50 -o x.png " + Quote(Path("a.png")) + " " + Quote(Path("empty.emf")));
  EXPECT_EQ(r.Status, 1);
  // Comparing the whole text shows that the message names the right one of the two pictures and is
  // a single line.
  EXPECT_EQ(r.Err, "veloxa-render: Cannot read picture \"" + Path("empty.emf") +
                       "\": the picture has no size\n");
}

// --fit prepares both pictures as the slide show does for a display of that size: a
// larger picture shrinks to fit inside it (the frames take TO's prepared size), one that
// fits already is used as it is, byte for byte.
TEST_F(RenderCommand, FitPreparesThePicturesForADisplay) {
  const std::string dir = VX_SAMPLE_DIR;
  const std::string from = dir + "/01-dusk.jpg", to = dir + "/04-lighthouse.jpg";
  TBitmap full;
  LoadImageFile(to, full);
  const TFitBox box{200, 200, fmProportional};
  const TPictureSize fitted = FitSize(full.Width(), full.Height(), box);
  // Makes sure that the sample really has to shrink; otherwise the checks below would pass without
  // any fitting. The picture is 480 x 640, so a proportional fit into 200 x 200 is 150 x 200.
  ASSERT_LT(fitted.Width, full.Width());
  ASSERT_LE(fitted.Width, 200);
  ASSERT_LE(fitted.Height, 200);

  TResult r = Run("--fit 200x200 --progress 0,100 -o " + Quote(Path("f%03d.png")) + " " +
                  Quote(from) + " " + Quote(to));
  ASSERT_EQ(r.Status, 0) << r.Err;
  TBitmap last, first, expected, expectedFrom;
  LoadImageFile(Path("f100.png"), last);
  LoadImageFile(Path("f000.png"), first);
  // The expected pictures come from the library's fitting loader, called with the same box, so
  // they can be compared exactly.
  LoadFittedImageFile(to, box, expected);
  LoadFittedImageFile(from, box, expectedFrom);
  EXPECT_EQ(last.Width(), fitted.Width);
  EXPECT_EQ(last.Height(), fitted.Height);
  EXPECT_TRUE(test::SameImage(test::TImage(expected), last));
  // FROM is prepared too, before it is stretched to TO's size (the two differ here).
  ASSERT_EQ(first.Width(), fitted.Width);
  // The old frame is scaled twice, first into the box and then to the size of the new picture.
  // Stretching the full-size picture in one go could give other pixels.
  TBitmap stretched(fitted.Width, fitted.Height);
  StretchBlt(stretched, 0, 0, fitted.Width, fitted.Height, expectedFrom, 0, 0, expectedFrom.Width(),
             expectedFrom.Height());
  EXPECT_TRUE(test::SameImage(test::TImage(stretched), first));

  // Pictures that fit: the frames are the ones without --fit, to the byte.
  TBitmap a(64, 48), b(64, 48);
  test::FillUnique(a, test::kOldTag);
  test::FillUnique(b, test::kNewTag);
  SaveImageFile(Path("a.png"), a);
  SaveImageFile(Path("b.bmp"), b);
  const std::string pictures = " " + Quote(Path("a.png")) + " " + Quote(Path("b.bmp"));
  r = Run("--style 57 --progress 50 -o " + Quote(Path("plain.ppm")) + pictures);
  ASSERT_EQ(r.Status, 0) << r.Err;
  // 64x48 is the edge case: a picture exactly as large as the box counts as fitting.
  for (const char* size : {"64x48", "100x100", "1920x1080"}) {
    SCOPED_TRACE(size);
    r = Run(std::string("--fit ") + size + " --style 57 --progress 50 -o " +
            Quote(Path("fit.ppm")) + pictures);
    ASSERT_EQ(r.Status, 0) << r.Err;
    std::ifstream plain(Path("plain.ppm"), std::ios::binary),
        fit(Path("fit.ppm"), std::ios::binary);
    const std::string p{std::istreambuf_iterator<char>(plain), {}};
    const std::string f{std::istreambuf_iterator<char>(fit), {}};
    // Two empty files would be equal too, so the comparison alone would not show that a frame was
    // written.
    EXPECT_FALSE(p.empty());
    // Compared inside EXPECT_TRUE, so that a failure does not print two whole binary files.
    EXPECT_TRUE(p == f);
  }
}

TEST_F(RenderCommand, RendersTheBundledSamples) {
  const std::string dir = VX_SAMPLE_DIR;
  const TResult r = Run("--style 57 --progress 50 -o " + Quote(Path("q.ppm")) + " " +
                        Quote(dir + "/01-dusk.jpg") + " " + Quote(dir + "/04-lighthouse.jpg"));
  ASSERT_EQ(r.Status, 0) << r.Err;
  TBitmap q;
  LoadImageFile(Path("q.ppm"), q);
  // The frame takes the size of the second picture, the lighthouse, which is upright.
  EXPECT_EQ(q.Width(), 480);
  EXPECT_EQ(q.Height(), 640);
}

}  // namespace
}  // namespace vx
