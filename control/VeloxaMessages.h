// The private messages of the transition control: Qt events that the timer thread posts
// to the control and the GUI thread handles.
#pragma once

#include <QEvent>

#include "runtime/GuiPost.h"

namespace vx {

// The run reached its end: the GUI thread finishes the transition.
inline const int WM_TRANSITIONEND = RegisterGuiEvent();
// A step changed Progress: the GUI thread fires OnProgress.
inline const int WM_TRANSITIONPROGRESS = RegisterGuiEvent();
// A step raised: the GUI thread ends the transition and reports the error.
inline const int WM_TRANSITIONERROR = RegisterGuiEvent();
// A frame was handed over: the GUI thread takes it into the surface and presents it.
inline const int WM_PRESENTFRAME = RegisterGuiEvent();

}  // namespace vx
