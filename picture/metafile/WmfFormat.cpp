// Windows metafiles: an optional placeable header, the metafile header, then records of
// 16-bit words whose parameters are stored last one first.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "picture/metafile/MetafileFormats.h"

namespace vx::metafile {

namespace {

// A file whose first four bytes read as this value starts with a placeable header. Both IsWmf and
// ReadWmfHeader test it before anything else, since it moves the metafile header on by
// kPlaceableSize bytes.
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableSize = 22;
// In bytes: the 9 words that IsWmf demands of a file without a placeable header, and the least
// that ReadWmfHeader accepts.
constexpr size_t kHeaderSize = 18;

// The escape that sets the mitre limit of the pens.
constexpr uint16_t SETMITERLIMIT = 0x0017;

// The largest object table a file can address.
constexpr size_t kMaxObjects = 65535;

// Record functions. In the drawing records the high byte gives the number of fixed parameter
// words, so META_LINETO = 0x0213 carries two; Blit relies on this to tell its two forms apart.
enum : uint16_t {
  META_EOF = 0x0000,
  META_SAVEDC = 0x001E,
  META_REALIZEPALETTE = 0x0035,
  META_SETPALENTRIES = 0x0037,
  META_CREATEPALETTE = 0x00F7,
  META_SETBKMODE = 0x0102,
  META_SETMAPMODE = 0x0103,
  META_SETROP2 = 0x0104,
  META_SETRELABS = 0x0105,
  META_SETPOLYFILLMODE = 0x0106,
  META_SETSTRETCHBLTMODE = 0x0107,
  META_SETTEXTCHAREXTRA = 0x0108,
  META_RESTOREDC = 0x0127,
  META_INVERTREGION = 0x012A,
  META_PAINTREGION = 0x012B,
  META_SELECTCLIPREGION = 0x012C,
  META_SELECTOBJECT = 0x012D,
  META_SETTEXTALIGN = 0x012E,
  META_RESIZEPALETTE = 0x0139,
  META_DIBCREATEPATTERNBRUSH = 0x0142,
  META_SETLAYOUT = 0x0149,
  META_DELETEOBJECT = 0x01F0,
  META_CREATEPATTERNBRUSH = 0x01F9,
  META_SETBKCOLOR = 0x0201,
  META_SETTEXTCOLOR = 0x0209,
  META_SETTEXTJUSTIFICATION = 0x020A,
  META_SETWINDOWORG = 0x020B,
  META_SETWINDOWEXT = 0x020C,
  META_SETVIEWPORTORG = 0x020D,
  META_SETVIEWPORTEXT = 0x020E,
  META_OFFSETWINDOWORG = 0x020F,
  META_OFFSETVIEWPORTORG = 0x0211,
  META_LINETO = 0x0213,
  META_MOVETO = 0x0214,
  META_OFFSETCLIPRGN = 0x0220,
  META_FILLREGION = 0x0228,
  META_SETMAPPERFLAGS = 0x0231,
  META_SELECTPALETTE = 0x0234,
  META_CREATEPENINDIRECT = 0x02FA,
  META_CREATEFONTINDIRECT = 0x02FB,
  META_CREATEBRUSHINDIRECT = 0x02FC,
  META_POLYGON = 0x0324,
  META_POLYLINE = 0x0325,
  META_SCALEWINDOWEXT = 0x0410,
  META_SCALEVIEWPORTEXT = 0x0412,
  META_EXCLUDECLIPRECT = 0x0415,
  META_INTERSECTCLIPRECT = 0x0416,
  META_ELLIPSE = 0x0418,
  META_FLOODFILL = 0x0419,
  META_RECTANGLE = 0x041B,
  META_SETPIXEL = 0x041F,
  META_FRAMEREGION = 0x0429,
  META_ANIMATEPALETTE = 0x0436,
  META_TEXTOUT = 0x0521,
  META_POLYPOLYGON = 0x0538,
  META_EXTFLOODFILL = 0x0548,
  META_ROUNDRECT = 0x061C,
  META_PATBLT = 0x061D,
  META_ESCAPE = 0x0626,
  META_CREATEREGION = 0x06FF,
  META_ARC = 0x0817,
  META_PIE = 0x081A,
  META_CHORD = 0x0830,
  META_BITBLT = 0x0922,
  META_DIBBITBLT = 0x0940,
  META_EXTTEXTOUT = 0x0A32,
  META_STRETCHBLT = 0x0B23,
  META_DIBSTRETCHBLT = 0x0B41,
  META_SETDIBTODEV = 0x0D33,
  META_STRETCHDIB = 0x0F43,
};

// The two reads stand in statements of their own because C++ leaves the order in which constructor
// arguments are evaluated open; reading inside QPointF(…) could swap x and y.
QPointF ReadPointYX(TByteReader& r) {
  const int16_t y = r.S16();
  const int16_t x = r.S16();
  return QPointF(x, y);
}

// As for points, the height is stored before the width. Signs are kept, because a negative extent
// mirrors a bitmap or flips the mapping.
QSizeF ReadSizeYX(TByteReader& r) {
  const int16_t y = r.S16();
  const int16_t x = r.S16();
  return QSizeF(x, y);
}

// Bottom, right, top, left: a rectangle as the drawing records store it.
QRectF ReadRectBRTL(TByteReader& r) {
  // Declarators in one declaration are evaluated left to right, so these reads follow the stored
  // order. The words 50, 80, 10, 20 give left 20, top 10, right 80 and bottom 50. The corners are
  // not sorted, so width and height may come out negative.
  const int16_t b = r.S16(), rt = r.S16(), t = r.S16(), l = r.S16();
  return QRectF(QPointF(l, t), QPointF(rt, b));
}

// Unlike single points, the points of an array are stored x first, so ReadPointYX must not be used
// here.
QPolygonF ReadPoints(TByteReader& r, uint32_t count) {
  // Checked before the reserve, so that a count taken from the file sizes the allocation only once
  // the record is known to hold four bytes for each point.
  r.Need(uint64_t(count) * 4, "the points");
  QPolygonF points;
  points.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const int16_t x = r.S16();
    const int16_t y = r.S16();
    points.append(QPointF(x, y));
  }
  return points;
}

// Turns single records into calls on the player and keeps the object table they refer to. PlayWmf
// makes one for each pass and hands it the records in file order, which matters: objects have no
// names in the file, and a later record finds one by the slot that Create gave it. Pens, fonts and
// the like must therefore take a slot even when nothing useful can be made of them, or the indexes
// after them would point at the wrong objects.
class TWmfPlayback {
 public:
  TWmfPlayback(TGdiPlayer& player, uint16_t objects, TWmfScan* scan) : P(player), FScan(scan) {
    // The header's count is only a hint for the first allocation, capped at 1024 entries. The
    // table itself starts empty and grows with each object created.
    FObjects.reserve(std::min<size_t>(objects, 1024));
  }

  void Record(uint16_t function, TByteReader r);

 private:
  void Create(TGdiObject object);
  void Delete(uint16_t index);
  // Gives null for an index past the table or a deleted slot. The pointer leads into FObjects, so
  // it must not be held across a Create, which may move the table.
  const TGdiObject* Object(uint16_t index) const {
    if (index >= FObjects.size() || !FObjects[index]) return nullptr;
    return &*FObjects[index];
  }
  // Also null when the slot holds another kind of object, so callers need just one test.
  const TRegionSpec* Region(uint16_t index) const {
    const TGdiObject* o = Object(index);
    return o ? std::get_if<TRegionSpec>(o) : nullptr;
  }
  // Looks the colour up in the palette selected at this moment. Pens and brushes store the result,
  // so selecting another palette later does not recolour them.
  QColor Color(uint32_t ref) const { return ColorRefToColor(ref, P.Palette()); }
  void Blit(uint16_t function, TByteReader& r, uint32_t words);
  void ExtTextOut(TByteReader& r);
  TRegionSpec ReadRegion(TByteReader& r);
  TFontSpec ReadFont(TByteReader& r);

  TGdiPlayer& P;
  // Null when the caller does not want the first window origin and extent reported.
  TWmfScan* FScan;
  std::vector<std::optional<TGdiObject>> FObjects;
  // Holds exactly the indexes whose entry in FObjects is empty; Create and Delete must change both
  // together. It is ordered so that begin() is the lowest free slot.
  std::set<uint16_t> FFree;  // free slots below FObjects.size()
};

// With slots 0, 1 and 2 in use, deleting 1 makes the next object take slot 1 and the one after it
// slot 3. Once all 65535 slots are taken, a further object is dropped without an error.
void TWmfPlayback::Create(TGdiObject object) {
  // A new object takes the lowest free slot; the table grows when the header's count
  // was too small, up to what a 16-bit index reaches.
  if (!FFree.empty()) {
    FObjects[*FFree.begin()] = std::move(object);
    FFree.erase(FFree.begin());
  } else if (FObjects.size() < kMaxObjects) {
    FObjects.emplace_back(std::move(object));
  }
}

void TWmfPlayback::Delete(uint16_t index) {
  // An unknown index or a second delete is ignored, which keeps slots that are in use, or that do
  // not exist, out of FFree.
  if (index >= FObjects.size() || !FObjects[index]) return;
  FObjects[index].reset();
  FFree.insert(index);
}

// The fields follow one another without markers, so those not kept must still be consumed: 18
// bytes (five words, four single bytes, three skipped and one more) come before the face name.
TFontSpec TWmfPlayback::ReadFont(TByteReader& r) {
  TFontSpec f;
  f.Height = r.S16();
  f.Width = r.S16();
  f.Escapement = r.S16();
  r.S16();  // orientation
  f.Weight = r.S16();
  f.Italic = r.U8() != 0;
  f.Underline = r.U8() != 0;
  f.StrikeOut = r.U8() != 0;
  f.CharSet = r.U8();
  r.Skip(3);  // precision, clipping, quality
  f.PitchAndFamily = r.U8();
  // The face name: up to 32 bytes, ended by a zero or by the record.
  const size_t n = std::min<size_t>(r.Left(), 32);
  size_t len = 0;
  while (len < n && r.Here()[len] != 0) ++len;
  f.Face = DecodeAnsi(r.Here(), len);
  return f;
}

// Reads a region stored as scans, each a band of rows with a list of left and right edges. Every
// non-empty pair becomes a rectangle as high as its band. DeviceUnits stays false, because these
// coordinates are logical units.
TRegionSpec TWmfPlayback::ReadRegion(TByteReader& r) {
  TRegionSpec region;
  r.Skip(2 + 2 + 4 + 2);  // next in chain, type, object count, size
  const uint16_t scans = r.U16();
  r.Skip(2 + 8);  // largest scan, bounding box
  for (uint16_t i = 0; i < scans; ++i) {
    // Counts edge words, not rectangles. A count of 4 with top 10, bottom 12 and the edges 5, 8,
    // 20, 25 gives the rectangles (5, 10, 8, 12) and (20, 10, 25, 12).
    const uint16_t count = r.U16();
    const int16_t top = r.S16(), bottom = r.S16();
    // The extra two bytes are for the repeated count that closes the scan.
    r.Need(uint64_t(count) * 2 + 2, "a region scan line");
    // Testing j + 1 keeps an odd count from reading half a pair; the edge left over is skipped
    // below, so that the next scan starts at the right byte.
    for (uint16_t j = 0; j + 1 < count; j += 2) {
      const int16_t left = r.S16(), right = r.S16();
      if (right > left && bottom > top) region.Rects.push_back(TRect{left, top, right, bottom});
    }
    if (count % 2) r.Skip(2);
    r.U16();  // the count again
  }
  return region;
}

void TWmfPlayback::ExtTextOut(TByteReader& r) {
  const QPointF ref = ReadPointYX(r);
  const uint16_t length = r.U16();
  const uint16_t options = r.U16();
  std::optional<QRectF> rect;
  // The rectangle is in the record only with one of these options. Reading it without them would
  // take the first eight bytes of the text for coordinates.
  if (options & (ETO_OPAQUE | ETO_CLIPPED)) {
    // Stored left, top, right, bottom, the reverse of what ReadRectBRTL expects.
    const int16_t l = r.S16(), t = r.S16(), rt = r.S16(), b = r.S16();
    rect = QRectF(QPointF(l, t), QPointF(rt, b));
  }
  r.Need(length, "the text");
  const QString text = DecodeAnsi(r.Here(), length);
  // Text is padded to a whole word: 5 characters take 6 bytes.
  r.Skip(length + (length & 1));
  std::vector<double> dx;
  // The advances are optional. They are taken only if there is one for each character; a shorter
  // remainder is ignored and the empty list passed on. DecodeAnsi makes one UTF-16 unit of each
  // byte, so entry i belongs to unit i of the text.
  if (r.Left() >= size_t(length) * 2) {
    dx.reserve(length);
    for (uint16_t i = 0; i < length; ++i) dx.push_back(r.S16());
  }
  P.Text(ref, text, dx, options, rect);
}

// Plays the four blit functions, which share one parameter order. `words` is the size of the whole
// record including its three header words, as the test for the form without a bitmap needs it.
void TWmfPlayback::Blit(uint16_t function, TByteReader& r, uint32_t words) {
  // The forms without a bitmap are one word longer than the high byte of the function
  // says, for a reserved word; they fill with the brush.
  const bool noBitmap = words == uint32_t(function >> 8) + 3;
  // A META_DIBBITBLT without a bitmap has 12 words, which is 0x09 + 3: three of header, two of
  // raster operation, two of source position, the reserved word, two of size and two of
  // destination.
  const uint32_t rop = r.U32();
  const bool stretch = function == META_DIBSTRETCHBLT || function == META_STRETCHBLT;
  QSizeF srcSize;
  if (stretch) srcSize = ReadSizeYX(r);
  const QPointF srcPos = ReadPointYX(r);
  // The reserved word lies between the source position and the destination size; leaving it unread
  // would shift all four values that follow.
  if (noBitmap) r.S16();
  const QSizeF size = ReadSizeYX(r);
  const QPointF dest = ReadPointYX(r);
  // The plain blits store no source size, as they copy pixels one to one in logical units.
  if (!stretch) srcSize = size;
  const QRectF destRect(dest, size);
  // Has to come before the test for device-dependent bitmaps, because META_BITBLT and
  // META_STRETCHBLT without a bitmap still fill their rectangle.
  if (noBitmap) {
    P.PatBlt(destRect, rop);
    return;
  }
  // The old device-dependent bitmaps are not drawn.
  if (function == META_BITBLT || function == META_STRETCHBLT) return;
  TDib dib;
  if (!ParsePackedDib(r.Rest(), DIB_RGB_COLORS, P.Palette(), dib)) return;
  P.DrawDib(destRect, QRectF(srcPos, srcSize), dib, rop);
}

// The reader is passed by value and covers this record's parameters alone. A case may leave words
// unread, since PlayWmf finds the next record from the stated size and not from where reading
// stopped. Where several values are read, they are read into locals first to fix their order.
void TWmfPlayback::Record(uint16_t function, TByteReader r) {
  switch (function) {
    case META_SAVEDC:
      P.SaveDC();
      break;
    case META_RESTOREDC:
      P.RestoreDC(r.S16());
      break;
    case META_SETBKCOLOR:
      P.SetBkColor(Color(r.U32()));
      break;
    case META_SETTEXTCOLOR:
      P.SetTextColor(Color(r.U32()));
      break;
    case META_SETBKMODE:
      P.SetBkMode(r.U16());
      break;
    case META_SETMAPMODE:
      P.SetMapMode(r.U16());
      break;
    case META_SETROP2:
      P.SetRop2(r.U16());
      break;
    case META_SETPOLYFILLMODE:
      P.SetPolyFillMode(r.U16());
      break;
    case META_SETSTRETCHBLTMODE:
      P.SetStretchBltMode(r.U16());
      break;
    case META_SETTEXTALIGN:
      P.SetTextAlign(r.U16());
      break;
    case META_SETWINDOWORG: {
      const QPointF p = ReadPointYX(r);
      // Just the first origin is reported; later ones still reach the player but leave the scan as
      // it is.
      if (FScan && !FScan->WindowOrg) FScan->WindowOrg = p;
      P.SetWindowOrg(p);
      break;
    }
    case META_SETWINDOWEXT: {
      const QSizeF s = ReadSizeYX(r);
      // The first extent with both sides non-zero is reported, so a degenerate one does not use up
      // the place of a usable one that follows.
      if (FScan && !FScan->WindowExt && s.width() != 0 && s.height() != 0) FScan->WindowExt = s;
      P.SetWindowExt(s);
      break;
    }
    case META_SETVIEWPORTORG:
      P.SetViewportOrg(ReadPointYX(r));
      break;
    case META_SETVIEWPORTEXT:
      P.SetViewportExt(ReadSizeYX(r));
      break;
    case META_OFFSETWINDOWORG:
      P.OffsetWindowOrg(ReadPointYX(r));
      break;
    case META_OFFSETVIEWPORTORG:
      P.OffsetViewportOrg(ReadPointYX(r));
      break;
    case META_SCALEWINDOWEXT:
    case META_SCALEVIEWPORTEXT: {
      // Parameters are stored last one first, so the denominators precede their numerators and y
      // precedes x.
      const int16_t yDen = r.S16(), yNum = r.S16(), xDen = r.S16(), xNum = r.S16();
      if (function == META_SCALEWINDOWEXT)
        P.ScaleWindowExt(xNum, xDen, yNum, yDen);
      else
        P.ScaleViewportExt(xNum, xDen, yNum, yDen);
      break;
    }
    case META_MOVETO:
      P.MoveTo(ReadPointYX(r));
      break;
    case META_LINETO:
      P.LineTo(ReadPointYX(r));
      break;
    case META_POLYGON:
    case META_POLYLINE: {
      const QPolygonF points = ReadPoints(r, r.U16());
      if (function == META_POLYGON)
        P.Polygon(points);
      else
        P.Polyline(points);
      break;
    }
    case META_POLYPOLYGON: {
      const uint16_t count = r.U16();
      r.Need(uint64_t(count) * 2, "the polygon sizes");
      std::vector<uint16_t> sizes(count);
      // 64 bits are needed: 65535 polygons of 65535 points, at four bytes each, exceed 32 bits.
      uint64_t total = 0;
      for (auto& s : sizes) total += (s = r.U16());
      // All sizes come before all points, so the sum can be checked once, before any polygon is
      // built.
      r.Need(total * 4, "the polygon points");
      std::vector<QPolygonF> polygons;
      polygons.reserve(count);
      for (uint16_t s : sizes) polygons.push_back(ReadPoints(r, s));
      P.PolyPolygon(polygons);
      break;
    }
    case META_RECTANGLE:
      P.Rectangle(ReadRectBRTL(r));
      break;
    case META_ELLIPSE:
      P.Ellipse(ReadRectBRTL(r));
      break;
    case META_ROUNDRECT: {
      // The corner size is stored ahead of the box and must be read first.
      const QSizeF corner = ReadSizeYX(r);
      P.RoundRect(ReadRectBRTL(r), corner);
      break;
    }
    case META_ARC:
    case META_PIE:
    case META_CHORD: {
      // The end point comes before the start point in the file, while P.Arc takes them the other
      // way round.
      const QPointF end = ReadPointYX(r);
      const QPointF start = ReadPointYX(r);
      const QRectF box = ReadRectBRTL(r);
      P.Arc(function == META_ARC ? akArc : function == META_PIE ? akPie : akChord, box, start, end);
      break;
    }
    case META_SETPIXEL: {
      // Read into a local because the order in which the arguments of the call below are evaluated
      // is not fixed.
      const uint32_t color = r.U32();
      P.SetPixel(ReadPointYX(r), Color(color));
      break;
    }
    case META_TEXTOUT: {
      const uint16_t length = r.U16();
      r.Need(length, "the text");
      const QString text = DecodeAnsi(r.Here(), length);
      // As in ExtTextOut, the padding byte of an odd length must be passed, or the position after
      // the text would be read one byte early.
      r.Skip(length + (length & 1));
      P.Text(ReadPointYX(r), text, {}, 0, std::nullopt);
      break;
    }
    case META_EXTTEXTOUT:
      ExtTextOut(r);
      break;
    case META_INTERSECTCLIPRECT:
      P.IntersectClipRect(ReadRectBRTL(r));
      break;
    case META_EXCLUDECLIPRECT:
      P.ExcludeClipRect(ReadRectBRTL(r));
      break;
    case META_OFFSETCLIPRGN:
      P.OffsetClipRgn(ReadPointYX(r));
      break;
    case META_SELECTCLIPREGION:
      // An index that names no region gives null, which resets the clip instead of leaving it
      // unchanged.
      P.SelectClipRegion(Region(r.U16()), RGN_COPY);
      break;
    case META_SELECTOBJECT:
    case META_SELECTPALETTE:
      // Palettes share the object table with everything else, so both records come down to the
      // same lookup. An empty slot leaves the current selection in place.
      if (const TGdiObject* o = Object(r.U16())) P.SelectObject(*o);
      break;
    case META_DELETEOBJECT: {
      Delete(r.U16());
      break;
    }
    case META_CREATEPENINDIRECT: {
      TPenSpec pen;
      pen.Style = r.U16();
      // Signed and in logical units; 0 asks for a line one device pixel wide.
      pen.Width = r.S16();
      r.S16();  // the unused height of the width
      pen.Color = Color(r.U32());
      Create(pen);
      break;
    }
    case META_CREATEBRUSHINDIRECT: {
      TBrushSpec brush;
      brush.Style = r.U16();
      brush.Color = Color(r.U32());
      brush.Hatch = r.U16();
      // Pattern styles need a bitmap this record cannot carry.
      if (brush.Style != BS_NULL && brush.Style != BS_HATCHED) brush.Style = BS_SOLID;
      Create(brush);
      break;
    }
    case META_CREATEFONTINDIRECT:
      Create(ReadFont(r));
      break;
    case META_CREATEPALETTE: {
      r.U16();  // version
      const uint16_t count = r.U16();
      r.Need(uint64_t(count) * 4, "the palette entries");
      // Filled here, then handed over as a pointer to const. Saved states and copies of the
      // palette share this one vector, so it must not change after this.
      auto colors = std::make_shared<std::vector<QRgb>>();
      colors->reserve(count);
      for (uint16_t i = 0; i < count; ++i) {
        const uint8_t red = r.U8(), green = r.U8(), blue = r.U8();
        r.U8();  // flags
        colors->push_back(qRgb(red, green, blue));
      }
      Create(TPaletteSpec{std::move(colors)});
      break;
    }
    case META_CREATEREGION:
      Create(ReadRegion(r));
      break;
    case META_DIBCREATEPATTERNBRUSH: {
      r.U16();  // style
      const uint16_t usage = r.U16();
      TBrushSpec brush;
      brush.Style = BS_DIBPATTERNPT;
      TDib dib;
      // Decoding the pixels is left out when nothing is drawn. The brush is created in either
      // case, even if the bitmap cannot be parsed, because it has to occupy its slot.
      if (ParsePackedDib(r.Rest(), usage, P.Palette(), dib) && P.Drawing())
        brush.Pattern = DecodeDib(dib);
      Create(brush);
      break;
    }
    case META_CREATEPATTERNBRUSH:
      // A device-dependent pattern: kept as a place in the table, drawn as nothing new.
      Create(std::monostate{});
      break;
    case META_FILLREGION: {
      const TRegionSpec* region = Region(r.U16());
      const TGdiObject* brush = Object(r.U16());
      const TBrushSpec* b = brush ? std::get_if<TBrushSpec>(brush) : nullptr;
      // Both indexes must name objects of the right kind; otherwise the record does nothing.
      if (region && b) P.FillRegion(*region, *b);
      break;
    }
    case META_FRAMEREGION: {
      const TRegionSpec* region = Region(r.U16());
      const TGdiObject* brush = Object(r.U16());
      const QSizeF size = ReadSizeYX(r);
      const TBrushSpec* b = brush ? std::get_if<TBrushSpec>(brush) : nullptr;
      if (region && b) P.FrameRegion(*region, *b, size);
      break;
    }
    case META_INVERTREGION:
      if (const TRegionSpec* region = Region(r.U16())) P.InvertRegion(*region);
      break;
    case META_PAINTREGION:
      if (const TRegionSpec* region = Region(r.U16())) P.PaintRegion(*region);
      break;
    case META_PATBLT: {
      const uint32_t rop = r.U32();
      const QSizeF size = ReadSizeYX(r);
      P.PatBlt(QRectF(ReadPointYX(r), size), rop);
      break;
    }
    case META_BITBLT:
    case META_STRETCHBLT:
    case META_DIBBITBLT:
    case META_DIBSTRETCHBLT:
      // Adds the six header bytes back that PlayWmf cut off: 18 parameter bytes give (18 + 6) / 2
      // = 12 words.
      Blit(function, r, uint32_t((r.Size() + 6) / 2));
      break;
    case META_STRETCHDIB: {
      const uint32_t rop = r.U32();
      const uint16_t usage = r.U16();
      const QSizeF srcSize = ReadSizeYX(r);
      // Not const, because a bottom-up bitmap needs it turned to count from the top row. With 100
      // rows, a source of 30 rows at y = 10 starts at 100 − 10 − 30 = 60, so it covers rows 60 to
      // 89.
      QPointF srcPos = ReadPointYX(r);
      const QSizeF size = ReadSizeYX(r);
      const QPointF dest = ReadPointYX(r);
      TDib dib;
      if (!ParsePackedDib(r.Rest(), usage, P.Palette(), dib)) break;
      // The source rectangle of a bottom-up bitmap counts its rows from the bottom.
      if (!dib.TopDown) srcPos.setY(dib.Height - srcPos.y() - srcSize.height());
      P.DrawDib(QRectF(dest, size), QRectF(srcPos, srcSize), dib, rop);
      break;
    }
    case META_ESCAPE: {
      const uint16_t escape = r.U16();
      const uint16_t bytes = r.U16();
      // The limit is a 32-bit value, so an escape that declares fewer than four bytes of data is
      // passed over.
      if (escape == SETMITERLIMIT && bytes >= 4) P.SetMiterLimit(r.S32());
      break;
    }
    default:
      // Palette animation, other escapes, flood fills, layout and justification settings,
      // and anything unknown: nothing to draw.
      break;
  }
}

// Whether the records from `pos` on are whole and reach an end record within the file.
bool EndRecordWithin(const uint8_t* data, size_t size, size_t pos) {
  // `pos` must not exceed `size`, or the unsigned difference would wrap. The size test in the loop
  // keeps this true, and requiring at least three words makes each step move forward.
  while (size - pos >= 6) {
    TByteReader head(data + pos, 6);
    const uint32_t words = head.U32();
    const uint16_t function = head.U16();
    if (words < 3 || uint64_t(words) * 2 > size - pos) return false;
    if (function == META_EOF) return true;
    pos += size_t(words) * 2;
  }
  return false;
}

}  // namespace

bool IsWmf(const uint8_t* data, size_t size) {
  // The key alone settles it; whether the rest of the headers is sound is left to ReadWmfHeader,
  // which can say what is wrong.
  if (size >= 4 && TByteReader(data, size).U32() == kPlaceableKey) return true;
  if (size < kHeaderSize) return false;
  TByteReader r(data, size);
  const uint16_t type = r.U16(), words = r.U16(), version = r.U16();
  // Without a key there is little to recognise the format by, so the size must be exactly 9 words
  // here, whereas ReadWmfHeader also takes longer headers.
  return (type == 1 || type == 2) && words == 9 && (version == 0x0100 || version == 0x0300);
}

// Checks the headers and finds the first record; throws TMalformed if they cannot be used. A
// header returned with Placeable set has a non-zero Inch.
TWmfHeader ReadWmfHeader(const uint8_t* data, size_t size) {
  TWmfHeader h;
  TByteReader r(data, size);
  size_t start = 0;
  if (size >= 4 && r.U32() == kPlaceableKey) {
    // This also guarantees that `size - start` below does not wrap.
    if (size < kPlaceableSize) throw TMalformed("the file ends inside its placeable header");
    h.Placeable = true;
    r.U16();  // handle
    // Stored in the usual order, left and top first, unlike the rectangles of the drawing records.
    const int16_t l = r.S16(), t = r.S16(), rt = r.S16(), b = r.S16();
    h.BoundingBox = TRect{l, t, rt, b};
    h.Inch = r.U16();
    if (h.Inch == 0) throw TMalformed("the placeable header gives 0 units per inch");
    start = kPlaceableSize;
  }
  // Needed in both cases: the key test has consumed four bytes of a plain file, and a placeable
  // header has fields after Inch that were not read.
  r.Seek(start);
  if (size - start < kHeaderSize) throw TMalformed("the file ends inside its header");
  const uint16_t type = r.U16(), words = r.U16(), version = r.U16();
  if ((type != 1 && type != 2) || (version != 0x0100 && version != 0x0300))
    throw TMalformed("the metafile header is not valid");
  if (words < 9 || size_t(words) * 2 > size - start)
    throw TMalformed("the metafile header has the size " + std::to_string(words) + " words");
  const uint32_t totalWords = r.U32();
  h.Objects = r.U16();
  // Uses the header's own size, so that longer headers are stepped over: normally byte 18, or 22 +
  // 18 = 40 after a placeable header.
  h.RecordsOffset = start + size_t(words) * 2;
  // Writers get the size wrong (some count the placeable header in it); a file whose
  // records are whole up to their end record is all there whatever the size says.
  if (uint64_t(totalWords) * 2 > size - start && !EndRecordWithin(data, size, h.RecordsOffset))
    throw TMalformed("the file is truncated: its header gives " +
                     std::to_string(uint64_t(totalWords) * 2) + " bytes, but " +
                     std::to_string(size - start) + " are there");
  return h;
}

// Plays the records in order until the end record or the end of the data; running out of data
// exactly between two records is no error. `header` must come from ReadWmfHeader for the same
// bytes. When a record is malformed TMalformed is thrown, and what the earlier records drew stays.
void PlayWmf(const uint8_t* data, size_t size, const TWmfHeader& header, TGdiPlayer& player,
             TWmfScan* scan) {
  TWmfPlayback playback(player, header.Objects, scan);
  size_t pos = header.RecordsOffset;
  for (uint64_t index = 1; pos < size; ++index) {
    const std::string where = "record " + std::to_string(index) + " at byte " + std::to_string(pos);
    if (size - pos < 6) throw TMalformed(where + ": the file ends inside the record's header");
    TByteReader head(data + pos, 6);
    const uint32_t words = head.U32();
    const uint16_t function = head.U16();
    // Besides being impossible, a size of 0 would keep the loop at the same record for ever.
    if (words < 3)
      throw TMalformed(where + ": the record gives its size as " + std::to_string(words) +
                       " words, less than its own header");
    // Widened to 64 bits before doubling, since a 32-bit product could wrap to a small size and
    // pass. The test also keeps `pos` within `size`.
    if (uint64_t(words) * 2 > size - pos)
      throw TMalformed(where + ": the record's size of " + std::to_string(uint64_t(words) * 2) +
                       " bytes runs past the end of the file");
    if (function == META_EOF) return;
    try {
      // A record of three words gives an empty reader.
      playback.Record(function, TByteReader(data + pos + 6, size_t(words) * 2 - 6));
    } catch (const TMalformed& e) {
      char name[8];
      std::snprintf(name, sizeof name, "%04X", unsigned(function));
      // Thrown anew so that the message says which record failed; the readers know only what they
      // were reading.
      throw TMalformed(where + " (function 0x" + name + "): " + e.what());
    }
    pos += size_t(words) * 2;
  }
}

// A top byte of 1 marks a palette index in the low 16 bits, black if the palette is too short. Any
// other value is taken as a colour with red in the lowest byte: 0x00FF8000 is red 0, green 128,
// blue 255.
QColor ColorRefToColor(uint32_t ref, const std::vector<QRgb>& palette) {
  if ((ref >> 24) == 1) {
    const uint32_t index = ref & 0xFFFF;
    return index < palette.size() ? QColor(palette[index]) : QColor(Qt::black);
  }
  return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

// Converts exactly `count` bytes to as many UTF-16 units and does not stop at a zero, so callers
// find the end of the text themselves.
QString DecodeAnsi(const uint8_t* bytes, size_t count) {
  // Code page 1252 differs from Latin-1 only in 0x80…0x9F.
  static const char16_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  QString s;
  s.reserve(qsizetype(count));
  for (size_t i = 0; i < count; ++i) {
    const uint8_t c = bytes[i];
    // Byte 0x93 takes entry 0x13 of the table, U+201C, while 0xE9 lies outside its range and
    // becomes U+00E9 directly.
    s.append(QChar(c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : char16_t(c)));
  }
  return s;
}

}  // namespace vx::metafile
