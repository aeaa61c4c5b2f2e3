// TTransition: one transition from an old frame to a new picture, and the one place where a
// frame of a style is made. It owns the three bitmaps of the transition (the old frame, the
// new picture and the screen each frame is composed into), looks the style's row of the
// table up once rather than per frame, and composes the frame for a progress.
//
// A frame is the old frame with the style's part of the picture over it: the old frame at
// 0, the picture at 100, and in between whatever the style paints over a copy of the old
// frame. A style whose row can make the whole frame straight from the old frame and the
// picture (TEffect::Compose) does so in one pass, unless a hook must see the old frame in
// the screen before the style draws; both ways give the same bytes.
#pragma once

#include <cstdint>

#include "raster/Bitmap.h"

namespace vx {

struct TEffect;

// What a frame calls out to while it is composed, in this order: BeforeNewFrame on the copy
// of the old frame, CustomDraw in place of the style for style 0 (progress 1 … 99), and
// AfterNewFrame on the finished frame. Picture and Screen are the transition's.
class TFrameHooks {
 public:
  // False promises that BeforeNewFrame draws nothing, so that the frame may skip the copy
  // of the old frame and be made in one pass; BeforeNewFrame is then not called.
  virtual bool HasBeforeNewFrame() const = 0;
  virtual void BeforeNewFrame(TBitmap& Picture, TBitmap& Screen) = 0;
  virtual void CustomDraw(TBitmap& Picture, TBitmap& Screen) = 0;
  virtual void AfterNewFrame(TBitmap& Picture, TBitmap& Screen) = 0;

 protected:
  ~TFrameHooks() = default;
};

class TTransition {
 public:
  TTransition() = default;
  TTransition(const TTransition&) = delete;
  TTransition& operator=(const TTransition&) = delete;

  // Gives the old frame, the picture and the screen the size W × H for a new transition.
  // A bitmap that has that size already keeps its pixels, and one that takes back the
  // storage Release kept holds whatever it held then: the caller fills the old frame and
  // the picture, and every frame writes the whole screen. Only a bitmap made afresh is black.
  void Prepare(int32_t W, int32_t H);
  // Ends the transition: the three bitmaps are empty afterwards. Their storage is kept for
  // the next Prepare, so that transitions of one size one after the other map no new
  // memory (whose pages the system would have to clear); a Prepare of another size frees
  // it first, and so do FreeStorage and the destructor.
  void Release();
  // Frees what Release kept.
  void FreeStorage();
  // Between transitions: the storage kept for the next Prepare takes the size W × H, mapped
  // afresh (black) where it had another size, so that its pages can be written ahead
  // (TouchKept). Storage kept at that size already stays as it is. Nothing while prepared.
  void Reserve(int32_t W, int32_t H);
  // True when the storage kept for the next Prepare has the size W × H.
  bool Reserved(int32_t W, int32_t H) const;
  // Writes a zero into every page of the kept storage, so that the system maps its pages
  // now rather than while the next transition makes its first frames (storage just mapped
  // stays black). Any one thread, while nothing else uses this transition.
  void TouchKept();
  // True from Prepare to Release.
  bool Prepared() const { return FPrepared; }
  int32_t Width() const { return FPicture.Width(); }
  int32_t Height() const { return FPicture.Height(); }

  TBitmap& OldFrame() { return FOldFrame; }
  const TBitmap& OldFrame() const { return FOldFrame; }
  TBitmap& Picture() { return FPicture; }
  const TBitmap& Picture() const { return FPicture; }
  TBitmap& Screen() { return FScreen; }
  const TBitmap& Screen() const { return FScreen; }

  // 0 … 172; 0 is "Custom", drawn by the CustomDraw hook. Other values are ignored.
  int Style() const { return FStyle; }
  void SetStyle(int style);

  // Composes into Screen the frame for Progress (0 … 100; more counts as 100), with the
  // hooks when they are given. The canvases of the three bitmaps are locked while they are
  // used, the old frame's only while it is read, so that another thread may repaint the old
  // frame under its canvas lock between frames.
  void Compose(uint8_t Progress, TFrameHooks* Hooks = nullptr);

 private:
  TBitmap FOldFrame;
  TBitmap FPicture;
  TBitmap FScreen;
  // The storage Release kept, one for each of the three, in their order.
  TBitmap FKept[3];
  bool FPrepared = false;
  int FStyle = 0;
  const TEffect* FRow = nullptr;  // null for style 0
};

// The frame of `style` at `progress` from bitmaps the caller holds, made as a transition
// makes its own without hooks. Screen takes the size of the bitmap it starts from (the
// picture at 100, else the old frame); it may be the old frame itself.
void ComposeFrame(int style, TBitmap& Screen, const TBitmap& OldFrame, const TBitmap& Picture,
                  uint8_t progress);

// The one-pass way alone: makes the frame of `style` at `progress` (1 … 99) straight from
// the old frame and the picture and returns true. Returns false, touching nothing, for a
// style without one, for bitmaps of different sizes and for a Screen that is one of the
// other two.
bool ComposeInOnePass(int style, TBitmap& Screen, const TBitmap& OldFrame, const TBitmap& Picture,
                      uint8_t progress);

}  // namespace vx
