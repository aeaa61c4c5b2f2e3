// The two metafile formats: their headers, and the walk over their records that feeds a
// TGdiPlayer. Both throw TMalformed for bytes that do not form a valid file; the message
// says which record and what is wrong with it.
#pragma once

#include <QPointF>
#include <QSizeF>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "picture/metafile/MetafileBytes.h"
#include "picture/metafile/MetafilePlayer.h"
#include "raster/Region.h"
#include "raster/Types.h"

namespace vx::metafile {

// ---- Windows metafiles ----

struct TWmfHeader {
  bool Placeable = false;
  TRect BoundingBox;  // placeable only: left, top, right, bottom in the file's units
  int Inch = 0;       // placeable only: units per inch
  size_t RecordsOffset = 0;
  uint16_t Objects = 0;
};

// What a first walk over the records found out: the first window the picture sets.
struct TWmfScan {
  std::optional<QPointF> WindowOrg;
  std::optional<QSizeF> WindowExt;
};

bool IsWmf(const uint8_t* data, size_t size);
TWmfHeader ReadWmfHeader(const uint8_t* data, size_t size);
void PlayWmf(const uint8_t* data, size_t size, const TWmfHeader& header, TGdiPlayer& player,
             TWmfScan* scan = nullptr);

// ---- Enhanced metafiles ----

struct TEmfHeader {
  TRect Bounds;        // device units, right and bottom included
  TRect Frame;         // 0.01 mm
  QSizeF Device;       // the reference device in pixels
  QSizeF Millimeters;  // … and in millimetres
  uint32_t Bytes = 0;
};

bool IsEmf(const uint8_t* data, size_t size);
TEmfHeader ReadEmfHeader(const uint8_t* data, size_t size);
void PlayEmf(const uint8_t* data, size_t size, const TEmfHeader& header, TGdiPlayer& player);

// ---- Shared pieces ----

// A COLORREF (0x00BBGGRR); palette-index forms take their colour from `palette`.
QColor ColorRefToColor(uint32_t ref, const std::vector<QRgb>& palette);

// 8-bit text in the Windows ANSI code page (1252), the one metafiles almost always use.
QString DecodeAnsi(const uint8_t* bytes, size_t count);

}  // namespace vx::metafile
