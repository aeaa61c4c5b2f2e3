// The dialogs the main window asks the user with. They sit behind one interface so that
// tests can answer them without anyone at the keyboard.
#pragma once

#include <QString>

#include <memory>
#include <optional>

#include "raster/Types.h"

class QWidget;

namespace vx {

class TDialogs {
 public:
  virtual ~TDialogs() = default;

  // A warning with a single Cancel button.
  virtual void Warning(QWidget* parent, const QString& text) = 0;
  // A problem the user should know of, with a single OK button.
  virtual void Problem(QWidget* parent, const QString& text) = 0;
  // The folder the user picks, starting at `initial` (may be empty); nothing when cancelled.
  virtual std::optional<QString> SelectFolder(QWidget* parent, const QString& prompt,
                                              const QString& initial) = 0;
  // An existing file the user picks, starting in `folder` (may be empty); `filter` lists
  // the file kinds offered, Qt's way.
  virtual std::optional<QString> OpenPicture(QWidget* parent, const QString& title,
                                             const QString& filter, const QString& folder) = 0;
  // The colour the user confirms, starting at `initial`.
  virtual std::optional<TColor> SelectColor(QWidget* parent, TColor initial) = 0;
};

// The dialogs of the desktop, through Qt.
std::unique_ptr<TDialogs> MakeQtDialogs();

}  // namespace vx
