// The main window's components and the settings panel: four tabs whose controls each write
// one setting of the display, of the display interval or of the folder.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>

#include <utility>

#include "app/DisplayFit.h"
#include "app/ElidedLabel.h"
#include "app/EmbeddedPictures.h"
#include "app/FolderScan.h"
#include "app/MainForm.h"
#include "app/RadioGroup.h"
#include "picture/Picture.h"
#include "picture/PictureFormats.h"
#include "runtime/Application.h"

namespace vx {

namespace {

constexpr int kPanelWidth = 220;

QString DisplayName(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}
const char* const kDisplayHint = "Double click for FULL SCREEN";

// Places a widget at (x, y) within its container, at the given width and height or, where
// they are left out, at its natural size.
template <class W>
W* Place(W* widget, int x, int y, int width = -1, int height = -1) {
  const QSize hint = widget->sizeHint();
  widget->setGeometry(x, y, width < 0 ? hint.width() : width, height < 0 ? hint.height() : height);
  return widget;
}

// A label whose right edge stays at `right` whatever its text, as right-aligned labels grow.
QLabel* RightAlignedLabel(const QString& text, int right, int y, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  const int width = 96;
  label->setGeometry(right - width, y, width, label->sizeHint().height());
  return label;
}

// An edit with up-down buttons holding a whole number.
QSpinBox* UpDownEdit(int minimum, int maximum, int step, int position, QWidget* parent) {
  auto* edit = new QSpinBox(parent);
  edit->setRange(minimum, maximum);
  edit->setSingleStep(step);
  edit->setValue(position);
  return edit;
}

// The desktop's style with tabs that keep only a little room around their captions.
class TCompactTabStyle : public QProxyStyle {
 public:
  explicit TCompactTabStyle(QObject* owner) { setParent(owner); }
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_TabBarTabHSpace) return 12;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

// The panel is laid out for an 11-pixel font of Tahoma's width. Where neither it nor a font
// of the same width is installed, the desktop's font is made small enough for the longest
// caption to fit the panel.
QFont PanelFont() {
  QFont font = QApplication::font();
  const QStringList installed = QFontDatabase::families();
  for (const char* family : {"Tahoma", "Liberation Sans", "Arial"})
    if (installed.contains(QLatin1String(family))) {
      font.setFamily(QLatin1String(family));
      break;
    }
  const QString longest = QStringLiteral("Over Draw Images (same size only)");
  for (int size = 11; size >= 9; --size) {
    font.setPixelSize(size);
    // The caption of a check box at the left of a tab, with room for the box itself.
    if (QFontMetrics(font).horizontalAdvance(longest) <= kPanelWidth - 40) break;
  }
  return font;
}

QString PictureFilter() {
  return QString::fromStdString(PictureFileFilter());
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Components

void TMainForm::CreateComponents() {
  setWindowTitle(QStringLiteral("Pictavia"));
  setFont(PanelFont());

  FCentral = new QWidget(this);
  FCentralLayout = new QHBoxLayout(FCentral);
  FCentralLayout->setContentsMargins(0, 0, 0, 0);
  FCentralLayout->setSpacing(0);
  setCentralWidget(FCentral);

  PageControl = new QTabWidget(FCentral);
  PageControl->setFixedWidth(kPanelWidth);
  // Tabs as narrow as their captions, so that all four fit the panel's width.
  PageControl->tabBar()->setStyle(new TCompactTabStyle(this));
  FCentralLayout->addWidget(PageControl);

  Bevel1 = new QFrame(FCentral);
  Bevel1->setFrameShape(QFrame::VLine);
  Bevel1->setFrameShadow(QFrame::Raised);
  Bevel1->setFixedWidth(6);
  FCentralLayout->addWidget(Bevel1);

  Veloxa = new TVeloxa(FCentral);
  Veloxa->SetColor(0x000000);  // clBlack
  Veloxa->SetDelay(30);
  Veloxa->SetExactTiming(true);
  Veloxa->SetFrameColor(0x808080);  // clGray
  Veloxa->SetFrameWidth(1);
  Veloxa->SetProportional(true);
  Veloxa->SetCenter(true);
  Veloxa->SetStep(3);
  Veloxa->SetStyle(0);
  // The next picture is read a while before its transition starts: its storage is mapped
  // then, so that the transition starts without waiting for the system.
  Veloxa->SetPrepareAhead(true);
  LoadTilePicture(Veloxa->BgPicture());
  Veloxa->setToolTip(QString::fromLatin1(kDisplayHint));
  Veloxa->setFocusPolicy(Qt::ClickFocus);
  Veloxa->setMinimumSize(100, 100);
  FCentralLayout->addWidget(Veloxa, 1);

  Timer = new QTimer(this);
  Timer->setInterval(1000);

  // Panels of 150, 150, 100 (centred) and 110 pixels, and the folder in the rest; a text
  // too long for its panel ends in "…" and shows whole as the panel's tip.
  QStatusBar* bar = statusBar();
  constexpr int kPanelWidths[kStatusPanels] = {150, 150, 100, 110, 80};
  for (int i = 0; i < kStatusPanels; ++i) {
    StatusPanels[i] = new TElidedLabel(bar);
    if (i != spFolder)
      StatusPanels[i]->setFixedWidth(kPanelWidths[i]);
    else
      StatusPanels[i]->setMinimumWidth(kPanelWidths[i]);
    bar->addWidget(StatusPanels[i], i == spFolder ? 1 : 0);
  }
  StatusPanels[spImages]->SetAlignment(Qt::AlignCenter);
  StatusPanels[spPosition]->SetAlignment(Qt::AlignCenter);

  CreateTransitionTab();
  CreateLayoutTab();
  CreateImagesTab();
  CreateThanksTab();
  CreateDesktopComponents();
  PageControl->setCurrentWidget(TabSheet1);
  NameComponents();

  // 674 x 477 outside with the borders of its design; the client area is what counts here.
  SetMinimumWindowSize();
  resize(std::max(666, minimumWidth()), std::max(443, minimumHeight()));
}

void TMainForm::NameComponents() {
  const std::pair<QObject*, const char*> components[] = {
      {this, "MainForm"},
      {FCentral, "Central"},
      {Veloxa, "Veloxa"},
      {Timer, "Timer"},
      {statusBar(), "StatusBar"},
      {StatusPanels[spShowing], "pnlShowing"},
      {StatusPanels[spNext], "pnlNext"},
      {StatusPanels[spImages], "pnlImages"},
      {StatusPanels[spPosition], "pnlPosition"},
      {StatusPanels[spFolder], "pnlFolder"},
      {PageControl, "PageControl"},
      {Bevel1, "Bevel1"},
      {TabSheet1, "TabSheet1"},
      {lblStyle, "lblStyle"},
      {lblStyleNo, "lblStyleNo"},
      {cbStyle, "cbStyle"},
      {rgStyleControl, "rgStyleControl"},
      {gbProgressControl, "gbProgressControl"},
      {rbProgressAuto, "rbProgressAuto"},
      {lblProgressStep, "lblProgressStep"},
      {edtProgressStep, "edtProgressStep"},
      {lblProgressDelay, "lblProgressDelay"},
      {edtProgressDelay, "edtProgressDelay"},
      {ckExactTiming, "ckExactTiming"},
      {ckThreaded, "ckThreaded"},
      {rbProgressManual, "rbProgressManual"},
      {tbProgress, "tbProgress"},
      {TabSheet2, "TabSheet2"},
      {gbImagePlacement, "gbImagePlacement"},
      {ckCenter, "ckCenter"},
      {ckStretch, "ckStretch"},
      {ckProportional, "ckProportional"},
      {ckSmoothScaling, "ckSmoothScaling"},
      {gbBackground, "gbBackground"},
      {lblBackgroundMode, "lblBackgroundMode"},
      {cbBackgroundMode, "cbBackgroundMode"},
      {btnChangeBackground, "btnChangeBackground"},
      {gbFrame, "gbFrame"},
      {lblFrameWidth, "lblFrameWidth"},
      {edtFrameWidth, "edtFrameWidth"},
      {btnChangeFrameColor, "btnChangeFrameColor"},
      {TabSheet3, "TabSheet3"},
      {btnChangePath, "btnChangePath"},
      {ckOverDraw, "ckOverDraw"},
      {lblDisplayInterval, "lblDisplayInterval"},
      {lblDisplayIntervalValue, "lblDisplayIntervalValue"},
      {tbDisplayInterval, "tbDisplayInterval"},
      {ckSubfolders, "ckSubfolders"},
      {lblOrder, "lblOrder"},
      {cbOrder, "cbOrder"},
      {ckCaption, "ckCaption"},
      {lblScreen, "lblScreen"},
      {cbScreen, "cbScreen"},
      {ckReadDuringTransition, "ckReadDuringTransition"},
      {TabSheet4, "TabSheet4"},
      {Memo1, "Memo1"},
  };
  for (const auto& [component, name] : components) component->setObjectName(QLatin1String(name));
  // The radio group's items after the group: rgStyleControl0, 1 and 2.
  for (int i = 0; i < rgStyleControl->Count(); ++i)
    rgStyleControl->Button(i)->setObjectName(QStringLiteral("rgStyleControl%1").arg(i));
}

void TMainForm::CreateTransitionTab() {
  TabSheet1 = new QWidget;
  PageControl->addTab(TabSheet1, QStringLiteral("Transition"));

  lblStyle = Place(new QLabel(QStringLiteral("Style:"), TabSheet1), 8, 8);
  lblStyleNo = RightAlignedLabel(QStringLiteral("[ #0 ]"), 204, 8, TabSheet1);
  cbStyle = new QComboBox(TabSheet1);
  // A list of some twenty rows, not one the height of the screen, wide enough for the
  // longest name.
  cbStyle->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
  cbStyle->setMaxVisibleItems(20);
  cbStyle->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  Place(cbStyle, 8, 24, 196);
  lblStyle->setBuddy(cbStyle);

  rgStyleControl = new TRadioGroup(
      QStringLiteral(" Auto Style Change "),
      {QStringLiteral("Sequentially"), QStringLiteral("Randomly"), QStringLiteral("Disabled")},
      TabSheet1);
  Place(rgStyleControl, 8, 56, 196, 105);
  rgStyleControl->SetItemIndex(0);

  gbProgressControl = new QGroupBox(QStringLiteral(" Progress Control "), TabSheet1);
  Place(gbProgressControl, 8, 172, 196, 213);
  rbProgressAuto = Place(new QRadioButton(QStringLiteral("Automatic"), gbProgressControl), 16, 24);
  lblProgressStep = Place(new QLabel(QStringLiteral("Step (%):"), gbProgressControl), 42, 50);
  edtProgressStep = Place(UpDownEdit(1, 25, 1, 1, gbProgressControl), 131, 46, 52);
  lblProgressStep->setBuddy(edtProgressStep);
  lblProgressDelay = Place(new QLabel(QStringLiteral("Interval (ms):"), gbProgressControl), 42, 78);
  edtProgressDelay = Place(UpDownEdit(5, 1000, 5, 5, gbProgressControl), 131, 74, 52);
  lblProgressDelay->setBuddy(edtProgressDelay);
  ckExactTiming =
      Place(new QCheckBox(QStringLiteral("Preserve Exact Timing"), gbProgressControl), 40, 103);
  ckThreaded =
      Place(new QCheckBox(QStringLiteral("Use Separate Thread"), gbProgressControl), 40, 128);
  rbProgressManual = Place(new QRadioButton(QStringLiteral("Manual"), gbProgressControl), 16, 156);
  tbProgress = new QSlider(Qt::Horizontal, gbProgressControl);
  tbProgress->setRange(0, 100);
  tbProgress->setPageStep(5);
  tbProgress->setTickPosition(QSlider::TicksBelow);
  tbProgress->setTickInterval(10);
  Place(tbProgress, 27, 174, 160, 29);
}

void TMainForm::CreateLayoutTab() {
  TabSheet2 = new QWidget;
  PageControl->addTab(TabSheet2, QStringLiteral("Layout"));

  gbImagePlacement = new QGroupBox(QStringLiteral(" Image Placement "), TabSheet2);
  Place(gbImagePlacement, 8, 8, 196, 127);
  ckCenter = Place(new QCheckBox(QStringLiteral("Center"), gbImagePlacement), 16, 24);
  ckStretch = Place(new QCheckBox(QStringLiteral("Stretch / Shrink"), gbImagePlacement), 16, 48);
  ckProportional =
      Place(new QCheckBox(QStringLiteral("Preserve Aspect Ratio"), gbImagePlacement), 16, 72);
  // Pictures the display shrinks are prepared at its size, smoothly; off, they are shown
  // as read.
  ckSmoothScaling =
      Place(new QCheckBox(QStringLiteral("Smooth scaling"), gbImagePlacement), 16, 96);
  ckSmoothScaling->setChecked(true);

  gbBackground = new QGroupBox(QStringLiteral(" Background "), TabSheet2);
  Place(gbBackground, 8, 146, 196, 113);
  lblBackgroundMode = Place(new QLabel(QStringLiteral("Mode:"), gbBackground), 16, 24);
  cbBackgroundMode = new QComboBox(gbBackground);
  cbBackgroundMode->addItems({QStringLiteral("None"), QStringLiteral("Tile"),
                              QStringLiteral("Stretch"), QStringLiteral("Center")});
  Place(cbBackgroundMode, 16, 40, 164);
  lblBackgroundMode->setBuddy(cbBackgroundMode);
  btnChangeBackground =
      Place(new QPushButton(QStringLiteral("Change Background..."), gbBackground), 16, 72, 164, 25);

  gbFrame = new QGroupBox(QStringLiteral(" Frame "), TabSheet2);
  Place(gbFrame, 8, 272, 196, 89);
  lblFrameWidth = Place(new QLabel(QStringLiteral("Width:"), gbFrame), 16, 24);
  edtFrameWidth = Place(UpDownEdit(0, 10, 1, 1, gbFrame), 131, 20, 52);
  lblFrameWidth->setBuddy(edtFrameWidth);
  btnChangeFrameColor =
      Place(new QPushButton(QStringLiteral("Change Color..."), gbFrame), 16, 48, 164, 25);
}

void TMainForm::CreateImagesTab() {
  TabSheet3 = new QWidget;
  PageControl->addTab(TabSheet3, QStringLiteral("Images"));

  btnChangePath =
      Place(new QPushButton(QStringLiteral("Select Images Folder..."), TabSheet3), 8, 8, 193, 25);
  ckOverDraw =
      Place(new QCheckBox(QStringLiteral("Over Draw Images (same size only)"), TabSheet3), 8, 44);
  lblDisplayInterval = Place(new QLabel(QStringLiteral("Display Interval:"), TabSheet3), 8, 72);
  lblDisplayIntervalValue =
      RightAlignedLabel(QStringLiteral("[ 1.0 Seconds ]"), 202, 72, TabSheet3);
  tbDisplayInterval = new QSlider(Qt::Horizontal, TabSheet3);
  tbDisplayInterval->setRange(500, 9500);
  tbDisplayInterval->setSingleStep(500);
  tbDisplayInterval->setPageStep(500);
  tbDisplayInterval->setTickPosition(QSlider::TicksBelow);
  tbDisplayInterval->setTickInterval(500);
  tbDisplayInterval->setValue(1000);
  Place(tbDisplayInterval, 1, 86, 208, 29);

  ckSubfolders = Place(new QCheckBox(QStringLiteral("Include subfolders"), TabSheet3), 8, 124);
  lblOrder = Place(new QLabel(QStringLiteral("Order:"), TabSheet3), 8, 156);
  cbOrder = new QComboBox(TabSheet3);
  cbOrder->addItems(
      {QStringLiteral("Random"), QStringLiteral("In order"), QStringLiteral("Shuffle")});
  Place(cbOrder, 60, 152, 141);
  lblOrder->setBuddy(cbOrder);

  ckCaption =
      Place(new QCheckBox(QStringLiteral("Show caption (name, 3 of 14)"), TabSheet3), 8, 188);
  ckCaption->setToolTip(QStringLiteral("The picture's file name and place in a corner (key I)"));
  // Off, a transition has the processor to itself and the next image is read when it ends;
  // on, it is read while the transition runs.
  ckReadDuringTransition =
      Place(new QCheckBox(QStringLiteral("Read next image during transition"), TabSheet3), 8, 220);
  ckReadDuringTransition->setToolTip(
      QStringLiteral("Off: the next image is read when each transition has ended"));
  lblScreen = Place(new QLabel(QStringLiteral("Full screen on:"), TabSheet3), 8, 252);
  cbScreen = new QComboBox(TabSheet3);
  Place(cbScreen, 8, 268, 193);
  lblScreen->setBuddy(cbScreen);
}

void TMainForm::SetMinimumWindowSize() {
  // The panel is laid out by hand: its tabs need the room their lowest widget reaches.
  int tabHeight = 0;
  for (QWidget* tab : {TabSheet1, TabSheet2, TabSheet3})
    tabHeight = std::max(tabHeight, tab->childrenRect().bottom() + 9);
  const int frame = PageControl->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
  PageControl->setMinimumHeight(tabHeight + PageControl->tabBar()->sizeHint().height() + 2 * frame);
  int statusWidth = 0;
  for (TElidedLabel* panel : StatusPanels) statusWidth += panel->minimumWidth() + 8;
  setMinimumSize(std::max(kPanelWidth + Bevel1->width() + 200, statusWidth),
                 PageControl->minimumHeight() + statusBar()->sizeHint().height());
}

void TMainForm::CreateThanksTab() {
  TabSheet4 = new QWidget;
  PageControl->addTab(TabSheet4, QStringLiteral("Thanks"));
  Memo1 = new QPlainTextEdit(TabSheet4);
  Memo1->setPlainText(
      QStringLiteral("Thank you for watching the show!\n"
                     "Every picture here is our own."));
  Memo1->setReadOnly(true);
  auto* layout = new QHBoxLayout(TabSheet4);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Memo1);
}

// ---------------------------------------------------------------------------------------
// Wiring. Nothing may throw through Qt's frames: each handler runs guarded, and an error
// is reported in a message box.

void TMainForm::ConnectHandlers() {
  Veloxa->installEventFilter(this);
  Veloxa->OnStart = [this](TCustomVeloxa&, TBitmap&, TBitmap&) { VeloxaStart(); };
  Veloxa->OnStop = [this](TCustomVeloxa&) { VeloxaStop(); };
  Veloxa->OnProgress = [this](TCustomVeloxa&) { VeloxaProgress(); };

  auto guarded = [this](void (TMainForm::*handler)()) {
    return [this, handler] { Guarded([this, handler] { (this->*handler)(); }); };
  };
  // Check boxes and radio buttons answer when their state changes, also from code.
  auto onChecked = [this](void (TMainForm::*handler)()) {
    return [this, handler](bool checked) {
      if (checked) Guarded([this, handler] { (this->*handler)(); });
    };
  };

  connect(Timer, &QTimer::timeout, this, guarded(&TMainForm::TimerTimer));
  connect(cbStyle, &QComboBox::currentIndexChanged, this, guarded(&TMainForm::cbStyleChange));
  connect(rbProgressAuto, &QRadioButton::toggled, this, onChecked(&TMainForm::rbProgressAutoClick));
  connect(rbProgressManual, &QRadioButton::toggled, this,
          onChecked(&TMainForm::rbProgressManualClick));
  connect(edtProgressStep, &QSpinBox::valueChanged, this,
          guarded(&TMainForm::edtProgressStepChange));
  connect(edtProgressDelay, &QSpinBox::valueChanged, this,
          guarded(&TMainForm::edtProgressDelayChange));
  connect(ckExactTiming, &QCheckBox::toggled, this, guarded(&TMainForm::ckExactTimingClick));
  connect(ckThreaded, &QCheckBox::toggled, this, guarded(&TMainForm::ckThreadedClick));
  connect(tbProgress, &QSlider::valueChanged, this, guarded(&TMainForm::tbProgressChange));
  connect(btnChangePath, &QPushButton::clicked, this, guarded(&TMainForm::btnChangePathClick));
  connect(tbDisplayInterval, &QSlider::valueChanged, this,
          guarded(&TMainForm::tbDisplayIntervalChange));
  connect(ckOverDraw, &QCheckBox::toggled, this, guarded(&TMainForm::ckOverDrawClick));
  connect(ckCenter, &QCheckBox::toggled, this, guarded(&TMainForm::ckCenterClick));
  connect(ckStretch, &QCheckBox::toggled, this, guarded(&TMainForm::ckStretchClick));
  connect(ckProportional, &QCheckBox::toggled, this, guarded(&TMainForm::ckProportionalClick));
  connect(ckSmoothScaling, &QCheckBox::toggled, this, guarded(&TMainForm::ckSmoothScalingClick));
  connect(cbBackgroundMode, &QComboBox::currentIndexChanged, this,
          guarded(&TMainForm::cbBackgroundModeChange));
  connect(btnChangeBackground, &QPushButton::clicked, this,
          guarded(&TMainForm::btnChangeBackgroundClick));
  connect(edtFrameWidth, &QSpinBox::valueChanged, this, guarded(&TMainForm::edtFrameWidthChange));
  connect(btnChangeFrameColor, &QPushButton::clicked, this,
          guarded(&TMainForm::btnChangeFrameColorClick));
  connect(ckSubfolders, &QCheckBox::toggled, this, guarded(&TMainForm::ckSubfoldersClick));
  connect(cbOrder, &QComboBox::currentIndexChanged, this, guarded(&TMainForm::cbOrderChange));
  connect(ckCaption, &QCheckBox::toggled, this, guarded(&TMainForm::ckCaptionClick));
  connect(cbScreen, &QComboBox::currentIndexChanged, this, guarded(&TMainForm::cbScreenChange));
  // Also a choice of the entry already shown: it stands in for a remembered screen that is
  // not attached now, which the user may mean to give up.
  connect(cbScreen, &QComboBox::activated, this, guarded(&TMainForm::cbScreenChange));
  ConnectDesktopHandlers();
  // The keys of the show work from the start.
  Veloxa->setFocus();
}

void TMainForm::ReadSettingsFromControl() {
  rbProgressAuto->setChecked(!Veloxa->Manual());
  rbProgressManual->setChecked(Veloxa->Manual());
  edtProgressStep->setValue(Veloxa->Step());
  edtProgressDelay->setValue(Veloxa->Delay());
  ckExactTiming->setChecked(Veloxa->ExactTiming());
  ckThreaded->setChecked(Veloxa->Threaded());
  tbProgress->setValue(Veloxa->Progress());
  ckOverDraw->setChecked(Veloxa->OverDraw());
  ckCenter->setChecked(Veloxa->Center());
  ckStretch->setChecked(Veloxa->Stretch());
  ckProportional->setChecked(Veloxa->Proportional());
  cbBackgroundMode->setCurrentIndex(int(Veloxa->BgMode()));
  edtFrameWidth->setValue(Veloxa->FrameWidth());
  tbDisplayInterval->setValue(Timer->interval());
  tbProgress->setRange(0, 100);
  tbProgress->setTickInterval(10);
}

// ---------------------------------------------------------------------------------------
// Transition tab

void TMainForm::cbStyleChange() {
  const int style = cbStyle->currentIndex() + 1;
  if (style == Veloxa->Style()) return;
  Veloxa->SetStyle(style);
  lblStyleNo->setText(QStringLiteral("[ #%1 ]").arg(Veloxa->Style()));
  lblStyleNo->repaint();
  cbStyle->setToolTip(QString::fromStdString(Veloxa->StyleName()));
  // A tip on show keeps its old text: hide it, so that the next one tells the new name.
  if (cbStyle->rect().contains(cbStyle->mapFromGlobal(QCursor::pos()))) QToolTip::hideText();
}

void TMainForm::rbProgressAutoClick() {
  Veloxa->SetManual(false);
  for (QWidget* w :
       std::initializer_list<QWidget*>{lblProgressStep, edtProgressStep, lblProgressDelay,
                                       edtProgressDelay, ckExactTiming, ckThreaded})
    w->setEnabled(true);
  tbProgress->setEnabled(false);
  UpdateTimer();
}

void TMainForm::rbProgressManualClick() {
  Veloxa->SetManual(true);
  for (QWidget* w :
       std::initializer_list<QWidget*>{lblProgressStep, edtProgressStep, lblProgressDelay,
                                       edtProgressDelay, ckExactTiming, ckThreaded})
    w->setEnabled(false);
  tbProgress->setEnabled(true);
  tbProgress->setPageStep(Veloxa->Step());
  tbProgress->setValue(Veloxa->Progress());
  UpdateTimer();
  // Idle: begin a transition to the next picture, which the slider then moves. The status
  // bar names it like any picture the show starts.
  if (!Veloxa->Busy() && (!Veloxa->Empty() || Loading())) {
    repaint();
    ShowPreloaded();
  }
}

void TMainForm::edtProgressStepChange() {
  Veloxa->SetStep(uint16_t(edtProgressStep->value()));
}

void TMainForm::edtProgressDelayChange() {
  Veloxa->SetDelay(uint16_t(edtProgressDelay->value()));
}

void TMainForm::ckExactTimingClick() {
  Veloxa->SetExactTiming(ckExactTiming->isChecked());
}

void TMainForm::ckThreadedClick() {
  Veloxa->SetThreaded(ckThreaded->isChecked());
}

void TMainForm::tbProgressChange() {
  if (Veloxa->Manual()) Veloxa->SetProgress(uint8_t(tbProgress->value()));
}

// ---------------------------------------------------------------------------------------
// Layout tab

void TMainForm::ckCenterClick() {
  Veloxa->SetCenter(ckCenter->isChecked());
}

void TMainForm::ckStretchClick() {
  FInterimStretch = false;
  Veloxa->SetStretch(ckStretch->isChecked());
  FFit->LayoutChanged();
}

void TMainForm::ckProportionalClick() {
  // A choice of layout ends an enlargement meant for the old one.
  SetInterimStretch(false);
  Veloxa->SetProportional(ckProportional->isChecked());
  FFit->LayoutChanged();
}

void TMainForm::cbBackgroundModeChange() {
  const int mode = cbBackgroundMode->currentIndex();
  // In full screen the display keeps no background; the choice applies on the way back.
  if (mode >= 0 && !FFullScreen) Veloxa->SetBgMode(TBackgroundMode(mode));
}

void TMainForm::btnChangeBackgroundClick() {
  // The pictures' folder is where a background is most likely found.
  const std::optional<QString> file = FDialogs->OpenPicture(
      this, QStringLiteral("Select Background Image"), PictureFilter(), DisplayName(FFolder));
  if (!file) return;
  // A file that cannot be read raises, and the background stays as it was.
  const std::string path = QFile::encodeName(*file).toStdString();
  Veloxa->BgPicture().LoadFromFile(path);
  FBackgroundFile = path;
}

void TMainForm::edtFrameWidthChange() {
  if (!FFullScreen) Veloxa->SetFrameWidth(edtFrameWidth->value());
  FFit->LayoutChanged();
}

void TMainForm::btnChangeFrameColorClick() {
  if (const std::optional<TColor> color = FDialogs->SelectColor(this, Veloxa->FrameColor()))
    Veloxa->SetFrameColor(*color);
}

// ---------------------------------------------------------------------------------------
// Images tab

void TMainForm::btnChangePathClick() {
  const QString current = QFile::decodeName(QByteArray::fromStdString(FFolder));
  const QString initial = !current.isEmpty() && QFileInfo(current).isDir() ? current : QString();
  const std::optional<QString> folder = FDialogs->SelectFolder(
      this, QStringLiteral("Select folder of images for slide show:"), initial);
  if (folder) OpenFolder(QFile::encodeName(*folder).toStdString());
}

void TMainForm::tbDisplayIntervalChange() {
  Timer->setInterval(tbDisplayInterval->value());
  lblDisplayIntervalValue->setText(
      QString::asprintf("[ %.1f Seconds ]", Timer->interval() / 1000.0));
}

void TMainForm::ckOverDrawClick() {
  Veloxa->SetOverDraw(ckOverDraw->isChecked());
}

void TMainForm::ckSubfoldersClick() {
  // The folder on show is listed again, with or without what lies below it.
  if (!FFolder.empty()) OpenFolder(FFolder);
}

void TMainForm::cbOrderChange() {
  FPlayOrder.SetOrder(TShowOrder(std::max(cbOrder->currentIndex(), 0)));
  // The picture read next follows the new order.
  if (!FFileList.empty() && !FShowWhenLoaded && !Veloxa->Busy()) PreloadNext();
}

// ---------------------------------------------------------------------------------------
// Settings remembered between runs

namespace {

// Reads an integer setting, keeping `fallback` when it is missing or not a number.
int IntSetting(const QSettings& settings, const QString& key, int fallback) {
  bool ok = false;
  const int value = settings.value(key).toInt(&ok);
  return ok ? value : fallback;
}

bool BoolSetting(const QSettings& settings, const QString& key, bool fallback) {
  const QVariant value = settings.value(key);
  return value.isValid() ? value.toBool() : fallback;
}

}  // namespace

void TMainForm::LoadSettings() {
  QSettings& s = *FSettings;
  // Each control takes its value through its handler, which writes the display; values out
  // of range are brought into it by the controls themselves.
  cbStyle->setCurrentIndex(
      std::clamp(IntSetting(s, QStringLiteral("transition/style"), cbStyle->currentIndex() + 1), 0,
                 cbStyle->count()) -
      1);
  rgStyleControl->SetItemIndex(std::clamp(
      IntSetting(s, QStringLiteral("transition/autoStyleChange"), rgStyleControl->ItemIndex()), 0,
      rgStyleControl->Count() - 1));
  edtProgressStep->setValue(
      IntSetting(s, QStringLiteral("transition/step"), edtProgressStep->value()));
  edtProgressDelay->setValue(
      IntSetting(s, QStringLiteral("transition/interval"), edtProgressDelay->value()));
  ckExactTiming->setChecked(
      BoolSetting(s, QStringLiteral("transition/exactTiming"), ckExactTiming->isChecked()));
  ckThreaded->setChecked(
      BoolSetting(s, QStringLiteral("transition/threaded"), ckThreaded->isChecked()));
  ckCenter->setChecked(BoolSetting(s, QStringLiteral("layout/center"), ckCenter->isChecked()));
  ckStretch->setChecked(BoolSetting(s, QStringLiteral("layout/stretch"), ckStretch->isChecked()));
  ckProportional->setChecked(
      BoolSetting(s, QStringLiteral("layout/proportional"), ckProportional->isChecked()));
  ckSmoothScaling->setChecked(
      BoolSetting(s, QStringLiteral("layout/smoothScaling"), ckSmoothScaling->isChecked()));
  cbBackgroundMode->setCurrentIndex(std::clamp(
      IntSetting(s, QStringLiteral("layout/backgroundMode"), cbBackgroundMode->currentIndex()), 0,
      cbBackgroundMode->count() - 1));
  edtFrameWidth->setValue(
      IntSetting(s, QStringLiteral("layout/frameWidth"), edtFrameWidth->value()));
  const QVariant frameColor = s.value(QStringLiteral("layout/frameColor"));
  bool colorOk = false;
  const uint color = frameColor.toUInt(&colorOk);
  if (colorOk && color <= 0xFFFFFFu) Veloxa->SetFrameColor(TColor(color));
  ckOverDraw->setChecked(
      BoolSetting(s, QStringLiteral("images/overDraw"), ckOverDraw->isChecked()));
  tbDisplayInterval->setValue(
      IntSetting(s, QStringLiteral("images/displayInterval"), tbDisplayInterval->value()));
  {
    // Listed once, when the folder is opened below.
    const QSignalBlocker quiet(ckSubfolders);
    ckSubfolders->setChecked(
        BoolSetting(s, QStringLiteral("images/subfolders"), ckSubfolders->isChecked()));
  }
  ckReadDuringTransition->setChecked(BoolSetting(s, QStringLiteral("images/readDuringTransition"),
                                                 ckReadDuringTransition->isChecked()));
  cbOrder->setCurrentIndex(
      std::clamp(IntSetting(s, QStringLiteral("images/order"), cbOrder->currentIndex()), 0,
                 cbOrder->count() - 1));
  const std::string background =
      QFile::encodeName(s.value(QStringLiteral("layout/backgroundFile")).toString()).toStdString();
  if (!background.empty()) {
    // A background that went missing is no reason to stop: the built-in tile stays.
    try {
      Veloxa->BgPicture().LoadFromFile(background);
      FBackgroundFile = background;
    } catch (const std::exception&) {
    }
  }
  LoadDesktopSettings();
  FFolder = QFile::encodeName(s.value(QStringLiteral("images/folder")).toString()).toStdString();
  FGeometryRestored = restoreGeometry(s.value(QStringLiteral("window/geometry")).toByteArray());
}

void TMainForm::SaveSettings() {
  if (FSettings == nullptr) return;
  QSettings& s = *FSettings;
  s.setValue(QStringLiteral("transition/style"), Veloxa->Style());
  s.setValue(QStringLiteral("transition/autoStyleChange"), rgStyleControl->ItemIndex());
  s.setValue(QStringLiteral("transition/step"), edtProgressStep->value());
  s.setValue(QStringLiteral("transition/interval"), edtProgressDelay->value());
  s.setValue(QStringLiteral("transition/exactTiming"), ckExactTiming->isChecked());
  s.setValue(QStringLiteral("transition/threaded"), ckThreaded->isChecked());
  s.setValue(QStringLiteral("layout/center"), ckCenter->isChecked());
  s.setValue(QStringLiteral("layout/stretch"), ckStretch->isChecked());
  s.setValue(QStringLiteral("layout/proportional"), ckProportional->isChecked());
  s.setValue(QStringLiteral("layout/smoothScaling"), ckSmoothScaling->isChecked());
  s.setValue(QStringLiteral("layout/backgroundMode"), cbBackgroundMode->currentIndex());
  s.setValue(QStringLiteral("layout/frameWidth"), edtFrameWidth->value());
  s.setValue(QStringLiteral("layout/frameColor"), uint(Veloxa->FrameColor()));
  s.setValue(QStringLiteral("layout/backgroundFile"), DisplayName(FBackgroundFile));
  s.setValue(QStringLiteral("images/overDraw"), ckOverDraw->isChecked());
  s.setValue(QStringLiteral("images/displayInterval"), tbDisplayInterval->value());
  s.setValue(QStringLiteral("images/subfolders"), ckSubfolders->isChecked());
  s.setValue(QStringLiteral("images/order"), cbOrder->currentIndex());
  s.setValue(QStringLiteral("images/readDuringTransition"), ckReadDuringTransition->isChecked());
  if (!FFolder.empty()) s.setValue(QStringLiteral("images/folder"), DisplayName(FFolder));
  s.setValue(QStringLiteral("window/geometry"), saveGeometry());
  SaveDesktopSettings();
  s.sync();
}

}  // namespace vx
