// Which screen full screen goes to: the screen the window is on, or, where there are
// several, one the user chose from a list. A choice is kept by the screen's name, so that it
// survives screens being added and removed, and falls back to the window's own screen when
// the chosen one is gone.
#pragma once

#include <QRect>
#include <QString>

#include <vector>

class QScreen;
class QWidget;

namespace vx {

struct TScreenInfo {
  QString Name;   // the window system's name of the screen, to keep a choice by
  QString Label;  // for a list: "2: HDMI-1 (1920 × 1080)"
  QRect Geometry;
};

// The screens there are, in the window system's order.
std::vector<TScreenInfo> ListScreens();

// The screen the widget's window is on (empty name: none).
QString ScreenNameOf(const QWidget* widget);

// The screen for full screen: the one named `chosen` while it is attached; else, and for an
// empty `chosen`, the screen the widget's window is on.
QScreen* FullScreenTarget(const QWidget* widget, const QString& chosen);

// Shows `window` (a top-level widget) full screen on `screen`; on the window's own screen
// when `screen` is null.
void ShowFullScreenOn(QWidget* window, QScreen* screen);

}  // namespace vx
