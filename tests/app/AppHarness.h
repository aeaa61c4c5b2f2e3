// Helpers for the application tests: dialogs answered by the test, folders of small
// pictures, and a main window whose show moves only when the test says so.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/RadioGroup.h"
#include "tests/control/Harness.h"

namespace vx::test {

// Records what the window asks and answers from queues the test fills; an empty queue
// answers "cancelled".
class TFakeDialogs : public TDialogs {
 public:
  std::vector<QString> Warnings;
  std::vector<QString> Problems;
  std::deque<QString> Folders;
  std::deque<QString> Pictures;
  std::deque<TColor> Colors;
  std::vector<QString> FolderInitials;
  std::vector<QString> PictureTitles;
  std::vector<QString> PictureFolders;

  void Warning(QWidget*, const QString& text) override { Warnings.push_back(text); }
  void Problem(QWidget*, const QString& text) override { Problems.push_back(text); }
  std::optional<QString> SelectFolder(QWidget*, const QString&, const QString& initial) override {
    FolderInitials.push_back(initial);
    return Take(Folders);
  }
  std::optional<QString> OpenPicture(QWidget*, const QString& title, const QString&,
                                     const QString& folder) override {
    PictureTitles.push_back(title);
    PictureFolders.push_back(folder);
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

// The child of `parent` with that object name and type; throws when there is none, so that
// a test fails there and names it.
template <class T>
T* Child(const QObject& parent, const char* name) {
  T* child = parent.findChild<T*>(QLatin1String(name));
  if (child == nullptr)
    throw std::logic_error(std::string("no child named ") + name + " of the expected type");
  return child;
}

// The components of a main window, found by their object names.
struct TFormComponents {
  explicit TFormComponents(const TMainForm& f)
      : Veloxa(Child<TVeloxa>(f, "Veloxa")),
        Timer(Child<QTimer>(f, "Timer")),
        PageControl(Child<QTabWidget>(f, "PageControl")),
        lblStyle(Child<QLabel>(f, "lblStyle")),
        lblStyleNo(Child<QLabel>(f, "lblStyleNo")),
        cbStyle(Child<QComboBox>(f, "cbStyle")),
        rgStyleControl(Child<TRadioGroup>(f, "rgStyleControl")),
        rbProgressAuto(Child<QRadioButton>(f, "rbProgressAuto")),
        lblProgressStep(Child<QLabel>(f, "lblProgressStep")),
        edtProgressStep(Child<QSpinBox>(f, "edtProgressStep")),
        lblProgressDelay(Child<QLabel>(f, "lblProgressDelay")),
        edtProgressDelay(Child<QSpinBox>(f, "edtProgressDelay")),
        ckExactTiming(Child<QCheckBox>(f, "ckExactTiming")),
        ckThreaded(Child<QCheckBox>(f, "ckThreaded")),
        rbProgressManual(Child<QRadioButton>(f, "rbProgressManual")),
        tbProgress(Child<QSlider>(f, "tbProgress")),
        ckCenter(Child<QCheckBox>(f, "ckCenter")),
        ckStretch(Child<QCheckBox>(f, "ckStretch")),
        ckProportional(Child<QCheckBox>(f, "ckProportional")),
        cbBackgroundMode(Child<QComboBox>(f, "cbBackgroundMode")),
        btnChangeBackground(Child<QPushButton>(f, "btnChangeBackground")),
        edtFrameWidth(Child<QSpinBox>(f, "edtFrameWidth")),
        btnChangeFrameColor(Child<QPushButton>(f, "btnChangeFrameColor")),
        btnChangePath(Child<QPushButton>(f, "btnChangePath")),
        ckOverDraw(Child<QCheckBox>(f, "ckOverDraw")),
        lblDisplayInterval(Child<QLabel>(f, "lblDisplayInterval")),
        lblDisplayIntervalValue(Child<QLabel>(f, "lblDisplayIntervalValue")),
        tbDisplayInterval(Child<QSlider>(f, "tbDisplayInterval")),
        Memo1(Child<QPlainTextEdit>(f, "Memo1")) {}

  // Found while the display is in the window: in full screen it is a window of its own.
  TVeloxa* Veloxa;
  QTimer* Timer;
  QTabWidget* PageControl;
  QLabel* lblStyle;
  QLabel* lblStyleNo;
  QComboBox* cbStyle;
  TRadioGroup* rgStyleControl;
  QRadioButton* rbProgressAuto;
  QLabel* lblProgressStep;
  QSpinBox* edtProgressStep;
  QLabel* lblProgressDelay;
  QSpinBox* edtProgressDelay;
  QCheckBox* ckExactTiming;
  QCheckBox* ckThreaded;
  QRadioButton* rbProgressManual;
  QSlider* tbProgress;
  QCheckBox* ckCenter;
  QCheckBox* ckStretch;
  QCheckBox* ckProportional;
  QComboBox* cbBackgroundMode;
  QPushButton* btnChangeBackground;
  QSpinBox* edtFrameWidth;
  QPushButton* btnChangeFrameColor;
  QPushButton* btnChangePath;
  QCheckBox* ckOverDraw;
  QLabel* lblDisplayInterval;
  QLabel* lblDisplayIntervalValue;
  QSlider* tbDisplayInterval;
  QPlainTextEdit* Memo1;
};

// The display interval of a test window: long enough never to fire by itself.
inline constexpr int kNever = 1 << 30;

// A main window on `folder` whose show advances only through TimerTimer, and whose
// transitions run to their end inside Start in one step.
struct TShow : TFormComponents {
  TFakeDialogs* Dialogs = nullptr;
  std::unique_ptr<TMainForm> Form;

  explicit TShow(const std::vector<std::string>& arguments,
                 const std::string& programFolder = "/nonexistent-program-folder/",
                 QSettings* settings = nullptr)
      : TShow(Make(arguments, programFolder, settings), 0) {}

  TMainForm& operator*() { return *Form; }
  TMainForm* operator->() { return Form.get(); }

  // A component of the window by its object name.
  template <class T>
  T* Child(const char* name) const {
    return test::Child<T>(*Form, name);
  }

  // Waits until the folder is listed.
  ::testing::AssertionResult Scanned() {
    if (WaitUntil([&] { return !Form->Scanning(); })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the folder was never listed";
  }
  // Waits until the next picture is read.
  ::testing::AssertionResult Loaded() {
    if (WaitUntil([&] { return !Form->Scanning() && !Form->Loading(); }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the next picture was never read";
  }
  // One turn of the show, as the display-interval timer gives it.
  ::testing::AssertionResult Next() {
    if (auto r = Loaded(); !r) return r;
    Form->TimerTimer();
    if (!WaitUntil([&] { return !Veloxa->Busy(); }))
      return ::testing::AssertionFailure() << "the transition never ended";
    return Loaded();
  }

 private:
  using TMade = std::pair<TFakeDialogs*, std::unique_ptr<TMainForm>>;
  static TMade Make(const std::vector<std::string>& arguments, const std::string& programFolder,
                    QSettings* settings) {
    auto dialogs = std::make_unique<TFakeDialogs>();
    TFakeDialogs* answering = dialogs.get();
    return {answering,
            std::make_unique<TMainForm>(arguments, programFolder, std::move(dialogs), settings)};
  }
  TShow(TMade made, int)
      : TFormComponents(*made.second), Dialogs(made.first), Form(std::move(made.second)) {
    Timer->setInterval(kNever);
    Veloxa->SetThreaded(false);
    Veloxa->SetExactTiming(false);
    Veloxa->SetStep(100);
    // The window opens on its folder: the tests begin once it is listed.
    EXPECT_TRUE(Scanned());
  }
};

}  // namespace vx::test
