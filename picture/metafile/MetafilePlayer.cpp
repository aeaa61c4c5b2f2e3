/*
 * Replays metafile drawing calls on a QPainter while keeping the state of a device context:
 * mapping, pen, brush, font, clip and current position. Shapes arrive in logical units and go
 * through Shape, which adds them to an open path, measures them, or draws them through
 * DrawPathWith. Prepare stands before most painting; it rejects what cannot show and puts the
 * painter into a known state, so raster operations have to be set after it. When Drawing() is
 * false, calls extend FBounds in device units instead of painting. The mapping and the painter's
 * clip are cached behind FMappingValid and FClipApplied, so code that changes either must
 * invalidate its flag. A path between BeginPath and EndPath is stored in device units, outside the
 * state that SaveDC keeps.
 */
#include "picture/metafile/MetafilePlayer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

#include "raster/Region.h"
#include "runtime/QtTypes.h"

namespace vx::metafile {

namespace {

// Painter coordinates beyond this are not drawn: the platform's own device coordinates
// end at 2^27, and the rasteriser has no use for points that far out.
constexpr double kCoordLimit = double(1 << 27);

// QPen refuses wider pens.
constexpr double kMaxPenWidth = 32768;

// Saved states beyond this depth are dropped rather than kept without bound.
constexpr size_t kMaxSavedStates = 4096;

// Pen and brush raster operations that draw with the pen colour as it is.
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;

constexpr uint8_t PT_CLOSEFIGURE = 0x01;
constexpr uint8_t PT_LINETO = 0x02;
constexpr uint8_t PT_BEZIERTO = 0x04;
// This value has the bits of both PT_LINETO and PT_BEZIERTO, so kinds must be compared whole, with
// PT_CLOSEFIGURE masked off, and not tested bit by bit.
constexpr uint8_t PT_MOVETO = 0x06;

// The family occupies the high four bits of the pitch-and-family byte; the pitch is in the low
// bits.
constexpr uint8_t FF_ROMAN = 0x10;
constexpr uint8_t FF_SWISS = 0x20;
constexpr uint8_t FF_MODERN = 0x30;
constexpr uint8_t FF_SCRIPT = 0x40;
constexpr uint8_t FF_DECORATIVE = 0x50;
constexpr uint8_t FIXED_PITCH = 1;

bool Finite(const QRectF& r) {
  return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) &&
         std::isfinite(r.height());
}

bool Finite(const QTransform& t) {
  return std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m13()) &&
         std::isfinite(t.m21()) && std::isfinite(t.m22()) && std::isfinite(t.m23()) &&
         std::isfinite(t.m31()) && std::isfinite(t.m32()) && std::isfinite(t.m33());
}

// The test that keeps far-out and non-finite geometry away from the painter. Prepare and Measure
// both rely on it.
bool WithinLimit(const QRectF& r) {
  return Finite(r) && r.left() > -kCoordLimit && r.right() < kCoordLimit &&
         r.top() > -kCoordLimit && r.bottom() < kCoordLimit;
}

// Rounds to an int that stays within the drawable range, whatever the double holds.
int ClampRound(double v) {
  // NaN is the one value unequal to itself, and clamping would pass it on to lround. Infinities
  // clamp to the limit. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
  if (!(v == v)) return 0;
  return int(std::lround(std::clamp(v, -kCoordLimit, kCoordLimit)));
}

// The rectangle in floating point, without int arithmetic that could overflow.
QRectF ToRectF(const TRect& r) {
  return QRectF(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom));
}

// How much a transform scales lengths, on average.
double ScaleOf(const QTransform& t) {
  // The square root of the area factor: a scale of 2 by 8 gives 4. Flips do not matter because of
  // the absolute value, and a transform that flattens gives 0.
  return std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
}

// Whether the rectangles overlap, counting touching edges (a line has no area).
bool Overlaps(const QRectF& a, const TRect& b) {
  return a.right() >= b.Left && a.left() <= b.Right && a.bottom() >= b.Top && a.top() <= b.Bottom;
}

// A shared empty region, so that CurrentClip can return a reference even when there is no base
// clip.
const TRegion& NoPixels() {
  static const TRegion kEmpty = TRegion::MakeEmpty();
  return kEmpty;
}

// Whether the transform stretches one direction more than eight times another (or
// flattens everything), by the singular values of its linear part.
bool Squeezed(const QTransform& t) {
  // The squares of the two singular values add up to `sum` and multiply to det squared, so they
  // are the roots of a quadratic. A scale of 9 by 1 gives sum 82, det 9 and root 80, hence large 9
  // and small 1, which counts as squeezed. The max calls absorb rounding below zero, and the
  // negated comparison also catches NaN.
  const double a = t.m11(), b = t.m12(), c = t.m21(), d = t.m22();
  const double sum = a * a + b * b + c * c + d * d, det = std::abs(a * d - b * c);
  const double root = std::sqrt(std::max(0.0, sum * sum - 4 * det * det));
  const double large = std::sqrt((sum + root) / 2);
  const double small = std::sqrt(std::max(0.0, (sum - root) / 2));
  return !(small > 0) || large > 8 * small;
}

// The angle Qt's arcs use for the point where the ray from the centre of `box` towards
// `p` meets the ellipse.
double ArcAngle(const QRectF& box, QPointF p) {
  // Dividing by the radii turns the ellipse into a circle, and the minus sign is there because y
  // grows downwards while Qt's angles run counter-clockwise. In a box of 100 by 50 at the origin,
  // the point (50, 0) gives 90 degrees. Both radii must be non-zero; Arc returns early for a flat
  // box.
  const QPointF c = box.center();
  const double rx = box.width() / 2, ry = box.height() / 2;
  return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180.0 / M_PI;
}

// The sweep from angle a to angle b, counter-clockwise, in (0, 360].
double SweepCcw(double a, double b) {
  // From 350 to 10, fmod leaves -340 and the result is 20. Equal angles give 360 and not 0, so an
  // arc whose two rays coincide is the whole ellipse.
  double s = std::fmod(b - a, 360.0);
  if (s <= 0) s += 360.0;
  return s;
}

// The family bits decide first, then the fixed-pitch bit, and the face name only when neither says
// anything. Names match by substring: "MS Serif" is a serif face, while "MS Sans Serif" contains
// none of the entries and falls through to sans serif.
QFont::StyleHint StyleHintFor(const QString& face, uint8_t pitchAndFamily) {
  switch (pitchAndFamily & 0xF0) {
    case FF_ROMAN:
      return QFont::Serif;
    case FF_SWISS:
      return QFont::SansSerif;
    case FF_MODERN:
      return QFont::TypeWriter;
    case FF_SCRIPT:
      return QFont::Cursive;
    case FF_DECORATIVE:
      return QFont::Decorative;
    default:
      break;
  }
  if (pitchAndFamily & FIXED_PITCH) return QFont::TypeWriter;
  const QString f = face.toLower();
  static const char* const kMono[] = {"courier",  "consolas", "lucida console",
                                      "fixedsys", "terminal", "mono"};
  for (const char* m : kMono)
    if (f.contains(QLatin1String(m))) return QFont::TypeWriter;
  static const char* const kSerif[] = {"times",    "georgia", "garamond", "book antiqua",
                                       "palatino", "cambria", "ms serif", "century"};
  for (const char* s : kSerif)
    if (f.contains(QLatin1String(s))) return QFont::Serif;
  return QFont::SansSerif;
}

QFont MakeFont(const TFontSpec& spec, int pixelSize) {
  QFont font;
  const QFont::StyleHint hint = StyleHintFor(spec.Face, spec.PitchAndFamily);
  if (!spec.Face.isEmpty()) font.setFamily(spec.Face);
  font.setStyleHint(hint, QFont::PreferMatch);
  if (spec.Face.isEmpty() || spec.Face.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0) {
    // No face, or the platform's own: the default family of the right kind.
    font.setFamily(hint == QFont::TypeWriter ? QStringLiteral("monospace")
                   : hint == QFont::Serif    ? QStringLiteral("serif")
                                             : QStringLiteral("sans-serif"));
  }
  font.setPixelSize(std::max(1, pixelSize));
  // A weight of 0 means the default and becomes 400, the normal weight. Other values are clamped
  // to the range that QFont takes.
  font.setWeight(QFont::Weight(std::clamp(spec.Weight == 0 ? 400 : spec.Weight, 1, 1000)));
  font.setItalic(spec.Italic);
  font.setUnderline(spec.Underline);
  font.setStrikeOut(spec.StrikeOut);
  font.setFixedPitch(hint == QFont::TypeWriter);
  font.setKerning(false);
  return font;
}

}  // namespace

// The painter may be null; nothing is then saved and FHaveFonts is false. Otherwise its state is
// saved here and restored by the destructor, so the painter must outlive the player, and saves
// made on it in between must be balanced.
TGdiPlayer::TGdiPlayer(const TPlaySetup& setup)
    : FPainter(setup.Painter),
      FDeviceToDest(setup.DeviceToDest),
      FBaseClip(setup.BaseClip),
      FBaseBounds(setup.BaseClip ? setup.BaseClip->Bounds() : TRect{0, 0, 0, 0}),
      FPxPerMmX(setup.PxPerMmX),
      FPxPerMmY(setup.PxPerMmY),
      // Fonts need the application's font database; without one, text is left out.
      FHaveFonts(setup.Painter && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
  FState.MapMode = setup.MapMode;
  FState.WindowOrg = setup.WindowOrg;
  FState.WindowExt = setup.WindowExt;
  FState.ViewportOrg = setup.ViewportOrg;
  FState.ViewportExt = setup.ViewportExt;
  FState.Font.Face = QStringLiteral("System");
  if (FPainter) {
    FPainter->save();
    FPainter->setRenderHint(QPainter::Antialiasing, false);
    FPainter->setRenderHint(QPainter::TextAntialiasing, true);
  }
}

TGdiPlayer::~TGdiPlayer() {
  if (FPainter) FPainter->restore();
}

// ---- Mapping ----

const QTransform& TGdiPlayer::LogicalToDevice() {
  // Built on first use after a mapping change and then reused by the drawing calls. The reference
  // points at the cached member, so its value changes once the mapping is changed and this is
  // called again.
  if (FMappingValid) return FLogicalToDevice;
  const TDcState& s = FState;
  double sx = 1, sy = 1;
  // Metric modes have y pointing up, hence the negative vertical scale. In MM_LOMETRIC at 4 pixels
  // per millimetre, 100 units are 10 mm: 40 pixels to the right, or 40 pixels upwards.
  auto metric = [&](double mmPerUnit) {
    sx = FPxPerMmX * mmPerUnit;
    sy = -FPxPerMmY * mmPerUnit;
  };
  switch (s.MapMode) {
    case MM_LOMETRIC:
      metric(0.1);
      break;
    case MM_HIMETRIC:
      metric(0.01);
      break;
    case MM_LOENGLISH:
      metric(0.254);
      break;
    case MM_HIENGLISH:
      metric(0.0254);
      break;
    case MM_TWIPS:
      metric(25.4 / 1440);
      break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
      // Both divisors are window extents, and SetWindowExt refuses zero ones. Extents may be
      // negative, which flips the axis. In MM_ISOTROPIC, scales of 2 and -3 become 2 and -2.
      sx = s.ViewportExt.width() / s.WindowExt.width();
      sy = s.ViewportExt.height() / s.WindowExt.height();
      if (s.MapMode == MM_ISOTROPIC) {
        // Equal units on both axes: the larger scale gives way, keeping its direction.
        const double m = std::min(std::abs(sx), std::abs(sy));
        sx = std::copysign(m, sx);
        sy = std::copysign(m, sy);
      }
      break;
    default:
      break;
  }
  // The window origin lands on the viewport origin. With a scale of 2, a window origin of 100 and
  // a viewport origin of 0, x = 100 maps to 0 and x = 150 to 100. In MM_TEXT the scale stays 1 and
  // the extents are ignored, but both origins still apply.
  const QTransform page(sx, 0, 0, sy, s.ViewportOrg.x() - s.WindowOrg.x() * sx,
                        s.ViewportOrg.y() - s.WindowOrg.y() * sy);
  // Qt multiplies points from the left, so the world transform acts first and the page mapping
  // second.
  FLogicalToDevice = s.World * page;
  FMappingValid = true;
  return FLogicalToDevice;
}

QTransform TGdiPlayer::LogicalToDest() {
  return LogicalToDevice() * FDeviceToDest;
}

void TGdiPlayer::SetMapMode(int mode) {
  if (mode < MM_TEXT || mode > MM_ANISOTROPIC || mode == FState.MapMode) return;
  FState.MapMode = mode;
  MappingChanged();
}

void TGdiPlayer::SetWindowOrg(QPointF p) {
  FState.WindowOrg = p;
  MappingChanged();
}

void TGdiPlayer::SetWindowExt(QSizeF s) {
  // A zero extent would divide by zero; the platform refuses it, and so do we.
  if (s.width() == 0 || s.height() == 0) return;
  FState.WindowExt = s;
  MappingChanged();
}

void TGdiPlayer::SetViewportOrg(QPointF p) {
  FState.ViewportOrg = p;
  MappingChanged();
}

void TGdiPlayer::SetViewportExt(QSizeF s) {
  if (s.width() == 0 || s.height() == 0) return;
  FState.ViewportExt = s;
  MappingChanged();
}

void TGdiPlayer::OffsetWindowOrg(QPointF d) {
  SetWindowOrg(FState.WindowOrg + d);
}

void TGdiPlayer::OffsetViewportOrg(QPointF d) {
  SetViewportOrg(FState.ViewportOrg + d);
}

void TGdiPlayer::ScaleWindowExt(int32_t xNum, int32_t xDen, int32_t yNum, int32_t yDen) {
  if (xDen == 0 || yDen == 0) return;
  // The extents are floating point, so multiplying before dividing cannot overflow an integer. A
  // zero numerator gives a zero extent, which SetWindowExt ignores.
  SetWindowExt({FState.WindowExt.width() * xNum / xDen, FState.WindowExt.height() * yNum / yDen});
}

void TGdiPlayer::ScaleViewportExt(int32_t xNum, int32_t xDen, int32_t yNum, int32_t yDen) {
  if (xDen == 0 || yDen == 0) return;
  SetViewportExt(
      {FState.ViewportExt.width() * xNum / xDen, FState.ViewportExt.height() * yNum / yDen});
}

void TGdiPlayer::SetWorldTransform(const QTransform& t) {
  // A transform that is not finite or flattens everything to a line is refused, as the
  // platform refuses it.
  if (!Finite(t) || !(std::abs(t.determinant()) > 1e-12)) return;
  FState.World = t;
  MappingChanged();
}

// Left multiplication applies `t` to a point before the current world transform, right
// multiplication after it. Both products go through SetWorldTransform, so a product that is
// degenerate leaves the old transform in force, and an unknown mode changes nothing.
void TGdiPlayer::ModifyWorldTransform(const QTransform& t, uint32_t mode) {
  switch (mode) {
    case MWT_IDENTITY:
      FState.World.reset();
      MappingChanged();
      break;
    case MWT_LEFTMULTIPLY:
      SetWorldTransform(t * FState.World);
      break;
    case MWT_RIGHTMULTIPLY:
      SetWorldTransform(FState.World * t);
      break;
    case MWT_SET:
      SetWorldTransform(t);
      break;
    default:
      break;
  }
}

void TGdiPlayer::SetMiterLimit(double limit) {
  if (std::isfinite(limit) && limit >= 1) FState.MiterLimit = std::min(limit, 1e6);
}

// ---- Saved states ----

void TGdiPlayer::SaveDC() {
  if (FSaved.size() < kMaxSavedStates) FSaved.push_back(FState);
}

// A negative number counts back from the newest state and a positive one is a 1-based position
// from the oldest. With three saved states, -1 restores the third and keeps two; 1 restores the
// first and keeps none. The restored state and those above it leave the stack. Zero and numbers
// outside the stack change nothing.
void TGdiPlayer::RestoreDC(int32_t which) {
  size_t keep;
  if (which < 0) {
    // Widened before negating, since the lowest 32-bit value has no positive counterpart.
    const uint64_t back = uint64_t(-int64_t(which));
    if (back > FSaved.size()) return;
    keep = FSaved.size() - size_t(back);
  } else if (which > 0) {
    if (uint64_t(which) > FSaved.size()) return;
    keep = size_t(which) - 1;
  } else {
    return;
  }
  FState = std::move(FSaved[keep]);
  FSaved.resize(keep);
  // The restored state brings its own mapping and clip, so both caches have to be dropped.
  MappingChanged();
  FClipApplied = false;
}

// ---- Objects ----

void TGdiPlayer::SelectObject(const TGdiObject& object) {
  if (const auto* pen = std::get_if<TPenSpec>(&object)) {
    FState.Pen = *pen;
  } else if (const auto* brush = std::get_if<TBrushSpec>(&object)) {
    FState.Brush = *brush;
  } else if (const auto* font = std::get_if<TFontSpec>(&object)) {
    FState.Font = *font;
  } else if (const auto* palette = std::get_if<TPaletteSpec>(&object)) {
    FState.Palette = *palette;
  } else if (const auto* region = std::get_if<TRegionSpec>(&object)) {
    SelectClipRegion(region, RGN_COPY);
  }
}

const std::vector<QRgb>& TGdiPlayer::Palette() const {
  static const std::vector<QRgb> kNone;
  return FState.Palette.Colors ? *FState.Palette.Colors : kNone;
}

// ---- Drawing steps ----

void TGdiPlayer::Measure(const QRectF& deviceRect) {
  // Rectangles beyond the limit are left out, so that one wild record cannot blow up the measured
  // size. A rectangle with neither width nor height is null to Qt and adds nothing.
  if (!WithinLimit(deviceRect)) return;
  FBounds = FBounds.isNull() ? deviceRect : FBounds.united(deviceRect);
}

// Decides whether a drawing can show and, if so, readies the painter. `destBounds` is in
// destination pixels and must cover everything to be drawn, pen width included, or visible parts
// are lost. Composition, opacity and background mode are reset here, so callers set their own
// afterwards. After a false return the caller must not paint, because the transform and clip may
// be those of an earlier drawing.
bool TGdiPlayer::Prepare(const QTransform& transform, const QRectF& destBounds) {
  if (FMuted || !WithinLimit(destBounds) || !Finite(transform)) return false;
  if (!Overlaps(destBounds, FBaseBounds)) return false;
  const TRegion& clip = CurrentClip();
  if (clip.IsEmpty() || !Overlaps(destBounds, clip.Bounds())) return false;
  if (!FClipApplied) {
    // The clip region is in destination pixels, so it must be set without a transform. It stays on
    // the painter for later drawings until FClipApplied is cleared.
    FPainter->resetTransform();
    FPainter->setClipRegion(ToQRegion(clip));
    FClipApplied = true;
  }
  FPainter->setTransform(transform);
  FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  FPainter->setOpacity(1.0);
  FPainter->setBackgroundMode(Qt::TransparentMode);
  return true;
}

// Sets the painter's composition for the pen and brush raster operation; returns false
// when nothing is to be drawn. R2_BLACK and R2_WHITE change the colour instead.
bool TGdiPlayer::SetUpRop2(QColor& color) {
  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
  switch (FState.Rop2) {
    case R2_NOP:
      return false;
    case R2_BLACK:
      color = Qt::black;
      break;
    case R2_WHITE:
      color = Qt::white;
      break;
    case R2_NOTMERGEPEN:
      mode = QPainter::RasterOp_NotSourceAndNotDestination;
      break;
    case R2_MASKNOTPEN:
      mode = QPainter::RasterOp_NotSourceAndDestination;
      break;
    case R2_NOTCOPYPEN:
      mode = QPainter::RasterOp_NotSource;
      break;
    case R2_MASKPENNOT:
      mode = QPainter::RasterOp_SourceAndNotDestination;
      break;
    case R2_NOT:
      mode = QPainter::RasterOp_NotDestination;
      break;
    case R2_XORPEN:
      mode = QPainter::RasterOp_SourceXorDestination;
      break;
    case R2_NOTMASKPEN:
      mode = QPainter::RasterOp_NotSourceOrNotDestination;
      break;
    case R2_MASKPEN:
      mode = QPainter::RasterOp_SourceAndDestination;
      break;
    case R2_NOTXORPEN:
      mode = QPainter::RasterOp_NotSourceXorDestination;
      break;
    case R2_MERGENOTPEN:
      mode = QPainter::RasterOp_NotSourceOrDestination;
      break;
    case R2_MERGEPENNOT:
      mode = QPainter::RasterOp_SourceOrNotDestination;
      break;
    case R2_MERGEPEN:
      mode = QPainter::RasterOp_SourceOrDestination;
      break;
    // Codes without a case, the plain copy among them, draw source-over.
    default:
      break;
  }
  FPainter->setCompositionMode(mode);
  return true;
}

// `scale` takes the pen's logical units to the painter's; `pixelsPerUnit` takes the
// painter's units to pixels.
QPen TGdiPlayer::MakePen(const TPenSpec& spec, double scale, double pixelsPerUnit) const {
  uint32_t style = spec.Style & PS_STYLE_MASK;
  if (style == PS_NULL) return QPen(Qt::NoPen);
  // A negative width counts as its size.
  const double width = std::abs(spec.Width) * scale;
  // Such a pen is one pixel wide at any scale: a pen of zero width, written as !(width > 0) so
  // that NaN counts too, or an extended pen without PS_GEOMETRIC, whatever width it records.
  const bool cosmetic = !(width > 0) || (spec.Extended && !(spec.Style & PS_GEOMETRIC));
  // Plain pens wider than one unit draw solid lines whatever their style, unless they
  // record an end cap or a join: only geometric pens have those, and their writer meant
  // the dashes as well.
  const bool capsOrJoins = (spec.Style & (PS_ENDCAP_MASK | PS_JOIN_MASK)) != 0;
  if (!spec.Extended && !capsOrJoins && std::abs(spec.Width) > 1 && style != PS_INSIDEFRAME)
    style = PS_SOLID;
  QPen pen(spec.Color);
  if (cosmetic) {
    pen.setCosmetic(true);
    pen.setWidth(0);
  } else {
    pen.setWidthF(std::min(width, kMaxPenWidth - 1));
  }
  switch (spec.Style & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE:
      pen.setCapStyle(Qt::SquareCap);
      break;
    case PS_ENDCAP_FLAT:
      pen.setCapStyle(Qt::FlatCap);
      break;
    default:
      // Round caps on a one-pixel pen would lengthen its dashes and eat into the gaps.
      pen.setCapStyle(cosmetic ? Qt::FlatCap : Qt::RoundCap);
      break;
  }
  switch (spec.Style & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL:
      pen.setJoinStyle(Qt::BevelJoin);
      break;
    case PS_JOIN_MITER:
      // A mitre longer than the limit becomes a bevel; the painter's SVG mitre does that
      // and measures its limit as the metafile does.
      pen.setJoinStyle(Qt::SvgMiterJoin);
      pen.setMiterLimit(FState.MiterLimit);
      break;
    default:
      pen.setJoinStyle(Qt::RoundJoin);
      break;
  }
  if (style == PS_USERSTYLE) {
    if (!spec.Dashes.empty()) {
      // The painter takes dashes in pen widths, a pixel for a cosmetic pen. An odd count
      // runs through the entries twice, dashes and gaps changing places the second time.
      const double unit =
          cosmetic ? (spec.Style & PS_GEOMETRIC ? scale * pixelsPerUnit : ScaleOf(FDeviceToDest))
                   : 1 / std::abs(spec.Width);
      QList<qreal> pattern;
      double total = 0;
      // The entries {4, 2, 1} become 4 2 1 4 2 1, giving an even count as Qt requires.
      for (int pass = 0; pass < (spec.Dashes.size() % 2 ? 2 : 1); ++pass)
        for (const double entry : spec.Dashes) {
          // Qt takes no empty dash; a tiny one draws what an empty one does.
          pattern.append(std::clamp(entry * unit, 1e-3, 1e6));
          total += pattern.back();
        }
      // Dashes far below a pixel would only blur into a line, at great cost.
      const double penPixels = cosmetic ? 1 : width * pixelsPerUnit;
      // `total` is in pen widths, so it is turned into pixels before the comparison. If the whole
      // pattern is shorter than a pixel, the pen stays solid.
      if (std::isfinite(total) && total * penPixels >= 1) pen.setDashPattern(pattern);
    }
  } else if (cosmetic) {
    // One-pixel pens use the platform's dash lengths in pixels.
    switch (style) {
      case PS_DASH:
        pen.setDashPattern({18, 6});
        break;
      case PS_DOT:
        pen.setDashPattern({3, 3});
        break;
      case PS_DASHDOT:
        pen.setDashPattern({9, 6, 3, 6});
        break;
      case PS_DASHDOTDOT:
        pen.setDashPattern({9, 3, 3, 3, 3, 3});
        break;
      case PS_ALTERNATE:
        pen.setDashPattern({1, 1});
        break;
      default:
        break;
    }
  } else {
    switch (style) {
      case PS_DASH:
        // Qt's named styles measure their dashes in pen widths, so they grow with the pen.
        pen.setStyle(Qt::DashLine);
        break;
      case PS_DOT:
        pen.setStyle(Qt::DotLine);
        break;
      case PS_DASHDOT:
        pen.setStyle(Qt::DashDotLine);
        break;
      case PS_DASHDOTDOT:
        pen.setStyle(Qt::DashDotDotLine);
        break;
      default:
        break;
    }
  }
  return pen;
}

// `transform` must be the one the painter holds while the brush is used. The region calls pass the
// identity because they paint without a transform. A hatch or style without a case, or a pattern
// brush without an image, gives a solid brush in the brush's colour.
QBrush TGdiPlayer::MakeBrush(const TBrushSpec& spec, const QTransform& transform) const {
  switch (spec.Style) {
    case BS_NULL:
      return QBrush(Qt::NoBrush);
    case BS_HATCHED: {
      Qt::BrushStyle style = Qt::SolidPattern;
      switch (spec.Hatch) {
        case HS_HORIZONTAL:
          style = Qt::HorPattern;
          break;
        case HS_VERTICAL:
          style = Qt::VerPattern;
          break;
        case HS_FDIAGONAL:
          style = Qt::FDiagPattern;
          break;
        case HS_BDIAGONAL:
          style = Qt::BDiagPattern;
          break;
        case HS_CROSS:
          style = Qt::CrossPattern;
          break;
        case HS_DIAGCROSS:
          style = Qt::DiagCrossPattern;
          break;
        default:
          break;
      }
      return QBrush(spec.Color, style);
    }
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT: {
      if (spec.Pattern.isNull()) return QBrush(spec.Color);
      QBrush brush(spec.Pattern);
      // Patterns lie on the device's pixel grid, not on the drawing's units.
      bool invertible = false;
      // The painter applies its transform to the brush as well, and the inverse cancels it. At a
      // scale of 3 the brush shrinks to a third and is enlarged back, so one pattern pixel covers
      // one destination pixel.
      const QTransform inverse = transform.inverted(&invertible);
      if (invertible) brush.setTransform(inverse);
      return brush;
    }
    default:
      return QBrush(spec.Color);
  }
}

// The common end of shapes and finished paths. `transform` takes the path to destination pixels,
// and `penScale` takes the pen's logical width to the units of the path: 1 for a logical path, the
// scale of the mapping for one in device units.
void TGdiPlayer::DrawPathWith(const QPainterPath& source, const QTransform& transform,
                              double penScale, bool fill, bool stroke) {
  QPainterPath path = source;
  QTransform t = transform;
  const bool hasPen = stroke && (FState.Pen.Style & PS_STYLE_MASK) != PS_NULL;
  const bool hasBrush = fill && FState.Brush.Style != BS_NULL;
  if (!hasPen && !hasBrush) return;
  // A pen of 40000 units under a scale of 0.05 is over the limit although it is 2000 pixels wide.
  // Mapping the path first and moving the scale into `penScale` gives the painter that 2000.
  if (hasPen && std::abs(FState.Pen.Width) * penScale >= kMaxPenWidth) {
    // The painter takes pen widths up to a limit; a file in fine units can pass it, so
    // such a pen strokes in painter pixels instead.
    path = t.map(path);
    penScale *= ScaleOf(t);
    t.reset();
  }
  path.setFillRule(FState.PolyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  // The control points enclose the curves, so their rectangle is a cheap outer bound.
  QRectF bounds = t.mapRect(path.controlPointRect());
  // A mitre reaches out as far as its limit lets it.
  const bool mitred = (FState.Pen.Style & PS_JOIN_MASK) == PS_JOIN_MITER;
  // The tip of a mitre lies up to half the limit times the pen width from its corner. With a width
  // of 10 pixels and a limit of 10 the bounds grow by 50, plus 2 for one-pixel pens and rounding.
  // Bounds that are too small would make Prepare drop a shape whose pen still shows.
  const double reach = mitred ? std::max(1.0, FState.MiterLimit / 2) : 1.0;
  const double grow = (hasPen ? std::abs(FState.Pen.Width) * penScale * ScaleOf(t) * reach : 0) + 2;
  bounds.adjust(-grow, -grow, grow, grow);
  if (!Prepare(t, bounds)) return;
  QColor penColor = FState.Pen.Color;
  if (!SetUpRop2(penColor)) return;
  QPen pen(Qt::NoPen);
  if (hasPen) {
    pen = MakePen(FState.Pen, penScale, ScaleOf(t));
    pen.setColor(penColor);
  }
  QBrush brush(Qt::NoBrush);
  if (hasBrush) {
    // Changed on a copy, so that the selected brush keeps its own colour for the next drawing.
    TBrushSpec spec = FState.Brush;
    if (FState.Rop2 == R2_BLACK || FState.Rop2 == R2_WHITE) spec.Color = penColor;
    brush = MakeBrush(spec, t);
  }
  // In opaque mode the gaps of dashes and hatches are painted with the background colour.
  if (FState.BkMode == OPAQUE) {
    FPainter->setBackgroundMode(Qt::OpaqueMode);
    FPainter->setBackground(FState.BkColor);
  }
  FPainter->setPen(pen);
  FPainter->setBrush(brush);
  FPainter->drawPath(path);
}

void TGdiPlayer::DrawDevicePath(const QPainterPath& device, bool fill, bool stroke) {
  // Path operations draw in device units; the pen keeps its logical width.
  DrawPathWith(device, FDeviceToDest, ScaleOf(LogicalToDevice()), fill, stroke);
}

// Routes each logical shape to one of three ends. Inside a path bracket it is only collected, even
// while measuring; the path is measured once it is filled or stroked. When measuring, the bounds
// ignore the pen width. `fill` also tells AddToPath that the figure is closed.
void TGdiPlayer::Shape(const QPainterPath& logical, bool fill, bool stroke) {
  if (FInPath) {
    AddToPath(logical, fill);
    return;
  }
  if (!Drawing()) {
    Measure(LogicalToDevice().mapRect(logical.controlPointRect()));
    return;
  }
  DrawPathWith(logical, LogicalToDest(), 1.0, fill, stroke);
}

void TGdiPlayer::AddToPath(const QPainterPath& logical, bool closed) {
  // Points are mapped as they are added, so a mapping change later in the bracket does not move
  // what is already in the path.
  FPath.addPath(LogicalToDevice().map(logical));
  if (closed) FPath.closeSubpath();
  // The shape is a figure of its own; a following LineTo has to begin a new one at the current
  // position.
  FFigureOpen = false;
}

// Starts a figure at the current position when none is open. MoveTo itself adds nothing to the
// path, so a run of moves leaves no empty figures, while successive LineTo calls extend the same
// figure.
void TGdiPlayer::ContinueFigure() {
  if (FFigureOpen) return;
  FPath.moveTo(LogicalToDevice().map(FState.Position));
  FFigureOpen = true;
}

// ---- Lines and shapes ----

void TGdiPlayer::MoveTo(QPointF p) {
  FState.Position = p;
  FFigureOpen = false;
}

void TGdiPlayer::LineTo(QPointF p) {
  PolylineTo(QPolygonF{p});
}

void TGdiPlayer::Polyline(const QPolygonF& points) {
  if (points.size() < 2) return;
  QPainterPath path;
  path.addPolygon(points);
  Shape(path, false, true);
}

void TGdiPlayer::PolylineTo(const QPolygonF& points) {
  if (points.isEmpty()) return;
  if (FInPath) {
    ContinueFigure();
    const QTransform& t = LogicalToDevice();
    for (const QPointF& p : points) FPath.lineTo(t.map(p));
  } else {
    QPainterPath path(FState.Position);
    for (const QPointF& p : points) path.lineTo(p);
    Shape(path, false, true);
  }
  // The position stays in logical units, also inside a path, and is mapped again with whatever
  // mapping is in force when it is next used.
  FState.Position = points.back();
}

void TGdiPlayer::PolyBezier(const QPolygonF& points) {
  // One start point and three more for each curve: 4, 7, 10 and so on. Any other count draws
  // nothing. PolyBezierTo starts at the current position and so takes 3, 6, 9.
  if (points.size() < 4 || (points.size() - 1) % 3 != 0) return;
  QPainterPath path(points[0]);
  for (qsizetype i = 1; i + 2 < points.size(); i += 3)
    path.cubicTo(points[i], points[i + 1], points[i + 2]);
  Shape(path, false, true);
}

void TGdiPlayer::PolyBezierTo(const QPolygonF& points) {
  if (points.isEmpty() || points.size() % 3 != 0) return;
  if (FInPath) {
    ContinueFigure();
    const QTransform& t = LogicalToDevice();
    for (qsizetype i = 0; i + 2 < points.size(); i += 3)
      FPath.cubicTo(t.map(points[i]), t.map(points[i + 1]), t.map(points[i + 2]));
  } else {
    QPainterPath path(FState.Position);
    for (qsizetype i = 0; i + 2 < points.size(); i += 3)
      path.cubicTo(points[i], points[i + 1], points[i + 2]);
    Shape(path, false, true);
  }
  FState.Position = points.back();
}

// Works in two passes: the first checks the whole type list, so that a fault near the end leaves
// neither a partial drawing nor a changed position; the second builds the path.
void TGdiPlayer::PolyDraw(const QPolygonF& points, const std::vector<uint8_t>& types) {
  if (points.isEmpty() || size_t(points.size()) != types.size()) return;
  // The platform draws nothing when a Bézier lacks its three points.
  for (size_t i = 0; i < types.size(); ++i) {
    const uint8_t kind = types[i] & ~PT_CLOSEFIGURE;
    if (kind == PT_BEZIERTO) {
      if (i + 2 >= types.size() || (types[i + 1] & ~PT_CLOSEFIGURE) != PT_BEZIERTO ||
          (types[i + 2] & ~PT_CLOSEFIGURE) != PT_BEZIERTO)
        return;
      // With the loop's own step this passes the three points of the curve. The second pass
      // advances the same way.
      i += 2;
    } else if (kind != PT_MOVETO && kind != PT_LINETO) {
      return;
    }
  }
  QPainterPath path(FState.Position);
  QPointF figureStart = FState.Position;
  for (size_t i = 0; i < types.size(); ++i) {
    const uint8_t kind = types[i] & ~PT_CLOSEFIGURE;
    if (kind == PT_MOVETO) {
      path.moveTo(points[qsizetype(i)]);
      figureStart = points[qsizetype(i)];
    } else if (kind == PT_LINETO) {
      path.lineTo(points[qsizetype(i)]);
    } else {
      const qsizetype at = qsizetype(i);
      path.cubicTo(points[at], points[at + 1], points[at + 2]);
      i += 2;
    }
    // After a curve, `i` stands on its last point, so the closing flag counts there and not on the
    // first two points.
    if (types[i] & PT_CLOSEFIGURE) {
      path.closeSubpath();
      // Closing leaves the pen at the start of the figure, and what follows continues from there
      // as a new figure.
      path.moveTo(figureStart);
    }
  }
  if (FInPath) {
    FPath.addPath(LogicalToDevice().map(path));
    FFigureOpen = true;
  } else {
    Shape(path, false, true);
  }
  FState.Position = points.back();
}

void TGdiPlayer::Polygon(const QPolygonF& points) {
  if (points.size() < 2) return;
  QPainterPath path;
  path.addPolygon(points);
  path.closeSubpath();
  Shape(path, true, true);
}

// The polygons go into a single path, so the fill rule works across all of them: with the
// alternate rule, one polygon inside another cuts a hole. Those with fewer than two points are
// skipped.
void TGdiPlayer::PolyPolygon(const std::vector<QPolygonF>& polygons) {
  QPainterPath path;
  for (const QPolygonF& p : polygons) {
    if (p.size() < 2) continue;
    path.addPolygon(p);
    path.closeSubpath();
  }
  if (path.isEmpty()) return;
  Shape(path, true, true);
}

void TGdiPlayer::PolyPolyline(const std::vector<QPolygonF>& lines) {
  QPainterPath path;
  for (const QPolygonF& p : lines)
    if (p.size() >= 2) path.addPolygon(p);
  if (path.isEmpty()) return;
  Shape(path, false, true);
}

namespace {

// A frame-inside pen draws its whole width within the shape's box.
QRectF InsideFrame(QRectF box, const TPenSpec& pen) {
  box = box.normalized();
  const double width = std::abs(pen.Width);
  if ((pen.Style & PS_STYLE_MASK) == PS_INSIDEFRAME && width > 1) {
    // A box 100 wide with a pen of 10 shrinks by 5 on each side, so the pen's outer edge falls on
    // the box. The inset stops at half of the smaller side, which keeps the box from turning
    // inside out.
    const double h = std::min({width / 2, box.width() / 2, box.height() / 2});
    box.adjust(h, h, -h, -h);
  }
  return box;
}

}  // namespace

void TGdiPlayer::Rectangle(QRectF box) {
  box = InsideFrame(box, FState.Pen);
  QPainterPath path;
  path.addRect(box);
  Shape(path, true, true);
}

void TGdiPlayer::RoundRect(QRectF box, QSizeF corner) {
  box = InsideFrame(box, FState.Pen);
  // `corner` is the full size of the corner ellipse: 20 by 10 gives radii of 10 and 5. Radii stop
  // at half the box, where opposite corners meet.
  const double rx = std::min(std::abs(corner.width()) / 2, box.width() / 2);
  const double ry = std::min(std::abs(corner.height()) / 2, box.height() / 2);
  QPainterPath path;
  path.addRoundedRect(box, rx, ry);
  Shape(path, true, true);
}

void TGdiPlayer::Ellipse(QRectF box) {
  box = InsideFrame(box, FState.Pen);
  QPainterPath path;
  path.addEllipse(box);
  Shape(path, true, true);
}

void TGdiPlayer::Arc(TArcKind kind, QRectF box, QPointF start, QPointF end) {
  box = InsideFrame(box, FState.Pen);
  if (box.width() <= 0 || box.height() <= 0) return;
  const double a = ArcAngle(box, start), b = ArcAngle(box, end);
  // The direction holds on the device: a mapping that flips an axis turns it round.
  bool ccw = FState.ArcDirection != AD_CLOCKWISE;
  if (LogicalToDevice().determinant() < 0) ccw = !ccw;
  // From 90 to 0 degrees, counter-clockwise gives 270. Clockwise is the opposite way from b to a
  // with its sign turned: -90.
  const double sweep = ccw ? SweepCcw(a, b) : -SweepCcw(b, a);
  QPainterPath path;
  switch (kind) {
    case akArc:
      path.arcMoveTo(box, a);
      path.arcTo(box, a, sweep);
      Shape(path, false, true);
      break;
    case akArcTo: {
      // A scratch path that serves only to find where the arc begins, so that the line from the
      // current position can run to that point.
      QPainterPath arc;
      arc.arcMoveTo(box, a);
      path.moveTo(FState.Position);
      path.lineTo(arc.currentPosition());
      path.arcTo(box, a, sweep);
      const QPointF last = path.currentPosition();
      if (FInPath) {
        ContinueFigure();
        // connectPath continues the open figure, where addPath would start a separate one and
        // break the outline for filling.
        FPath.connectPath(LogicalToDevice().map(path));
      } else {
        Shape(path, false, true);
      }
      FState.Position = last;
      break;
    }
    case akChord:
      path.arcMoveTo(box, a);
      path.arcTo(box, a, sweep);
      path.closeSubpath();
      Shape(path, true, true);
      break;
    case akPie:
      path.moveTo(box.center());
      // arcTo first draws a line from the centre to the start of the arc, and closing the figure
      // draws the other radius back.
      path.arcTo(box, a, sweep);
      path.closeSubpath();
      Shape(path, true, true);
      break;
  }
}

void TGdiPlayer::AngleArc(QPointF centre, double radius, double startDeg, double sweepDeg) {
  if (!(radius > 0) || !std::isfinite(startDeg) || !std::isfinite(sweepDeg)) return;
  const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
  // Angles are counter-clockwise as seen on the device. Where the mapping flips an axis, Qt's arc
  // in logical units would run the other way, so both angles change sign.
  const double sign = LogicalToDevice().determinant() < 0 ? -1 : 1;
  // More than a few turns draw nothing new.
  sweepDeg = std::clamp(sweepDeg, -720.0, 720.0);
  QPainterPath arc;
  arc.arcMoveTo(box, sign * startDeg);
  QPainterPath path(FState.Position);
  path.lineTo(arc.currentPosition());
  path.arcTo(box, sign * startDeg, sign * sweepDeg);
  const QPointF last = path.currentPosition();
  if (FInPath) {
    ContinueFigure();
    FPath.connectPath(LogicalToDevice().map(path));
  } else {
    Shape(path, false, true);
  }
  FState.Position = last;
}

// Fills a path given in device units, with the colour as passed and without regard to the pen,
// brush or raster operation. It draws even while FMuted is set, by lifting the flag for this one
// fill and putting it back. Antialiasing is switched off again because the other shapes are drawn
// without it.
void TGdiPlayer::FillDevicePath(const QPainterPath& device, QColor color, bool antialias) {
  if (FInPath || device.isEmpty()) return;
  if (!Drawing()) {
    Measure(device.controlPointRect());
    return;
  }
  const bool muted = FMuted;
  FMuted = false;
  if (Prepare(FDeviceToDest, FDeviceToDest.mapRect(device.controlPointRect()))) {
    FPainter->setRenderHint(QPainter::Antialiasing, antialias);
    FPainter->setPen(Qt::NoPen);
    FPainter->setBrush(color);
    FPainter->drawPath(device);
    FPainter->setRenderHint(QPainter::Antialiasing, false);
  }
  FMuted = muted;
}

void TGdiPlayer::SetPixel(QPointF p, QColor color) {
  const QPointF d = LogicalToDevice().map(p);
  // The pixel is chosen on the device: 3.7 falls into the one from 3 to 4. That square is then
  // scaled like the rest of the picture, so it can cover several destination pixels.
  const QRectF pixel(std::floor(d.x()), std::floor(d.y()), 1, 1);
  if (!Drawing()) {
    Measure(pixel);
    return;
  }
  if (FInPath || !Prepare(FDeviceToDest, FDeviceToDest.mapRect(pixel))) return;
  FPainter->fillRect(pixel, color);
}

// ---- Text ----

void TGdiPlayer::Text(QPointF ref, const QString& text, const std::vector<double>& dx,
                      uint32_t options, const std::optional<QRectF>& rect) {
  const TFontSpec& font = FState.Font;
  const bool updateCp = FState.TextAlign & TA_UPDATECP;
  const QPointF origin = updateCp ? FState.Position : ref;
  const QTransform l2d = LogicalToDevice();
  const QPointF devRef = l2d.map(origin);
  if (!Drawing()) {
    // Without fonts, a box of about the text's size.
    const double h = font.Height != 0 ? std::abs(font.Height) : 16;
    // The guess is 0.6 of the height per character, and one height above and below the reference
    // point because the alignment is not considered. Ten characters of height 20 give a box of 120
    // by 40.
    Measure(l2d.mapRect(QRectF(origin.x(), origin.y() - h, 0.6 * h * double(text.size()), 2 * h)));
    if (rect) Measure(l2d.mapRect(*rect));
    return;
  }
  if (FInPath && !FHaveFonts) return;
  // Handled before the test for empty text, since a record may carry a rectangle to fill and no
  // characters.
  if (!FInPath && rect && (options & ETO_OPAQUE)) {
    const QTransform t = LogicalToDest();
    const QRectF r = rect->normalized();
    if (Prepare(t, t.mapRect(r))) FPainter->fillRect(r, FState.BkColor);
  }
  // Glyph indices are numbers within one particular font and not characters, so such text is left
  // out.
  if (text.isEmpty() || (options & ETO_GLYPH_INDEX) || !FHaveFonts) return;

  // The glyphs stand upright whatever way the mapping turns the axes, and turn by the
  // font's escapement.
  const QTransform lin(l2d.m11(), l2d.m12(), l2d.m21(), l2d.m22(), 0, 0);
  // A mapping that only scales, say by 2 and -3, becomes 2 and 3. One that turns and also mirrors
  // gets a vertical flip in front, which makes the determinant positive again. Without this, text
  // under a metric mapping would stand on its head.
  QTransform upright = lin;
  if (lin.m12() == 0 && lin.m21() == 0)
    upright = QTransform::fromScale(std::abs(lin.m11()), std::abs(lin.m22()));
  else if (lin.determinant() < 0)
    upright = QTransform::fromScale(1, -1) * lin;
  QTransform rotation;
  // Escapement is in tenths of a degree, counter-clockwise. Qt turns clockwise for positive angles
  // when y points down, hence the minus: 900 makes the text run upwards.
  rotation.rotate(-font.Escapement / 10.0);
  const QTransform toDevice =
      rotation * upright * QTransform::fromTranslate(devRef.x(), devRef.y());
  // A path is kept in device units, so the step to the destination is left out here and applied
  // when the path is drawn.
  const QTransform full = toDevice * (FInPath ? QTransform() : FDeviceToDest);
  // Lay the text out in units of painter pixels, so that the font is made at the size
  // it is seen at.
  const double k = std::hypot(full.m21(), full.m22());
  if (!(k > 1e-9) || !std::isfinite(k) || !Finite(full)) return;
  const QTransform paint = QTransform::fromScale(1 / k, 1 / k) * full;
  double em;
  if (font.Height < 0) {
    em = -font.Height * k;
  } else if (font.Height > 0) {
    // A positive height is that of the whole cell; take the character height from it.
    const double cell = font.Height * k;
    const QFontMetricsF probe(MakeFont(font, ClampRound(std::min(cell, 20000.0))));
    // If a font made at 20 pixels measures 24 in height, the size that fills a cell of 20 is 20 *
    // 20 / 24, about 16.7.
    em = probe.height() > 0 ? cell * cell / probe.height() : cell;
  } else {
    em = 13 * std::hypot(FDeviceToDest.m21(), FDeviceToDest.m22());
  }
  if (!(em >= 0.5)) return;
  QFont qfont = MakeFont(font, ClampRound(std::min(em, 20000.0)));
  if (font.Width > 0) {
    // Width asks for an average character width. With Width 6, k = 2 and a natural average of 10
    // pixels, the stretch is 120 percent.
    const double average = QFontMetricsF(qfont).averageCharWidth();
    if (average > 0)
      qfont.setStretch(std::clamp(ClampRound(100 * font.Width * k / average), 1, 4000));
  }
  const QFontMetricsF fm(qfont);
  const bool useDx = dx.size() >= size_t(text.size());
  double width = 0;
  if (useDx) {
    for (qsizetype i = 0; i < text.size(); ++i) width += dx[size_t(i)] * k;
  } else {
    width = fm.horizontalAdvance(text);
  }
  double x0 = 0;
  // TA_CENTER includes the bit of TA_RIGHT, so it is compared whole and tested first. TA_BASELINE
  // includes TA_BOTTOM in the same way.
  if ((FState.TextAlign & TA_CENTER) == TA_CENTER)
    x0 = -width / 2;
  else if (FState.TextAlign & TA_RIGHT)
    x0 = -width;
  // `base` is the distance from the reference point down to the baseline: the ascent when the
  // point is the top of the text, 0 when it is on the baseline, and minus the descent when it is
  // the bottom.
  double base = fm.ascent();
  if ((FState.TextAlign & TA_BASELINE) == TA_BASELINE)
    base = 0;
  else if (FState.TextAlign & TA_BOTTOM)
    base = -fm.descent();

  if (FInPath) {
    QPainterPath glyphs;
    glyphs.addText(QPointF(x0, base), qfont, text);
    FPath.addPath(paint.map(glyphs));
    FFigureOpen = false;
  } else {
    const QRectF cell(x0, base - fm.ascent(), width, fm.ascent() + fm.descent());
    // Glyphs such as slanted ones can reach outside their cell, so the bounds grow by one em on
    // each side before the visibility test.
    const double grow = em;
    if (Prepare(paint, paint.mapRect(cell).adjusted(-grow, -grow, grow, grow))) {
      if (rect && (options & ETO_CLIPPED)) {
        // The rectangle is in logical units, so the clip is set under the plain mapping, not under
        // the glyph transform, which may be turned or upright.
        FPainter->setTransform(LogicalToDest());
        FPainter->setClipRect(rect->normalized(), Qt::IntersectClip);
        FPainter->setTransform(paint);
        FClipApplied = false;  // the next drawing puts the plain clip back
      }
      if (FState.BkMode == OPAQUE) FPainter->fillRect(cell, FState.BkColor);
      FPainter->setFont(qfont);
      FPainter->setPen(FState.TextColor);
      // Glyphs squeezed far more along one axis than the other go in as outlines: the
      // glyph cache would hand them to a rasteriser that fails on them, and Qt 6.4 does
      // not survive that failure.
      const bool outlines = Squeezed(paint);
      if (outlines) FPainter->setRenderHint(QPainter::Antialiasing, true);
      auto run = [&](QPointF at, const QString& s) {
        if (outlines) {
          QPainterPath glyphs;
          glyphs.addText(at, qfont, s);
          FPainter->fillPath(glyphs, FState.TextColor);
        } else {
          FPainter->drawText(at, s);
        }
      };
      if (useDx) {
        // Each character at the place its advances give it, except that one with no advance
        // belongs to the glyph before it: a ligature ("fi" has its whole advance on the "f"),
        // a combining accent, or the second half of a surrogate pair. Such a group is drawn
        // as one run, so that the font joins it as the writer's font did.
        double x = x0;
        for (qsizetype i = 0; i < text.size();) {
          qsizetype n = 1;
          while (i + n < text.size() &&
                 (dx[size_t(i + n)] == 0 ||
                  (text[i + n].isLowSurrogate() && text[i + n - 1].isHighSurrogate())))
            ++n;
          run(QPointF(x, base), text.mid(i, n));
          // The advances of the whole group are added, because the second half of a surrogate pair
          // may carry one that is not zero.
          for (qsizetype j = 0; j < n; ++j) x += dx[size_t(i + j)] * k;
          i += n;
        }
      } else {
        run(QPointF(x0, base), text);
      }
      if (outlines) FPainter->setRenderHint(QPainter::Antialiasing, false);
    }
  }
  if (updateCp && (FState.TextAlign & TA_CENTER) != TA_CENTER) {
    // Left-aligned text leaves the position at its right end, right-aligned text at its left end,
    // and centred text does not move it.
    const double xEnd = (FState.TextAlign & TA_RIGHT) ? x0 : x0 + width;
    bool invertible = false;
    // `paint` leads to device units inside a path and to the destination otherwise, so the way
    // back to logical units must undo the same steps.
    const QTransform back = (FInPath ? l2d : l2d * FDeviceToDest).inverted(&invertible);
    if (invertible) FState.Position = back.map(paint.map(QPointF(xEnd, 0)));
  }
}

// ---- Bitmaps ----

namespace {

enum TBlitKind { bkSource, bkPattern, bkNothing };

// What a ternary raster operation does, reduced to the cases that occur in practice.
TBlitKind BlitKind(uint32_t rop, QPainter::CompositionMode& mode) {
  mode = QPainter::CompositionMode_SourceOver;
  switch ((rop >> 16) & 0xFF) {
    case 0xCC:  // SRCCOPY
      return bkSource;
    case 0xEE:  // SRCPAINT
      mode = QPainter::RasterOp_SourceOrDestination;
      return bkSource;
    case 0x88:  // SRCAND
      mode = QPainter::RasterOp_SourceAndDestination;
      return bkSource;
    case 0x66:  // SRCINVERT
      mode = QPainter::RasterOp_SourceXorDestination;
      return bkSource;
    case 0x44:  // SRCERASE
      mode = QPainter::RasterOp_SourceAndNotDestination;
      return bkSource;
    case 0x33:  // NOTSRCCOPY
      mode = QPainter::RasterOp_NotSource;
      return bkSource;
    case 0x11:  // NOTSRCERASE
      mode = QPainter::RasterOp_NotSourceAndNotDestination;
      return bkSource;
    case 0xBB:  // MERGEPAINT
      mode = QPainter::RasterOp_NotSourceOrDestination;
      return bkSource;
    case 0xAA:  // the destination as it is
      return bkNothing;
    case 0x00:  // BLACKNESS
    case 0xFF:  // WHITENESS
    case 0x55:  // DSTINVERT
    case 0xF0:  // PATCOPY
    case 0x5A:  // PATINVERT
    case 0x0F:  // the pattern inverted
      return bkPattern;
    default:
      return bkSource;
  }
}

}  // namespace

void TGdiPlayer::DrawImage(QRectF dest, QRectF src, const QImage& image,
                           QPainter::CompositionMode mode, double opacity) {
  const QRectF dn = dest.normalized(), sn = src.normalized();
  if (dn.width() <= 0 || dn.height() <= 0 || sn.width() <= 0 || sn.height() <= 0) return;
  // Opposite signs of the two extents mirror the picture.
  const bool mx = (dest.width() < 0) != (src.width() < 0);
  const bool my = (dest.height() < 0) != (src.height() < 0);
  const double kx = dn.width() / sn.width(), ky = dn.height() / sn.height();
  // Takes the source rectangle onto the destination one. For a source from 10 to 60 and a
  // destination from 100 to 200 the scale is 2 and the offset 100 - 20 = 80, so 10 lands on 100.
  // Mirrored, the offset is 200 + 20 = 220, so 10 lands on 200 and 60 on 100.
  const QTransform local(mx ? -kx : kx, 0, 0, my ? -ky : ky,
                         mx ? dn.right() + sn.left() * kx : dn.left() - sn.left() * kx,
                         my ? dn.bottom() + sn.top() * ky : dn.top() - sn.top() * ky);
  QTransform t = local * LogicalToDest();
  if (!Prepare(t, t.mapRect(sn))) return;
  // Qt's raster engine can write outside the device when it scales an image with a flip
  // and most of it lies off the device (found by fuzzing a WMF). A flip is drawn instead as
  // the mirrored image, turned back by the same flip of the source rectangle onto itself.
  const bool fx = t.type() <= QTransform::TxScale && t.m11() < 0;
  const bool fy = t.type() <= QTransform::TxScale && t.m22() < 0;
  // For an image 64 wide this sends x to 64 - x, so the source span 10 to 60 becomes 4 to 54 in
  // the mirrored image. Put in front of `t`, it cancels the negative scale.
  const QTransform flip(fx ? -1 : 1, 0, 0, fy ? -1 : 1, fx ? double(image.width()) : 0,
                        fy ? double(image.height()) : 0);
  const QImage* drawn = &image;
  QImage mirrored;
  if (fx || fy) {
    mirrored = image.mirrored(fx, fy);
    drawn = &mirrored;
    t = flip * t;
    FPainter->setTransform(t);
  }
  // Set here because Prepare has just reset both the composition and the opacity.
  FPainter->setCompositionMode(mode);
  FPainter->setOpacity(opacity);
  FPainter->setRenderHint(QPainter::SmoothPixmapTransform, FState.StretchMode == HALFTONE);
  const QRectF from = flip.mapRect(sn);  // sn itself when nothing flips
  FPainter->drawImage(from, *drawn, from);
}

void TGdiPlayer::DrawDib(QRectF dest, QRectF src, const TDib& dib, uint32_t rop) {
  if (FInPath) return;
  QPainter::CompositionMode mode;
  switch (BlitKind(rop, mode)) {
    case bkNothing:
      return;
    case bkPattern:
      PatBlt(dest, rop);
      return;
    case bkSource:
      break;
  }
  if (!Drawing()) {
    Measure(LogicalToDevice().mapRect(dest.normalized()));
    return;
  }
  // Decode only what shows.
  const QRectF bounds = LogicalToDest().mapRect(dest.normalized());
  // Prepare makes these tests again later, but by then the bitmap would already have been decoded.
  if (!WithinLimit(bounds) || !Overlaps(bounds, CurrentClip().Bounds())) return;
  DrawImage(dest, src, DecodeDib(dib), mode, 1.0);
}

void TGdiPlayer::AlphaBlend(QRectF dest, QRectF src, const TDib& dib, int constantAlpha,
                            bool perPixel) {
  if (FInPath) return;
  if (!Drawing()) {
    Measure(LogicalToDevice().mapRect(dest.normalized()));
    return;
  }
  const QRectF bounds = LogicalToDest().mapRect(dest.normalized());
  if (!WithinLimit(bounds) || !Overlaps(bounds, CurrentClip().Bounds())) return;
  // The constant alpha multiplies whatever alpha the pixels carry: 255 leaves them as they are and
  // 128 gives about half. `perPixel` has an effect on 32-bit bitmaps only.
  DrawImage(dest, src, DecodeDib(dib, perPixel), QPainter::CompositionMode_SourceOver,
            std::clamp(constantAlpha, 0, 255) / 255.0);
}

void TGdiPlayer::PatBlt(QRectF dest, uint32_t rop) {
  if (FInPath) return;
  const QRectF r = dest.normalized();
  if (!Drawing()) {
    Measure(LogicalToDevice().mapRect(r));
    return;
  }
  const QTransform t = LogicalToDest();
  if (!Prepare(t, t.mapRect(r))) return;
  QBrush brush = MakeBrush(FState.Brush, t);
  switch ((rop >> 16) & 0xFF) {
    case 0xAA:
      return;
    // Black and white replace the brush, so they paint even when the selected brush is a null one.
    case 0x00:
      brush = QBrush(Qt::black);
      break;
    case 0xFF:
      brush = QBrush(Qt::white);
      break;
    case 0x55:
      // The inversion ignores the source colour. The brush is still needed, as a null one would
      // end the call a few lines below.
      brush = QBrush(Qt::white);
      FPainter->setCompositionMode(QPainter::RasterOp_NotDestination);
      break;
    case 0x5A:
      FPainter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      break;
    case 0x0F:
      FPainter->setCompositionMode(QPainter::RasterOp_NotSource);
      break;
    default:
      break;
  }
  if (brush.style() == Qt::NoBrush) return;
  if (FState.BkMode == OPAQUE) {
    FPainter->setBackgroundMode(Qt::OpaqueMode);
    FPainter->setBackground(FState.BkColor);
  }
  FPainter->fillRect(r, brush);
}

// ---- Regions and clipping ----

TRect TGdiPlayer::ToDestRect(const QRectF& r) const {
  // Edges are rounded one by one, so rectangles that share an edge still share it afterwards, with
  // neither gap nor overlap: 10.4 to 20.6 becomes 10 to 21. One that rounds to no width or height
  // comes back as all zeros.
  const QRectF n = r.normalized();
  const int l = ClampRound(n.left()), t = ClampRound(n.top());
  const int rr = ClampRound(n.right()), b = ClampRound(n.bottom());
  if (rr <= l || b <= t) return {0, 0, 0, 0};
  return {l, t, rr, b};
}

// Maps the rectangles of the region one at a time and joins them. Under a turned mapping each one
// contributes its bounding box.
TRegion TGdiPlayer::RegionToDest(const TRegionSpec& region) {
  const QTransform t = region.DeviceUnits ? FDeviceToDest : LogicalToDest();
  std::vector<TRect> rects;
  rects.reserve(region.Rects.size());
  for (const TRect& r : region.Rects) rects.push_back(ToDestRect(t.mapRect(ToRectF(r))));
  return TRegion::FromRects(rects);
}

// The clip set by the records when there is one, else the base clip. A missing base clip means
// that nothing may be drawn, not that everything may.
const TRegion& TGdiPlayer::CurrentClip() const {
  if (FState.Clip) return *FState.Clip;
  return FBaseClip ? *FBaseClip : NoPixels();
}

void TGdiPlayer::SetClip(TRegion clip) {
  // Kept within the drawable area, so that drawing needs no intersection of its own.
  CombineRgn(clip, clip, FBaseClip ? *FBaseClip : NoPixels(), RGN_AND);
  // The region is shared as const, so saved states can hold it without a copy. A change must
  // install a new region and not alter this one.
  FState.Clip = std::make_shared<const TRegion>(std::move(clip));
  FClipApplied = false;
}

void TGdiPlayer::ResetClip() {
  FState.Clip.reset();
  FClipApplied = false;
}

void TGdiPlayer::Combine(const TRegion& region, int mode) {
  if (mode < RGN_AND || mode > RGN_COPY) return;
  TRegion combined = TRegion::MakeEmpty();
  // RGN_COPY takes its result from the first operand, so `region` is passed in that place; the
  // other modes combine it with the clip in force.
  CombineRgn(combined, mode == RGN_COPY ? region : CurrentClip(), region, mode);
  SetClip(std::move(combined));
}

// Puts a one-off clip on the painter, in destination pixels and with no transform left. Clearing
// FClipApplied makes the next Prepare put the regular clip back.
void TGdiPlayer::ClipPainterTo(const TRegion& area) {
  FPainter->resetTransform();
  FPainter->setClipRegion(ToQRegion(area));
  FClipApplied = false;
}

void TGdiPlayer::IntersectClipRect(QRectF r) {
  // Clipping has no effect on a measuring run, so the bounds cover what the records draw whether
  // or not it would be clipped.
  if (!Drawing()) return;
  Combine(TRegion::FromRect(ToDestRect(LogicalToDest().mapRect(r.normalized()))), RGN_AND);
}

void TGdiPlayer::ExcludeClipRect(QRectF r) {
  if (!Drawing()) return;
  Combine(TRegion::FromRect(ToDestRect(LogicalToDest().mapRect(r.normalized()))), RGN_DIFF);
}

void TGdiPlayer::SelectClipRegion(const TRegionSpec* region, int mode) {
  if (!Drawing()) return;
  if (!region) {
    // No region with RGN_COPY removes the clip and returns to the base one; with any other mode
    // the call does nothing.
    if (mode == RGN_COPY) ResetClip();
    return;
  }
  Combine(RegionToDest(*region), mode);
}

void TGdiPlayer::OffsetClipRgn(QPointF d) {
  if (!Drawing() || !FState.Clip) return;
  const QTransform t = LogicalToDest();
  // The difference of two mapped points leaves out the translation, so only the distance is
  // converted. SetClip then cuts the moved region to the base clip, and parts pushed outside are
  // gone even if a later call moves it back.
  const QPointF shift = t.map(d) - t.map(QPointF(0, 0));
  TRegion moved = FState.Clip->Clone();
  moved.Offset(ClampRound(shift.x()), ClampRound(shift.y()));
  SetClip(std::move(moved));
}

void TGdiPlayer::FillRegion(const TRegionSpec& region, const TBrushSpec& brush) {
  if (!Drawing()) {
    for (const TRect& r : region.Rects)
      Measure(region.DeviceUnits ? ToRectF(r) : LogicalToDevice().mapRect(ToRectF(r)));
    return;
  }
  if (FMuted) return;
  TRegion area = RegionToDest(region);
  CombineRgn(area, area, CurrentClip(), RGN_AND);
  if (area.IsEmpty() || brush.Style == BS_NULL) return;
  ClipPainterTo(area);
  FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  FPainter->setOpacity(1.0);
  FPainter->setBackgroundMode(FState.BkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
  FPainter->setBackground(FState.BkColor);
  // The clip gives the shape, so filling the bounding rectangle paints exactly the region. The
  // painter has no transform here, hence the identity for the brush.
  FPainter->fillRect(ToQRect(area.Bounds()), MakeBrush(brush, QTransform()));
}

void TGdiPlayer::FrameRegion(const TRegionSpec& region, const TBrushSpec& brush, QSizeF size) {
  if (!Drawing()) {
    FillRegion(region, brush);
    return;
  }
  if (FMuted) return;
  const QTransform t = LogicalToDest();
  // The frame's sides are scaled by the length of each mapped unit vector and are at least one
  // pixel, so a thin frame does not vanish when the picture is drawn small.
  const int w = std::max(1, std::abs(ClampRound(size.width() * std::hypot(t.m11(), t.m12()))));
  const int h = std::max(1, std::abs(ClampRound(size.height() * std::hypot(t.m21(), t.m22()))));
  const TRegion area = RegionToDest(region);
  // The frame is the part of the region within w, h of its outside: the region less what
  // stays inside it when moved by w or h in every direction.
  TRegion inner = area.Clone();
  for (const TPoint shift : {TPoint{w, 0}, TPoint{-w, 0}, TPoint{0, h}, TPoint{0, -h}}) {
    TRegion moved = area.Clone();
    moved.Offset(shift.X, shift.Y);
    CombineRgn(inner, inner, moved, RGN_AND);
  }
  TRegion frame = TRegion::MakeEmpty();
  CombineRgn(frame, area, inner, RGN_DIFF);
  // The clip comes in only after the frame is known; applied earlier, it would make a frame appear
  // along the edge of the clip.
  CombineRgn(frame, frame, CurrentClip(), RGN_AND);
  if (frame.IsEmpty() || brush.Style == BS_NULL) return;
  ClipPainterTo(frame);
  FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  FPainter->setOpacity(1.0);
  FPainter->fillRect(ToQRect(frame.Bounds()), MakeBrush(brush, QTransform()));
}

void TGdiPlayer::InvertRegion(const TRegionSpec& region) {
  if (!Drawing()) {
    // When measuring, only the rectangles count, so a default brush will do.
    FillRegion(region, TBrushSpec{});
    return;
  }
  if (FMuted) return;
  TRegion area = RegionToDest(region);
  CombineRgn(area, area, CurrentClip(), RGN_AND);
  if (area.IsEmpty()) return;
  ClipPainterTo(area);
  FPainter->setOpacity(1.0);
  FPainter->setCompositionMode(QPainter::RasterOp_NotDestination);
  // The operation inverts the destination and ignores the source, so the colour passed makes no
  // difference.
  FPainter->fillRect(ToQRect(area.Bounds()), Qt::white);
}

void TGdiPlayer::PaintRegion(const TRegionSpec& region) {
  FillRegion(region, FState.Brush);
}

// ---- Paths ----

void TGdiPlayer::BeginPath() {
  FPath = QPainterPath();
  FInPath = true;
  FFigureOpen = false;
}

// Keeps the collected path. It waits for a call that fills, strokes or clips with it, and those
// calls do nothing while the bracket is still open.
void TGdiPlayer::EndPath() {
  FInPath = false;
}

void TGdiPlayer::AbortPath() {
  FPath = QPainterPath();
  FInPath = false;
  FFigureOpen = false;
}

void TGdiPlayer::CloseFigure() {
  if (!FInPath) return;
  FPath.closeSubpath();
  FFigureOpen = false;
}

void TGdiPlayer::FillPath() {
  if (FInPath) return;
  if (Drawing())
    DrawDevicePath(FPath, true, false);
  else
    Measure(FPath.controlPointRect());
  // Using a path consumes it, also when it was only measured. A second fill or stroke needs a new
  // bracket.
  FPath = QPainterPath();
}

void TGdiPlayer::StrokePath() {
  if (FInPath) return;
  if (Drawing())
    DrawDevicePath(FPath, false, true);
  else
    Measure(FPath.controlPointRect());
  FPath = QPainterPath();
}

void TGdiPlayer::StrokeAndFillPath() {
  if (FInPath) return;
  if (Drawing())
    DrawDevicePath(FPath, true, true);
  else
    Measure(FPath.controlPointRect());
  FPath = QPainterPath();
}

void TGdiPlayer::SelectClipPath(int mode) {
  if (FInPath) return;
  if (Drawing()) {
    QPainterPath dest = FDeviceToDest.map(FPath);
    dest.setFillRule(FState.PolyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    // Cut the path to the drawable area first: making a region visits every row.
    TRegion region = TRegion::MakeEmpty();
    // A path that is empty or out of range leaves `region` empty; with RGN_COPY or RGN_AND nothing
    // drawn afterwards is visible.
    if (!dest.isEmpty() && WithinLimit(dest.controlPointRect())) {
      QPainterPath area;
      // The margin of one pixel puts the edges made by the cut just outside the drawable area.
      area.addRect(ToRectF(FBaseBounds).adjusted(-1, -1, 1, 1));
      dest = dest.intersected(area);
      const int fill = dest.fillRule() == Qt::WindingFill ? WINDING : ALTERNATE;
      std::vector<TPoint> points;
      for (const QPolygonF& polygon : dest.toFillPolygons()) {
        points.clear();
        // Each polygon becomes a region of its own under the path's fill rule, and the parts are
        // joined. The points are rounded to whole pixels first.
        for (const QPointF& p : polygon) points.push_back({ClampRound(p.x()), ClampRound(p.y())});
        const TRegion part = CreatePolygonRgn(points.data(), int32_t(points.size()), fill);
        CombineRgn(region, region, part, RGN_OR);
      }
    }
    Combine(region, mode);
  }
  FPath = QPainterPath();
}

void TGdiPlayer::WidenPath() {
  if (FInPath || FPath.isEmpty()) return;
  QPainterPathStroker stroker;
  // The path is in device units, so the logical pen width is scaled to match and kept to at least
  // one unit. The outline replaces the path, and a following FillPath paints the area the pen
  // would cover.
  stroker.setWidth(std::max(1.0, std::abs(FState.Pen.Width) * ScaleOf(LogicalToDevice())));
  FPath = stroker.createStroke(FPath);
}

}  // namespace vx::metafile
