// TVeloxa: the transition display control with its whole interface public.
#pragma once

#include "control/CustomVeloxa.h"
#include "control/VeloxaMessages.h"

namespace vx {

// Adds no state and no behaviour of its own beyond the destructor: the using-declarations
// re-export members of TCustomVeloxa as public, so a call through this class runs the base's code
// directly. Each one brings in every overload of its name. A member added to the base with
// narrower access stays out of reach here until it is listed too. The inherited constructors keep
// the access they have in the base.
class TVeloxa : public TCustomVeloxa {
 public:
  using TCustomVeloxa::TCustomVeloxa;
  // Runs while the object is still a TVeloxa, before the base destructor starts and virtual calls
  // resolve to the base's versions. A class derived from this one has already been torn down by
  // then, so its overrides are no longer reached.
  ~TVeloxa() override { BeforeDestruction(); }

  using TCustomVeloxa::Align;
  using TCustomVeloxa::AutoSize;
  using TCustomVeloxa::BgMode;
  using TCustomVeloxa::BgPicture;
  using TCustomVeloxa::Center;
  using TCustomVeloxa::Color;
  using TCustomVeloxa::Delay;
  using TCustomVeloxa::ExactTiming;
  using TCustomVeloxa::FrameColor;
  using TCustomVeloxa::FrameWidth;
  using TCustomVeloxa::Manual;
  using TCustomVeloxa::OverDraw;
  using TCustomVeloxa::Picture;
  using TCustomVeloxa::Proportional;
  using TCustomVeloxa::Reverse;
  using TCustomVeloxa::SetAlign;
  using TCustomVeloxa::SetAutoSize;
  using TCustomVeloxa::SetBgMode;
  using TCustomVeloxa::SetBgPicture;
  using TCustomVeloxa::SetCenter;
  using TCustomVeloxa::SetColor;
  using TCustomVeloxa::SetDelay;
  using TCustomVeloxa::SetExactTiming;
  using TCustomVeloxa::SetFrameColor;
  using TCustomVeloxa::SetFrameWidth;
  using TCustomVeloxa::SetManual;
  using TCustomVeloxa::SetOverDraw;
  using TCustomVeloxa::SetPicture;
  using TCustomVeloxa::SetProportional;
  using TCustomVeloxa::SetReverse;
  using TCustomVeloxa::SetStep;
  using TCustomVeloxa::SetStretch;
  using TCustomVeloxa::SetStyle;
  using TCustomVeloxa::SetStyleName;
  using TCustomVeloxa::SetThreaded;
  using TCustomVeloxa::Step;
  using TCustomVeloxa::Stretch;
  using TCustomVeloxa::Style;
  using TCustomVeloxa::StyleName;
  using TCustomVeloxa::Threaded;

  using TCustomVeloxa::OnAfterNewFrame;
  using TCustomVeloxa::OnBeforeNewFrame;
  using TCustomVeloxa::OnChange;
  using TCustomVeloxa::OnComplete;
  using TCustomVeloxa::OnCustomDraw;
  using TCustomVeloxa::OnMouseEnter;
  using TCustomVeloxa::OnMouseLeave;
  using TCustomVeloxa::OnProgress;
  using TCustomVeloxa::OnStart;
  using TCustomVeloxa::OnStop;
};

}  // namespace vx
