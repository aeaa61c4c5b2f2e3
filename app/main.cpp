// The program body: a splash window over the desktop while the main window is made, then
// the slide show until the main window closes.
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/MainForm.h"
#include "app/Splash.h"
#include "raster/HeapSettings.h"
#include "runtime/Application.h"

namespace {

// Qt aborts, leaving a core dump, when it finds no display; say so plainly instead.
bool DisplayAvailable() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
  vx::TuneHeapForFrames();
  const vx::TCommandLine command =
      vx::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (command.Action) {
    case vx::TCommandLine::caHelp:
      std::fputs(vx::UsageText().c_str(), stdout);
      return 0;
    case vx::TCommandLine::caVersion:
      std::fputs(vx::VersionText().c_str(), stdout);
      return 0;
    case vx::TCommandLine::caUsageError:
      std::fprintf(stderr, "pictavia: %s\nTry 'pictavia --help'.\n", command.Error.c_str());
      return 2;
    case vx::TCommandLine::caShow:
      break;
  }
  if (!DisplayAvailable()) {
    std::fprintf(stderr,
                 "pictavia: no display to show the window on (neither DISPLAY nor "
                 "WAYLAND_DISPLAY is set); start it from a desktop session, or on a virtual "
                 "X server with xvfb-run pictavia\n");
    return 1;
  }
  try {
    vx::TApplication app(argc, argv);
    // The program's title: the one message boxes carry.
    QCoreApplication::setApplicationName(QStringLiteral("TVeloxa Demo"));

    // The settings live where the desktop keeps programs' settings (~/.config/pictavia/).
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("pictavia"),
                       QStringLiteral("pictavia"));
    if (settings.status() != QSettings::NoError) {
      std::fprintf(stderr,
                   "pictavia: warning: cannot read the settings in %s; the defaults are used\n",
                   QFile::encodeName(settings.fileName()).constData());
      settings.clear();
    }
    if (command.ResetSettings) settings.clear();

    // Any argument suppresses the splash; the path, when there is one, is the form's.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::vector<std::string> path;
    if (!command.Path.empty()) path.push_back(command.Path);
    std::string programFolder =
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    programFolder += '/';

    std::unique_ptr<vx::TMainForm> mainForm;
    {
      std::unique_ptr<vx::TSplashForm> splash = vx::ShowSplash(arguments);
      mainForm =
          std::make_unique<vx::TMainForm>(path, programFolder, vx::MakeQtDialogs(), &settings);
    }  // the splash goes here, also when making the main window failed

    QScreen* screen = mainForm->screen();
    if (!mainForm->GeometryRestored() && screen != nullptr) {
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
