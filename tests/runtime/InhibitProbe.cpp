// A tiny program around the screensaver inhibitor, for the end-to-end test on an X server:
// it asks for the screensaver to be held off, says what holds it ("holding x11"), lets go
// after the given number of milliseconds ("released"), and then waits to be ended.
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "runtime/ScreenSaverInhibitor.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const int holdMs = argc > 1 ? std::atoi(argv[1]) : 5000;
  vx::TScreenSaverInhibitor inhibitor;
  inhibitor.OnChange = [&] {
    if (inhibitor.Inhibited() && !inhibitor.Pending()) {
      std::printf("holding %s\n", vx::InhibitMethodName(inhibitor.Method()));
      std::fflush(stdout);
    }
  };
  inhibitor.Inhibit(QStringLiteral("Screensaver test"));
  QTimer::singleShot(holdMs, &app, [&] {
    inhibitor.Release();
    std::printf("released\n");
    std::fflush(stdout);
  });
  return app.exec();
}
