// The main window's manners on the desktop: the screensaver held off while a show runs, and
// in full screen the cursor that hides while the mouse is still, the hint on how to leave,
// the caption and the choice of screen.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>

#include <algorithm>

#include "app/FullScreenCursor.h"
#include "app/FullScreenHint.h"
#include "app/MainForm.h"
#include "app/ScreenChoice.h"
#include "app/ShowCaption.h"
#include "runtime/Application.h"
#include "runtime/ScreenSaverInhibitor.h"

namespace vx {

namespace {

const QString kCaptionKey = QStringLiteral("display/caption");
const QString kScreenKey = QStringLiteral("display/fullScreenScreen");

}  // namespace

void TMainForm::CreateDesktopComponents() {
  FScreenSaver = new TScreenSaverInhibitor(this);
  // The overlays are children of the display, so that they go with it into full screen.
  FCursor = new TFullScreenCursor(Veloxa);
  FHint = new TFullScreenHint(Veloxa);
  FCaption = new TShowCaption(Veloxa);
  FillScreenList();
}

void TMainForm::ConnectDesktopHandlers() {
  // Screens come and go (a projector plugged in): the list follows.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::screenAdded, this, [this] { FillScreenList(); });
    connect(app, &QGuiApplication::screenRemoved, this, [this] { FillScreenList(); });
  }
}

void TMainForm::LoadDesktopSettings() {
  const QSettings& s = *FSettings;
  const QVariant caption = s.value(kCaptionKey);
  if (caption.isValid()) ckCaption->setChecked(caption.toBool());
  // A screen that is not attached now is kept all the same: it may come back.
  FScreenName = s.value(kScreenKey).toString();
  FillScreenList();
}

void TMainForm::SaveDesktopSettings() {
  FSettings->setValue(kCaptionKey, ckCaption->isChecked());
  FSettings->setValue(kScreenKey, FScreenName);
}

bool TMainForm::ScreenSaverHeldOff() const {
  return FScreenSaver->Inhibited();
}

void TMainForm::UpdateScreenSaver() {
  // A show runs while it moves on by itself; paused, by hand or without pictures it waits
  // for the user, who is there to keep the screen awake.
  if (rbProgressAuto->isChecked() && !FPaused && !FFileList.empty())
    FScreenSaver->Inhibit(QStringLiteral("Playing a slide show"));
  else
    FScreenSaver->Release();
}

void TMainForm::UpdateCaption() {
  const auto it = std::find(FFileList.begin(), FFileList.end(), FCurrentName);
  const int index = it == FFileList.end() ? 0 : int(it - FFileList.begin()) + 1;
  FCaption->SetPicture(QFile::decodeName(QByteArray::fromStdString(FCurrentName)), index,
                       int(FFileList.size()));
}

void TMainForm::ckCaptionClick() {
  FCaption->SetOn(ckCaption->isChecked());
}

void TMainForm::cbScreenChange() {
  const int i = cbScreen->currentIndex();
  if (i < 0) return;
  FScreenName = cbScreen->itemData(i).toString();
  // Chosen while in full screen: the display moves there now.
  if (FFullScreen) ShowFullScreenOn(Veloxa, FullScreenTarget(this, FScreenName));
}

void TMainForm::FillScreenList() {
  const std::vector<TScreenInfo> screens = ListScreens();
  {
    // Filling the list is no choice of the user's.
    const QSignalBlocker quiet(cbScreen);
    cbScreen->clear();
    cbScreen->addItem(QStringLiteral("The window's screen"), QString());
    int chosen = 0;
    for (const TScreenInfo& info : screens) {
      cbScreen->addItem(info.Label, info.Name);
      if (!FScreenName.isEmpty() && info.Name == FScreenName) chosen = cbScreen->count() - 1;
    }
    cbScreen->setCurrentIndex(chosen);
  }
  // With one screen there is nothing to choose.
  const bool several = screens.size() >= 2;
  lblScreen->setVisible(several);
  cbScreen->setVisible(several);
}

void TMainForm::FullScreenEntered() {
  FCursor->SetActive(true);
  FHint->Show();
}

void TMainForm::FullScreenLeft() {
  FHint->Hide();
  FCursor->SetActive(false);
}

void TMainForm::ReleaseDesktop() {
  FScreenSaver->Release();
  // While the display is whole: the cursor controller gives it its own cursor back.
  FCursor->SetActive(false);
}

}  // namespace vx
