#include "app/Dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

#include "runtime/QtTypes.h"

namespace vx {

namespace {

class TQtDialogs : public TDialogs {
 public:
  void Warning(QWidget* parent, const QString& text) override {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Cancel,
                    parent);
    // At start-up the splash stays on top of everything: the warning must not hide behind
    // it, or the program would seem to hang.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
  }

  std::optional<QString> SelectFolder(QWidget* parent, const QString& prompt,
                                      const QString& initial) override {
    const QString folder = QFileDialog::getExistingDirectory(parent, prompt, initial);
    if (folder.isEmpty()) return std::nullopt;
    return folder;
  }

  std::optional<QString> OpenPicture(QWidget* parent, const QString& title,
                                     const QString& filter) override {
    const QString file = QFileDialog::getOpenFileName(parent, title, QString(), filter);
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
