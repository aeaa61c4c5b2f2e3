// TSplashForm: the borderless window in the middle of the screen that reveals the built-in
// picture over what lay behind it, while the main window is being created.
#pragma once

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "control/Veloxa.h"

namespace vx {

class TSplashForm : public QWidget {
 public:
  explicit TSplashForm(QWidget* parent = nullptr);

  // Centres the window on the screen and takes what the screen shows there as the
  // display's background, where the platform lets a program read the screen (X11); elsewhere
  // the background stays the window's colour.
  void CaptureBackground();
  // Reveals the built-in picture with a style chosen at random, to its end.
  void PlayTransition();

 private:
  TVeloxa* Veloxa = nullptr;  // object name "Veloxa"
};

// Creates the splash window. Without command-line arguments it captures the screen behind
// itself, shows itself and plays one transition with a random style to its end; with any
// argument it is never shown.
std::unique_ptr<TSplashForm> ShowSplash(const std::vector<std::string>& arguments);

}  // namespace vx
