#include "app/ScreenChoice.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace vx {

std::vector<TScreenInfo> ListScreens() {
  std::vector<TScreenInfo> out;
  const QList<QScreen*> screens = QGuiApplication::screens();
  for (int i = 0; i < screens.size(); ++i) {
    const QScreen* s = screens[i];
    const QRect g = s->geometry();
    QString name = s->name();
    TScreenInfo info;
    info.Name = name;
    info.Geometry = g;
    if (name.isEmpty()) name = QStringLiteral("Screen");
    info.Label =
        QStringLiteral("%1: %2 (%3 × %4)").arg(i + 1).arg(name).arg(g.width()).arg(g.height());
    out.push_back(info);
  }
  return out;
}

QString ScreenNameOf(const QWidget* widget) {
  const QScreen* s = widget->screen();
  return s != nullptr ? s->name() : QString();
}

QScreen* FullScreenTarget(const QWidget* widget, const QString& chosen) {
  if (!chosen.isEmpty())
    for (QScreen* s : QGuiApplication::screens())
      if (s->name() == chosen) return s;
  return widget->screen();
}

void ShowFullScreenOn(QWidget* window, QScreen* screen) {
  if (screen != nullptr) {
    // The screen first, then the geometry on it: window systems that place full-screen
    // windows themselves (Wayland) go by the screen, the others by the geometry.
    window->setScreen(screen);
    window->setGeometry(screen->geometry());
  }
  window->showFullScreen();
}

}  // namespace vx
