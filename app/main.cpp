// The program body: a splash window over the desktop while the main window is made, then
// the slide show until the main window closes.
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DefaultFolder.h"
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

// Where the show looks without a folder: `programFolder` is the program's own, with a
// trailing separator.
std::string DefaultFolder(const std::string& programFolder) {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  return vx::DefaultPictureFolder(programFolder, VX_SAMPLES_FROM_PROGRAM,
                                  QFile::encodeName(pictures).toStdString());
}

std::string ProgramFolder() {
  return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString() + '/';
}

}  // namespace

int main(int argc, char** argv) {
  vx::TuneHeapForFrames();
  const vx::TCommandLine command =
      vx::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (command.Action) {
    case vx::TCommandLine::caHelp: {
      // No window, but the program's own place, to name the folder it would open.
      QCoreApplication core(argc, argv);
      std::fputs(vx::UsageText(DefaultFolder(ProgramFolder())).c_str(), stdout);
      return 0;
    }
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
    // The desktop matches the windows to the desktop entry (and so to its icon and name);
    // the built-in icon stands in where the icon theme has none, as before installing.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.pictavia.Pictavia"));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("org.pictavia.Pictavia"),
                         QIcon(QStringLiteral(":/icons/org.pictavia.Pictavia.png"))));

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
    const std::string programFolder = DefaultFolder(ProgramFolder());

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
    if (command.FullScreen) mainForm->SetFullScreen(true);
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
