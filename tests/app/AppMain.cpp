// The application tests run inside the program's application object, on Qt's offscreen
// platform unless another one is asked for.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "runtime/Application.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Nothing here reads or writes the user's own settings: their place is a folder of the
  // test's, gone when it ends.
  QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
  for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, settings.path());
  ::testing::InitGoogleTest(&argc, argv);
  vx::TApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("TVeloxa Demo"));
  return RUN_ALL_TESTS();
}
