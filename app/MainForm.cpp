// The slide show of the main window: the folder, the next picture, the display interval,
// the automatic change of style, the order, the history, the keys, the status bar, and
// full screen.
#include "app/MainForm.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolTip>

#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "app/DisplayFit.h"
#include "app/ElidedLabel.h"
#include "app/FolderScan.h"
#include "app/FolderScanner.h"
#include "app/PictureLoader.h"
#include "app/RadioGroup.h"
#include "app/ScreenChoice.h"
#include "raster/Random.h"
#include "runtime/Application.h"

namespace vx {

namespace {

// How many pictures the history keeps to go back to.
constexpr size_t kHistoryLength = 1000;

QString DisplayName(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

size_t IndexOf(const std::vector<std::string>& list, const std::string& name) {
  const auto it = std::find(list.begin(), list.end(), name);
  return it == list.end() ? TPlayOrder::npos : size_t(it - list.begin());
}

// The folder part of a path and its last part ("/a/b.jpg": "/a" and "b.jpg").
std::pair<std::string, std::string> SplitPath(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

TMainForm::TMainForm(std::vector<std::string> arguments, std::string programFolder,
                     std::unique_ptr<TDialogs> dialogs, QSettings* settings, QWidget* parent)
    : QMainWindow(parent), FDialogs(std::move(dialogs)), FSettings(settings) {
  FLoader =
      std::make_unique<TPictureLoader>([this](const std::string&, std::unique_ptr<TGraphic> graphic,
                                              TPictureSize full, std::exception_ptr error) {
        FLoadingFull = full;
        PictureLoaded(std::move(graphic), error);
      });
  FScanner = std::make_unique<TFolderScanner>(
      [this](std::vector<std::string> names) { FolderScanned(std::move(names)); },
      [this](size_t found) {
        SetStatus(spPosition, QStringLiteral("Listing: %1 found").arg(found));
      });
  CreateComponents();
  CreateDisplayFit();
  ConnectHandlers();
  // An error here is reported, and the window opens all the same.
  Guarded([&] { FormCreate(arguments, programFolder); });
}

TMainForm::~TMainForm() {
  Timer->stop();
  FScanner.reset();
  FLoader.reset();
  ReleaseDesktop();
  FRefitLoader.reset();
  // It watches the display, which goes below.
  delete FFit;
  FFit = nullptr;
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
  std::string remembered;
  if (FSettings != nullptr) {
    LoadSettings();
    remembered = FFolder;
    FFolder.clear();
  }
  struct stat st {};
  if (!arguments.empty())
    OpenPath(arguments.front());
  else if (!remembered.empty() && ::stat(remembered.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    OpenFolder(remembered);
  else
    OpenFolder(programFolder);
  UpdateTimer();
}

// ---------------------------------------------------------------------------------------
// The folder and the next picture

void TMainForm::OpenPath(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) {
    FDialogs->Problem(
        this,
        QStringLiteral("The folder or picture file \"%1\" does not exist.").arg(DisplayName(path)));
    return;
  }
  if (S_ISDIR(st.st_mode)) {
    OpenFolder(path);
    return;
  }
  // A picture: it first, then the rest of its folder.
  const auto [folder, name] = SplitPath(path);
  if (!IsSlideShowFile(name)) {
    FDialogs->Problem(
        this,
        QStringLiteral("\"%1\" is not a picture file this program shows.").arg(DisplayName(path)));
    return;
  }
  OpenFolder(folder, name);
}

void TMainForm::OpenFolder(const std::string& folder, const std::string& first) {
  const bool subfolders = ckSubfolders->isChecked();
  if (folder == FFolder && subfolders == FSubfolders && first.empty()) return;
  FScanFolder = folder;
  FScanFirst = first;
  FScanSubfolders = subfolders;
  SetStatus(spPosition, QStringLiteral("Listing…"));
  // Listed on the scanner's thread; the list arrives in FolderScanned.
  FScanner->Scan(folder, subfolders);
}

void TMainForm::FolderScanned(std::vector<std::string> names) {
  const std::string folder = std::exchange(FScanFolder, std::string());
  const std::string first = std::exchange(FScanFirst, std::string());
  if (names.empty()) {
    UpdatePosition();
    FDialogs->Warning(this, DisplayName(folder) + QStringLiteral("\n") +
                                QStringLiteral("The specified folder does not contain any "
                                               "supported image file."));
    return;
  }
  FFileList = std::move(names);
  FFolder = WithoutTrailingSeparator(folder);
  FSubfolders = FScanSubfolders;
  FPlayOrder.Reset();
  FHistory.clear();
  FHistoryAt = -1;
  SetStatus(spImages, QString::number(FFileList.size()) + QStringLiteral(" Image(s)"));
  SetStatus(spFolder, QStringLiteral("Folder: ") + DisplayName(folder));
  UpdatePosition();
  if (!first.empty() && IndexOf(FFileList, first) != TPlayOrder::npos) {
    // The picture named on the command line comes first, at once.
    Jump(first, -1);
  } else {
    PreloadNext();
  }
  // A show that had nothing to show starts now.
  UpdateTimer();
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
  const size_t i = FPlayOrder.Next(FFileList.size(), IndexOf(FFileList, FCurrentName));
  LoadPicture(FFileList[i], JoinPath(FFolder, FFileList[i]));
}

void TMainForm::PictureLoaded(std::unique_ptr<TGraphic> graphic, std::exception_ptr error) {
  const std::string name = std::exchange(FLoadingName, std::string());
  if (error) {
    // A picture that cannot be read leaves this show and another takes its place, so one
    // broken file neither stops the show nor comes back; the error is reported all the same.
    const auto it = std::find(FFileList.begin(), FFileList.end(), name);
    if (it != FFileList.end()) FFileList.erase(it);
    std::vector<std::string> kept;
    int at = -1;
    for (int i = 0; i < int(FHistory.size()); ++i) {
      if (FHistory[size_t(i)] == name) continue;
      kept.push_back(FHistory[size_t(i)]);
      if (i <= FHistoryAt) at = int(kept.size()) - 1;
    }
    FHistory = std::move(kept);
    FHistoryAt = at;
    FHistoryTarget = -1;
    FPlayOrder.Reset();
    SetStatus(spImages, QString::number(FFileList.size()) + QStringLiteral(" Image(s)"));
    UpdatePosition();
    PreloadNext();
    UpdateTimer();
    HandleException(error);
    return;
  }
  Veloxa->Picture().SetGraphic(std::move(graphic));
  PictureRead();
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

bool TMainForm::Scanning() const {
  return FScanner->Scanning();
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
  // After going back, the show goes forth through what it showed before.
  if (FHistoryAt >= 0 && FHistoryAt + 1 < int(FHistory.size())) {
    Jump(FHistory[size_t(FHistoryAt + 1)], FHistoryAt + 1);
    return;
  }
  ShowPreloaded();
}

void TMainForm::ShowPreloaded() {
  // The next picture is still being read: the show goes on when it arrives.
  if (FLoader->Pending()) {
    FShowWhenLoaded = true;
    return;
  }
  FCurrentName = FNextName;
  PictureShown();
  if (FHistoryTarget >= 0 && FHistoryTarget < int(FHistory.size())) {
    FHistoryAt = FHistoryTarget;
  } else if (!FCurrentName.empty()) {
    // A new place: what lay ahead of the old one is forgotten.
    FHistory.resize(size_t(FHistoryAt + 1));
    FHistory.push_back(FCurrentName);
    if (FHistory.size() > kHistoryLength) FHistory.erase(FHistory.begin());
    FHistoryAt = int(FHistory.size()) - 1;
  }
  FHistoryTarget = -1;
  SetStatus(spShowing, QStringLiteral("Showing: ") + DisplayName(FCurrentName));
  UpdatePosition();
  try {
    Veloxa->Start();
  } catch (...) {
    // The error is reported by whoever called; the show tries again one interval later,
    // with the next picture read meanwhile.
    if (std::exchange(FPreloadAfterTransition, false)) PreloadNext();
    UpdateTimer();
    throw;
  }
}

void TMainForm::Jump(const std::string& name, int historyAt) {
  SetTimerEnabled(false);
  if (Veloxa->Busy()) Veloxa->Stop();
  FHistoryTarget = historyAt;
  FShowWhenLoaded = true;
  LoadPicture(name, JoinPath(FFolder, name));
}

void TMainForm::ShowPrevious() {
  if (FHistoryAt <= 0 || FFileList.empty()) return;
  Jump(FHistory[size_t(FHistoryAt - 1)], FHistoryAt - 1);
}

void TMainForm::ShowFirstOrLast(bool last) {
  if (FFileList.empty()) return;
  Jump(last ? FFileList.back() : FFileList.front(), -1);
}

void TMainForm::SetPaused(bool paused) {
  if (paused == FPaused) return;
  FPaused = paused;
  UpdatePosition();
  UpdateTimer();
}

void TMainForm::UpdateTimer() {
  SetTimerEnabled(!Veloxa->Busy() && rbProgressAuto->isChecked() && !FFileList.empty() && !FPaused);
  UpdateScreenSaver();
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
  // The transition keeps the picture it started with. Reading the next one (most of a large
  // photo's cost) waits for the transition's end unless asked for during it: on two cores
  // it would take time from composing and painting the frames.
  if (ckReadDuringTransition->isChecked()) {
    PreloadNext();
    return;
  }
  FNextName.clear();
  SetStatus(spNext, QStringLiteral("Next: "));
  FPreloadAfterTransition = true;
}

void TMainForm::VeloxaStop() {
  if (std::exchange(FPreloadAfterTransition, false)) {
    // The display keeps the transition's bitmaps for the next one; reading a large photo
    // needs more memory than the show's frames, and at the screen's size the next
    // transition maps them again cheaply, so the show's peak stays that of one of them.
    Veloxa->FreeKeptBitmaps();
    PreloadNext();
  }
  // The display interval counts from the end of each transition.
  UpdateTimer();
  AfterTransition();
}

void TMainForm::VeloxaProgress() {
  tbProgress->setValue(Veloxa->Progress());
}

void TMainForm::SetStatus(TStatusPanel panel, const QString& text) {
  StatusPanels[panel]->SetText(text);
}

QString TMainForm::StatusText(TStatusPanel panel) const {
  return StatusPanels[panel]->Text();
}

void TMainForm::UpdatePosition() {
  QString text;
  const size_t at = IndexOf(FFileList, FCurrentName);
  if (at != TPlayOrder::npos) text = QStringLiteral("%1 of %2").arg(at + 1).arg(FFileList.size());
  if (FPaused) text += text.isEmpty() ? QStringLiteral("Paused") : QStringLiteral(", paused");
  SetStatus(spPosition, text);
  UpdateCaption();
}

// ---------------------------------------------------------------------------------------
// Keys and full screen

void TMainForm::VeloxaDblClick() {
  SetFullScreen(!FFullScreen);
}

void TMainForm::FormKeyDown(int& key) {
  switch (key) {
    case Qt::Key_Escape:
      if (!FFullScreen) return;
      SetFullScreen(false);
      break;
    case Qt::Key_F11:
    case Qt::Key_F:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      SetFullScreen(!FFullScreen);
      break;
    case Qt::Key_Right:
    case Qt::Key_Space:
    case Qt::Key_PageDown:
      ShowNext();
      break;
    case Qt::Key_Left:
    case Qt::Key_PageUp:
      ShowPrevious();
      break;
    case Qt::Key_Home:
      ShowFirstOrLast(false);
      break;
    case Qt::Key_End:
      ShowFirstOrLast(true);
      break;
    case Qt::Key_P:
    case Qt::Key_Pause:
      SetPaused(!FPaused);
      break;
    case Qt::Key_I:
      ckCaption->toggle();
      break;
    default:
      return;
  }
  key = 0;
}

bool TMainForm::KeyBelongsToFocus(int key) const {
  // Escape is the window's wherever the focus is.
  if (key == Qt::Key_Escape) return false;
  const QWidget* focus = focusWidget();
  if (focus == nullptr || focus == Veloxa) return false;
  // Editors, lists and sliders keep every key, also those they pass on (an edit passes
  // Enter on).
  if (qobject_cast<const QAbstractSpinBox*>(focus) || qobject_cast<const QLineEdit*>(focus) ||
      qobject_cast<const QComboBox*>(focus) || qobject_cast<const QAbstractSlider*>(focus) ||
      qobject_cast<const QPlainTextEdit*>(focus))
    return true;
  // Buttons keep the keys that press them.
  return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

void TMainForm::SetFullScreen(bool enter) {
  if (enter && !FFullScreen) {
    QScreen* target = FullScreenTarget(this, FScreenName);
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
    ShowFullScreenOn(Veloxa, target);
    Veloxa->raise();
    Veloxa->activateWindow();
    Veloxa->setFocus();
    FullScreenEntered();
  } else if (!enter && FFullScreen) {
    FullScreenLeft();
    Veloxa->setParent(FCentral, Qt::Widget);
    FCentralLayout->addWidget(Veloxa, 1);
    FFullScreen = false;
    Veloxa->SetBgMode(TBackgroundMode(std::max(cbBackgroundMode->currentIndex(), 0)));
    Veloxa->SetFrameWidth(edtFrameWidth->value());
    Veloxa->setToolTip(QStringLiteral("Double click for FULL SCREEN"));
    Veloxa->show();
    activateWindow();
    // The keys of the show go on working in the window.
    Veloxa->setFocus();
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
  // Modified keys (Ctrl+Right, Alt+F) are the desktop's and the widgets'.
  if ((event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == 0 &&
      !KeyBelongsToFocus(key))
    Guarded([&] { FormKeyDown(key); });
  if (key == 0) {
    event->accept();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  Guarded([this] { SetFullScreen(false); });
  Guarded([this] { SaveSettings(); });
  // The program ends with its main window: the screensaver is let go now, while the
  // message to the desktop can still be sent.
  Guarded([this] { ReleaseDesktop(); });
  QMainWindow::closeEvent(event);
}

}  // namespace vx
