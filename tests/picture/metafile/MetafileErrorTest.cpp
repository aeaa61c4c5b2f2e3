// Broken files: each gives EInvalidGraphic naming the file and the fault. And a sweep
// over cut and corrupted copies of two rich fixtures, which must load or fail cleanly
// and draw without reading outside their bytes (the sanitizer build watches that).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include "raster/Errors.h"
#include "tests/picture/metafile/MetafileSupport.h"

namespace vx::test {
namespace {

// A WMF with one polygon, and where its first record starts.
TBytes SmallWmf(bool placeable = true) {
  // The writer adds the headers and the end record itself, so the polygon is the first record and
  // starts at kFirstWmfRecord when the file is placeable.
  TWmfWriter w(placeable);
  w.Polygon({{0, 0}, {10, 0}, {0, 10}});
  return w.Finish();
}
// The placeable header takes 22 bytes and the standard header 18, so this offset holds only for
// the default placeable file; a plain one starts its records at 18.
constexpr size_t kFirstWmfRecord = 22 + 18;

TBytes SmallEmf() {
  TEmfWriter w;
  w.Polygon({{0, 0}, {10, 0}, {0, 10}});
  return w.Finish();
}
// The size of an EMF header record with both of its extensions. Offsets added to this constant
// count from the start of the first drawing record, whose type and size fields fill its first 8
// bytes.
constexpr size_t kFirstEmfRecord = 108;

// Each case builds its bytes, loads them under a name made from the case and looks for that name
// in quotes and for Fault inside the message. Fault is only a fragment, so the rest of the wording
// can change. An exception of another type isn't caught here and fails the whole test.
TEST(MetafileErrors, BrokenFilesNameTheFileAndTheFault) {
  struct TCase {
    const char* Name;
    std::function<TBytes()> Make;
    const char* Fault;
  };
  const std::vector<TCase> cases = {
      {"empty", [] { return TBytes{}; }, "empty"},
      {"not a metafile",
       [] {
         const std::string s = "GIF89a, not a metafile at all";
         return TBytes(s.begin(), s.end());
       },
       "neither"},
      {"wmf cut short",
       [] {
         TBytes b = SmallWmf();
         // The end record is 6 bytes long, so taking off 5 leaves one byte of it and the file
         // stops in the middle of a record.
         b.resize(b.size() - 5);
         return b;
       },
       "truncated"},
      {"wmf placeable header cut short",
       [] {
         TBytes b = SmallWmf();
         // Twelve of the 22 bytes are left. The 4-byte key at the front survives, so the file is
         // still taken for a placeable one and fails on its header, not as an unknown format.
         b.resize(12);
         return b;
       },
       "placeable header"},
      {"wmf record of size 0",
       [] {
         TBytes b = SmallWmf();
         // A WMF record opens with its size in 16-bit words. A reader that accepted 0 would never
         // move on to the next record.
         Poke32(b, kFirstWmfRecord, 0);
         return b;
       },
       "less than its own header"},
      {"wmf record larger than the file",
       [] {
         TBytes b = SmallWmf();
         // The size counts words, so this one means 4294967294 bytes, which doesn't fit a signed
         // 32-bit integer; the check has to hold up in wider arithmetic.
         Poke32(b, kFirstWmfRecord, 0x7FFFFFFF);
         return b;
       },
       "runs past the end of the file"},
      {"wmf huge point count",
       [] {
         TBytes b = SmallWmf();
         // The count follows the 4-byte size and the 2-byte function number. It claims 65535
         // points where the record stores three.
         Poke16(b, kFirstWmfRecord + 6, 0xFFFF);
         return b;
       },
       "the points runs past the end of its record"},
      {"wmf huge polygon counts",
       [] {
         TWmfWriter w;
         // Two polygons of 32767 points each, then the words of a single point. The counts
         // themselves lie inside the record; the 65534 points they promise don't.
         w.Words(0x0538, {2, 0x7FFF, 0x7FFF, 1, 1});
         return w.Finish();
       },
       "the polygon points runs past"},
      {"wmf zero units per inch",
       [] {
         // The natural size is the box divided by the units per inch, so 0 has to be refused
         // before that division.
         return TWmfWriter(true, {0, 0, 100, 100}, 0).Finish();
       },
       "0 units per inch"},
      {"wmf huge bounding box",
       [] {
         // The box is 65535 units wide at one unit per inch, which makes 65535 × 96 = 6291360
         // pixels.
         return TWmfWriter(true, {-32768, -32768, 32767, 32767}, 1).Finish();
       },
       "more than the limit"},
      {"wmf huge window",
       [] {
         TWmfWriter w(false);
         // Without a placeable header the window extent gives the natural size, so the limit must
         // be applied on that route as well.
         w.SetWindowExt(32767, 32767);
         return w.Finish();
       },
       "more than the limit"},
      {"wmf bitmap without its rows",
       [] {
         TWmfWriter w;
         TDibBytes dib = MakeDib(1, 1, 24, false, {}, [](int, int) { return 0u; });
         // Offsets 4 and 8 of the bitmap header are width and height. A row of 10000 pixels at 3
         // bytes takes 30000 bytes, and 10000 rows make the 300000000 of the message, while the
         // record holds a single pixel.
         Poke32(dib.Info, 4, 10000);
         Poke32(dib.Info, 8, 10000);
         w.StretchDib(0, 0, 10, 10, 0, 0, 1, 1, dib);
         return w.Finish();
       },
       "needs 300000000 bytes of rows"},
      {"wmf bitmap with 7 bits per pixel",
       [] {
         TWmfWriter w;
         TDibBytes dib = MakeDib(1, 1, 24, false, {}, [](int, int) { return 0u; });
         // The bit count is the 16-bit field at offset 14 of the bitmap header.
         Poke16(dib.Info, 14, 7);
         w.StretchDib(0, 0, 10, 10, 0, 0, 1, 1, dib);
         return w.Finish();
       },
       "7 bits per pixel"},
      {"wmf bitmap of a billion pixels",
       [] {
         TWmfWriter w;
         TDibBytes dib = MakeDib(1, 1, 1, false, {0, 0xFFFFFF}, [](int, int) { return 0u; });
         // At one bit per pixel this is 1.6 billion pixels in only 200 million bytes. The rows are
         // missing too, so the pixel limit has to be reported ahead of them for the message to
         // match.
         Poke32(dib.Info, 4, 40000);
         Poke32(dib.Info, 8, 40000);
         w.StretchDib(0, 0, 10, 10, 0, 0, 1, 1, dib);
         return w.Finish();
       },
       "larger than the limit"},
      {"emf cut short",
       [] {
         TBytes b = SmallEmf();
         b.erase(b.end() - 6, b.end());  // erase: GCC 12 warns on a shrinking resize here
         return b;
       },
       "truncated"},
      {"emf header larger than the file",
       [] {
         TBytes b = SmallEmf();
         // Bytes 4 to 7 of an EMF record are its size in bytes, and the header is itself a record.
         Poke32(b, 4, 0x10000000);
         return b;
       },
       "header record has the size"},
      {"emf size smaller than its header",
       [] {
         TBytes b = SmallEmf();
         // Offset 48 of the header holds the size of the whole file, here 20 bytes against a
         // header of 108.
         Poke32(b, 48, 20);
         return b;
       },
       "less than the header itself"},
      {"emf record of size 0",
       [] {
         TBytes b = SmallEmf();
         Poke32(b, kFirstEmfRecord + 4, 0);
         return b;
       },
       "less than its own header"},
      {"emf record larger than the file",
       [] {
         TBytes b = SmallEmf();
         // Added to the record's offset in 32 bits, this size wraps round: 108 + 0xFFFFFFF0 gives
         // 92, which looks like a place inside the file. The bounds check must not be made on such
         // a sum.
         Poke32(b, kFirstEmfRecord + 4, 0xFFFFFFF0);
         return b;
       },
       "runs past the end of the file"},
      {"emf huge point count",
       [] {
         TBytes b = SmallEmf();
         // The count comes after type, size and the 16-byte bounds. At 4 or at 8 bytes a point,
         // 0x40000000 points come to 0 in 32-bit arithmetic, so a wrapped product would pass for
         // an empty list.
         Poke32(b, kFirstEmfRecord + 24, 0x40000000);
         return b;
       },
       "the points runs past the end of its record"},
      {"emf polygon sizes that do not add up",
       [] {
         TEmfWriter w;
         TBytes p(16, 0);
         // After the bounds come the number of polygons (2), the total of points (4) and one count
         // for each polygon. The two counts sum to 0xFFFFFFFE, which is -2 in a signed 32-bit
         // integer, and can't match the total of 4.
         for (uint32_t v : {2u, 4u, 0x7FFFFFFFu, 0x7FFFFFFFu}) Put32(p, v);
         w.Add(8, p);
         return w.Finish();
       },
       "add up to"},
      {"emf huge frame",
       [] {
         // The frame is in hundredths of a millimetre, 2540 to the inch, so this side is about
         // 75.6 million pixels at 96 per inch.
         return TEmfWriter({0, 0, 2000000000, 2000000000}).Finish();
       },
       "more than the limit"},
      {"emf region with a huge rectangle count",
       [] {
         TEmfWriter w;
         TBytes p;
         // The region data is a 32-byte header and one 16-byte rectangle, 48 bytes in all; the 5
         // is the copy mode.
         Put32(p, 48);
         Put32(p, 5);
         TBytes data = TEmfWriter::RegionData({{0, 0, 10, 10}});
         // The rectangle count sits at offset 8 of the region header. Times 16 bytes it is exactly
         // 2^32, which a 32-bit product would turn into 0.
         Poke32(data, 8, 0x10000000);
         Append(p, data);
         w.Add(75, p);
         return w.Finish();
       },
       "the region's rectangles runs past"},
      {"emf text longer than its record",
       [] {
         TEmfWriter w;
         w.TextOut(0, 0, "abc");
         TBytes b = w.Finish();
         // Past type and size come 16 bytes of bounds, 12 of mode and scales and 8 of reference
         // point, and 36 bytes in lies the number of characters.
         Poke32(b, kFirstEmfRecord + 8 + 36, 0x20000000);
         return b;
       },
       "the text lies outside its record"},
      {"emf bitmap outside its record",
       [] {
         TEmfWriter w;
         w.StretchDib(0, 0, 10, 10, 0, 0, 1, 1,
                      MakeDib(1, 1, 24, false, {}, [](int, int) { return 0u; }));
         TBytes b = w.Finish();
         Poke32(b, kFirstEmfRecord + 8 + 40, 0xFFFFFF00);  // offset of the header
         return b;
       },
       "a bitmap header lies outside its record"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TBytes bytes = c.Make();
    const std::string name = std::string("broken/") + c.Name + ".mf";
    try {
      // Loading alone must find the fault; nothing is drawn here.
      TMetafile::FromBytes(bytes.data(), bytes.size(), name);
      ADD_FAILURE() << "loaded without an error";
    } catch (const EInvalidGraphic& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("\"" + name + "\""), std::string::npos) << message;
      EXPECT_NE(message.find(c.Fault), std::string::npos) << message;
    }
  }
}

// Loads and draws; a broken file may only fail with EInvalidGraphic.
void Exercise(const TBytes& bytes) {
  // An exception that gets out of FuzzMetafile is a test failure. The sweeps below pass it broken
  // bytes all the time, so they rely on it taking the permitted error itself.
  EXPECT_NO_THROW(FuzzMetafile(bytes.data(), bytes.size()));
}

TEST(MetafileErrors, FilesAreReadWholeAndNamedInErrors) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("metafile_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto write = [&](const std::string& name, const TBytes& bytes) {
    const std::string path = (dir / name).string();
    // The stream is a temporary that is closed at the end of this statement, so the bytes are on
    // file before the path is handed to the loader.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
  };
  const TMetafile good = TMetafile::FromFile(write("good.emf", SmallEmf()));
  EXPECT_EQ(good.Width(), 96);
  EXPECT_TRUE(good.Enhanced());
  TBytes cut = SmallWmf();
  cut.resize(cut.size() - 4);
  // Three different failures: contents that don't parse, a path that can't be read as a file, and
  // one that doesn't exist. The error must quote the path exactly as it was passed in.
  for (const std::string& path :
       {write("cut.wmf", cut), dir.string(), (dir / "missing.wmf").string()}) {
    SCOPED_TRACE(path);
    try {
      TMetafile::FromFile(path);
      ADD_FAILURE() << "loaded";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(std::string(e.what()).find("\"" + path + "\""), std::string::npos) << e.what();
    }
  }
  std::filesystem::remove_all(dir);
}

// Coordinates, sizes and transforms at the ends of their ranges are drawn as far as they
// can be, or left out, without overflow, hang or fault; what follows them still draws.
TEST(MetafileErrors, ExtremeValuesDrawWithoutFault) {
  constexpr int kMin = std::numeric_limits<int32_t>::min();
  constexpr int kMax = std::numeric_limits<int32_t>::max();
  for (const bool emf : {false, true}) {
    SCOPED_TRACE(emf ? "emf" : "wmf");
    // WMF stores coordinates in 16 bits, so its extremes are narrower than those of EMF.
    const int lo = emf ? kMin : -32768, hi = emf ? kMax : 32767;
    auto w = NewWriter(emf);
    // This saves the untouched state as level 1. RestoreDC(1) near the end goes back to it, which
    // removes the clips, mappings and transforms set in between.
    w->SaveDC();
    w->SelectObject(w->CreatePen(PS_SOLID, hi, CR(kRed)));
    w->SelectObject(w->CreateBrush(BS_HATCHED, CR(kBlue), HS_VERTICAL));
    w->SelectObject(w->CreateFont(lo, hi, true, "Arial", hi));
    w->Rectangle(lo, lo, hi, hi);
    // The corners are swapped, so width and height are negative until the drawing code puts them
    // in order.
    w->Ellipse(hi, hi, lo, lo);
    w->RoundRect(lo, lo, hi, hi, hi, lo);
    w->ArcShape(1, lo, lo, hi, hi, hi, 0, 0, hi);
    w->ArcShape(0, 0, 0, 0, 0, 0, 0, 0, 0);
    w->Polygon({{lo, lo}, {hi, lo}, {lo, hi}, {hi, hi}});
    w->Polyline({{lo, 0}, {hi, 0}});
    w->IntersectClipRect(lo, lo, hi, hi);
    w->ExcludeClipRect(hi, hi, lo, lo);
    w->SelectClipRects({{lo, lo, hi, hi}, {hi, hi, lo, lo}, {0, 0, 96, 96}});
    w->TextOut(hi, lo, "extreme");
    w->ExtTextOut(lo, hi, ETO_OPAQUE | ETO_CLIPPED, TRect{lo, lo, hi, hi}, "dx", {hi, lo});
    const TDibBytes dib = MakeDib(2, 2, 24, false, {}, [](int x, int) { return x ? kRed : kBlue; });
    w->StretchDib(lo, lo, hi, hi, lo, lo, hi, hi, dib);
    // A source of no width and no height: a scale worked out as target over source would divide by
    // zero.
    w->StretchDib(0, 0, 96, 96, 0, 0, 0, 0, dib);
    w->BitBlt(hi, hi, hi, hi, hi, hi, dib);
    w->PatBlt(lo, lo, hi, hi, 0x00F00021);
    w->SetMapMode(MM_ANISOTROPIC);
    w->SetWindowExt(1, 1);
    // One logical unit now spans hi pixels, so even the small rectangle from -3 to 3 overflows an
    // int if it is mapped in integers.
    w->SetViewportExt(hi, hi);
    w->Rectangle(-3, -3, 3, 3);
    w->TextOut(0, 0, "huge");
    // The opposite case: the whole coordinate range shrinks to about one pixel, with a negative
    // extent on each vertical side.
    w->SetWindowExt(hi, lo);
    w->SetViewportExt(1, -1);
    w->Rectangle(lo, lo, hi, hi);
    w->TextOut(0, 0, "tiny");
    if (auto* e = dynamic_cast<TEmfWriter*>(w.get())) {
      // A scale of 1e30 is finite as a float, but the mapped corners fit no integer type, so they
      // have to be limited before conversion.
      e->SetWorldTransform({1e30f, 0, 0, 1e30f, 1e30f, -1e30f});
      e->Rectangle(0, 0, 1, 1);
      e->SetWorldTransform({std::numeric_limits<float>::infinity(), 0, 0, 1, 0, 0});
      e->SetWorldTransform({std::numeric_limits<float>::quiet_NaN(), 0, 0, 1, 0, 0});
      // The determinant of this matrix is 1e-60, which is 0 in single precision.
      e->ModifyWorldTransform({1e-30f, 0, 0, 1e-30f, 0, 0}, 2);
      e->Rectangle(lo, lo, hi, hi);
      e->Ints(41, {0, 0, -1, 0x7F800000, 0x7FC00000});  // AngleArc: radius 2^32 − 1, inf, NaN
      e->Ints(31, {kMin, -1, kMax, 0});                 // ScaleViewportExtEx
      e->Ints(26, {kMax, kMin});                        // OffsetClipRgn
      e->BeginPath();
      e->MoveTo(lo, lo);
      e->PolyBezierTo({{hi, lo}, {lo, hi}, {hi, hi}});
      e->EndPath();
      e->SelectClipPath(1);
      e->BeginPath();
      e->Ellipse(lo, lo, hi, hi);
      e->EndPath();
      e->Ints(66, {});  // WidenPath
      e->StrokePath();
    }
    // These levels are never popped one by one, so the file asks for a stack that only grows.
    for (int i = 0; i < 10000; ++i) w->SaveDC();
    // A negative argument counts back from the newest level, and the negative of kMin doesn't fit
    // an int. Level 1 must still be reachable for the next line.
    w->RestoreDC(kMin);
    w->RestoreDC(1);
    w->SelectObject(w->CreatePen(PS_NULL, 0, 0));
    w->SelectObject(w->CreateBrush(BS_SOLID, CR(kGreen)));
    // The proof that drawing goes on: this square is green at its centre only if the restored
    // state is free of the extreme clips and mappings.
    w->Rectangle(40, 40, 56, 56);
    const TBytes bytes = w->Finish();
    QImage img;
    ASSERT_NO_THROW(img = Render(bytes));
    EXPECT_EQ(At(img, 48, 48), kGreen);
    // The target runs from -2^30 to 2^30 - 1, so its width is 2147483647, the largest that an int
    // can hold.
    ASSERT_NO_THROW(Render(bytes, 300, 200, TRect{kMin / 2, kMin / 2, kMax / 2, kMax / 2}));
    Exercise(bytes);
  }
}

// Fixtures that use most record kinds.
TBytes RichWmf() {
  TWmfWriter w;
  w.SetMapMode(MM_ANISOTROPIC);
  w.SetWindowOrg(0, 0);
  w.SetWindowExt(96, 96);
  // The clips set below last until RestoreDC(-1); without that pair the line and the PatBlt at the
  // end would be clipped away.
  w.SaveDC();
  w.SelectObject(w.CreatePen(PS_DASH, 0, CR(kRed)));
  w.SelectObject(w.CreateBrush(BS_HATCHED, CR(kBlue), HS_VERTICAL));
  w.SelectObject(w.CreateFont(-12, 700, true, "Times New Roman"));
  w.Polygon({{1, 1}, {50, 3}, {20, 40}});
  w.PolyPolygon({{{0, 0}, {9, 0}, {0, 9}}, {{5, 5}, {8, 5}, {5, 8}}});
  w.Ellipse(10, 10, 50, 30);
  w.ArcShape(1, 0, 0, 40, 40, 40, 20, 20, 0);
  w.SelectClipRects({{0, 0, 60, 60}, {70, 70, 90, 90}});
  w.ExtTextOut(5, 50, ETO_OPAQUE | ETO_CLIPPED, TRect{0, 45, 80, 70}, "Text", {7, 7, 7, 7});
  w.IntersectClipRect(0, 0, 90, 90);
  w.StretchDib(60, 0, 30, 20, 0, 0, 4, 2,
               MakeDib(4, 2, 8, false, {0xFF0000, 0x00FF00, 0x0000FF},
                       [](int x, int y) { return uint32_t((x + y) % 3); }));
  w.RestoreDC(-1);
  w.MoveTo(0, 90);
  w.LineTo(90, 95);
  w.PatBlt(80, 80, 10, 10, 0x00F00021);
  return w.Finish();
}

TBytes RichEmf() {
  TEmfWriter w;
  w.SaveDC();
  // A slight turn with a shift, so the records up to RestoreDC(-1) go through a transform that
  // isn't just a scale.
  w.SetWorldTransform({1, 0.2f, -0.2f, 1, 5, 5});
  w.SelectObject(w.CreatePen(PS_SOLID, 2, CR(kRed)));
  w.SelectObject(w.CreateBrush(BS_SOLID, CR(kBlue)));
  w.SelectObject(w.CreateFont(-12, 400, false, "Courier New", 300));
  w.BeginPath();
  w.MoveTo(0, 0);
  w.PolyBezierTo({{10, 0}, {20, 10}, {30, 30}});
  w.LineTo(0, 30);
  w.CloseFigure();
  w.EndPath();
  w.FillPath();
  w.RoundRect(40, 0, 80, 30, 10, 10);
  w.ExtSelectClipRgn({{0, 0, 50, 50}, {60, 60, 90, 90}}, 2);
  w.ExtTextOut(5, 50, ETO_OPAQUE, TRect{0, 45, 80, 70}, "Text", {7, 7, 7, 7});
  w.StretchBlt(60, 0, 30, 20, 0, 0, 4, 2, MakeDib(4, 2, 32, true, {}, [](int x, int y) {
                 return uint32_t(x * 0x401020 + y);
               }));
  w.RestoreDC(-1);
  w.ArcShape(2, 0, 0, 40, 40, 40, 20, 20, 0);
  w.PatBlt(80, 80, 10, 10, 0x00550009);
  return w.Finish();
}

TEST(MetafileErrors, CutCopiesLoadOrFailCleanly) {
  for (const bool emf : {false, true}) {
    SCOPED_TRACE(emf ? "emf" : "wmf");
    const TBytes whole = emf ? RichEmf() : RichWmf();
    // If the fixture itself failed to load or came out empty, the sweep would pass without testing
    // anything.
    EXPECT_FALSE(Load(whole).Empty());
    for (size_t n = 0; n < whole.size(); ++n) {
      // Each cut is copied into a vector of its own, so a read past its end leaves the allocation
      // and the sanitizer can see it.
      TBytes cut(whole.begin(), whole.begin() + ptrdiff_t(n));
      Exercise(cut);
      // The same cut with its header's size made to match, so the records are walked.
      if (emf && n >= 52) Poke32(cut, 48, uint32_t(n));
      // The guards make sure that the cut contains the 4-byte size field: it ends at byte 52 in
      // EMF and at 32 in a placeable WMF. The WMF field counts words and leaves out the placeable
      // header, so a cut at 100 gives (100 - 22) / 2 = 39.
      if (!emf && n >= 22 + 10) Poke32(cut, 22 + 6, uint32_t((n - 22) / 2));
      Exercise(cut);
    }
  }
}

TEST(MetafileErrors, CorruptedCopiesLoadOrFailCleanly) {
  // The seed is fixed and the raw output is reduced with %, not by a library distribution, so each
  // run makes the same corrupted files and a failure can be repeated.
  std::mt19937 random(20240611);
  // Values at the edges of signed and unsigned 16-bit and 32-bit fields, and small ones that may
  // pass for valid counts, modes or handles.
  const uint32_t kValues[] = {0,      1,          2,          3,          0xFF,    0xFFFF, 0x7FFF,
                              0x8000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x10000, 1000000};
  for (const bool emf : {false, true}) {
    SCOPED_TRACE(emf ? "emf" : "wmf");
    const TBytes whole = emf ? RichEmf() : RichWmf();
    for (int round = 0; round < 1500; ++round) {
      TBytes bytes = whole;
      const int changes = 1 + int(random() % 3);
      for (int i = 0; i < changes; ++i) {
        // Stopping 4 short of the size keeps the four bytes of a Poke32 inside the buffer.
        const size_t at = random() % (bytes.size() - 4);
        // Half of the changes set one random byte; the rest are split evenly between 32-bit and
        // 16-bit values from the table.
        if (random() % 2)
          bytes[at] = uint8_t(random());
        else if (random() % 2)
          Poke32(bytes, at, kValues[random() % std::size(kValues)]);
        else
          Poke16(bytes, at, kValues[random() % std::size(kValues)]);
      }
      Exercise(bytes);
    }
  }
}

}  // namespace
}  // namespace vx::test
