/*
 * Walks the EMF+ records held in a metafile comment, fills solid polygons and rectangles on the
 * player it shares with the GDI records, and decides whether the GDI records that follow are
 * muted. Comment splits the data into records and hands them to Record, which updates transforms
 * and brushes or calls a fill. The fills report through Drawn, whose verdict Comment turns into
 * the mute when it ends. Transforms, brushes, saved states and the verdict outlive a comment, so
 * comments must arrive in file order, in step with the GDI records.
 */
#include "picture/metafile/EmfPlus.h"

#include <QPainterPath>

#include <cmath>

namespace vx::metafile {

namespace {

constexpr uint32_t kEmfPlusSignature = 0x2B464D45;  // "EMF+"

enum : uint16_t {
  EmfPlusHeader = 0x4001,
  EmfPlusEndOfFile = 0x4002,
  EmfPlusGetDC = 0x4004,
  EmfPlusObject = 0x4008,
  EmfPlusClear = 0x4009,
  EmfPlusFillRects = 0x400A,
  EmfPlusFillPolygon = 0x400C,
  EmfPlusDrawString = 0x401C,
  EmfPlusSetAntiAliasMode = 0x401E,
  EmfPlusSetCompositingMode = 0x4023,
  EmfPlusSave = 0x4025,
  EmfPlusRestore = 0x4026,
  EmfPlusBeginContainer = 0x4027,
  EmfPlusBeginContainerNoParams = 0x4028,
  EmfPlusEndContainer = 0x4029,
  EmfPlusSetWorldTransform = 0x402A,
  EmfPlusResetWorldTransform = 0x402B,
  EmfPlusMultiplyWorldTransform = 0x402C,
  EmfPlusTranslateWorldTransform = 0x402D,
  EmfPlusScaleWorldTransform = 0x402E,
  EmfPlusRotateWorldTransform = 0x402F,
  EmfPlusSetPageTransform = 0x4030,
  EmfPlusResetClip = 0x4031,
  EmfPlusSetClipRect = 0x4032,
  EmfPlusSetClipPath = 0x4033,
  EmfPlusSetClipRegion = 0x4034,
  EmfPlusOffsetClip = 0x4035,
  EmfPlusDrawDriverString = 0x4036,
  EmfPlusStrokeFillPath = 0x4037,
  EmfPlusSetTSGraphics = 0x4039,
  EmfPlusSetTSClip = 0x403A,
};

// Record flags.
constexpr uint16_t kDualFlag = 0x0001;         // header: the GDI records draw the picture too
constexpr uint16_t kSolidColor = 0x8000;       // the brush id is an ARGB colour
constexpr uint16_t kCompressed = 0x4000;       // points and rectangles as 16-bit integers
constexpr uint16_t kRelative = 0x0800;         // points as offsets from the one before
constexpr uint16_t kAppend = 0x2000;           // transforms: applied after the world transform
constexpr uint16_t kObjectContinues = 0x8000;  // objects: more of it in the next record
constexpr uint32_t kObjectBrush = 1;
constexpr uint32_t kBrushSolidColor = 0;
constexpr int kUnitDisplay = 1, kUnitPoint = 3, kUnitInch = 4, kUnitDocument = 5,
              kUnitMillimeter = 6;

// Saved states beyond this depth are dropped rather than kept without bound.
constexpr size_t kMaxSaved = 4096;

// The range also takes in drawing types that have no name above, such as 0x400D. They must count
// as drawing, so that their group falls back to GDI instead of losing a shape.
bool IsDrawing(uint16_t type) {
  return (type >= EmfPlusClear && type <= EmfPlusDrawString) || type == EmfPlusDrawDriverString ||
         type == EmfPlusStrokeFillPath;
}

// fromRgba keeps the top byte as alpha, which the plain QColor constructor would drop: 0x80FF0000
// is red at alpha 128.
QColor FromArgb(uint32_t argb) {
  return QColor::fromRgba(argb);
}

double Float(TByteReader& r) {
  const double v = r.F32();
  if (!std::isfinite(v)) throw TMalformed("a number is not finite");
  return v;
}

// The elements are read into named values because the order in which call arguments are evaluated
// is not fixed, while the bytes must be taken in file order.
QTransform ReadMatrix(TByteReader& r) {
  const double m11 = Float(r), m12 = Float(r), m21 = Float(r), m22 = Float(r);
  const double dx = Float(r), dy = Float(r);
  return QTransform(m11, m12, m21, m22, dx, dy);
}

// A point (or a size) in the record's number form.
QPointF ReadPoint(TByteReader& r, bool compressed) {
  if (compressed) {
    const int16_t x = r.S16();
    const int16_t y = r.S16();
    return QPointF(x, y);
  }
  // x is read in a statement of its own so that it surely comes before y.
  const double x = Float(r);
  return QPointF(x, Float(r));
}

}  // namespace

void TEmfPlusPlayback::Comment(TByteReader data) {
  if (data.Left() < 4 || data.U32() != kEmfPlusSignature) return;
  try {
    while (data.Left() >= 12) {
      const uint16_t type = data.U16();
      const uint16_t flags = data.U16();
      const uint32_t size = data.U32();
      const uint32_t dataSize = data.U32();
      // The size includes the 12 header bytes. Testing size < 12 first keeps size - 12 from
      // wrapping round, and ensures that each pass moves forward. A size of 28 with 14 data bytes
      // passes, as 14 fits in 16.
      if (size < 12 || size - 12 > data.Left() || dataSize > size - 12)
        throw TMalformed("an EMF+ record runs past its comment");
      // The record gets a reader over its own data, so however much it reads, the loop moves on by
      // the record's size. That also steps over padding: 16 bytes for the 14 above.
      Record(type, flags, data.Sub(data.Pos(), dataSize));
      data.Skip(size - 12);
    }
  } catch (const TMalformed&) {
    // The EMF+ records are a second telling of the picture: a broken one leaves the
    // picture to its GDI records.
    FFollowed = false;
    // Nothing sets FFollowed back to true, so later drawing records also go to GDI, even in later
    // comments and groups.
    FGroup = grFromGdi;
  }
  // The mute lasts over the GDI records up to the next EMF+ comment. A group with nothing drawn
  // yet leaves GDI output on.
  P.SetMuted(FGroup == grDrawn);
}

// One failure decides the group: a later success cannot lift grFromGdi. With a rectangle filled, a
// string refused and another rectangle filled, the group stays with GDI until GetDC or the end of
// file clears it.
void TEmfPlusPlayback::Drawn(bool done) {
  if (!done)
    FGroup = grFromGdi;
  else if (FGroup == grNone)
    FGroup = grDrawn;
}

// Qt applies the left factor first, so points go through the world transform and then the page
// scale. In point units at 96 dpi with a page scale of 1, 72 units become 96 pixels.
QTransform TEmfPlusPlayback::ToDevice() const {
  double perUnitX = 1, perUnitY = 1;  // device pixels
  switch (FState.PageUnit) {
    case kUnitPoint:
      perUnitX = FDpiX / 72, perUnitY = FDpiY / 72;
      break;
    case kUnitInch:
      perUnitX = FDpiX, perUnitY = FDpiY;
      break;
    case kUnitDocument:
      perUnitX = FDpiX / 300, perUnitY = FDpiY / 300;
      break;
    case kUnitMillimeter:
      perUnitX = FDpiX / 25.4, perUnitY = FDpiY / 25.4;
      break;
    default:  // display and pixel units: the device's pixels
      break;
  }
  return FState.World *
         QTransform::fromScale(perUnitX * FState.PageScale, perUnitY * FState.PageScale);
}

// Empty when the id is beyond the table or its slot holds no solid colour; the fills then leave
// the group to GDI.
std::optional<QColor> TEmfPlusPlayback::Brush(uint16_t flags, uint32_t id) const {
  if (flags & kSolidColor) return FromArgb(id);
  if (id < FBrushes.size()) return FBrushes[id];
  return std::nullopt;
}

// Flags of 0x0103 mean kind 1, a brush, in slot 3.
void TEmfPlusPlayback::Object(uint16_t flags, TByteReader data) {
  const uint8_t id = uint8_t(flags & 0xFF);
  const uint32_t kind = (flags >> 8) & 0x7F;
  if (id >= FBrushes.size()) return;
  // Cleared before the kind is looked at, so a slot reused for another object cannot go on giving
  // its old colour.
  FBrushes[id].reset();
  if (kind != kObjectBrush || (flags & kObjectContinues)) return;
  data.U32();  // version
  if (data.U32() != kBrushSolidColor) return;
  FBrushes[id] = FromArgb(data.U32());
}

void TEmfPlusPlayback::FillPolygon(uint16_t flags, TByteReader data) {
  const std::optional<QColor> color = Brush(flags, data.U32());
  const uint32_t count = data.U32();
  if (!color || (flags & kRelative)) return Drawn(false);
  const bool compressed = flags & kCompressed;
  // Checked before reserve, since the count comes from the file. The product is taken in 64 bits:
  // 0x20000000 points of 8 bytes would wrap to 0 in 32.
  data.Need(uint64_t(count) * (compressed ? 4 : 8), "the polygon's points");
  QPolygonF points;
  points.reserve(count);
  for (uint32_t i = 0; i < count; ++i) points.append(ReadPoint(data, compressed));
  QPainterPath path;
  // The path keeps Qt's default odd-even rule, so areas a polygon crosses twice stay open.
  path.addPolygon(points);
  path.closeSubpath();
  P.FillDevicePath(ToDevice().map(path), *color, FAntialias);
  Drawn(true);
}

void TEmfPlusPlayback::FillRects(uint16_t flags, TByteReader data) {
  const std::optional<QColor> color = Brush(flags, data.U32());
  const uint32_t count = data.U32();
  if (!color) return Drawn(false);
  const bool compressed = flags & kCompressed;
  data.Need(uint64_t(count) * (compressed ? 8 : 16), "the rectangles");
  QPainterPath path;
  // With the odd-even rule, the overlap of two rectangles would become a hole.
  path.setFillRule(Qt::WindingFill);
  for (uint32_t i = 0; i < count; ++i) {
    const QPointF at = ReadPoint(data, compressed);
    const QPointF size = ReadPoint(data, compressed);
    path.addRect(QRectF(at, QSizeF(size.x(), size.y())));
  }
  P.FillDevicePath(ToDevice().map(path), *color, FAntialias);
  Drawn(true);
}

void TEmfPlusPlayback::Record(uint16_t type, uint16_t flags, TByteReader data) {
  if (type == EmfPlusHeader) {
    FDual = flags & kDualFlag;
    data.U32();  // version
    data.U32();  // flags
    const uint32_t dpiX = data.U32(), dpiY = data.U32();
    // A zero resolution would collapse the physical page units to nothing, so the default of 96
    // stays.
    if (dpiX > 0 && dpiY > 0) FDpiX = dpiX, FDpiY = dpiY;
    return;
  }
  // Without the dual flag there is no GDI copy to replace, so no EMF+ shape is drawn and no group
  // is muted.
  if (!FDual) return;
  if (IsDrawing(type)) {
    if (!FFollowed) return Drawn(false);
    switch (type) {
      case EmfPlusFillPolygon:
        return FillPolygon(flags, data);
      case EmfPlusFillRects:
        return FillRects(flags, data);
      default:
        return Drawn(false);
    }
  }
  // Transforms are composed the way the records say: prepended to the world transform,
  // or appended with the flag.
  auto compose = [&](const QTransform& t) {
    // With a world that doubles and a shift of 10, x = 1 goes to (1 + 10) * 2 = 22 when prepended
    // and to 1 * 2 + 10 = 12 when appended.
    FState.World = (flags & kAppend) ? FState.World * t : t * FState.World;
  };
  switch (type) {
    case EmfPlusGetDC:
    case EmfPlusEndOfFile:
      // The next drawing record starts a new group with a fresh verdict.
      FGroup = grNone;
      break;
    case EmfPlusObject:
      Object(flags, data);
      break;
    case EmfPlusSetAntiAliasMode:
      FAntialias = flags & 1;
      break;
    case EmfPlusSetCompositingMode:
      // Anything but blending over what is there is not followed.
      if ((flags & 0xFF) != 0) FFollowed = false;
      break;
    case EmfPlusSave:
      // Only the transform and page settings are saved; antialiasing and brushes are not part of
      // the state.
      if (FSaved.size() < kMaxSaved) FSaved.emplace_back(data.U32(), FState);
      break;
    case EmfPlusRestore: {
      const uint32_t index = data.U32();
      // Searched from the newest, so a reused index finds its latest save. Restoring 2 after saves
      // 1, 2 and 3 leaves only 1; an unknown index changes nothing.
      for (size_t i = FSaved.size(); i-- > 0;)
        if (FSaved[i].first == index) {
          FState = FSaved[i].second;
          FSaved.resize(i);
          break;
        }
      break;
    }
    case EmfPlusSetWorldTransform:
      FState.World = ReadMatrix(data);
      break;
    case EmfPlusResetWorldTransform:
      FState.World.reset();
      break;
    case EmfPlusMultiplyWorldTransform:
      compose(ReadMatrix(data));
      break;
    case EmfPlusTranslateWorldTransform: {
      const double dx = Float(data);
      compose(QTransform::fromTranslate(dx, Float(data)));
      break;
    }
    case EmfPlusScaleWorldTransform: {
      const double sx = Float(data);
      compose(QTransform::fromScale(sx, Float(data)));
      break;
    }
    case EmfPlusRotateWorldTransform: {
      QTransform t;
      t.rotate(Float(data));
      compose(t);
      break;
    }
    case EmfPlusSetPageTransform: {
      const uint16_t unit = flags & 0xFF;
      const double scale = Float(data);
      // An unknown unit is still stored, but ToDevice is no longer asked to draw with it, as
      // FFollowed stops every later fill.
      if (unit < kUnitDisplay || unit > kUnitMillimeter) FFollowed = false;
      FState.PageUnit = unit;
      FState.PageScale = scale;
      break;
    }
    case EmfPlusBeginContainer:
    case EmfPlusBeginContainerNoParams:
    case EmfPlusEndContainer:
    case EmfPlusSetClipRect:
    case EmfPlusSetClipPath:
    case EmfPlusSetClipRegion:
    case EmfPlusOffsetClip:
    case EmfPlusSetTSGraphics:
    case EmfPlusSetTSClip:
      FFollowed = false;
      break;
    default:
      // Comments, hints for text, images and smoothing, and the reset of a clip that is
      // never set: nothing that changes a solid fill.
      break;
  }
}

}  // namespace vx::metafile
