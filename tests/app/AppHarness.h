// Helpers for the application tests: dialogs answered by the test, folders of small
// pictures, and a main window whose show moves only when the test says so.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Dialogs.h"
#include "app/Main.h"
#include "tests/control/Harness.h"

namespace vx::test {

// Records what the window asks and answers from queues the test fills; an empty queue
// answers "cancelled".
class TFakeDialogs : public TDialogs {
 public:
  std::vector<QString> Warnings;
  std::deque<QString> Folders;
  std::deque<QString> Pictures;
  std::deque<TColor> Colors;
  std::vector<QString> FolderInitials;
  std::vector<QString> PictureTitles;

  void Warning(QWidget*, const QString& text) override { Warnings.push_back(text); }
  std::optional<QString> SelectFolder(QWidget*, const QString&, const QString& initial) override {
    FolderInitials.push_back(initial);
    return Take(Folders);
  }
  std::optional<QString> OpenPicture(QWidget*, const QString& title, const QString&) override {
    PictureTitles.push_back(title);
    return Take(Pictures);
  }
  std::optional<TColor> SelectColor(QWidget*, TColor) override { return Take(Colors); }

 private:
  template <class T>
  static std::optional<T> Take(std::deque<T>& queue) {
    if (queue.empty()) return std::nullopt;
    T value = queue.front();
    queue.pop_front();
    return value;
  }
};

// A temporary folder the test puts pictures and other files into.
class TPictureFolder {
 public:
  TPictureFolder() { EXPECT_TRUE(FDir.isValid()); }
  std::string Path() const { return QFile::encodeName(FDir.path()).toStdString(); }
  QString QPath() const { return FDir.path(); }
  std::string File(const std::string& name) const { return Path() + "/" + name; }

  // A small picture of one colour, in the format its extension names (bmp, jpg, png …).
  void AddPicture(const std::string& name, QColor color = Qt::darkCyan, int w = 40, int h = 30) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(QString::fromStdString(File(name))));
  }
  // A JPEG cut off after half of its bytes.
  void AddTruncatedJpeg(const std::string& name) {
    AddPicture(name, Qt::red, 64, 48);
    QFile file(QString::fromStdString(File(name)));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() / 2));
  }
  void AddFile(const std::string& name, const std::string& content = "not a picture") {
    QFile file(QString::fromStdString(File(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content.data(), qint64(content.size()));
  }
  void AddFolder(const std::string& name) {
    ASSERT_TRUE(QDir(FDir.path()).mkdir(QString::fromStdString(name)));
  }

 private:
  QTemporaryDir FDir;
};

// The display interval of a test window: long enough never to fire by itself.
inline constexpr int kNever = 1 << 30;

// A main window on `folder` whose show advances only through TimerTimer, and whose
// transitions run to their end inside Start in one step.
struct TShow {
  TFakeDialogs* Dialogs = nullptr;
  std::unique_ptr<TMainForm> Form;

  explicit TShow(const std::vector<std::string>& arguments,
                 const std::string& programFolder = "/nonexistent-program-folder/") {
    auto dialogs = std::make_unique<TFakeDialogs>();
    Dialogs = dialogs.get();
    Form = std::make_unique<TMainForm>(arguments, programFolder, std::move(dialogs));
    Form->Timer->setInterval(kNever);
    Form->Veloxa->SetThreaded(false);
    Form->Veloxa->SetExactTiming(false);
    Form->Veloxa->SetStep(100);
  }

  TMainForm& operator*() { return *Form; }
  TMainForm* operator->() { return Form.get(); }

  // Waits until the next picture is read.
  ::testing::AssertionResult Loaded() {
    if (WaitUntil([&] { return !Form->Loading(); })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the next picture was never read";
  }
  // One turn of the show, as the display-interval timer gives it.
  ::testing::AssertionResult Next() {
    if (auto r = Loaded(); !r) return r;
    Form->TimerTimer();
    if (!WaitUntil([&] { return !Form->Veloxa->Busy(); }))
      return ::testing::AssertionFailure() << "the transition never ended";
    return Loaded();
  }
};

}  // namespace vx::test
