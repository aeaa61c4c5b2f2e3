// TMainForm: the main window. The transition display on the right turns into a slide show
// of one folder's pictures; the settings panel on the left changes how it plays; a
// double-click on the display switches it to full screen and back; keys drive the show.
#pragma once

#include <QMainWindow>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Dialogs.h"
#include "app/PlayOrder.h"
#include "control/Veloxa.h"
#include "picture/PictureFit.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSettings;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTimer;

namespace vx {

class TDisplayFit;
class TElidedLabel;
class TFolderScanner;
class TFullScreenCursor;
class TFullScreenHint;
class TPictureLoader;
class TRadioGroup;
class TScreenSaverInhibitor;
class TShowCaption;

// The panels of the status bar, left to right.
enum TStatusPanel { spShowing, spNext, spImages, spPosition, spFolder };
inline constexpr int kStatusPanels = 5;

class TMainForm : public QMainWindow {
 public:
  // `arguments` are the command-line arguments after the program's name (its options
  // taken out): the first, when there is one, names the picture folder, or a picture to
  // show first before the rest of its folder. Without any, the folder remembered in
  // `settings` is opened, else the program's own folder `programFolder` (with a trailing
  // separator: the folder to fall back on). The panel's settings are read from `settings` and
  // written back there when the window closes; without settings nothing is remembered.
  TMainForm(std::vector<std::string> arguments, std::string programFolder,
            std::unique_ptr<TDialogs> dialogs = MakeQtDialogs(), QSettings* settings = nullptr,
            QWidget* parent = nullptr);
  ~TMainForm() override;

  // Handlers. The widgets call them when the user acts; each may also be called directly.
  void TimerTimer();
  void VeloxaStart();
  void VeloxaStop();
  void VeloxaProgress();
  void VeloxaDblClick();
  // The keys of the show; a key it uses is consumed (becomes 0), others pass on. Escape
  // leaves full screen; F11, F and Enter switch it; Right, Space and Page Down show the next
  // picture now, Left and Page Up the one shown before; Home and End the first and the last
  // of the list; P and Pause pause and resume the show; I shows and hides the caption.
  void FormKeyDown(int& key);
  void cbStyleChange();
  void rbProgressAutoClick();
  void rbProgressManualClick();
  void edtProgressStepChange();
  void edtProgressDelayChange();
  void ckExactTimingClick();
  void ckThreadedClick();
  void tbProgressChange();
  void btnChangePathClick();
  void tbDisplayIntervalChange();
  void ckOverDrawClick();
  void ckCenterClick();
  void ckStretchClick();
  void ckProportionalClick();
  void ckSmoothScalingClick();
  void cbBackgroundModeChange();
  void btnChangeBackgroundClick();
  void edtFrameWidthChange();
  void btnChangeFrameColorClick();
  void ckSubfoldersClick();
  void cbOrderChange();
  void ckCaptionClick();
  void cbScreenChange();

  // Full screen on and off: the display covers the chosen screen (or the window's), above
  // everything, without frame, background or tip; the cursor hides while the mouse is still.
  void SetFullScreen(bool enter);

  // Writes the panel's settings, the folder and the window's place to the settings given at
  // creation (if any).
  void SaveSettings();
  // The window's place came from the settings.
  bool GeometryRestored() const { return FGeometryRestored; }

  // The state of the slide show, for a look from outside.
  const std::vector<std::string>& FileList() const { return FFileList; }
  const std::string& Folder() const { return FFolder; }
  const std::string& CurrentName() const { return FCurrentName; }
  const std::string& NextName() const { return FNextName; }
  // The next picture is being read.
  bool Loading() const;
  // The picture on show is being prepared again for a display that changed, or a change of
  // the display waits to be looked at.
  bool Refitting() const;
  // The folder is being listed.
  bool Scanning() const;
  // The show waits for a key to go on by itself.
  bool Paused() const { return FPaused; }
  // The display covers the screen.
  bool FullScreen() const { return FFullScreen; }
  // The screensaver is asked to stay off: a show runs (automatic, not paused, pictures).
  bool ScreenSaverHeldOff() const;
  QString StatusText(TStatusPanel panel) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The components, by the names they are known by; each carries its name as its object
  // name, by which tests find it.
  TVeloxa* Veloxa = nullptr;
  QTimer* Timer = nullptr;  // the display interval
  TElidedLabel* StatusPanels[kStatusPanels] = {};
  QTabWidget* PageControl = nullptr;
  QFrame* Bevel1 = nullptr;

  QWidget* TabSheet1 = nullptr;  // "Transition"
  QLabel* lblStyle = nullptr;
  QLabel* lblStyleNo = nullptr;
  QComboBox* cbStyle = nullptr;
  TRadioGroup* rgStyleControl = nullptr;
  QGroupBox* gbProgressControl = nullptr;
  QRadioButton* rbProgressAuto = nullptr;
  QLabel* lblProgressStep = nullptr;
  QSpinBox* edtProgressStep = nullptr;  // with its up-down buttons
  QLabel* lblProgressDelay = nullptr;
  QSpinBox* edtProgressDelay = nullptr;
  QCheckBox* ckExactTiming = nullptr;
  QCheckBox* ckThreaded = nullptr;
  QRadioButton* rbProgressManual = nullptr;
  QSlider* tbProgress = nullptr;

  QWidget* TabSheet2 = nullptr;  // "Layout"
  QGroupBox* gbImagePlacement = nullptr;
  QCheckBox* ckCenter = nullptr;
  QCheckBox* ckStretch = nullptr;
  QCheckBox* ckProportional = nullptr;
  QCheckBox* ckSmoothScaling = nullptr;
  QGroupBox* gbBackground = nullptr;
  QLabel* lblBackgroundMode = nullptr;
  QComboBox* cbBackgroundMode = nullptr;
  QPushButton* btnChangeBackground = nullptr;
  QGroupBox* gbFrame = nullptr;
  QLabel* lblFrameWidth = nullptr;
  QSpinBox* edtFrameWidth = nullptr;
  QPushButton* btnChangeFrameColor = nullptr;

  QWidget* TabSheet3 = nullptr;  // "Images"
  QPushButton* btnChangePath = nullptr;
  QCheckBox* ckOverDraw = nullptr;
  QLabel* lblDisplayInterval = nullptr;
  QLabel* lblDisplayIntervalValue = nullptr;
  QSlider* tbDisplayInterval = nullptr;

  QCheckBox* ckSubfolders = nullptr;
  QLabel* lblOrder = nullptr;
  QComboBox* cbOrder = nullptr;
  QCheckBox* ckCaption = nullptr;
  QCheckBox* ckReadDuringTransition = nullptr;
  QLabel* lblScreen = nullptr;  // the screen choice shows only where there are several
  QComboBox* cbScreen = nullptr;

  QWidget* TabSheet4 = nullptr;  // "Thanks"
  QPlainTextEdit* Memo1 = nullptr;

  void CreateComponents();
  void NameComponents();
  void CreateTransitionTab();
  void CreateLayoutTab();
  void CreateImagesTab();
  void CreateThanksTab();
  void ConnectHandlers();
  void FormCreate(const std::vector<std::string>& arguments, const std::string& programFolder);
  void ReadSettingsFromControl();
  void LoadSettings();
  void SetMinimumWindowSize();
  bool KeyBelongsToFocus(int key) const;

  void OpenPath(const std::string& path);
  void OpenFolder(const std::string& folder, const std::string& first = std::string());
  void FolderScanned(std::vector<std::string> names);
  void PreloadNext();
  void PictureLoaded(std::unique_ptr<TGraphic> graphic, std::exception_ptr error);
  void ShowNext();
  void ShowPreloaded();
  // Shows `name` of the list as soon as it is read; `historyAt` is its place in the
  // history when it is gone back or forth to, −1 for a new place.
  void Jump(const std::string& name, int historyAt);
  void ShowPrevious();
  void ShowFirstOrLast(bool last);
  void SetPaused(bool paused);
  void UpdateTimer();
  void SetTimerEnabled(bool enabled);
  void SetStatus(TStatusPanel panel, const QString& text);
  void UpdatePosition();

  // The show's manners on the desktop (MainFormDesktop.cpp).
  void CreateDesktopComponents();
  void ConnectDesktopHandlers();
  void LoadDesktopSettings();
  void SaveDesktopSettings();
  void UpdateScreenSaver();
  void UpdateCaption();
  void FillScreenList();
  void FullScreenEntered();
  void FullScreenLeft();
  void ReleaseDesktop();

  // Pictures prepared for the display (MainFormFit.cpp).
  void CreateDisplayFit();
  // Reads `name` of the folder for the display as it is now; it arrives in PictureLoaded.
  void LoadPicture(const std::string& name, const std::string& path);
  void PictureRead();
  void PictureShown();
  void DisplayBoxChanged();
  void RefitShown();
  void RefitLoaded(const std::string& path, std::unique_ptr<TGraphic> graphic,
                   std::exception_ptr error);
  void TakeOverRefit();
  void AfterTransition();
  void KeepShownSize();
  void SetInterimStretch(bool on);

  std::unique_ptr<TDialogs> FDialogs;
  QSettings* FSettings = nullptr;
  std::unique_ptr<TPictureLoader> FLoader;
  // Reads the picture on show again when the display changes, beside the next one.
  std::unique_ptr<TPictureLoader> FRefitLoader;
  TDisplayFit* FFit = nullptr;
  std::unique_ptr<TFolderScanner> FScanner;
  QWidget* FCentral = nullptr;
  QHBoxLayout* FCentralLayout = nullptr;

  std::vector<std::string> FFileList;
  std::string FFolder;
  std::string FCurrentName;
  std::string FNextName;
  // The name being read into the next picture, and whether the show waits for it.
  std::string FLoadingName;
  // The files and the boxes they are (being) prepared for: the one being read, the next
  // and the one on show; the box is none for a picture read as it is.
  std::string FLoadingPath, FNextPath, FShownPath;
  std::optional<TFitBox> FLoadingBox, FNextBox, FShownBox;
  // Their own sizes, before they were prepared.
  TPictureSize FLoadingFull, FNextFull, FShownFull;
  // The display enlarges the picture on show until its copy for a grown display comes.
  bool FInterimStretch = false;
  // The last request to prepare the picture on show again, and its answer held while a
  // transition runs.
  std::string FRefitPath;
  std::optional<TFitBox> FRefitBox;
  std::unique_ptr<TGraphic> FRefitted;
  bool FShowWhenLoaded = false;
  // The picture after the one on show is read once the running transition ends.
  bool FPreloadAfterTransition = false;
  bool FFullScreen = false;
  bool FPaused = false;
  bool FGeometryRestored = false;
  TPlayOrder FPlayOrder;
  // The folder being listed, whether with its subfolders, and the picture to show first.
  std::string FScanFolder;
  std::string FScanFirst;
  bool FScanSubfolders = false;
  bool FSubfolders = false;  // the list holds the subfolders' pictures too
  // What was shown, oldest first, and where in it the picture on show stands (−1: none).
  std::vector<std::string> FHistory;
  int FHistoryAt = -1;
  int FHistoryTarget = -1;      // the place of the picture being jumped to; −1 a new one
  std::string FBackgroundFile;  // the background picture chosen, if any

  TScreenSaverInhibitor* FScreenSaver = nullptr;
  TFullScreenCursor* FCursor = nullptr;
  TFullScreenHint* FHint = nullptr;
  TShowCaption* FCaption = nullptr;
  // The screen chosen for full screen, by name; empty: the window's own.
  QString FScreenName;
};

}  // namespace vx
