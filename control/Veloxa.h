// TVeloxa: the transition display control with its whole interface public.
#pragma once

#include "CustomVeloxa.h"
#include "VeloxaMessages.h"

namespace vx {

class TVeloxa : public TCustomVeloxa {
 public:
  using TCustomVeloxa::TCustomVeloxa;
  ~TVeloxa() override { BeforeDestruction(); }

  using TCustomVeloxa::BgMode;
  using TCustomVeloxa::SetBgMode;
  using TCustomVeloxa::BgPicture;
  using TCustomVeloxa::SetBgPicture;
  using TCustomVeloxa::Center;
  using TCustomVeloxa::SetCenter;
  using TCustomVeloxa::Delay;
  using TCustomVeloxa::SetDelay;
  using TCustomVeloxa::ExactTiming;
  using TCustomVeloxa::SetExactTiming;
  using TCustomVeloxa::FrameColor;
  using TCustomVeloxa::SetFrameColor;
  using TCustomVeloxa::FrameWidth;
  using TCustomVeloxa::SetFrameWidth;
  using TCustomVeloxa::Manual;
  using TCustomVeloxa::SetManual;
  using TCustomVeloxa::OverDraw;
  using TCustomVeloxa::SetOverDraw;
  using TCustomVeloxa::Picture;
  using TCustomVeloxa::SetPicture;
  using TCustomVeloxa::Proportional;
  using TCustomVeloxa::SetProportional;
  using TCustomVeloxa::Reverse;
  using TCustomVeloxa::SetReverse;
  using TCustomVeloxa::Stretch;
  using TCustomVeloxa::SetStretch;
  using TCustomVeloxa::Step;
  using TCustomVeloxa::SetStep;
  using TCustomVeloxa::Style;
  using TCustomVeloxa::SetStyle;
  using TCustomVeloxa::StyleName;
  using TCustomVeloxa::SetStyleName;
  using TCustomVeloxa::Threaded;
  using TCustomVeloxa::SetThreaded;
  using TCustomVeloxa::Color;
  using TCustomVeloxa::SetColor;
  using TCustomVeloxa::AutoSize;
  using TCustomVeloxa::SetAutoSize;

  using TCustomVeloxa::OnChange;
  using TCustomVeloxa::OnProgress;
  using TCustomVeloxa::OnComplete;
  using TCustomVeloxa::OnCustomDraw;
  using TCustomVeloxa::OnMouseEnter;
  using TCustomVeloxa::OnMouseLeave;
  using TCustomVeloxa::OnBeforeNewFrame;
  using TCustomVeloxa::OnAfterNewFrame;
  using TCustomVeloxa::OnStart;
  using TCustomVeloxa::OnStop;
};

}  // namespace vx
