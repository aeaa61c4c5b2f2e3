// The tests of full screen's helpers run inside the program's application object on Qt's
// offscreen platform, given two screens side by side so that a choice of screen means
// something.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "runtime/Application.h"

int main(int argc, char** argv) {
  std::string config;
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform == "offscreen") {
    char name[] = "/tmp/vx-screens-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) {
      config = name;
      std::ofstream(config) << R"({"screens": [
        {"name": "Left", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96},
        {"name": "Right", "x": 800, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96}
      ]})";
      qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + name);
    }
  }
  ::testing::InitGoogleTest(&argc, argv);
  int result = 0;
  {
    vx::TApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("TVeloxa Demo"));
    result = RUN_ALL_TESTS();
  }
  if (!config.empty()) std::remove(config.c_str());
  return result;
}
