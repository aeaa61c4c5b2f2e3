// The program: a splash window over the desktop while the main window is made, then the
// slide show until the main window closes.
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/Main.h"
#include "app/Splash.h"
#include "raster/HeapSettings.h"
#include "runtime/Application.h"

int main(int argc, char** argv) {
  vx::TuneHeapForFrames();
  try {
    vx::TApplication app(argc, argv);
    // The program's title: the one message boxes carry.
    QCoreApplication::setApplicationName(QStringLiteral("TVeloxa Demo"));

    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string programFolder =
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    programFolder += '/';

    std::unique_ptr<vx::TMainForm> mainForm;
    {
      std::unique_ptr<vx::TSplashForm> splash = vx::ShowSplash(arguments);
      mainForm = std::make_unique<vx::TMainForm>(arguments, programFolder);
    }  // the splash goes here, also when making the main window failed

    if (QScreen* screen = mainForm->screen()) {
      QRect frame = mainForm->frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      mainForm->move(frame.topLeft());
    }
    mainForm->show();
    const int status = app.exec();
    mainForm.reset();
    return status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pictavia: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "pictavia: an unknown error occurred\n");
  }
  return 1;
}
