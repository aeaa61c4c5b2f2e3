// EMF+ records, which GDI+ programs keep in the comments of an enhanced metafile. In an
// "EMF+ dual" file each group of EMF+ drawing records is followed by GDI records that draw
// the same thing as well as plain GDI can, up to the next GetDC record; the GDI version
// loses what GDI cannot say, such as the transparency of a fill.
//
// Of a dual file the EMF+ drawing records that can be drawn exactly are drawn, and the
// GDI version of their group is then followed but not drawn. A group with any drawing
// record not handled here is drawn by its GDI version, as is everything once the EMF+
// state (clipping, containers, how colours combine) takes a turn not followed here. Files
// with EMF+ records only are left to their GDI records, as before.
#pragma once

#include <QTransform>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "picture/metafile/MetafileBytes.h"
#include "picture/metafile/MetafilePlayer.h"

namespace vx::metafile {

class TEmfPlusPlayback {
 public:
  explicit TEmfPlusPlayback(TGdiPlayer& player) : P(player) {}

  // The data of a comment record (after its size field); comments that hold no EMF+
  // records are passed over.
  void Comment(TByteReader data);

 private:
  struct TState {
    QTransform World;
    uint16_t PageUnit = 1;  // UnitDisplay
    double PageScale = 1;
  };
  enum TGroup { grNone, grDrawn, grFromGdi };

  void Record(uint16_t type, uint16_t flags, TByteReader data);
  // Notes what became of a drawing record of the current group.
  void Drawn(bool done);
  QTransform ToDevice() const;
  std::optional<QColor> Brush(uint16_t flags, uint32_t id) const;
  void Object(uint16_t flags, TByteReader data);
  void FillPolygon(uint16_t flags, TByteReader data);
  void FillRects(uint16_t flags, TByteReader data);

  TGdiPlayer& P;
  bool FDual = false;
  bool FFollowed = true;  // false once the EMF+ state took a turn not followed here
  TGroup FGroup = grNone;
  bool FAntialias = false;
  double FDpiX = 96, FDpiY = 96;
  TState FState;
  std::vector<std::pair<uint32_t, TState>> FSaved;
  std::array<std::optional<QColor>, 64> FBrushes;  // solid brushes by object id
};

}  // namespace vx::metafile
