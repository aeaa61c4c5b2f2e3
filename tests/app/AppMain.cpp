// The application tests run inside the program's application object, on Qt's offscreen
// platform unless another one is asked for.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "runtime/Application.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  vx::TApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("TVeloxa Demo"));
  return RUN_ALL_TESTS();
}
