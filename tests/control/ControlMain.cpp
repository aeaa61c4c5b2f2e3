// The control tests run inside the application object of the program, on Qt's offscreen
// platform unless another one is asked for.
#include <gtest/gtest.h>

#include "runtime/Application.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  vx::TApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
