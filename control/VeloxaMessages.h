// The private messages of the transition control: Qt events that the timer thread posts
// to the control and the GUI thread handles.
#pragma once

#include <QEvent>

namespace vx {

inline constexpr int WM_USER = 1024;
// The run reached its end: the GUI thread finishes the transition.
inline constexpr int WM_TRANSITIONEND = WM_USER + 1;
// A step changed Progress: the GUI thread fires OnProgress.
inline constexpr int WM_TRANSITIONPROGRESS = WM_USER + 2;
// A step raised: the GUI thread ends the transition and reports the error.
inline constexpr int WM_TRANSITIONERROR = WM_USER + 3;
// A frame was blitted into the surface: the GUI thread presents it.
inline constexpr int WM_PRESENTFRAME = WM_USER + 4;

}  // namespace vx
