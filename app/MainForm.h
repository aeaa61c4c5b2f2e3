// TMainForm: the main window. The transition display on the right turns into a slide show
// of one folder's pictures; the settings panel on the left changes how it plays; a
// double-click on the display switches it to full screen and back.
#pragma once

#include <QMainWindow>

#include <memory>
#include <string>
#include <vector>

#include "app/Dialogs.h"
#include "control/Veloxa.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTimer;

namespace vx {

class TPictureLoader;
class TRadioGroup;

// The panels of the status bar, left to right.
enum TStatusPanel { spShowing, spNext, spImages, spFolder };
inline constexpr int kStatusPanels = 4;

class TMainForm : public QMainWindow {
 public:
  // `arguments` are the command-line arguments after the program's name: the first, when
  // there is one, names the picture folder; without any the program's own folder
  // `programFolder` (with a trailing separator) is opened.
  TMainForm(std::vector<std::string> arguments, std::string programFolder,
            std::unique_ptr<TDialogs> dialogs = MakeQtDialogs(), QWidget* parent = nullptr);
  ~TMainForm() override;

  // Handlers. The widgets call them when the user acts; each may also be called directly.
  void TimerTimer();
  void VeloxaStart();
  void VeloxaStop();
  void VeloxaProgress();
  void VeloxaDblClick();
  // Escape leaves full screen and is consumed (key becomes 0); other keys pass on.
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
  void cbBackgroundModeChange();
  void btnChangeBackgroundClick();
  void edtFrameWidthChange();
  void btnChangeFrameColorClick();

  // The state of the slide show, for a look from outside.
  const std::vector<std::string>& FileList() const { return FFileList; }
  const std::string& Folder() const { return FFolder; }
  const std::string& CurrentName() const { return FCurrentName; }
  const std::string& NextName() const { return FNextName; }
  // The next picture is being read.
  bool Loading() const;
  // The display covers the screen.
  bool FullScreen() const { return FFullScreen; }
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
  QLabel* StatusPanels[kStatusPanels] = {};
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

  void OpenFolder(const std::string& folder);
  void PreloadNext();
  void PictureLoaded(std::unique_ptr<TGraphic> graphic, std::exception_ptr error);
  void ShowNext();
  void ShowPreloaded();
  void UpdateTimer();
  void SetTimerEnabled(bool enabled);
  void SetFullScreen(bool enter);
  void SetStatus(TStatusPanel panel, const QString& text);

  std::unique_ptr<TDialogs> FDialogs;
  std::unique_ptr<TPictureLoader> FLoader;
  QWidget* FCentral = nullptr;
  QHBoxLayout* FCentralLayout = nullptr;

  std::vector<std::string> FFileList;
  std::string FFolder;
  std::string FCurrentName;
  std::string FNextName;
  // The name being read into the next picture, and whether the show waits for it.
  std::string FLoadingName;
  bool FShowWhenLoaded = false;
  bool FFullScreen = false;
};

}  // namespace vx
