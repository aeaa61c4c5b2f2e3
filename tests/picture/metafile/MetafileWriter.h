// A small metafile writer for tests: builds WMF and EMF files record by record, so every
// fixture is made here and says what it holds.
//
// TMetafileWriter is what both formats share, with the arguments in their natural order;
// each format writes them in its own record layout.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "raster/Types.h"

namespace vx::test {

using TBytes = std::vector<uint8_t>;

// Builds metafiles in memory out of little-endian numbers. The Put functions append to a byte
// vector; on top of them the two writers turn drawing calls into records, collected in FRecords
// while running totals for the file header are kept. Finish adds the end record, then writes the
// header and copies the records behind it, so it is called once, after the last drawing call. The
// Create calls return indices that follow each format's own numbering, and those are what
// SelectObject and DeleteObject take.
inline void Put8(TBytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
}
// Bits above the low 16 are dropped, so a negative int cast to uint32_t keeps its two's complement
// form: -1 is stored as FF FF.
inline void Put16(TBytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
// Low half first, which makes the whole value little-endian: 0x00CC0020 becomes 20 00 CC 00.
inline void Put32(TBytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Stores the bit pattern of the float, where a cast would store its integer value: 1.0f is
// 0x3F800000, written 00 00 80 3F.
inline void PutF32(TBytes& b, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  Put32(b, v);
}
inline void Append(TBytes& b, const TBytes& more) {
  b.insert(b.end(), more.begin(), more.end());
}
// Counts from the start of the vector, so the padding aligns a field only if the vector itself
// begins on such a boundary. A size that is already a multiple gets nothing; 5 bytes padded to 4
// become 8.
inline void PadTo(TBytes& b, size_t multiple) {
  while (b.size() % multiple) b.push_back(0);
}
// Overwrites bytes that are already there and does not grow the vector: at + 3 has to be a valid
// index.
inline void Poke32(TBytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
inline void Poke16(TBytes& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}

// A colour as the records store it: 0x00BBGGRR.
constexpr uint32_t ColorRef(int r, int g, int b) {
  // Components have to be 0 to 255, since a larger one would spill into its neighbour.
  // ColorRef(255, 128, 0) gives 0x000080FF.
  return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}

// A device-independent bitmap: header with colour table, and rows.
struct TDibBytes {
  // Header and rows are kept apart because EMF records give each its own offset and size, while
  // WMF records take them joined by Packed.
  TBytes Info;
  TBytes Bits;
  TBytes Packed() const {
    TBytes p = Info;
    Append(p, Bits);
    return p;
  }
};

// A W × H bitmap of `bits` per pixel. For 1, 4 and 8 bits `value(x, y)` is a colour index
// into `palette` (0xRRGGBB entries); otherwise it is the colour 0xRRGGBB itself.
inline TDibBytes MakeDib(int w, int h, int bits, bool topDown, const std::vector<uint32_t>& palette,
                         const std::function<uint32_t(int, int)>& value) {
  TDibBytes d;
  Put32(d.Info, 40);
  Put32(d.Info, uint32_t(w));
  // A negative height marks rows stored from the top down; it has to agree with the row order
  // chosen in the loop below.
  Put32(d.Info, uint32_t(topDown ? -h : h));
  Put16(d.Info, 1);
  Put16(d.Info, uint32_t(bits));
  Put32(d.Info, 0);  // BI_RGB
  Put32(d.Info, 0);
  Put32(d.Info, 2835);
  Put32(d.Info, 2835);
  // The entry count has to match the table that follows, because the rows begin right behind it in
  // the packed form. Deeper bitmaps have no table.
  Put32(d.Info, bits <= 8 ? uint32_t(palette.size()) : 0);
  Put32(d.Info, 0);
  if (bits <= 8)
    for (uint32_t c : palette) Put32(d.Info, c & 0xFFFFFF);  // B, G, R, 0 in memory
  // Rows are padded to whole 32-bit units, and the integer division has to come before the
  // multiplication. Five pixels of 24 bits are 120 bits: (120 + 31) / 32 is 4, so the row takes 16
  // bytes for 15 bytes of colour.
  const size_t stride = size_t((w * bits + 31) / 32 * 4);
  for (int row = 0; row < h; ++row) {
    // The callback gets y counted from the top in both row orders. With h = 4 and bottom-up
    // storage, row 0 asks for y = 3.
    const int y = topDown ? row : h - 1 - row;
    TBytes line(stride, 0);
    for (int x = 0; x < w; ++x) {
      const uint32_t v = value(x, y);
      switch (bits) {
        case 1:
          // The leftmost pixel sits in the highest bit: x = 10 goes to bit 5 of byte 1. Bits are
          // merged with |=, which relies on the row starting as zeros.
          line[size_t(x / 8)] |= uint8_t((v & 1) << (7 - x % 8));
          break;
        case 4:
          // Even x takes the high half of the byte and odd x the low half, so x = 3 lands in the
          // low half of byte 1.
          line[size_t(x / 2)] |= uint8_t((v & 15) << (x % 2 ? 0 : 4));
          break;
        case 8:
          line[size_t(x)] = uint8_t(v);
          break;
        case 24:
          // Blue is the low byte of 0xRRGGBB and comes first in memory.
          line[size_t(3 * x)] = uint8_t(v);
          line[size_t(3 * x + 1)] = uint8_t(v >> 8);
          line[size_t(3 * x + 2)] = uint8_t(v >> 16);
          break;
        case 32:
          line[size_t(4 * x)] = uint8_t(v);
          line[size_t(4 * x + 1)] = uint8_t(v >> 8);
          line[size_t(4 * x + 2)] = uint8_t(v >> 16);
          // The fourth byte is taken from the top of the value, so a callback can fill it; a plain
          // 0xRRGGBB leaves it zero.
          line[size_t(4 * x + 3)] = uint8_t(v >> 24);
          break;
      }
    }
    Append(d.Bits, line);
  }
  return d;
}

inline constexpr uint32_t kSrcCopy = 0x00CC0020;

class TMetafileWriter {
 public:
  // Virtual because NewWriter hands the writers out as pointers to this base, and they are
  // destroyed through it.
  virtual ~TMetafileWriter() = default;

  virtual void SetMapMode(int mode) = 0;
  virtual void SetWindowOrg(int x, int y) = 0;
  virtual void SetWindowExt(int x, int y) = 0;
  virtual void SetViewportOrg(int x, int y) = 0;
  virtual void SetViewportExt(int x, int y) = 0;
  virtual void SaveDC() = 0;
  virtual void RestoreDC(int which) = 0;

  virtual void SetBkMode(int mode) = 0;
  virtual void SetBkColor(uint32_t color) = 0;
  virtual void SetTextColor(uint32_t color) = 0;
  virtual void SetTextAlign(uint32_t align) = 0;
  virtual void SetPolyFillMode(int mode) = 0;
  virtual void SetRop2(int rop) = 0;

  // Objects; Create… returns the index the object is selected and deleted by.
  virtual int CreatePen(uint32_t style, int width, uint32_t color) = 0;
  // Default arguments are taken from the static type of the call, so the overrides have to repeat
  // the same values for calls through the base and through a writer to agree.
  virtual int CreateBrush(uint32_t style, uint32_t color, uint32_t hatch = 0) = 0;
  virtual int CreateFont(int height, int weight, bool italic, const std::string& face,
                         int escapement = 0) = 0;
  virtual void SelectObject(int index) = 0;
  virtual void DeleteObject(int index) = 0;

  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
  virtual void Polyline(const std::vector<TPoint>& points) = 0;
  virtual void Polygon(const std::vector<TPoint>& points) = 0;
  virtual void PolyPolygon(const std::vector<std::vector<TPoint>>& polygons) = 0;
  virtual void Rectangle(int l, int t, int r, int b) = 0;
  virtual void Ellipse(int l, int t, int r, int b) = 0;
  virtual void RoundRect(int l, int t, int r, int b, int w, int h) = 0;
  // kind: 0 arc, 1 pie, 2 chord.
  virtual void ArcShape(int kind, int l, int t, int r, int b, int xs, int ys, int xe, int ye) = 0;

  virtual void TextOut(int x, int y, const std::string& text) = 0;
  virtual void ExtTextOut(int x, int y, uint32_t options, const TRect& rect,
                          const std::string& text, const std::vector<int>& dx) = 0;

  virtual void IntersectClipRect(int l, int t, int r, int b) = 0;
  virtual void ExcludeClipRect(int l, int t, int r, int b) = 0;
  virtual void OffsetClipRgn(int dx, int dy) = 0;
  // The clip becomes the union of the rectangles.
  virtual void SelectClipRects(const std::vector<TRect>& rects) = 0;

  virtual void StretchDib(int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                          const TDibBytes& dib, uint32_t rop = kSrcCopy) = 0;
  // Takes no source size: the source area is as large as the destination, w by h.
  virtual void BitBlt(int x, int y, int w, int h, int sx, int sy, const TDibBytes& dib,
                      uint32_t rop = kSrcCopy) = 0;
  virtual void StretchBlt(int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                          const TDibBytes& dib, uint32_t rop = kSrcCopy) = 0;
  virtual void PatBlt(int x, int y, int w, int h, uint32_t rop) = 0;

  virtual TBytes Finish() = 0;
};

// ---- Windows metafiles ----

class TWmfWriter : public TMetafileWriter {
 public:
  // A placeable file with this bounding box and units per inch, or a plain one.
  explicit TWmfWriter(bool placeable = true, TRect box = {0, 0, 96, 96}, int inch = 96)
      : FPlaceable(placeable), FBox(box), FInch(inch) {}

  // A record with these parameter bytes (padded to words).
  void Add(uint16_t function, TBytes params) {
    // Record sizes are counted in 16-bit words, so an odd byte count is padded before the size is
    // worked out.
    PadTo(params, 2);
    // The 3 covers the 32-bit size and the 16-bit function number. A rectangle with four
    // parameters makes a record of 7 words.
    const uint32_t words = uint32_t(3 + params.size() / 2);
    Put32(FRecords, words);
    Put16(FRecords, function);
    Append(FRecords, params);
    FMaxRecord = std::max(FMaxRecord, words);
  }
  // A record of 16-bit parameters, in the order they are stored.
  void Words(uint16_t function, std::initializer_list<int> words) {
    TBytes p;
    // Each value is cut to 16 bits, so coordinates have to lie within -32768 to 32767 to survive.
    for (int w : words) Put16(p, uint32_t(w));
    Add(function, p);
  }

  void SetMapMode(int mode) override { Words(0x0103, {mode}); }
  // These records store their arguments from last to first, hence y before x here and bottom,
  // right, top, left for rectangles.
  void SetWindowOrg(int x, int y) override { Words(0x020B, {y, x}); }
  void SetWindowExt(int x, int y) override { Words(0x020C, {y, x}); }
  void SetViewportOrg(int x, int y) override { Words(0x020D, {y, x}); }
  void SetViewportExt(int x, int y) override { Words(0x020E, {y, x}); }
  void SaveDC() override { Words(0x001E, {}); }
  void RestoreDC(int which) override { Words(0x0127, {which}); }
  void SetBkMode(int mode) override { Words(0x0102, {mode}); }
  // A colour takes two words, low one first, which yields the same bytes as one Put32.
  void SetBkColor(uint32_t c) override { Words(0x0201, {int(c & 0xFFFF), int(c >> 16)}); }
  void SetTextColor(uint32_t c) override { Words(0x0209, {int(c & 0xFFFF), int(c >> 16)}); }
  void SetTextAlign(uint32_t align) override { Words(0x012E, {int(align), 0}); }
  void SetPolyFillMode(int mode) override { Words(0x0106, {mode}); }
  void SetRop2(int rop) override { Words(0x0104, {rop}); }

  int CreatePen(uint32_t style, int width, uint32_t color) override {
    // The width is stored as a point whose y is 0, which is why a zero follows it.
    Words(0x02FA, {int(style), width, 0, int(color & 0xFFFF), int(color >> 16)});
    // Each Create call has to take exactly one slot. The record holds no index, so the player
    // assigns one itself, and a missed or doubled call would shift the later ones.
    return Slot();
  }
  int CreateBrush(uint32_t style, uint32_t color, uint32_t hatch = 0) override {
    Words(0x02FC, {int(style), int(color & 0xFFFF), int(color >> 16), int(hatch)});
    return Slot();
  }
  int CreateFont(int height, int weight, bool italic, const std::string& face,
                 int escapement = 0) override {
    TBytes p;
    Put16(p, uint32_t(height));
    Put16(p, 0);
    Put16(p, uint32_t(escapement));
    // Written twice: the first is the escapement of the line, the second the orientation of the
    // characters.
    Put16(p, uint32_t(escapement));
    Put16(p, uint32_t(weight));
    Put8(p, italic);
    Put8(p, 0);
    Put8(p, 0);
    Put8(p, 0);  // ANSI
    Put8(p, 0);
    Put8(p, 0);
    Put8(p, 0);
    Put8(p, 0);
    // At most 31 characters are copied into 32 zeroed bytes, so the name keeps a terminating zero
    // even when it is cut.
    TBytes name(32, 0);
    std::copy_n(face.begin(), std::min<size_t>(face.size(), 31), name.begin());
    Append(p, name);
    Add(0x02FB, p);
    return Slot();
  }
  // A region object that is the union of the rectangles, each its own scan line band.
  int CreateRegion(const std::vector<TRect>& rects) {
    TBytes p;
    Put16(p, 0);
    Put16(p, 6);
    Put32(p, 0);
    // The fixed part is 22 bytes and each band adds six words, or 12 bytes: two rectangles give
    // 46.
    Put16(p, uint32_t(22 + rects.size() * 12));
    Put16(p, uint32_t(rects.size()));
    Put16(p, 2);
    TRect bound{0, 0, 0, 0};
    // Starting from the first rectangle keeps the origin out of the bounds; with a zero start, a
    // lone rectangle at (10, 10) would get bounds from (0, 0). An empty list leaves zeros.
    if (!rects.empty()) bound = rects[0];
    for (const TRect& r : rects) {
      bound.Left = std::min(bound.Left, r.Left);
      bound.Top = std::min(bound.Top, r.Top);
      bound.Right = std::max(bound.Right, r.Right);
      bound.Bottom = std::max(bound.Bottom, r.Bottom);
    }
    for (int v : {bound.Left, bound.Top, bound.Right, bound.Bottom}) Put16(p, uint32_t(v));
    // A band is the count of its x values, top, bottom, the left and right pair, and the count
    // again.
    for (const TRect& r : rects)
      for (int v : {2, r.Top, r.Bottom, r.Left, r.Right, 2}) Put16(p, uint32_t(v));
    Add(0x06FF, p);
    return Slot();
  }
  void SelectObject(int index) override { Words(0x012D, {index}); }
  void DeleteObject(int index) override {
    Words(0x01F0, {index});
    // Only marks the slot free, so the next Create call may reuse it. An index outside the table
    // is still recorded but changes nothing here; a negative one turns into a huge size_t and
    // fails the test too.
    if (size_t(index) < FUsed.size()) FUsed[size_t(index)] = false;
  }

  void MoveTo(int x, int y) override { Words(0x0214, {y, x}); }
  void LineTo(int x, int y) override { Words(0x0213, {y, x}); }
  void Polyline(const std::vector<TPoint>& pts) override { Add(0x0325, PointList(pts)); }
  void Polygon(const std::vector<TPoint>& pts) override { Add(0x0324, PointList(pts)); }
  void PolyPolygon(const std::vector<std::vector<TPoint>>& polygons) override {
    TBytes p;
    Put16(p, uint32_t(polygons.size()));
    // The point counts of all polygons come before the first point. A triangle and a square give
    // 2, 3, 4 and then 7 points, 17 words in all.
    for (const auto& poly : polygons) Put16(p, uint32_t(poly.size()));
    for (const auto& poly : polygons)
      for (const TPoint& pt : poly) {
        Put16(p, uint32_t(pt.X));
        Put16(p, uint32_t(pt.Y));
      }
    Add(0x0538, p);
  }
  void Rectangle(int l, int t, int r, int b) override { Words(0x041B, {b, r, t, l}); }
  void Ellipse(int l, int t, int r, int b) override { Words(0x0418, {b, r, t, l}); }
  void RoundRect(int l, int t, int r, int b, int w, int h) override {
    Words(0x061C, {h, w, b, r, t, l});
  }
  void ArcShape(int kind, int l, int t, int r, int b, int xs, int ys, int xe, int ye) override {
    // A kind other than 0 or 1 is written as a chord.
    const uint16_t f = kind == 0 ? 0x0817 : kind == 1 ? 0x081A : 0x0830;
    Words(f, {ye, xe, ys, xs, b, r, t, l});
  }

  void TextOut(int x, int y, const std::string& text) override {
    TBytes p;
    // The count is the true length, without the pad byte. For "abc" it is 3, the text takes 4
    // bytes, and y and x follow it.
    Put16(p, uint32_t(text.size()));
    p.insert(p.end(), text.begin(), text.end());
    PadTo(p, 2);
    Put16(p, uint32_t(y));
    Put16(p, uint32_t(x));
    Add(0x0521, p);
  }
  void ExtTextOut(int x, int y, uint32_t options, const TRect& rect, const std::string& text,
                  const std::vector<int>& dx) override {
    TBytes p;
    Put16(p, uint32_t(y));
    Put16(p, uint32_t(x));
    Put16(p, uint32_t(text.size()));
    Put16(p, options);
    // The rectangle is present only with ETO_OPAQUE (2) or ETO_CLIPPED (4). Writing it without
    // them would shift the text, which otherwise follows the options directly. Its sides go in
    // natural order, unlike the reversed arguments elsewhere.
    if (options & 6)
      for (int v : {rect.Left, rect.Top, rect.Right, rect.Bottom}) Put16(p, uint32_t(v));
    p.insert(p.end(), text.begin(), text.end());
    PadTo(p, 2);
    // Nothing in the record says whether spacings follow; only its length shows it, so an empty
    // vector simply ends the record after the text.
    for (int d : dx) Put16(p, uint32_t(d));
    Add(0x0A32, p);
  }

  void IntersectClipRect(int l, int t, int r, int b) override { Words(0x0416, {b, r, t, l}); }
  void ExcludeClipRect(int l, int t, int r, int b) override { Words(0x0415, {b, r, t, l}); }
  void OffsetClipRgn(int dx, int dy) override { Words(0x0220, {dy, dx}); }
  void SelectClipRects(const std::vector<TRect>& rects) override {
    // The region borrows a slot for three records. Selecting it as the clip copies it, so it can
    // be deleted at once, and the slot is free again for the next object.
    const int region = CreateRegion(rects);
    Words(0x012C, {region});
    DeleteObject(region);
  }

  void StretchDib(int x, int y, int w, int h, int sx, int sy, int sw, int sh, const TDibBytes& dib,
                  uint32_t rop = kSrcCopy) override {
    TBytes p;
    Put32(p, rop);
    Put16(p, 0);  // DIB_RGB_COLORS
    // The usage word before these values belongs to this record alone; StretchBlt goes from the
    // operation straight to the same eight values.
    for (int v : {sh, sw, sy, sx, h, w, y, x}) Put16(p, uint32_t(v));
    Append(p, dib.Packed());
    Add(0x0F43, p);
  }
  void BitBlt(int x, int y, int w, int h, int sx, int sy, const TDibBytes& dib,
              uint32_t rop = kSrcCopy) override {
    TBytes p;
    Put32(p, rop);
    for (int v : {sy, sx, h, w, y, x}) Put16(p, uint32_t(v));
    Append(p, dib.Packed());
    Add(0x0940, p);
  }
  void StretchBlt(int x, int y, int w, int h, int sx, int sy, int sw, int sh, const TDibBytes& dib,
                  uint32_t rop = kSrcCopy) override {
    TBytes p;
    Put32(p, rop);
    for (int v : {sh, sw, sy, sx, h, w, y, x}) Put16(p, uint32_t(v));
    Append(p, dib.Packed());
    Add(0x0B41, p);
  }
  void PatBlt(int x, int y, int w, int h, uint32_t rop) override {
    Words(0x061D, {int(rop & 0xFFFF), int(rop >> 16), h, w, y, x});
  }

  TBytes Finish() override {
    // The end record has to be in FRecords before the size below is computed, so that it is
    // counted.
    Words(0x0000, {});
    TBytes out;
    if (FPlaceable) {
      Put32(out, 0x9AC6CDD7);
      Put16(out, 0);
      for (int v : {FBox.Left, FBox.Top, FBox.Right, FBox.Bottom}) Put16(out, uint32_t(v));
      Put16(out, uint32_t(FInch));
      Put32(out, 0);
      uint16_t sum = 0;
      // The checksum is the XOR of the ten words written so far. It reads from offset 0, so this
      // header has to be the first thing in the output.
      for (size_t i = 0; i < 20; i += 2) sum ^= uint16_t(out[i] | (out[i + 1] << 8));
      Put16(out, sum);
    }
    Put16(out, 1);
    Put16(out, 9);
    Put16(out, 0x0300);
    // The size is in words and leaves out the placeable header: 9 for this header plus the
    // records. A lone rectangle gives 9 + 7 + 3 = 19.
    Put32(out, uint32_t(9 + FRecords.size() / 2));
    // Deleting does not shrink the table, so its size is the largest number of objects that
    // existed at once, which is what the player must make room for.
    Put16(out, uint32_t(FUsed.size()));
    Put32(out, FMaxRecord);
    Put16(out, 0);
    Append(out, FRecords);
    return out;
  }

 private:
  static TBytes PointList(const std::vector<TPoint>& pts) {
    TBytes p;
    Put16(p, uint32_t(pts.size()));
    for (const TPoint& pt : pts) {
      Put16(p, uint32_t(pt.X));
      Put16(p, uint32_t(pt.Y));
    }
    return p;
  }
  // The slot the player gives a new object: the lowest free one.
  int Slot() {
    // After creating 0 and 1 and deleting 0, the next object gets 0 again and the one after it 2.
    for (size_t i = 0; i < FUsed.size(); ++i)
      if (!FUsed[i]) {
        FUsed[i] = true;
        return int(i);
      }
    FUsed.push_back(true);
    return int(FUsed.size() - 1);
  }

  bool FPlaceable;
  TRect FBox;
  int FInch;
  TBytes FRecords;
  // In words, starting at the size of the end record, the smallest record there is.
  uint32_t FMaxRecord = 3;
  // One flag per slot, true while the object in it exists; pens, brushes, fonts and regions share
  // the numbering.
  std::vector<bool> FUsed;
};

// ---- Enhanced metafiles ----

class TEmfWriter : public TMetafileWriter {
 public:
  // Frame in 0.01 mm, bounds in device pixels, and the reference device: by default a
  // 1-inch square on a 96-per-inch device, so device units are pixels at natural size.
  explicit TEmfWriter(TRect frame = {0, 0, 2540, 2540}, TRect bounds = {0, 0, 95, 95},
                      TPoint devicePx = {960, 960}, TPoint deviceMm = {254, 254})
      : FFrame(frame), FBounds(bounds), FDevicePx(devicePx), FDeviceMm(deviceMm) {}

  void Add(uint32_t type, TBytes params) {
    PadTo(params, 4);
    Put32(FRecords, type);
    // Here the size is in bytes and includes the 8 bytes of type and size; it is taken after
    // padding, so it stays a multiple of 4.
    Put32(FRecords, uint32_t(8 + params.size()));
    Append(FRecords, params);
    // Counts the records for the header, so a record has to go through Add rather than straight
    // into FRecords.
    ++FCount;
  }
  void Ints(uint32_t type, std::initializer_list<int> values) {
    TBytes p;
    for (int v : values) Put32(p, uint32_t(v));
    Add(type, p);
  }

  void SetMapMode(int mode) override { Ints(17, {mode}); }
  void SetWindowOrg(int x, int y) override { Ints(10, {x, y}); }
  void SetWindowExt(int x, int y) override { Ints(9, {x, y}); }
  void SetViewportOrg(int x, int y) override { Ints(12, {x, y}); }
  void SetViewportExt(int x, int y) override { Ints(11, {x, y}); }
  void SaveDC() override { Ints(33, {}); }
  void RestoreDC(int which) override { Ints(34, {which}); }
  void SetBkMode(int mode) override { Ints(18, {mode}); }
  void SetBkColor(uint32_t c) override { Ints(25, {int(c)}); }
  void SetTextColor(uint32_t c) override { Ints(24, {int(c)}); }
  void SetTextAlign(uint32_t align) override { Ints(22, {int(align)}); }
  void SetPolyFillMode(int mode) override { Ints(19, {mode}); }
  void SetRop2(int rop) override { Ints(20, {rop}); }
  void SetArcDirection(int dir) { Ints(57, {dir}); }
  // eM11, eM12, eM21, eM22, eDx, eDy.
  void SetWorldTransform(std::initializer_list<float> m) {
    TBytes p;
    // Writes as many floats as it is given; the record needs all six.
    for (float f : m) PutF32(p, f);
    Add(35, p);
  }
  void ModifyWorldTransform(std::initializer_list<float> m, uint32_t mode) {
    TBytes p;
    for (float f : m) PutF32(p, f);
    Put32(p, mode);
    Add(36, p);
  }

  int CreatePen(uint32_t style, int width, uint32_t color) override {
    // EMF records carry their own handle. The counter only goes up, so a deleted handle is not
    // given out again, unlike the reused slots of the WMF writer.
    const int h = FNextHandle++;
    Ints(38, {h, int(style), width, 0, int(color)});
    return h;
  }
  int CreateBrush(uint32_t style, uint32_t color, uint32_t hatch = 0) override {
    const int h = FNextHandle++;
    Ints(39, {h, int(style), int(color), int(hatch)});
    return h;
  }
  int CreateFont(int height, int weight, bool italic, const std::string& face,
                 int escapement = 0) override {
    const int h = FNextHandle++;
    TBytes p;
    for (int v : {h, height, 0, escapement, escapement, weight}) Put32(p, uint32_t(v));
    for (int v : {int(italic), 0, 0, 0, 0, 0, 0, 0}) Put8(p, uint32_t(v));
    // The name fills 32 UTF-16 units, with zeros after its end. The cast to uint8_t keeps
    // characters above 127 from being sign-extended: 0xE9 becomes 0x00E9, not 0xFFE9.
    for (size_t i = 0; i < 32; ++i) Put16(p, i < face.size() ? uint8_t(face[i]) : 0);
    Add(82, p);
    return h;
  }
  // An extended pen: style with type, caps and joins, width, colour, and the entries of
  // a user style.
  int ExtCreatePen(uint32_t style, int width, uint32_t color,
                   const std::vector<uint32_t>& dashes = {}) {
    const int h = FNextHandle++;
    TBytes p;
    // The four zeros after the handle are the offsets and sizes of a pattern bitmap, which this
    // pen does not have.
    for (int v : {h, 0, 0, 0, 0}) Put32(p, uint32_t(v));
    Put32(p, style);
    Put32(p, uint32_t(width));
    Put32(p, 0);  // BS_SOLID
    Put32(p, color);
    Put32(p, 0);  // hatch
    Put32(p, uint32_t(dashes.size()));
    for (uint32_t d : dashes) Put32(p, d);
    Add(95, p);
    return h;
  }
  void SetMiterLimit(uint32_t limit) { Ints(58, {int(limit)}); }
  // A comment holding EMF+ records (each made by PlusRecord).
  void EmfPlus(const TBytes& records) {
    TBytes p;
    // Covers the 4-byte identifier and the records, but not the padding that Add may append.
    Put32(p, uint32_t(4 + records.size()));
    Put32(p, 0x2B464D45);  // "EMF+"
    Append(p, records);
    Add(70, p);
  }
  static TBytes PlusRecord(uint16_t type, uint16_t flags, const TBytes& data) {
    TBytes r;
    Put16(r, type);
    Put16(r, flags);
    // The first size includes the 12-byte record header and the second only the data: 8 bytes of
    // data give 20 and 8.
    Put32(r, uint32_t(12 + data.size()));
    Put32(r, uint32_t(data.size()));
    Append(r, data);
    return r;
  }
  void SelectObject(int index) override { Ints(37, {index}); }
  void DeleteObject(int index) override { Ints(40, {index}); }

  void MoveTo(int x, int y) override { Ints(27, {x, y}); }
  void LineTo(int x, int y) override { Ints(54, {x, y}); }
  void Polyline(const std::vector<TPoint>& pts) override { Add(4, PointList(pts)); }
  void Polygon(const std::vector<TPoint>& pts) override { Add(3, PointList(pts)); }
  void PolyPolygon(const std::vector<std::vector<TPoint>>& polygons) override {
    // The 16 zero bytes take the place of the bounding rectangle that opens this record.
    TBytes p(16, 0);
    size_t total = 0;
    for (const auto& poly : polygons) total += poly.size();
    Put32(p, uint32_t(polygons.size()));
    Put32(p, uint32_t(total));
    for (const auto& poly : polygons) Put32(p, uint32_t(poly.size()));
    for (const auto& poly : polygons)
      for (const TPoint& pt : poly) {
        Put32(p, uint32_t(pt.X));
        Put32(p, uint32_t(pt.Y));
      }
    Add(8, p);
  }
  void Rectangle(int l, int t, int r, int b) override { Ints(43, {l, t, r, b}); }
  void Ellipse(int l, int t, int r, int b) override { Ints(42, {l, t, r, b}); }
  void RoundRect(int l, int t, int r, int b, int w, int h) override {
    Ints(44, {l, t, r, b, w, h});
  }
  void ArcShape(int kind, int l, int t, int r, int b, int xs, int ys, int xe, int ye) override {
    // The record numbers do not follow the order of kind: pie is 47 and chord 46.
    Ints(kind == 0 ? 45 : kind == 1 ? 47 : 46, {l, t, r, b, xs, ys, xe, ye});
  }
  void BeginPath() { Ints(59, {}); }
  void EndPath() { Ints(60, {}); }
  void CloseFigure() { Ints(61, {}); }
  // A path has to be closed off by EndPath before it is filled, stroked or made the clip. The four
  // zeros are the bounds.
  void FillPath() { Ints(62, {0, 0, 0, 0}); }
  void StrokePath() { Ints(64, {0, 0, 0, 0}); }
  void SelectClipPath(int mode) { Ints(67, {mode}); }
  void PolyBezierTo(const std::vector<TPoint>& pts) { Add(5, PointList(pts)); }

  void TextOut(int x, int y, const std::string& text) override {
    // Text shares the one record type; options 0 and an empty spacing list leave the rectangle
    // unused and the advances to the font.
    ExtTextOut(x, y, 0, TRect{0, 0, 0, 0}, text, {});
  }
  void ExtTextOut(int x, int y, uint32_t options, const TRect& rect, const std::string& text,
                  const std::vector<int>& dx) override {
    TBytes p(16, 0);  // bounds
    Put32(p, 1);      // compatible graphics mode
    PutF32(p, 0);
    PutF32(p, 0);
    Put32(p, uint32_t(x));
    Put32(p, uint32_t(y));
    Put32(p, uint32_t(text.size()));
    // Offsets count from the start of the record: 8 bytes of type and size plus 68 of fixed
    // fields.
    const size_t offString = 76;
    // Rounded up as PadTo does below, so that the spacing offset matches where the values land.
    // Three characters take 6 bytes, padded to 8, and the spacings begin at 84.
    const size_t stringBytes = (text.size() * 2 + 3) / 4 * 4;
    Put32(p, uint32_t(offString));
    Put32(p, options);
    for (int v : {rect.Left, rect.Top, rect.Right, rect.Bottom}) Put32(p, uint32_t(v));
    // An offset of 0 says that there are no spacings.
    Put32(p, dx.empty() ? 0 : uint32_t(offString + stringBytes));
    for (char c : text) Put16(p, uint8_t(c));
    PadTo(p, 4);
    for (int d : dx) Put32(p, uint32_t(d));
    Add(84, p);
  }

  void IntersectClipRect(int l, int t, int r, int b) override { Ints(30, {l, t, r, b}); }
  void ExcludeClipRect(int l, int t, int r, int b) override { Ints(29, {l, t, r, b}); }
  void OffsetClipRgn(int dx, int dy) override { Ints(26, {dx, dy}); }
  void SelectClipRects(const std::vector<TRect>& rects) override {
    ExtSelectClipRgn(rects, 5 /* RGN_COPY */);
  }
  void ExtSelectClipRgn(const std::vector<TRect>& rects, int mode) {
    TBytes p;
    // The size of what RegionData returns: a 32-byte header and 16 bytes per rectangle. The two
    // have to change together.
    Put32(p, uint32_t(32 + 16 * rects.size()));
    Put32(p, uint32_t(mode));
    Append(p, RegionData(rects));
    Add(75, p);
  }
  static TBytes RegionData(const std::vector<TRect>& rects) {
    TBytes p;
    Put32(p, 32);
    Put32(p, 1);
    Put32(p, uint32_t(rects.size()));
    Put32(p, uint32_t(16 * rects.size()));
    // The bounds in the region header are left zero; the rectangles behind them define the region.
    for (int v : {0, 0, 0, 0}) Put32(p, uint32_t(v));
    for (const TRect& r : rects)
      for (int v : {r.Left, r.Top, r.Right, r.Bottom}) Put32(p, uint32_t(v));
    return p;
  }

  void StretchDib(int x, int y, int w, int h, int sx, int sy, int sw, int sh, const TDibBytes& dib,
                  uint32_t rop = kSrcCopy) override {
    TBytes p(16, 0);
    for (int v : {x, y, sx, sy, sw, sh}) Put32(p, uint32_t(v));
    // 80 is the 8-byte record header plus 72 bytes of fixed fields. The destination size is part
    // of those, even though it is written after the operation.
    const size_t offBmi = 80, offBits = offBmi + dib.Info.size();
    for (size_t v : {offBmi, dib.Info.size(), offBits, dib.Bits.size()}) Put32(p, uint32_t(v));
    Put32(p, 0);  // DIB_RGB_COLORS
    Put32(p, rop);
    Put32(p, uint32_t(w));
    Put32(p, uint32_t(h));
    Append(p, dib.Info);
    Append(p, dib.Bits);
    Add(81, p);
  }
  void BitBlt(int x, int y, int w, int h, int sx, int sy, const TDibBytes& dib,
              uint32_t rop = kSrcCopy) override {
    Blt(76, x, y, w, h, sx, sy, w, h, &dib, rop);
  }
  void StretchBlt(int x, int y, int w, int h, int sx, int sy, int sw, int sh, const TDibBytes& dib,
                  uint32_t rop = kSrcCopy) override {
    Blt(77, x, y, w, h, sx, sy, sw, sh, &dib, rop);
  }
  void PatBlt(int x, int y, int w, int h, uint32_t rop) override {
    // Without a bitmap, Blt writes zero for its offsets and sizes, which marks the record as
    // having no source.
    Blt(76, x, y, w, h, 0, 0, w, h, nullptr, rop);
  }

  TBytes Finish() override {
    // No palette entries, then the record's own size repeated as its last field: 8 + 12 = 20. It
    // goes through Ints so that FCount includes it.
    Ints(14, {0, 16, 20});
    TBytes out;
    const uint32_t headerSize = 108;
    Put32(out, 1);
    Put32(out, headerSize);
    for (int v : {FBounds.Left, FBounds.Top, FBounds.Right, FBounds.Bottom})
      Put32(out, uint32_t(v));
    for (int v : {FFrame.Left, FFrame.Top, FFrame.Right, FFrame.Bottom}) Put32(out, uint32_t(v));
    Put32(out, 0x464D4520);
    Put32(out, 0x10000);
    Put32(out, uint32_t(headerSize + FRecords.size()));
    // Adds the header, which counts as a record but was not written through Add.
    Put32(out, uint32_t(FCount + 1));
    // Handle 0 is reserved for the metafile itself, so the counter that starts at 1 is already the
    // table size: three objects give 4.
    Put16(out, uint32_t(FNextHandle));
    Put16(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    for (int v : {FDevicePx.X, FDevicePx.Y, FDeviceMm.X, FDeviceMm.Y}) Put32(out, uint32_t(v));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    // The device size again, in micrometres: 254 mm becomes 254000.
    Put32(out, uint32_t(FDeviceMm.X * 1000));
    Put32(out, uint32_t(FDeviceMm.Y * 1000));
    Append(out, FRecords);
    return out;
  }

 private:
  static TBytes PointList(const std::vector<TPoint>& pts) {
    TBytes p(16, 0);
    Put32(p, uint32_t(pts.size()));
    for (const TPoint& pt : pts) {
      Put32(p, uint32_t(pt.X));
      Put32(p, uint32_t(pt.Y));
    }
    return p;
  }
  void Blt(uint32_t type, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
           const TDibBytes* dib, uint32_t rop) {
    TBytes p(16, 0);
    for (int v : {x, y, w, h}) Put32(p, uint32_t(v));
    Put32(p, rop);
    Put32(p, uint32_t(sx));
    Put32(p, uint32_t(sy));
    // The identity matrix, so the source coordinates are used as given.
    for (float f : {1.f, 0.f, 0.f, 1.f, 0.f, 0.f}) PutF32(p, f);
    Put32(p, 0);  // background
    Put32(p, 0);  // DIB_RGB_COLORS
    // Where the bitmap header begins: 8 bytes of type and size plus 92 of fixed fields, and 8 more
    // in record 77 for the source size. A field added above has to be added here too.
    const size_t fixed = type == 77 ? 108 : 100;
    const size_t infoSize = dib ? dib->Info.size() : 0, bitsSize = dib ? dib->Bits.size() : 0;
    Put32(p, dib ? uint32_t(fixed) : 0);
    Put32(p, uint32_t(infoSize));
    Put32(p, dib ? uint32_t(fixed + infoSize) : 0);
    Put32(p, uint32_t(bitsSize));
    // Record 76 has no source size, so the sw and sh that BitBlt and PatBlt pass are not stored.
    if (type == 77) {
      Put32(p, uint32_t(sw));
      Put32(p, uint32_t(sh));
    }
    if (dib) {
      Append(p, dib->Info);
      Append(p, dib->Bits);
    }
    Add(type, p);
  }

  TRect FFrame, FBounds;
  TPoint FDevicePx, FDeviceMm;
  TBytes FRecords;
  uint32_t FCount = 0;
  int FNextHandle = 1;
};

}  // namespace vx::test
