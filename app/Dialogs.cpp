#include "app/Dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include "runtime/QtTypes.h"

namespace vx {

namespace {

// A warning box over its window, or in the middle of the screen while the window is not
// shown yet (at start-up), where the desktop would otherwise put it in a corner.
void ShowWarning(QWidget* parent, const QString& text, QMessageBox::StandardButton button) {
  const bool shown = parent != nullptr && parent->isVisible();
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), text, button,
                  shown ? parent : nullptr);
  // At start-up the splash stays on top of everything: the warning must not hide behind
  // it, or the program would seem to hang.
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  if (!shown) {
    box.adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      QRect frame = box.frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      box.move(frame.topLeft());
    }
  }
  box.exec();
}

class TQtDialogs : public TDialogs {
 public:
  void Warning(QWidget* parent, const QString& text) override {
    ShowWarning(parent, text, QMessageBox::Cancel);
  }

  void Problem(QWidget* parent, const QString& text) override {
    ShowWarning(parent, text, QMessageBox::Ok);
  }

  std::optional<QString> SelectFolder(QWidget* parent, const QString& prompt,
                                      const QString& initial) override {
    const QString folder = QFileDialog::getExistingDirectory(parent, prompt, initial);
    if (folder.isEmpty()) return std::nullopt;
    return folder;
  }

  std::optional<QString> OpenPicture(QWidget* parent, const QString& title, const QString& filter,
                                     const QString& folder) override {
    const QString file = QFileDialog::getOpenFileName(parent, title, folder, filter);
    if (file.isEmpty()) return std::nullopt;
    return file;
  }

  std::optional<TColor> SelectColor(QWidget* parent, TColor initial) override {
    const QColor chosen = QColorDialog::getColor(ToQColor(initial), parent);
    if (!chosen.isValid()) return std::nullopt;
    return FromQColor(chosen);
  }
};

}  // namespace

std::unique_ptr<TDialogs> MakeQtDialogs() {
  return std::make_unique<TQtDialogs>();
}

}  // namespace vx
