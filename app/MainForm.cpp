// The slide show of the main window: the folder, the next picture, the display interval,
// the automatic change of style, the status bar, and full screen.
#include "app/MainForm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <utility>

#include "app/FolderScan.h"
#include "app/PictureLoader.h"
#include "app/RadioGroup.h"
#include "raster/Random.h"
#include "runtime/Application.h"

namespace vx {

namespace {

QString DisplayName(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

TMainForm::TMainForm(std::vector<std::string> arguments, std::string programFolder,
                     std::unique_ptr<TDialogs> dialogs, QWidget* parent)
    : QMainWindow(parent), FDialogs(std::move(dialogs)) {
  FLoader = std::make_unique<TPictureLoader>(
      [this](const std::string&, std::unique_ptr<TGraphic> graphic, std::exception_ptr error) {
        PictureLoaded(std::move(graphic), error);
      });
  CreateComponents();
  ConnectHandlers();
  // An error here is reported, and the window opens all the same.
  Guarded([&] { FormCreate(arguments, programFolder); });
}

TMainForm::~TMainForm() {
  Timer->stop();
  FLoader.reset();
  // The display may be a window of its own (full screen): it goes first, and tells nobody.
  Veloxa->removeEventFilter(this);
  Veloxa->OnStart = nullptr;
  Veloxa->OnStop = nullptr;
  Veloxa->OnProgress = nullptr;
  delete Veloxa;
  Veloxa = nullptr;
}

void TMainForm::FormCreate(const std::vector<std::string>& arguments,
                           const std::string& programFolder) {
  Randomize();
  TStringList names;
  Veloxa->GetStyleNames(names);
  {
    // Filling the list and selecting the control's style are no choice of the user's.
    const QSignalBlocker quiet(cbStyle);
    for (int i = 0; i < names.Count(); ++i) cbStyle->addItem(QString::fromStdString(names[i]));
    cbStyle->setCurrentIndex(Veloxa->Style() - 1);
  }
  ReadSettingsFromControl();
  OpenFolder(arguments.empty() ? programFolder : arguments.front());
  UpdateTimer();
}

// ---------------------------------------------------------------------------------------
// The folder and the next picture

void TMainForm::OpenFolder(const std::string& folder) {
  if (folder == FFolder) return;
  std::vector<std::string> names = ListPictureFiles(folder);
  if (names.empty()) {
    FDialogs->Warning(this, DisplayName(folder) + QStringLiteral("\n") +
                                QStringLiteral("The specified folder does not contain any "
                                               "supported image file."));
    return;
  }
  FFileList = std::move(names);
  FFolder = WithoutTrailingSeparator(folder);
  SetStatus(spImages, QString::number(FFileList.size()) + QStringLiteral(" Image(s)"));
  SetStatus(spFolder, QStringLiteral("Folder: ") + DisplayName(folder));
  PreloadNext();
}

void TMainForm::PreloadNext() {
  FNextName.clear();
  SetStatus(spNext, QStringLiteral("Next: "));
  if (FFileList.empty()) {
    FLoader->Cancel();
    FLoadingName.clear();
    FShowWhenLoaded = false;
    return;
  }
  const int count = int(FFileList.size());
  int i = Random(count);
  // Never the picture on show, unless it is the only one.
  if (count >= 2)
    while (FFileList[size_t(i)] == FCurrentName) i = Random(count);
  FLoadingName = FFileList[size_t(i)];
  // Read on the loader's thread; the picture arrives in PictureLoaded.
  FLoader->Load(JoinPath(FFolder, FLoadingName));
}

void TMainForm::PictureLoaded(std::unique_ptr<TGraphic> graphic, std::exception_ptr error) {
  const std::string name = std::exchange(FLoadingName, std::string());
  if (error) {
    // A picture that cannot be read leaves this show and another takes its place, so one
    // broken file neither stops the show nor comes back; the error is reported all the same.
    const auto it = std::find(FFileList.begin(), FFileList.end(), name);
    if (it != FFileList.end()) FFileList.erase(it);
    SetStatus(spImages, QString::number(FFileList.size()) + QStringLiteral(" Image(s)"));
    PreloadNext();
    UpdateTimer();
    HandleException(error);
    return;
  }
  Veloxa->Picture().SetGraphic(std::move(graphic));
  FNextName = name;
  SetStatus(spNext, QStringLiteral("Next: ") + DisplayName(FNextName));
  if (FShowWhenLoaded) {
    FShowWhenLoaded = false;
    ShowPreloaded();
  }
}

bool TMainForm::Loading() const {
  return FLoader->Pending();
}

// ---------------------------------------------------------------------------------------
// The show

void TMainForm::ShowNext() {
  SetTimerEnabled(false);
  if (FFileList.empty()) return;
  if (Veloxa->Busy()) Veloxa->Stop();
  const int styles = cbStyle->count();
  if (styles > 0) {
    switch (rgStyleControl->ItemIndex()) {
      case 0:  // sequentially: 172 is followed by 1, and nothing selected by 1
        cbStyle->setCurrentIndex((cbStyle->currentIndex() + 1) % styles);
        break;
      case 1:  // randomly, the current style included
        cbStyle->setCurrentIndex(Random(styles));
        break;
      default:  // disabled
        break;
    }
  }
  cbStyleChange();
  ShowPreloaded();
}

void TMainForm::ShowPreloaded() {
  // The next picture is still being read: the show goes on when it arrives.
  if (FLoader->Pending()) {
    FShowWhenLoaded = true;
    return;
  }
  FCurrentName = FNextName;
  SetStatus(spShowing, QStringLiteral("Showing: ") + DisplayName(FCurrentName));
  try {
    Veloxa->Start();
  } catch (...) {
    // The error is reported by whoever called; the show tries again one interval later.
    UpdateTimer();
    throw;
  }
}

void TMainForm::UpdateTimer() {
  SetTimerEnabled(!Veloxa->Busy() && rbProgressAuto->isChecked() && !FFileList.empty());
}

void TMainForm::SetTimerEnabled(bool enabled) {
  // Switching on a timer that is off starts a whole interval; one that runs is left alone.
  if (enabled == Timer->isActive()) return;
  if (enabled)
    Timer->start();
  else
    Timer->stop();
}

void TMainForm::TimerTimer() {
  ShowNext();
}

void TMainForm::VeloxaStart() {
  UpdateTimer();
  // The picture after this one is read while the transition runs; the transition keeps the
  // picture it started with.
  PreloadNext();
}

void TMainForm::VeloxaStop() {
  // The display interval counts from the end of each transition.
  UpdateTimer();
}

void TMainForm::VeloxaProgress() {
  tbProgress->setValue(Veloxa->Progress());
}

void TMainForm::SetStatus(TStatusPanel panel, const QString& text) {
  StatusPanels[panel]->setText(text);
}

QString TMainForm::StatusText(TStatusPanel panel) const {
  return StatusPanels[panel]->text();
}

// ---------------------------------------------------------------------------------------
// Full screen

void TMainForm::VeloxaDblClick() {
  SetFullScreen(!FFullScreen);
}

void TMainForm::FormKeyDown(int& key) {
  if (key == Qt::Key_Escape && FFullScreen) {
    SetFullScreen(false);
    key = 0;
  }
}

void TMainForm::SetFullScreen(bool enter) {
  if (enter && !FFullScreen) {
    QScreen* target = screen();
    Veloxa->setFocus();
    FFullScreen = true;
    Veloxa->SetBgMode(bmNone);
    Veloxa->SetFrameWidth(0);
    Veloxa->setToolTip(QString());
    QToolTip::hideText();
    // The display leaves the window and becomes a window of its own over the whole screen.
    FCentralLayout->removeWidget(Veloxa);
    Veloxa->setParent(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    Veloxa->setWindowTitle(windowTitle());
    if (target != nullptr) {
      Veloxa->setScreen(target);
      Veloxa->setGeometry(target->geometry());
    }
    Veloxa->setCursor(Qt::BlankCursor);
    Veloxa->showFullScreen();
    Veloxa->raise();
    Veloxa->activateWindow();
    Veloxa->setFocus();
  } else if (!enter && FFullScreen) {
    Veloxa->setParent(FCentral, Qt::Widget);
    FCentralLayout->addWidget(Veloxa, 1);
    FFullScreen = false;
    Veloxa->SetBgMode(TBackgroundMode(std::max(cbBackgroundMode->currentIndex(), 0)));
    Veloxa->SetFrameWidth(edtFrameWidth->value());
    Veloxa->setToolTip(QStringLiteral("Double click for FULL SCREEN"));
    Veloxa->unsetCursor();
    Veloxa->show();
    activateWindow();
  }
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Veloxa) {
    switch (event->type()) {
      case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
          Guarded([this] { VeloxaDblClick(); });
          return true;
        }
        break;
      case QEvent::KeyPress:
        // In full screen the display is a window of its own, so its keys do not reach this
        // window by themselves.
        if (FFullScreen) {
          int key = static_cast<QKeyEvent*>(event)->key();
          Guarded([&] { FormKeyDown(key); });
          if (key == 0) return true;
        }
        break;
      case QEvent::Close:
        // Closing the full-screen display (by the desktop's means) brings it home instead.
        if (FFullScreen) {
          event->ignore();
          Guarded([this] { SetFullScreen(false); });
          return true;
        }
        break;
      default:
        break;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  Guarded([&] { FormKeyDown(key); });
  if (key == 0) {
    event->accept();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  Guarded([this] { SetFullScreen(false); });
  QMainWindow::closeEvent(event);
}

}  // namespace vx
