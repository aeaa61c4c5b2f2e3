// The screensaver tests run on a private session bus, started before the application
// object so that Qt's session bus is that one, on Qt's offscreen platform (no X11 there).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "tests/runtime/PrivateSessionBus.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  std::string error;
  std::unique_ptr<vx::test::TPrivateSessionBus> bus;
  if (!::testing::GTEST_FLAG(list_tests)) bus = vx::test::TPrivateSessionBus::Start(error);
  if (bus == nullptr && !::testing::GTEST_FLAG(list_tests)) {
    std::fprintf(stderr, "No private session bus: %s\n", error.c_str());
    return 1;
  }
  if (bus != nullptr) setenv("DBUS_SESSION_BUS_ADDRESS", bus->Address().c_str(), 1);
  QGuiApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Pictavia"));
  return RUN_ALL_TESTS();
}
