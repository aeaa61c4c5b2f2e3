// TGdiPlayer: the drawing state a metafile's records act on, and the drawing itself with
// QPainter. The two file formats decode their records and call it; it keeps the device
// context model they share (mapping modes, world transform, selected pen, brush and font,
// clip, saved states, paths) so that both draw alike.
//
// Coordinates: records speak in logical units. The mapping (window, viewport, world
// transform) takes them to device units, those of the device the metafile was made for;
// a fixed transform then takes device units to the pixels of the painter. Without a
// painter the player only follows the records, which checks them and measures the device
// area they draw on.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "picture/metafile/MetafileDib.h"
#include "raster/Region.h"
#include "raster/Types.h"

namespace vx::metafile {

// Mapping modes.
inline constexpr int MM_TEXT = 1;
inline constexpr int MM_LOMETRIC = 2;
inline constexpr int MM_HIMETRIC = 3;
inline constexpr int MM_LOENGLISH = 4;
inline constexpr int MM_HIENGLISH = 5;
inline constexpr int MM_TWIPS = 6;
inline constexpr int MM_ISOTROPIC = 7;
inline constexpr int MM_ANISOTROPIC = 8;

// Pen styles, in the low bits, with end caps, joins and the pen type above them.
inline constexpr uint32_t PS_SOLID = 0;
inline constexpr uint32_t PS_DASH = 1;
inline constexpr uint32_t PS_DOT = 2;
inline constexpr uint32_t PS_DASHDOT = 3;
inline constexpr uint32_t PS_DASHDOTDOT = 4;
inline constexpr uint32_t PS_NULL = 5;
inline constexpr uint32_t PS_INSIDEFRAME = 6;
inline constexpr uint32_t PS_USERSTYLE = 7;
inline constexpr uint32_t PS_ALTERNATE = 8;
inline constexpr uint32_t PS_STYLE_MASK = 0x0000000F;
inline constexpr uint32_t PS_ENDCAP_SQUARE = 0x00000100;
inline constexpr uint32_t PS_ENDCAP_FLAT = 0x00000200;
inline constexpr uint32_t PS_ENDCAP_MASK = 0x00000F00;
inline constexpr uint32_t PS_JOIN_BEVEL = 0x00001000;
inline constexpr uint32_t PS_JOIN_MITER = 0x00002000;
inline constexpr uint32_t PS_JOIN_MASK = 0x0000F000;
inline constexpr uint32_t PS_GEOMETRIC = 0x00010000;

// Brush styles and hatches.
inline constexpr uint32_t BS_SOLID = 0;
inline constexpr uint32_t BS_NULL = 1;
inline constexpr uint32_t BS_HATCHED = 2;
inline constexpr uint32_t BS_PATTERN = 3;
inline constexpr uint32_t BS_DIBPATTERN = 5;
inline constexpr uint32_t BS_DIBPATTERNPT = 6;
inline constexpr uint32_t HS_HORIZONTAL = 0;
inline constexpr uint32_t HS_VERTICAL = 1;
inline constexpr uint32_t HS_FDIAGONAL = 2;
inline constexpr uint32_t HS_BDIAGONAL = 3;
inline constexpr uint32_t HS_CROSS = 4;
inline constexpr uint32_t HS_DIAGCROSS = 5;

// Background modes, text alignment and text output options.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
inline constexpr uint32_t TA_UPDATECP = 1;
inline constexpr uint32_t TA_RIGHT = 2;
inline constexpr uint32_t TA_CENTER = 6;
inline constexpr uint32_t TA_BOTTOM = 8;
inline constexpr uint32_t TA_BASELINE = 24;
inline constexpr uint32_t ETO_OPAQUE = 0x0002;
inline constexpr uint32_t ETO_CLIPPED = 0x0004;
inline constexpr uint32_t ETO_GLYPH_INDEX = 0x0010;
inline constexpr uint32_t ETO_PDY = 0x2000;

// Binary raster operations of pens and brushes, and stretch and arc modes.
inline constexpr int R2_BLACK = 1;
inline constexpr int R2_NOP = 11;
inline constexpr int R2_COPYPEN = 13;
inline constexpr int R2_WHITE = 16;
inline constexpr int HALFTONE = 4;
inline constexpr int AD_COUNTERCLOCKWISE = 1;
inline constexpr int AD_CLOCKWISE = 2;

// World transform changes.
inline constexpr uint32_t MWT_IDENTITY = 1;
inline constexpr uint32_t MWT_LEFTMULTIPLY = 2;
inline constexpr uint32_t MWT_RIGHTMULTIPLY = 3;
inline constexpr uint32_t MWT_SET = 4;

// The objects a metafile creates and selects. They are held by value: selecting copies
// them into the drawing state, so deleting one from the table never changes what is drawn.
struct TPenSpec {
  uint32_t Style = PS_SOLID;
  double Width = 0;  // logical units; 0 is one device pixel
  QColor Color = Qt::black;
  bool Extended = false;  // from ExtCreatePen: dashes and caps as given, whatever the width
  // PS_USERSTYLE: dash, gap, dash, … in logical units for a geometric pen, in device units
  // for a cosmetic one.
  std::vector<double> Dashes;
};

struct TBrushSpec {
  uint32_t Style = BS_SOLID;
  QColor Color = Qt::white;
  uint32_t Hatch = 0;
  QImage Pattern;  // for the pattern styles
};

struct TFontSpec {
  double Height = 0;  // logical units: < 0 character height, > 0 cell height, 0 default
  double Width = 0;
  double Escapement = 0;  // tenths of a degree, counter-clockwise
  int Weight = 0;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  uint8_t CharSet = 0;
  uint8_t PitchAndFamily = 0;
  QString Face;
};

struct TPaletteSpec {
  std::shared_ptr<const std::vector<QRgb>> Colors;
};

// A region as a list of rectangles, in logical units (WMF) or device units (EMF); each
// holds columns Left … Right − 1 and rows Top … Bottom − 1.
struct TRegionSpec {
  std::vector<TRect> Rects;
  bool DeviceUnits = false;
};

using TGdiObject =
    std::variant<std::monostate, TPenSpec, TBrushSpec, TFontSpec, TPaletteSpec, TRegionSpec>;

// Which of the arc-based shapes to draw.
enum TArcKind { akArc, akArcTo, akChord, akPie };

// Where and how to play.
struct TPlaySetup {
  QPainter* Painter = nullptr;  // null: follow and check the records, draw nothing
  QTransform DeviceToDest;      // device units to painter pixels
  // The painter pixels the metafile may draw on; shared, never changed.
  std::shared_ptr<const TRegion> BaseClip;
  double PxPerMmX = 96 / 25.4;  // the device's resolution, for the metric mapping modes
  double PxPerMmY = 96 / 25.4;
  int MapMode = MM_TEXT;  // the mapping the first record starts from
  QPointF WindowOrg{0, 0};
  QSizeF WindowExt{1, 1};
  QPointF ViewportOrg{0, 0};
  QSizeF ViewportExt{1, 1};
};

class TGdiPlayer {
 public:
  explicit TGdiPlayer(const TPlaySetup& setup);
  ~TGdiPlayer();
  TGdiPlayer(const TGdiPlayer&) = delete;
  TGdiPlayer& operator=(const TGdiPlayer&) = delete;

  bool Drawing() const { return FPainter != nullptr; }
  // The device-unit area the records drew on so far (only without a painter).
  QRectF Bounds() const { return FBounds; }

  // Mapping.
  void SetMapMode(int mode);
  void SetWindowOrg(QPointF p);
  void SetWindowExt(QSizeF s);
  void SetViewportOrg(QPointF p);
  void SetViewportExt(QSizeF s);
  void OffsetWindowOrg(QPointF d);
  void OffsetViewportOrg(QPointF d);
  void ScaleWindowExt(int32_t xNum, int32_t xDen, int32_t yNum, int32_t yDen);
  void ScaleViewportExt(int32_t xNum, int32_t xDen, int32_t yNum, int32_t yDen);
  void SetWorldTransform(const QTransform& t);
  void ModifyWorldTransform(const QTransform& t, uint32_t mode);

  // Saved states: SaveDC pushes, RestoreDC(-n) pops n, RestoreDC(n > 0) goes back to the
  // n-th saved state. Requests that name no saved state are ignored.
  void SaveDC();
  void RestoreDC(int32_t which);

  // Attributes and objects.
  void SelectObject(const TGdiObject& object);
  void SetTextColor(QColor c) { FState.TextColor = c; }
  void SetBkColor(QColor c) { FState.BkColor = c; }
  void SetBkMode(int mode) { FState.BkMode = mode; }
  void SetTextAlign(uint32_t align) { FState.TextAlign = align; }
  void SetPolyFillMode(int mode) { FState.PolyFillMode = mode; }
  void SetRop2(int rop) { FState.Rop2 = rop; }
  void SetStretchBltMode(int mode) { FState.StretchMode = mode; }
  void SetArcDirection(int dir) { FState.ArcDirection = dir; }
  // The longest mitre a join may have, as a multiple of the pen's width, measured from the
  // inside corner of the join to its tip. Values below 1 are refused.
  void SetMiterLimit(double limit);
  const std::vector<QRgb>& Palette() const;

  // Lines and shapes, in logical units.
  void MoveTo(QPointF p);
  void LineTo(QPointF p);
  void Polyline(const QPolygonF& points);
  void PolylineTo(const QPolygonF& points);
  void PolyBezier(const QPolygonF& points);
  void PolyBezierTo(const QPolygonF& points);
  void PolyDraw(const QPolygonF& points, const std::vector<uint8_t>& types);
  void Polygon(const QPolygonF& points);
  void PolyPolygon(const std::vector<QPolygonF>& polygons);
  void PolyPolyline(const std::vector<QPolygonF>& lines);
  void Rectangle(QRectF box);
  void RoundRect(QRectF box, QSizeF corner);
  void Ellipse(QRectF box);
  void Arc(TArcKind kind, QRectF box, QPointF start, QPointF end);
  void AngleArc(QPointF centre, double radius, double startDeg, double sweepDeg);
  void SetPixel(QPointF p, QColor color);

  // Text at `ref` (or at the current position with TA_UPDATECP). `dx` holds the advance
  // of each UTF-16 unit in logical units, or is empty; `rect` is the ETO_ rectangle.
  void Text(QPointF ref, const QString& text, const std::vector<double>& dx, uint32_t options,
            const std::optional<QRectF>& rect);

  // Bitmaps: the part `src` of the bitmap (pixels, top row 0) stretched into `dest`
  // (logical units); extents of opposite signs mirror it.
  // DrawDib combines it with the ternary raster operation `rop`; operations without a
  // source fill `dest` as PatBlt does, with the brush, black, white or inverted.
  void DrawDib(QRectF dest, QRectF src, const TDib& dib, uint32_t rop);
  // AlphaBlend lays it over what is there with a constant alpha of 0…255 and, with
  // `perPixel`, the bitmap's own premultiplied alpha.
  void AlphaBlend(QRectF dest, QRectF src, const TDib& dib, int constantAlpha, bool perPixel);
  void PatBlt(QRectF dest, uint32_t rop);

  // Fills a path in device units with a colour, blending it by the colour's alpha.
  void FillDevicePath(const QPainterPath& device, QColor color, bool antialias);
  // While muted the records are followed but nothing is drawn: for GDI records that tell
  // again what EMF+ records drew.
  void SetMuted(bool muted) { FMuted = muted; }

  // Regions.
  void FillRegion(const TRegionSpec& region, const TBrushSpec& brush);
  void FrameRegion(const TRegionSpec& region, const TBrushSpec& brush, QSizeF size);
  void InvertRegion(const TRegionSpec& region);
  void PaintRegion(const TRegionSpec& region);

  // Clipping. SelectClipRegion with no region resets the clip (for RGN_COPY).
  void IntersectClipRect(QRectF r);
  void ExcludeClipRect(QRectF r);
  void SelectClipRegion(const TRegionSpec* region, int mode);
  void OffsetClipRgn(QPointF d);

  // Paths.
  void BeginPath();
  void EndPath();
  void AbortPath();
  void CloseFigure();
  void FillPath();
  void StrokePath();
  void StrokeAndFillPath();
  void SelectClipPath(int mode);
  void WidenPath();

 private:
  struct TDcState {
    int MapMode = MM_TEXT;
    QPointF WindowOrg{0, 0};
    QSizeF WindowExt{1, 1};
    QPointF ViewportOrg{0, 0};
    QSizeF ViewportExt{1, 1};
    QTransform World;
    TPenSpec Pen;
    TBrushSpec Brush;
    TFontSpec Font;
    TPaletteSpec Palette;
    QColor TextColor = Qt::black;
    QColor BkColor = Qt::white;
    int BkMode = OPAQUE;
    uint32_t TextAlign = 0;
    int PolyFillMode = 1;  // ALTERNATE
    int Rop2 = R2_COPYPEN;
    int StretchMode = 1;  // BLACKONWHITE
    int ArcDirection = AD_COUNTERCLOCKWISE;
    double MiterLimit = 10;
    QPointF Position{0, 0};
    // Painter pixels within the base clip; none: unclipped. Regions are never changed once
    // made, so saved states share them.
    std::shared_ptr<const TRegion> Clip;
  };

  const QTransform& LogicalToDevice();
  QTransform LogicalToDest();
  void MappingChanged() { FMappingValid = false; }

  // Drawing steps shared by the shapes.
  void Shape(const QPainterPath& logical, bool fill, bool stroke);
  void AddToPath(const QPainterPath& logical, bool closed);
  void ContinueFigure();
  void Measure(const QRectF& deviceRect);
  bool Prepare(const QTransform& transform, const QRectF& destBounds);
  bool SetUpRop2(QColor& color);
  QPen MakePen(const TPenSpec& pen, double scale, double pixelsPerUnit) const;
  QBrush MakeBrush(const TBrushSpec& brush, const QTransform& transform) const;
  void DrawPathWith(const QPainterPath& path, const QTransform& transform, double penScale,
                    bool fill, bool stroke);
  void DrawDevicePath(const QPainterPath& device, bool fill, bool stroke);
  void DrawImage(QRectF dest, QRectF src, const QImage& image, QPainter::CompositionMode mode,
                 double opacity);

  // Clip helpers, all in painter pixels. The clip algebra is the region engine's; the
  // result meets the painter as one QRegion when drawing needs it.
  TRect ToDestRect(const QRectF& r) const;
  TRegion RegionToDest(const TRegionSpec& region);
  const TRegion& CurrentClip() const;
  void SetClip(TRegion clip);
  void ResetClip();
  void Combine(const TRegion& region, int mode);
  void ClipPainterTo(const TRegion& area);

  QPainter* FPainter;
  QTransform FDeviceToDest;
  std::shared_ptr<const TRegion> FBaseClip;
  TRect FBaseBounds;
  double FPxPerMmX, FPxPerMmY;
  TDcState FState;
  std::vector<TDcState> FSaved;
  QTransform FLogicalToDevice;
  bool FMappingValid = false;
  bool FClipApplied = false;
  QRectF FBounds;
  // The path bracket: the figures in device units.
  bool FInPath = false;
  bool FFigureOpen = false;
  QPainterPath FPath;
  bool FHaveFonts;
  bool FMuted = false;
};

}  // namespace vx::metafile
