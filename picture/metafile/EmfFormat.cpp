// Enhanced metafiles: a header record, then records of 32-bit type and size whose bitmaps
// and strings are found through offsets from the record's start.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "picture/metafile/EmfPlus.h"
#include "picture/metafile/MetafileFormats.h"

namespace vx::metafile {

namespace {

constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
// The fixed fields that ReadEmfHeader reads without asking further end at byte 88: 72 bytes up to
// the palette count, then four 32-bit device sizes.
constexpr uint32_t kMinHeaderSize = 88;
// The top bit of an object index tells a stock object from an entry of the file's own object
// table.
constexpr uint32_t kStockObject = 0x80000000;
// With this option set the text record leaves its rectangle out, and the fields behind it move up
// by 16 bytes.
constexpr uint32_t ETO_NO_RECT = 0x0100;
constexpr uint8_t AC_SRC_ALPHA = 1;

// These numbers are stored in the files, so they must keep their values. The types whose names end
// in 16 carry points of two 16-bit numbers, 4 bytes each instead of 8. PlayEmf deals with the
// header and end records itself and passes the others to TEmfPlayback::Record.
enum : uint32_t {
  EMR_HEADER = 1,
  EMR_POLYBEZIER = 2,
  EMR_POLYGON = 3,
  EMR_POLYLINE = 4,
  EMR_POLYBEZIERTO = 5,
  EMR_POLYLINETO = 6,
  EMR_POLYPOLYLINE = 7,
  EMR_POLYPOLYGON = 8,
  EMR_SETWINDOWEXTEX = 9,
  EMR_SETWINDOWORGEX = 10,
  EMR_SETVIEWPORTEXTEX = 11,
  EMR_SETVIEWPORTORGEX = 12,
  EMR_EOF = 14,
  EMR_SETPIXELV = 15,
  EMR_SETMAPMODE = 17,
  EMR_SETBKMODE = 18,
  EMR_SETPOLYFILLMODE = 19,
  EMR_SETROP2 = 20,
  EMR_SETSTRETCHBLTMODE = 21,
  EMR_SETTEXTALIGN = 22,
  EMR_SETTEXTCOLOR = 24,
  EMR_SETBKCOLOR = 25,
  EMR_OFFSETCLIPRGN = 26,
  EMR_MOVETOEX = 27,
  EMR_EXCLUDECLIPRECT = 29,
  EMR_INTERSECTCLIPRECT = 30,
  EMR_SCALEVIEWPORTEXTEX = 31,
  EMR_SCALEWINDOWEXTEX = 32,
  EMR_SAVEDC = 33,
  EMR_RESTOREDC = 34,
  EMR_SETWORLDTRANSFORM = 35,
  EMR_MODIFYWORLDTRANSFORM = 36,
  EMR_SELECTOBJECT = 37,
  EMR_CREATEPEN = 38,
  EMR_CREATEBRUSHINDIRECT = 39,
  EMR_DELETEOBJECT = 40,
  EMR_ANGLEARC = 41,
  EMR_ELLIPSE = 42,
  EMR_RECTANGLE = 43,
  EMR_ROUNDRECT = 44,
  EMR_ARC = 45,
  EMR_CHORD = 46,
  EMR_PIE = 47,
  EMR_SELECTPALETTE = 48,
  EMR_CREATEPALETTE = 49,
  EMR_LINETO = 54,
  EMR_ARCTO = 55,
  EMR_POLYDRAW = 56,
  EMR_SETARCDIRECTION = 57,
  EMR_SETMITERLIMIT = 58,
  EMR_GDICOMMENT = 70,
  EMR_BEGINPATH = 59,
  EMR_ENDPATH = 60,
  EMR_CLOSEFIGURE = 61,
  EMR_FILLPATH = 62,
  EMR_STROKEANDFILLPATH = 63,
  EMR_STROKEPATH = 64,
  EMR_WIDENPATH = 66,
  EMR_SELECTCLIPPATH = 67,
  EMR_ABORTPATH = 68,
  EMR_FILLRGN = 71,
  EMR_FRAMERGN = 72,
  EMR_INVERTRGN = 73,
  EMR_PAINTRGN = 74,
  EMR_EXTSELECTCLIPRGN = 75,
  EMR_BITBLT = 76,
  EMR_STRETCHBLT = 77,
  EMR_STRETCHDIBITS = 81,
  EMR_EXTCREATEFONTINDIRECTW = 82,
  EMR_EXTTEXTOUTA = 83,
  EMR_EXTTEXTOUTW = 84,
  EMR_POLYBEZIER16 = 85,
  EMR_POLYGON16 = 86,
  EMR_POLYLINE16 = 87,
  EMR_POLYBEZIERTO16 = 88,
  EMR_POLYLINETO16 = 89,
  EMR_POLYPOLYLINE16 = 90,
  EMR_POLYPOLYGON16 = 91,
  EMR_POLYDRAW16 = 92,
  EMR_CREATEMONOBRUSH = 93,
  EMR_CREATEDIBPATTERNBRUSHPT = 94,
  EMR_EXTCREATEPEN = 95,
  EMR_ALPHABLEND = 114,
};

// The coordinates are read into locals first because C++ leaves the order of evaluating function
// arguments open; reading both inside the QPointF call could swap x and y.
QPointF ReadPoint(TByteReader& r) {
  const int32_t x = r.S32();
  const int32_t y = r.S32();
  return QPointF(x, y);
}

// The four edges are kept as stored, without ordering them, so a record whose right edge lies left
// of its left edge gives a rectangle of negative width.
QRectF ReadRect(TByteReader& r) {
  const int32_t l = r.S32(), t = r.S32(), rt = r.S32(), b = r.S32();
  return QRectF(QPointF(l, t), QPointF(rt, b));
}

// Reads `count` points of 4 bytes each when `small`, otherwise 8. The byte count goes to Need
// before memory is reserved, so that a false count is met there and not by a huge allocation. The
// product is taken in 64 bits: 0x20000000 points of 8 bytes would wrap to 0 in 32.
QPolygonF ReadPoints(TByteReader& r, uint32_t count, bool small) {
  r.Need(uint64_t(count) * (small ? 4 : 8), "the points");
  QPolygonF points;
  points.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    if (small) {
      const int16_t x = r.S16();
      const int16_t y = r.S16();
      points.append(QPointF(x, y));
    } else {
      points.append(ReadPoint(r));
    }
  }
  return points;
}

// Six 32-bit floats in the order of the platform's XFORM. The declarations fix the reading order,
// and the values are not checked here: they may be infinite or not numbers, which Blit tests for
// before it uses them.
QTransform ReadXform(TByteReader& r) {
  const double m11 = r.F32(), m12 = r.F32(), m21 = r.F32(), m22 = r.F32();
  const double dx = r.F32(), dy = r.F32();
  return QTransform(m11, m12, m21, m22, dx, dy);
}

// A region-data block: a 32-byte header and its rectangles, in device units.
TRegionSpec ReadRegionData(TByteReader r) {
  // The reader is a copy, so the caller's position stays where it was, and offsets count from the
  // start of the region data.
  TRegionSpec region;
  region.DeviceUnits = true;
  const uint32_t headerSize = r.U32();
  r.U32();  // type
  const uint32_t count = r.U32();
  if (headerSize < 32) throw TMalformed("a region's header is too short");
  // Going by the stated header size steps over the remaining header fields and also allows for a
  // header longer than 32 bytes.
  r.Seek(headerSize);
  r.Need(uint64_t(count) * 16, "the region's rectangles");
  region.Rects.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const int32_t l = r.S32(), t = r.S32(), rt = r.S32(), b = r.S32();
    // Empty and inverted rectangles are dropped: one from 10 to 10 across covers nothing. The
    // region can therefore end up with no rectangles at all, which is still a region and not the
    // same as none.
    if (rt > l && b > t) region.Rects.push_back(TRect{l, t, rt, b});
  }
  return region;
}

// Builds the stock object that an index with the top bit set names: 0x80000007 becomes 7, the
// solid black pen. Numbers without an entry, such as 9, give an empty variant, so Object still
// returns a pointer for them, but Brush finds no brush there.
TGdiObject StockObject(uint32_t index) {
  auto brush = [](uint32_t style, QColor c) {
    TBrushSpec b;
    b.Style = style;
    b.Color = c;
    return TGdiObject(b);
  };
  auto pen = [](uint32_t style, QColor c) {
    TPenSpec p;
    p.Style = style;
    p.Color = c;
    return TGdiObject(p);
  };
  // As in GDI, a negative height measures the characters themselves and a positive one the whole
  // character cell, so the sign must be kept.
  auto font = [](const char* face, double height, int weight, uint8_t pitch) {
    TFontSpec f;
    f.Face = QString::fromLatin1(face);
    f.Height = height;
    f.Weight = weight;
    f.PitchAndFamily = pitch;
    return TGdiObject(f);
  };
  switch (index & ~kStockObject) {
    case 0:
      return brush(BS_SOLID, Qt::white);
    case 1:
      return brush(BS_SOLID, QColor(0xC0, 0xC0, 0xC0));
    case 2:
      return brush(BS_SOLID, QColor(0x80, 0x80, 0x80));
    case 3:
      return brush(BS_SOLID, QColor(0x40, 0x40, 0x40));
    case 4:
      return brush(BS_SOLID, Qt::black);
    case 5:
      return brush(BS_NULL, Qt::black);
    case 6:
      return pen(PS_SOLID, Qt::white);
    case 7:
      return pen(PS_SOLID, Qt::black);
    case 8:
      return pen(PS_NULL, Qt::black);
    case 10:
    case 11:
    case 16:
      return font("Courier New", -13, 400, 0x31);
    case 12:
    case 17:
      return font("MS Sans Serif", -11, 400, 0x22);
    case 13:
    case 14:
      return font("System", 16, 700, 0x22);
    case 15:
      return TPaletteSpec{};
    case 18:
      return brush(BS_SOLID, Qt::white);
    case 19:
      return pen(PS_SOLID, Qt::black);
    default:
      return std::monostate{};
  }
}

// Turns the records of one metafile into calls on the player. It lives for a whole playback,
// because later records refer by index to objects that earlier ones created, and because the EMF+
// playback receives its data spread over many comment records.
class TEmfPlayback {
 public:
  explicit TEmfPlayback(TGdiPlayer& player) : P(player), FPlus(player) {}
  void Record(uint32_t type, TByteReader& r);

 private:
  // Finds an object by its index, or returns null for an index that no record has filled. A stock
  // object is built anew in FStock on each call, so its pointer holds only until the next stock
  // lookup; a pointer into the table holds until the entry is erased.
  const TGdiObject* Object(uint32_t index) {
    if (index & kStockObject) {
      FStock = StockObject(index);
      return &FStock;
    }
    const auto it = FObjects.find(index);
    return it == FObjects.end() ? nullptr : &it->second;
  }
  // Also null when the index names a pen, font or palette, so callers need just one test.
  const TBrushSpec* Brush(uint32_t index) {
    const TGdiObject* o = Object(index);
    return o ? std::get_if<TBrushSpec>(o) : nullptr;
  }
  // Colours are resolved with the palette the player has at this moment. A pen or brush thus keeps
  // the colour it got when it was created, even if another palette is selected later.
  QColor Color(uint32_t ref) const { return ColorRefToColor(ref, P.Palette()); }
  // The bitmap a record points at; false when it has none or one we do not draw.
  bool Dib(TByteReader& r, uint32_t usage, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits,
           uint32_t cbBits, TDib& dib) const {
    // Tested before the offsets are used, since a record without a bitmap has none to follow. The
    // offsets count from the start of the record, which is where the reader made by PlayEmf
    // begins.
    if (cbBmi == 0) return false;
    return ParseDib(r.Sub(offBmi, cbBmi, "a bitmap header"), r.Sub(offBits, cbBits, "bitmap rows"),
                    usage, P.Palette(), dib);
  }
  void Poly(uint32_t type, TByteReader& r, bool small);
  void PolyPoly(uint32_t type, TByteReader& r, bool small);
  void PolyDraw(TByteReader& r, bool small);
  void Text(uint32_t type, TByteReader& r);
  void Blit(uint32_t type, TByteReader& r);
  void StretchDibits(TByteReader& r);
  void AlphaBlend(TByteReader& r);
  void PatternBrush(TByteReader& r);
  void ExtCreatePen(TByteReader& r);
  void CreateFont(TByteReader& r);

  // Held by reference and shared with FPlus, so the player must outlive this object, and both
  // kinds of records act on the same one.
  TGdiPlayer& P;
  TEmfPlusPlayback FPlus;
  // The objects created by the file, by the index it gave them. Creating one at an index in use
  // replaces the earlier object.
  std::unordered_map<uint32_t, TGdiObject> FObjects;
  TGdiObject FStock;
};

void TEmfPlayback::Poly(uint32_t type, TByteReader& r, bool small) {
  r.Skip(16);  // bounds
  // The count is read while the arguments are evaluated, so the reader already stands at the first
  // point when ReadPoints begins.
  const QPolygonF points = ReadPoints(r, r.U32(), small);
  switch (type) {
    case EMR_POLYBEZIER:
    case EMR_POLYBEZIER16:
      P.PolyBezier(points);
      break;
    case EMR_POLYGON:
    case EMR_POLYGON16:
      P.Polygon(points);
      break;
    case EMR_POLYLINE:
    case EMR_POLYLINE16:
      P.Polyline(points);
      break;
    case EMR_POLYBEZIERTO:
    case EMR_POLYBEZIERTO16:
      P.PolyBezierTo(points);
      break;
    // Record sends only the listed types here, which leaves the two forms of EMR_POLYLINETO.
    default:
      P.PolylineTo(points);
      break;
  }
}

// Layout: bounds, number of polygons, total number of points, the size of each polygon, then the
// points of all of them in one run.
void TEmfPlayback::PolyPoly(uint32_t type, TByteReader& r, bool small) {
  r.Skip(16);  // bounds
  const uint32_t count = r.U32();
  const uint32_t total = r.U32();
  r.Need(uint64_t(count) * 4, "the polygon sizes");
  std::vector<uint32_t> sizes(count);
  // Added up in 64 bits so that large sizes cannot wrap round to the stated total. Sizes 3 and 4
  // must come with a total of 7; any other total makes the record malformed.
  uint64_t sum = 0;
  for (auto& s : sizes) sum += (s = r.U32());
  if (sum != total)
    throw TMalformed("the polygon sizes add up to " + std::to_string(sum) + " points, not " +
                     std::to_string(total));
  r.Need(sum * (small ? 4 : 8), "the polygon points");
  std::vector<QPolygonF> polygons;
  polygons.reserve(count);
  // The points follow each other without separators, so the sizes must be used in their stored
  // order.
  for (uint32_t s : sizes) polygons.push_back(ReadPoints(r, s, small));
  if (type == EMR_POLYPOLYGON || type == EMR_POLYPOLYGON16)
    P.PolyPolygon(polygons);
  else
    P.PolyPolyline(polygons);
}

// One type byte per point follows the points, so both lists handed to the player have the same
// length. The bytes are copied out because the player takes them as a vector.
void TEmfPlayback::PolyDraw(TByteReader& r, bool small) {
  r.Skip(16);
  const uint32_t count = r.U32();
  const QPolygonF points = ReadPoints(r, count, small);
  r.Need(count, "the point types");
  std::vector<uint8_t> types(r.Here(), r.Here() + count);
  P.PolyDraw(points, types);
}

// Handles both text records; they differ only in their characters, 16-bit units or bytes of an
// ANSI code page. The string and the spacing lie elsewhere in the record and are reached by
// offsets from its start.
void TEmfPlayback::Text(uint32_t type, TByteReader& r) {
  r.Skip(16);  // bounds
  r.U32();     // graphics mode
  r.Skip(8);   // scales
  const QPointF ref = ReadPoint(r);
  const uint32_t count = r.U32();
  const uint32_t offString = r.U32();
  const uint32_t options = r.U32();
  std::optional<QRectF> rect;
  if (!(options & ETO_NO_RECT)) {
    // The rectangle is read even when no option uses it, because the spacing offset comes right
    // after it. The player gets it only for opaque or clipped text.
    const QRectF box = ReadRect(r);
    if (options & (ETO_OPAQUE | ETO_CLIPPED)) rect = box;
  }
  const uint32_t offDx = r.U32();
  const bool wide = type == EMR_EXTTEXTOUTW;
  const TByteReader chars = r.Sub(offString, uint64_t(count) * (wide ? 2 : 1), "the text");
  QString text;
  if (wide) {
    text.resize(qsizetype(count));
    TByteReader c = chars;
    for (uint32_t i = 0; i < count; ++i) text[qsizetype(i)] = QChar(c.U16());
  } else {
    text = DecodeAnsi(chars.Data(), count);
  }
  std::vector<double> dx;
  // An offset of zero means that the record gives no spacing; `dx` then stays empty.
  if (offDx != 0 && count > 0) {
    // With ETO_PDY each character has a pair of distances, across and down. Three characters then
    // take 24 bytes instead of 12, and only the first number of each pair is kept, so `dx` has one
    // entry per character either way.
    const uint32_t step = (options & ETO_PDY) ? 2 : 1;
    TByteReader d = r.Sub(offDx, uint64_t(count) * 4 * step, "the character spacing");
    dx.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      dx.push_back(d.S32());
      if (step == 2) d.S32();
    }
  }
  P.Text(ref, text, dx, options, rect);
}

// Serves EMR_BITBLT and EMR_STRETCHBLT, whose fields agree up to the bitmap offsets. Only the
// second goes on with a source size; for the first the source is as large as the destination.
void TEmfPlayback::Blit(uint32_t type, TByteReader& r) {
  r.Skip(16);  // bounds
  const int32_t x = r.S32(), y = r.S32(), cx = r.S32(), cy = r.S32();
  const uint32_t rop = r.U32();
  const int32_t xSrc = r.S32(), ySrc = r.S32();
  const QTransform xformSrc = ReadXform(r);
  r.U32();  // background colour of the source
  const uint32_t usage = r.U32();
  const uint32_t offBmi = r.U32(), cbBmi = r.U32(), offBits = r.U32(), cbBits = r.U32();
  int32_t cxSrc = cx, cySrc = cy;
  if (type == EMR_STRETCHBLT) {
    cxSrc = r.S32();
    cySrc = r.S32();
  }
  const QRectF dest(x, y, cx, cy);
  // Without a bitmap the operation involves just the brush and the destination. This is tested
  // before calling Dib, whose false would also cover bitmaps that are not drawn.
  if (cbBmi == 0) {
    P.PatBlt(dest, rop);
    return;
  }
  TDib dib;
  if (!Dib(r, usage, offBmi, cbBmi, offBits, cbBits, dib)) return;
  // The source is a device's bitmap, its rows counted from the top, in the source
  // device's logical units.
  QRectF src(xSrc, ySrc, cxSrc, cySrc);
  // The source transform is applied only if it is a finite scaling and shift; with rotation, shear
  // or a zero scale the rectangle stays as stored. Example: with m11 2 and dx 5, a source from 10
  // to 30 across becomes 25 to 65, so its width grows from 20 to 40.
  if (xformSrc.isAffine() && xformSrc.m12() == 0 && xformSrc.m21() == 0 && xformSrc.m11() != 0 &&
      xformSrc.m22() != 0 && std::isfinite(xformSrc.m11()) && std::isfinite(xformSrc.m22()) &&
      std::isfinite(xformSrc.dx()) && std::isfinite(xformSrc.dy()))
    src = QRectF(xformSrc.map(src.topLeft()), xformSrc.map(src.bottomRight()));
  P.DrawDib(dest, src, dib, rop);
}

// Here the destination's size is the last field, behind the bitmap offsets and the raster
// operation, unlike in Blit, where it follows the position.
void TEmfPlayback::StretchDibits(TByteReader& r) {
  r.Skip(16);  // bounds
  const int32_t x = r.S32(), y = r.S32();
  const int32_t xSrc = r.S32(), ySrc = r.S32(), cxSrc = r.S32(), cySrc = r.S32();
  const uint32_t offBmi = r.U32(), cbBmi = r.U32(), offBits = r.U32(), cbBits = r.U32();
  const uint32_t usage = r.U32();
  const uint32_t rop = r.U32();
  const int32_t cx = r.S32(), cy = r.S32();
  TDib dib;
  if (!Dib(r, usage, offBmi, cbBmi, offBits, cbBits, dib)) return;
  // The source rectangle of a bottom-up bitmap counts its rows from the bottom.
  const double top = dib.TopDown ? ySrc : double(dib.Height) - ySrc - cySrc;
  // For a bottom-up bitmap of 100 rows, ySrc 10 and cySrc 20 give a top of 100 - 10 - 20 = 70,
  // that is rows 70 to 89 counted from the top. The sum is done in double, so extreme values in
  // the file cannot overflow an integer.
  P.DrawDib(QRectF(x, y, cx, cy), QRectF(xSrc, top, cxSrc, cySrc), dib, rop);
}

// The four bytes after the destination are the platform's blend function. The constant opacity
// applies to the whole bitmap; the last byte tells whether the pixels bring their own alpha as
// well.
void TEmfPlayback::AlphaBlend(TByteReader& r) {
  r.Skip(16);  // bounds
  const int32_t x = r.S32(), y = r.S32(), cx = r.S32(), cy = r.S32();
  r.U8();  // blend operation
  r.U8();  // flags
  const uint8_t constant = r.U8();
  const uint8_t format = r.U8();
  const int32_t xSrc = r.S32(), ySrc = r.S32();
  // Read only to move past its 24 bytes; the source rectangle goes to the player as stored.
  ReadXform(r);
  r.U32();  // background colour
  const uint32_t usage = r.U32();
  const uint32_t offBmi = r.U32(), cbBmi = r.U32(), offBits = r.U32(), cbBits = r.U32();
  const int32_t cxSrc = r.S32(), cySrc = r.S32();
  TDib dib;
  if (!Dib(r, usage, offBmi, cbBmi, offBits, cbBits, dib)) return;
  P.AlphaBlend(QRectF(x, y, cx, cy), QRectF(xSrc, ySrc, cxSrc, cySrc), dib, constant,
               (format & AC_SRC_ALPHA) != 0);
}

void TEmfPlayback::PatternBrush(TByteReader& r) {
  const uint32_t index = r.U32();
  const uint32_t usage = r.U32();
  const uint32_t offBmi = r.U32(), cbBmi = r.U32(), offBits = r.U32(), cbBits = r.U32();
  TBrushSpec brush;
  brush.Style = BS_DIBPATTERNPT;
  // The pixels are decoded only while the player reports that it is drawing. Otherwise, or if the
  // bitmap cannot be used, the brush is still stored without a pattern, so that a later record
  // selecting this index finds a brush and not an older object.
  TDib dib;
  // A monochrome brush's "usage" says how to read its two colours; take them as stored.
  if (Dib(r, usage == DIB_PAL_COLORS ? DIB_PAL_COLORS : DIB_RGB_COLORS, offBmi, cbBmi, offBits,
          cbBits, dib) &&
      P.Drawing())
    brush.Pattern = DecodeDib(dib);
  FObjects[index] = brush;
}

void TEmfPlayback::ExtCreatePen(TByteReader& r) {
  const uint32_t index = r.U32();
  r.Skip(16);  // a pattern bitmap for the pen's brush, not drawn
  TPenSpec pen;
  pen.Extended = true;
  pen.Style = r.U32();
  pen.Width = r.U32();
  const uint32_t brushStyle = r.U32();
  pen.Color = Color(r.U32());
  // A pen with a null brush draws nothing. Only the style bits are replaced, the others stay. As
  // this comes before the test for a user style, such a pen does not read dash lengths either.
  if (brushStyle == BS_NULL) pen.Style = (pen.Style & ~PS_STYLE_MASK) | PS_NULL;
  // The hatch, then the entries of a user style. Writers leave both out of pens without
  // one, so a record that ends here is whole.
  if ((pen.Style & PS_STYLE_MASK) == PS_USERSTYLE && r.Left() >= 8) {
    // The hatch is not used, but it stands before the number of entries.
    r.U32();
    const uint32_t count = r.U32();
    r.Need(uint64_t(count) * 4, "the pen's dash lengths");
    // The platform takes at most 16 entries.
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t entry = r.U32();
      if (i < 16) pen.Dashes.push_back(entry);
    }
  }
  FObjects[index] = pen;
}

// Reads the fields of the platform's LOGFONTW in their stored order, with the signs of height and
// width kept. Whatever the record holds after the face name is left unread.
void TEmfPlayback::CreateFont(TByteReader& r) {
  const uint32_t index = r.U32();
  TFontSpec f;
  f.Height = r.S32();
  f.Width = r.S32();
  f.Escapement = r.S32();
  r.S32();  // orientation
  f.Weight = r.S32();
  f.Italic = r.U8() != 0;
  f.Underline = r.U8() != 0;
  f.StrikeOut = r.U8() != 0;
  f.CharSet = r.U8();
  // Output precision, clipping precision and quality, which have no counterpart in the font
  // description.
  r.Skip(3);
  f.PitchAndFamily = r.U8();
  // The face name has room for 32 UTF-16 units. It ends at the first zero, after all 32, or where
  // the record ends, so a name without a terminator and a shortened record are both accepted.
  for (int i = 0; i < 32 && r.Left() >= 2; ++i) {
    const uint16_t c = r.U16();
    if (c == 0) break;
    f.Face.append(QChar(c));
  }
  FObjects[index] = f;
}

// Carries out one record. The reader covers the whole record and stands at byte 8, behind type and
// size. A case need not read to the end, because PlayEmf finds the next record by the size and not
// by this position. TMalformed thrown from here gets the record's place added there.
void TEmfPlayback::Record(uint32_t type, TByteReader& r) {
  switch (type) {
    case EMR_POLYBEZIER:
    case EMR_POLYGON:
    case EMR_POLYLINE:
    case EMR_POLYBEZIERTO:
    case EMR_POLYLINETO:
      Poly(type, r, false);
      break;
    case EMR_POLYBEZIER16:
    case EMR_POLYGON16:
    case EMR_POLYLINE16:
    case EMR_POLYBEZIERTO16:
    case EMR_POLYLINETO16:
      Poly(type, r, true);
      break;
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYGON:
      PolyPoly(type, r, false);
      break;
    case EMR_POLYPOLYLINE16:
    case EMR_POLYPOLYGON16:
      PolyPoly(type, r, true);
      break;
    case EMR_POLYDRAW:
    case EMR_POLYDRAW16:
      PolyDraw(r, type == EMR_POLYDRAW16);
      break;
    // An extent is stored like a point, as two signed 32-bit numbers; negative ones are passed on,
    // since they flip an axis.
    case EMR_SETWINDOWEXTEX: {
      const QPointF p = ReadPoint(r);
      P.SetWindowExt(QSizeF(p.x(), p.y()));
      break;
    }
    case EMR_SETWINDOWORGEX:
      P.SetWindowOrg(ReadPoint(r));
      break;
    case EMR_SETVIEWPORTEXTEX: {
      const QPointF p = ReadPoint(r);
      P.SetViewportExt(QSizeF(p.x(), p.y()));
      break;
    }
    case EMR_SETVIEWPORTORGEX:
      P.SetViewportOrg(ReadPoint(r));
      break;
    case EMR_SETPIXELV: {
      const QPointF p = ReadPoint(r);
      P.SetPixel(p, Color(r.U32()));
      break;
    }
    case EMR_SETMAPMODE:
      P.SetMapMode(int(r.U32()));
      break;
    case EMR_SETBKMODE:
      P.SetBkMode(int(r.U32()));
      break;
    case EMR_SETPOLYFILLMODE:
      P.SetPolyFillMode(int(r.U32()));
      break;
    case EMR_SETROP2:
      P.SetRop2(int(r.U32()));
      break;
    case EMR_SETSTRETCHBLTMODE:
      P.SetStretchBltMode(int(r.U32()));
      break;
    case EMR_SETTEXTALIGN:
      P.SetTextAlign(r.U32());
      break;
    case EMR_SETTEXTCOLOR:
      P.SetTextColor(Color(r.U32()));
      break;
    case EMR_SETBKCOLOR:
      P.SetBkColor(Color(r.U32()));
      break;
    case EMR_OFFSETCLIPRGN:
      P.OffsetClipRgn(ReadPoint(r));
      break;
    case EMR_MOVETOEX:
      P.MoveTo(ReadPoint(r));
      break;
    case EMR_LINETO:
      P.LineTo(ReadPoint(r));
      break;
    case EMR_EXCLUDECLIPRECT:
      P.ExcludeClipRect(ReadRect(r));
      break;
    case EMR_INTERSECTCLIPRECT:
      P.IntersectClipRect(ReadRect(r));
      break;
    case EMR_SCALEVIEWPORTEXTEX:
    case EMR_SCALEWINDOWEXTEX: {
      // Both records store numerator and denominator of x before those of y. A zero denominator is
      // not filtered here but reaches the player.
      const int32_t xNum = r.S32(), xDen = r.S32(), yNum = r.S32(), yDen = r.S32();
      if (type == EMR_SCALEWINDOWEXTEX)
        P.ScaleWindowExt(xNum, xDen, yNum, yDen);
      else
        P.ScaleViewportExt(xNum, xDen, yNum, yDen);
      break;
    }
    case EMR_SAVEDC:
      P.SaveDC();
      break;
    case EMR_RESTOREDC:
      // The number is signed: in GDI a negative one counts back from the current state, -1 being
      // the last one saved, and a positive one names a saved state.
      P.RestoreDC(r.S32());
      break;
    case EMR_SETWORLDTRANSFORM:
      P.SetWorldTransform(ReadXform(r));
      break;
    case EMR_MODIFYWORLDTRANSFORM: {
      // The matrix is read in a statement of its own because it precedes the mode in the record
      // and argument order is not fixed.
      const QTransform t = ReadXform(r);
      P.ModifyWorldTransform(t, r.U32());
      break;
    }
    // Palettes share the object table with pens, brushes and fonts, so both records work alike. An
    // index without an object changes nothing.
    case EMR_SELECTOBJECT:
    case EMR_SELECTPALETTE:
      if (const TGdiObject* o = Object(r.U32())) P.SelectObject(*o);
      break;
    case EMR_DELETEOBJECT:
      FObjects.erase(r.U32());
      break;
    case EMR_CREATEPEN: {
      const uint32_t index = r.U32();
      TPenSpec pen;
      pen.Style = r.U32();
      pen.Width = r.S32();
      // The pen width is stored as a point, of which only x counts.
      r.S32();
      pen.Color = Color(r.U32());
      FObjects[index] = pen;
      break;
    }
    case EMR_EXTCREATEPEN:
      ExtCreatePen(r);
      break;
    case EMR_CREATEBRUSHINDIRECT: {
      const uint32_t index = r.U32();
      TBrushSpec brush;
      brush.Style = r.U32();
      brush.Color = Color(r.U32());
      brush.Hatch = r.U32();
      // An indirect brush has no pattern data, so every style other than null and hatched is drawn
      // as solid in the given colour.
      if (brush.Style != BS_NULL && brush.Style != BS_HATCHED) brush.Style = BS_SOLID;
      FObjects[index] = brush;
      break;
    }
    case EMR_CREATEDIBPATTERNBRUSHPT:
    case EMR_CREATEMONOBRUSH:
      PatternBrush(r);
      break;
    case EMR_EXTCREATEFONTINDIRECTW:
      CreateFont(r);
      break;
    // Each entry takes four bytes: red, green, blue and flags that are not used. The 16-bit count
    // limits a palette to 65535 entries, or 262140 bytes.
    case EMR_CREATEPALETTE: {
      const uint32_t index = r.U32();
      r.U16();  // version
      const uint16_t count = r.U16();
      r.Need(uint64_t(count) * 4, "the palette entries");
      auto colors = std::make_shared<std::vector<QRgb>>();
      colors->reserve(count);
      for (uint16_t i = 0; i < count; ++i) {
        const uint8_t red = r.U8(), green = r.U8(), blue = r.U8();
        r.U8();
        colors->push_back(qRgb(red, green, blue));
      }
      FObjects[index] = TPaletteSpec{std::move(colors)};
      break;
    }
    case EMR_ANGLEARC: {
      const QPointF centre = ReadPoint(r);
      const uint32_t radius = r.U32();
      const double start = r.F32();
      const double sweep = r.F32();
      P.AngleArc(centre, radius, start, sweep);
      break;
    }
    case EMR_ELLIPSE:
      P.Ellipse(ReadRect(r));
      break;
    case EMR_RECTANGLE:
      P.Rectangle(ReadRect(r));
      break;
    case EMR_ROUNDRECT: {
      const QRectF box = ReadRect(r);
      // Not a position but the width and height of the ellipse that rounds the corners.
      const QPointF corner = ReadPoint(r);
      P.RoundRect(box, QSizeF(corner.x(), corner.y()));
      break;
    }
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE:
    case EMR_ARCTO: {
      const QRectF box = ReadRect(r);
      // As in GDI, the start and end points need not lie on the ellipse: the lines from its centre
      // through them mark where the arc begins and ends.
      const QPointF start = ReadPoint(r);
      const QPointF end = ReadPoint(r);
      const TArcKind kind = type == EMR_ARC     ? akArc
                            : type == EMR_CHORD ? akChord
                            : type == EMR_PIE   ? akPie
                                                : akArcTo;
      P.Arc(kind, box, start, end);
      break;
    }
    case EMR_SETARCDIRECTION:
      P.SetArcDirection(int(r.U32()));
      break;
    case EMR_SETMITERLIMIT: {
      // An integer by the format; some writers store the platform's float instead.
      const uint32_t bits = r.U32();
      // Told apart by size: 10 stored as an integer is below 0x10000 and is taken as 10, while the
      // float 10.0 has the bits 0x41200000 and is read as a float. The copy by memcpy reinterprets
      // the bits without breaking the aliasing rules.
      float asFloat;
      std::memcpy(&asFloat, &bits, sizeof asFloat);
      P.SetMiterLimit(bits < 0x10000 ? double(bits) : double(asFloat));
      break;
    }
    case EMR_BEGINPATH:
      P.BeginPath();
      break;
    case EMR_ENDPATH:
      P.EndPath();
      break;
    case EMR_CLOSEFIGURE:
      P.CloseFigure();
      break;
    case EMR_FILLPATH:
      P.FillPath();
      break;
    case EMR_STROKEANDFILLPATH:
      P.StrokeAndFillPath();
      break;
    case EMR_STROKEPATH:
      P.StrokePath();
      break;
    case EMR_WIDENPATH:
      P.WidenPath();
      break;
    case EMR_SELECTCLIPPATH:
      P.SelectClipPath(int(r.U32()));
      break;
    case EMR_ABORTPATH:
      P.AbortPath();
      break;
    // The four records begin alike with bounds and the size of the region data. Filling and
    // framing add a brush index, and framing a stroke size, before the region itself, so these
    // must be read first to reach it.
    case EMR_FILLRGN:
    case EMR_FRAMERGN:
    case EMR_INVERTRGN:
    case EMR_PAINTRGN: {
      r.Skip(16);  // bounds
      const uint32_t size = r.U32();
      uint32_t brushIndex = 0;
      QSizeF stroke;
      if (type == EMR_FILLRGN || type == EMR_FRAMERGN) brushIndex = r.U32();
      if (type == EMR_FRAMERGN) {
        const QPointF s = ReadPoint(r);
        stroke = QSizeF(s.x(), s.y());
      }
      // The region starts at the reader's present position, whatever fields came before it. If the
      // brush index then leads to no brush, nothing is drawn, yet the region has been checked.
      const TRegionSpec region = ReadRegionData(r.Sub(r.Pos(), size, "the region"));
      if (type == EMR_INVERTRGN) {
        P.InvertRegion(region);
      } else if (type == EMR_PAINTRGN) {
        P.PaintRegion(region);
      } else if (const TBrushSpec* brush = Brush(brushIndex)) {
        if (type == EMR_FILLRGN)
          P.FillRegion(region, *brush);
        else
          P.FrameRegion(region, *brush, stroke);
      }
      break;
    }
    case EMR_EXTSELECTCLIPRGN: {
      const uint32_t size = r.U32();
      const int mode = int(r.U32());
      // No region data means no region at all, passed as null. That differs from a region whose
      // rectangles were all dropped, which is passed on as an empty one.
      if (size == 0) {
        P.SelectClipRegion(nullptr, mode);
      } else {
        const TRegionSpec region = ReadRegionData(r.Sub(r.Pos(), size, "the region"));
        P.SelectClipRegion(&region, mode);
      }
      break;
    }
    case EMR_BITBLT:
    case EMR_STRETCHBLT:
      Blit(type, r);
      break;
    case EMR_STRETCHDIBITS:
      StretchDibits(r);
      break;
    case EMR_ALPHABLEND:
      AlphaBlend(r);
      break;
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW:
      Text(type, r);
      break;
    case EMR_GDICOMMENT: {
      // A comment is never a reason to refuse a picture: one that claims more than its
      // record holds is read as far as it goes.
      const uint32_t size = r.U32();
      // A comment claiming 100 bytes where 60 are left is passed on with 60. All comments go to
      // the same FPlus object, so it can carry state from one to the next.
      FPlus.Comment(r.Sub(r.Pos(), std::min<uint64_t>(size, r.Left())));
      break;
    }
    default:
      // Brush origins (patterns lie on the pixel grid of the destination), palettes
      // being changed, colour management, masks and parallelogram blits, flood fills,
      // OpenGL, escapes, and anything unknown: nothing to draw.
      break;
  }
}

}  // namespace

// Looks just at the type of the first record and at the signature at byte 40, behind type, size
// and two rectangles (4 + 4 + 16 + 16). The 44 bytes asked for end right after the signature. The
// sizes are left to ReadEmfHeader.
bool IsEmf(const uint8_t* data, size_t size) {
  if (size < 44) return false;
  TByteReader r(data, size);
  if (r.U32() != EMR_HEADER) return false;
  r.Seek(40);
  return r.U32() == kEmfSignature;
}

// Reads the header's sizes and checks them against the data; type and signature are IsEmf's
// business. Throws TMalformed for a header shorter than its fixed fields or a file shorter than it
// says.
TEmfHeader ReadEmfHeader(const uint8_t* data, size_t size) {
  TEmfHeader h;
  TByteReader r(data, size);
  r.U32();  // type
  const uint32_t headerSize = r.U32();
  if (headerSize < kMinHeaderSize || headerSize > size)
    throw TMalformed("the header record has the size " + std::to_string(headerSize) +
                     " bytes; the file has " + std::to_string(size));
  {
    const int32_t l = r.S32(), t = r.S32(), rt = r.S32(), b = r.S32();
    h.Bounds = TRect{l, t, rt, b};
  }
  {
    const int32_t l = r.S32(), t = r.S32(), rt = r.S32(), b = r.S32();
    h.Frame = TRect{l, t, rt, b};
  }
  r.U32();  // signature
  r.U32();  // version
  h.Bytes = r.U32();
  // Extra bytes behind the stated size are accepted, and PlayEmf stops before them; missing ones
  // are refused before anything is played.
  if (h.Bytes > size)
    throw TMalformed("the file is truncated: its header gives " + std::to_string(h.Bytes) +
                     " bytes, but " + std::to_string(size) + " are there");
  if (h.Bytes < headerSize)
    throw TMalformed("the header gives the file's size as " + std::to_string(h.Bytes) +
                     " bytes, less than the header itself");
  r.Skip(4 + 2 + 2 + 4 + 4 + 4);  // records, handles, reserved, description, palette
  const int32_t devW = r.S32(), devH = r.S32(), mmW = r.S32(), mmH = r.S32();
  h.Device = QSizeF(devW, devH);
  h.Millimeters = QSizeF(mmW, mmH);
  // The micrometre fields end at byte 108 (88 + 12 + 8), so a shorter header does not have them
  // and the next record would be read instead.
  if (headerSize >= 108) {
    r.Skip(12);  // pixel format, OpenGL
    const int32_t umW = r.S32(), umH = r.S32();
    // Micrometres say the same more precisely, when the writer gave them.
    if (umW > 0 && umH > 0) h.Millimeters = QSizeF(umW / 1000.0, umH / 1000.0);
  }
  return h;
}

// Walks the records up to the end record or the size stated in the header, whichever comes first.
// `header` must come from ReadEmfHeader for the same data. Records are played as they are met, so
// when a malformed one throws, the player has already received those before it.
void PlayEmf(const uint8_t* data, size_t size, const TEmfHeader& header, TGdiPlayer& player) {
  TEmfPlayback playback(player);
  const size_t limit = std::min<size_t>(size, header.Bytes);
  size_t pos = 0;
  for (uint64_t index = 1; pos < limit; ++index) {
    const std::string where = "record " + std::to_string(index) + " at byte " + std::to_string(pos);
    if (limit - pos < 8) throw TMalformed(where + ": the file ends inside the record's header");
    TByteReader head(data + pos, 8);
    const uint32_t type = head.U32();
    const uint32_t recordSize = head.U32();
    // This also keeps the loop moving: with a size of 0 the position would never advance.
    if (recordSize < 8)
      throw TMalformed(where + ": the record gives its size as " + std::to_string(recordSize) +
                       " bytes, less than its own header");
    // Compared with what is left instead of adding to `pos`, which cannot wrap because `pos` is
    // below `limit` here.
    if (recordSize > limit - pos)
      throw TMalformed(where + ": the record's size of " + std::to_string(recordSize) +
                       " bytes runs past the end of the file");
    if (type == EMR_EOF) return;
    if (index == 1 && type != EMR_HEADER)
      throw TMalformed("the file does not start with its header record");
    // The header record is only stepped over, as its fields were read beforehand.
    if (index > 1) {
      // The reader begins at the record's first byte, not behind its type and size, because
      // offsets inside a record count from there. Its length keeps a record from reading into the
      // next one.
      TByteReader r(data + pos, recordSize);
      r.Seek(8);
      try {
        playback.Record(type, r);
      } catch (const TMalformed& e) {
        // The inner message tells only what was wrong; number, byte position and type of the
        // record are known here.
        throw TMalformed(where + " (type " + std::to_string(type) + "): " + e.what());
      }
    }
    pos += recordSize;
  }
}

}  // namespace vx::metafile
