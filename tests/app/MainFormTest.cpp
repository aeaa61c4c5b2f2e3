// The main window: the settings panel, the slide show and full screen, driven directly on
// Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>

#include "app/RadioGroup.h"
#include "effects/VXEffect.h"
#include "raster/Random.h"
#include "tests/app/AppHarness.h"

namespace vx::test {
namespace {

// Second line of the warning for a folder without pictures. The tests put the folder's text and a
// line break before it, and that text is kept as it was given: "/nonexistent-program-folder/"
// keeps its closing slash in the warning.
const QString kNoPictures =
    QStringLiteral("The specified folder does not contain any supported image file.");

// Pins the state of a new window that has no folder to show. Panel controls and the display's own
// properties are read separately, so a default changed on one side only is caught: the frame
// width, for instance, must be 1 both in edtFrameWidth and in the display.
TEST(MainForm, StartsWithThePanelOfItsDesign) {
  TShow show({});
  TShow& f = show;
  EXPECT_EQ(f->windowTitle(), "Pictavia");
  ASSERT_EQ(f.PageControl->count(), 4);
  EXPECT_EQ(f.PageControl->tabText(0), "Transition");
  EXPECT_EQ(f.PageControl->tabText(1), "Layout");
  EXPECT_EQ(f.PageControl->tabText(2), "Images");
  EXPECT_EQ(f.PageControl->tabText(3), "Thanks");
  EXPECT_EQ(f.PageControl->currentIndex(), 0);

  // Transition tab.
  EXPECT_EQ(f.lblStyle->text(), "Style:");
  EXPECT_EQ(f.lblStyleNo->text(), "[ #0 ]");
  ASSERT_EQ(f.cbStyle->count(), 172);
  // List positions count from 0 and style numbers from 1, so the entry at index i is style i + 1:
  // index 0 is style 1 and index 171 is style 172.
  EXPECT_EQ(f.cbStyle->itemText(0).toStdString(), StyleNameOf(1));
  EXPECT_EQ(f.cbStyle->itemText(171).toStdString(), StyleNameOf(172));
  EXPECT_EQ(f.cbStyle->currentIndex(), -1);  // style 0, "Custom", is not in the list
  EXPECT_EQ(f.rgStyleControl->Count(), 3);
  EXPECT_EQ(f.rgStyleControl->Button(0)->text(), "Sequentially");
  EXPECT_EQ(f.rgStyleControl->Button(1)->text(), "Randomly");
  EXPECT_EQ(f.rgStyleControl->Button(2)->text(), "Disabled");
  EXPECT_EQ(f.rgStyleControl->ItemIndex(), 0);
  EXPECT_TRUE(f.rbProgressAuto->isChecked());
  EXPECT_FALSE(f.rbProgressManual->isChecked());
  EXPECT_EQ(f.lblProgressStep->text(), "Step (%):");
  EXPECT_EQ(f.edtProgressStep->value(), 3);
  EXPECT_EQ(f.edtProgressStep->minimum(), 1);
  EXPECT_EQ(f.edtProgressStep->maximum(), 25);
  EXPECT_EQ(f.lblProgressDelay->text(), "Interval (ms):");
  EXPECT_EQ(f.edtProgressDelay->value(), 30);
  EXPECT_EQ(f.edtProgressDelay->minimum(), 5);
  EXPECT_EQ(f.edtProgressDelay->maximum(), 1000);
  EXPECT_EQ(f.edtProgressDelay->singleStep(), 5);
  EXPECT_TRUE(f.ckExactTiming->isChecked());
  EXPECT_TRUE(f.ckThreaded->isChecked());
  EXPECT_TRUE(f.edtProgressStep->isEnabled());
  EXPECT_EQ(f.tbProgress->minimum(), 0);
  EXPECT_EQ(f.tbProgress->maximum(), 100);
  EXPECT_EQ(f.tbProgress->tickInterval(), 10);
  EXPECT_EQ(f.tbProgress->value(), 0);
  // The slider moves a transition by hand only in manual progress, so it starts disabled while
  // rbProgressAuto is checked.
  EXPECT_FALSE(f.tbProgress->isEnabled());

  // Layout tab.
  EXPECT_TRUE(f.ckCenter->isChecked());
  EXPECT_FALSE(f.ckStretch->isChecked());
  EXPECT_TRUE(f.ckProportional->isChecked());
  EXPECT_EQ(f.ckStretch->text(), "Stretch / Shrink");
  ASSERT_EQ(f.cbBackgroundMode->count(), 4);
  EXPECT_EQ(f.cbBackgroundMode->itemText(0), "None");
  EXPECT_EQ(f.cbBackgroundMode->itemText(3), "Center");
  EXPECT_EQ(f.cbBackgroundMode->currentIndex(), 1);  // tiled
  EXPECT_EQ(f.btnChangeBackground->text(), "Change Background...");
  EXPECT_EQ(f.edtFrameWidth->value(), 1);
  EXPECT_EQ(f.edtFrameWidth->minimum(), 0);
  EXPECT_EQ(f.edtFrameWidth->maximum(), 10);
  EXPECT_EQ(f.btnChangeFrameColor->text(), "Change Color...");

  // Images tab.
  EXPECT_EQ(f.btnChangePath->text(), "Select Images Folder...");
  EXPECT_EQ(f.ckOverDraw->text(), "Over Draw Images (same size only)");
  EXPECT_TRUE(f.ckOverDraw->isChecked());
  EXPECT_EQ(f.lblDisplayInterval->text(), "Display Interval:");
  // The label shows the slider's milliseconds as seconds with one decimal: 1000 becomes 1.0.
  EXPECT_EQ(f.lblDisplayIntervalValue->text(), "[ 1.0 Seconds ]");
  EXPECT_EQ(f.tbDisplayInterval->minimum(), 500);
  EXPECT_EQ(f.tbDisplayInterval->maximum(), 9500);
  EXPECT_EQ(f.tbDisplayInterval->singleStep(), 500);
  EXPECT_EQ(f.tbDisplayInterval->pageStep(), 500);
  EXPECT_EQ(f.tbDisplayInterval->value(), 1000);

  // Thanks tab: two lines of our own.
  EXPECT_EQ(f.Memo1->document()->blockCount(), 2);

  // The display.
  TVeloxa& v = *f.Veloxa;
  EXPECT_EQ(v.Color(), 0x000000u);
  EXPECT_EQ(v.FrameColor(), 0x808080u);
  EXPECT_EQ(v.FrameWidth(), 1);
  EXPECT_TRUE(v.Center());
  EXPECT_TRUE(v.Proportional());
  EXPECT_FALSE(v.Stretch());
  EXPECT_EQ(v.BgMode(), bmTiled);
  EXPECT_EQ(v.Style(), 0);
  // The size of the background the display starts with. The test of an unreadable background
  // relies on this width of 128 to tell that the old picture is still in place.
  EXPECT_EQ(v.BgPicture().Width(), 128);
  EXPECT_EQ(v.BgPicture().Height(), 128);
  EXPECT_EQ(v.toolTip(), "Double click for FULL SCREEN");
  EXPECT_FALSE(f.Timer->isActive());  // no pictures: nothing to wait for
}

// Index 17 must give style 18 in the display, in the label and in the tooltip's name, which shows
// that all three use the number and not the list position.
TEST(MainFormStyle, ChoosingAStyleShowsItsNumberAndName) {
  TShow show({});
  TShow& f = show;
  f.cbStyle->setCurrentIndex(17);
  EXPECT_EQ(f.Veloxa->Style(), 18);
  EXPECT_EQ(f.lblStyleNo->text(), "[ #18 ]");
  EXPECT_EQ(f.cbStyle->toolTip().toStdString(), StyleNameOf(18));

  // The style already set changes nothing, not even the label.
  f.lblStyleNo->setText("untouched");
  // The handler is called directly, because a combo box set to the index it already has emits no
  // change. The marker text in the label would be overwritten if the handler did its work again
  // for style 18.
  f->cbStyleChange();
  EXPECT_EQ(f.lblStyleNo->text(), "untouched");
}

// Each case takes one turn from a known style and checks the display, the label and the list
// together. The folder holds a single picture, which is enough because the show repeats it and
// only the style matters here.
TEST(MainFormStyle, EachTurnChangesTheStyleByTheChosenRule) {
  const struct {
    int Mode;        // 0 sequentially, 1 randomly, 2 disabled
    int StartIndex;  // −1: nothing selected (style 0)
    int Expected;
    const char* Label;
  } cases[] = {
      {0, -1, 1, "[ #1 ]"},   // the first turn of a new show uses style 1
      {0, 4, 6, "[ #6 ]"},    // style 5 is followed by 6
      {0, 171, 1, "[ #1 ]"},  // and 172 by 1
      {2, -1, 0, "[ #0 ]"},   // disabled keeps "Custom"
      {2, 9, 10, "[ #10 ]"},
  };
  TPictureFolder folder;
  folder.AddPicture("one.jpg");
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.Mode << ", from index " << c.StartIndex);
    // A new show for each case brings the style back to 0, which the cases with StartIndex −1
    // need: they leave the list alone and start from "Custom".
    TShow show({folder.Path()});
    show.rgStyleControl->SetItemIndex(c.Mode);
    if (c.StartIndex >= 0) show.cbStyle->setCurrentIndex(c.StartIndex);
    ASSERT_TRUE(show.Next());
    EXPECT_EQ(show.Veloxa->Style(), c.Expected);
    EXPECT_EQ(show.lblStyleNo->text(), c.Label);
    // Takes the style number back to a list index. Style 6 gives index 5, and style 0 gives −1,
    // which is just what the combo box reports when nothing is selected.
    EXPECT_EQ(show.cbStyle->currentIndex(), c.Expected - 1);
    if (c.Expected == 0) {
      EXPECT_EQ(show.Veloxa->StyleName(), "Custom");
    }
  }
}

TEST(MainFormStyle, RandomlyPicksAnyStyleEachTurn) {
  TPictureFolder folder;
  folder.AddPicture("one.jpg");
  TShow show({folder.Path()});
  show.rgStyleControl->SetItemIndex(1);
  // A fixed seed makes the run repeatable, so the count of different styles below does not vary by
  // chance from one run to the next.
  SetRandSeed(20240601);
  std::set<int> seen;
  for (int turn = 0; turn < 30; ++turn) {
    ASSERT_TRUE(show.Next());
    const int style = show.Veloxa->Style();
    ASSERT_GE(style, 1);
    ASSERT_LE(style, 172);
    EXPECT_EQ(show.lblStyleNo->text(), QStringLiteral("[ #%1 ]").arg(style));
    seen.insert(style);
  }
  // Thirty even draws from 172 styles give about 27 or 28 different ones, as a few repeat. Asking
  // for 20 leaves room for repeats but still fails if the choice is stuck or confined to a few
  // styles.
  EXPECT_GE(seen.size(), 20u);
}

// The slider's position is the timer's interval in milliseconds, without rounding: 1234 is kept as
// it is although the slider steps by 500, and only the label shortens it to 1.2. The starting
// value 1000 is reached again from 500, so it too goes through the slider's change signal.
TEST(MainFormInterval, TheSliderSetsTheTimerAndItsLabel) {
  const struct {
    int Position;
    const char* Label;
  } cases[] = {{2500, "[ 2.5 Seconds ]"},
               {9500, "[ 9.5 Seconds ]"},
               {500, "[ 0.5 Seconds ]"},
               {1000, "[ 1.0 Seconds ]"},
               {1234, "[ 1.2 Seconds ]"}};
  TShow show({});
  for (const auto& c : cases) {
    show.tbDisplayInterval->setValue(c.Position);
    EXPECT_EQ(show.Timer->interval(), c.Position);
    EXPECT_EQ(show.lblDisplayIntervalValue->text(), c.Label);
  }
}

TEST(MainFormShow, TheIntervalIsCountedFromTheEndOfEachTransition) {
  TPictureFolder folder;
  folder.AddPicture("a.jpg", Qt::red);
  folder.AddPicture("b.jpg", Qt::blue);
  TShow show({folder.Path()});
  show.Veloxa->SetThreaded(true);
  // A step of 25 percent needs four steps to reach 100, and with a delay of 5 ms the transition is
  // short, yet still long enough to be seen under way.
  show.Veloxa->SetStep(25);
  show.Veloxa->SetDelay(5);
  ASSERT_TRUE(show.Loaded());
  EXPECT_TRUE(show.Timer->isActive());  // waiting for the first turn
  // The turn is started by hand, without waiting for the timer. From here to the check that the
  // timer has stopped, nothing may handle events: a wait put in between could let the transition
  // end and start the timer again.
  show->TimerTimer();
  // A threaded transition ends on the GUI thread, so it is under way here.
  ASSERT_TRUE(show.Veloxa->Busy());
  EXPECT_FALSE(show.Timer->isActive());
  ASSERT_TRUE(WaitUntil([&] { return !show.Veloxa->Busy(); }));
  EXPECT_TRUE(show.Timer->isActive());
  EXPECT_EQ(show.tbProgress->value(), 100);  // the progress reached the slider
}

// With one file there is no other picture to read ahead, so the next name equals the current one.
// This is the exception to the rule that the next picture differs from the one on show.
TEST(MainFormShow, AOnePictureFolderShowsThatPictureAgainAndAgain) {
  TPictureFolder folder;
  folder.AddPicture("only.jpg");
  TShow show({folder.Path()});
  ASSERT_TRUE(show.Loaded());
  EXPECT_EQ(show->NextName(), "only.jpg");
  for (int turn = 0; turn < 3; ++turn) {
    ASSERT_TRUE(show.Next());
    EXPECT_EQ(show->CurrentName(), "only.jpg");
    EXPECT_EQ(show->NextName(), "only.jpg");
    EXPECT_FALSE(show.Veloxa->Empty());
  }
  EXPECT_EQ(show->StatusText(spShowing), "Showing: only.jpg");
  EXPECT_EQ(show->StatusText(spNext), "Next: only.jpg");
}

TEST(MainFormShow, TheStatusBarNamesTheShownAndTheNextPicture) {
  TPictureFolder folder;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) folder.AddPicture(name);
  folder.AddFile("notes.txt");
  TShow show({folder.Path() + "/"});
  ASSERT_TRUE(show.Loaded());
  // The folder was given with a closing slash. Folder() returns it without, while the status bar
  // shows it with exactly one, so the two texts must not be compared directly.
  EXPECT_EQ(show->Folder(), folder.Path());
  EXPECT_EQ(show->StatusText(spFolder), QString::fromStdString("Folder: " + folder.Path() + "/"));
  EXPECT_EQ(show->StatusText(spImages), "3 Image(s)");
  EXPECT_EQ(show->StatusText(spShowing), "");  // nothing shown yet
  EXPECT_EQ(show->StatusText(spNext), QString::fromStdString("Next: " + show->NextName()));

  for (int turn = 0; turn < 6; ++turn) {
    // Taken before the turn, since the turn makes this name the current one and another takes its
    // place. Reading it here also keeps the test free of any order of play; six turns go beyond
    // one round of the three pictures.
    const std::string next = show->NextName();
    ASSERT_TRUE(show.Next());
    EXPECT_EQ(show->CurrentName(), next);
    EXPECT_EQ(show->StatusText(spShowing), QString::fromStdString("Showing: " + next));
    EXPECT_EQ(show->StatusText(spNext), QString::fromStdString("Next: " + show->NextName()));
    // With more than one picture the next one is never the one on show.
    EXPECT_NE(show->NextName(), show->CurrentName());
  }
}

// Whether a folder is scanned again is decided by comparing its text with the one in use, not by
// looking at the disk. With c.jpg added meanwhile, the same text still lists 2 files, while the
// text with a slash counts as new and lists 3.
TEST(MainFormFolder, TheSameFolderTextIsNotScannedAgainButWithASlashItIs) {
  TPictureFolder folder;
  folder.AddPicture("a.jpg");
  folder.AddPicture("b.jpg");
  TShow show({folder.Path()});
  ASSERT_TRUE(show.Loaded());
  folder.AddPicture("c.jpg");

  // The fake dialogs answer from queues, so the answer has to be in place before the click that
  // asks for it.
  show.Dialogs->Folders.push_back(folder.QPath());
  show.btnChangePath->click();
  EXPECT_EQ(show.Dialogs->FolderInitials.back(), folder.QPath());  // preselected
  EXPECT_EQ(show->FileList().size(), 2u);
  EXPECT_EQ(show->StatusText(spImages), "2 Image(s)");

  show.Dialogs->Folders.push_back(folder.QPath() + "/");
  show.btnChangePath->click();
  ASSERT_TRUE(show.Scanned());
  EXPECT_EQ(show->FileList().size(), 3u);
  EXPECT_EQ(show->StatusText(spImages), "3 Image(s)");
  EXPECT_EQ(show->StatusText(spFolder), "Folder: " + folder.QPath() + "/");
  EXPECT_TRUE(show.Dialogs->Warnings.empty());

  // Cancelling the browser changes nothing.
  show.btnChangePath->click();
  // No folder was queued for this click, so the dialog answered as cancelled and the list of three
  // files has to stay.
  EXPECT_EQ(show->FileList().size(), 3u);
}

// Three entries that must not count as pictures: a text file, a hidden file with a picture's
// ending, and a folder named like a picture. The refused folder must leave no trace in the file
// list, the folder or the status bar.
TEST(MainFormFolder, AFolderWithoutPicturesIsRefusedWithAWarning) {
  TPictureFolder good, empty;
  good.AddPicture("a.jpg");
  good.AddPicture("b.jpg");
  empty.AddFile("notes.txt");
  empty.AddFile(".hidden.jpg");
  empty.AddFolder("folder.jpg");
  TShow show({good.Path()});
  ASSERT_TRUE(show.Loaded());
  const std::vector<std::string> files = show->FileList();
  const TStatusPanel panels[] = {spShowing, spNext, spImages, spPosition, spFolder};
  QString status[kStatusPanels];
  // The texts are saved once the first picture is loaded, since loading changes the "Next" panel.
  // Both loops index panels by kStatusPanels, so the array needs as many entries as that constant
  // says.
  for (int i = 0; i < kStatusPanels; ++i) status[i] = show->StatusText(panels[i]);

  show.Dialogs->Folders.push_back(empty.QPath());
  show.btnChangePath->click();
  ASSERT_TRUE(show.Scanned());
  ASSERT_EQ(show.Dialogs->Warnings.size(), 1u);
  EXPECT_EQ(show.Dialogs->Warnings[0], empty.QPath() + "\n" + kNoPictures);
  EXPECT_EQ(show->FileList(), files);
  EXPECT_EQ(show->Folder(), good.Path());
  for (int i = 0; i < kStatusPanels; ++i)
    EXPECT_EQ(show->StatusText(panels[i]), status[i]) << "panel " << i;
  // The show goes on with the old folder.
  ASSERT_TRUE(show.Next());
  EXPECT_FALSE(show->CurrentName().empty());
}

TEST(MainFormFolder, TheFirstArgumentNamesTheFolderElseTheProgramsOwnIsOpened) {
  TPictureFolder first, second, program;
  first.AddPicture("first.jpg");
  second.AddPicture("second.jpg");
  program.AddPicture("program.jpg");
  {
    // The program's folder has a picture too, so the result shows that an argument takes
    // precedence over it, and that of two arguments the first one counts.
    TShow show({first.Path(), second.Path()}, program.Path() + "/");
    EXPECT_EQ(show->Folder(), first.Path());
  }
  {
    TShow show({}, program.Path() + "/");
    EXPECT_EQ(show->Folder(), program.Path());
    EXPECT_EQ(show->StatusText(spFolder), "Folder: " + program.QPath() + "/");
    ASSERT_TRUE(show.Loaded());
    EXPECT_EQ(show->NextName(), "program.jpg");
  }
  {
    // A folder that does not exist is treated like one without pictures and gives the same
    // warning. No folder has been accepted, so the images panel is empty, unlike the "0 Image(s)"
    // shown when every file of an accepted folder turned out broken.
    TShow show({}, "/nonexistent-program-folder/");
    ASSERT_EQ(show.Dialogs->Warnings.size(), 1u);
    EXPECT_EQ(show.Dialogs->Warnings[0], "/nonexistent-program-folder/\n" + kNoPictures);
    EXPECT_TRUE(show->Folder().empty());
    EXPECT_EQ(show->StatusText(spImages), "");
  }
}

TEST(MainFormManual, TheSliderMovesATransitionAndAutomaticModeFinishesIt) {
  TPictureFolder folder;
  folder.AddPicture("a.jpg", Qt::red);
  folder.AddPicture("b.jpg", Qt::blue);
  TShow show({folder.Path()});
  TShow& f = show;
  ASSERT_TRUE(show.Loaded());
  // Set to a value other than the default 3, so that the slider's page step can be seen to follow
  // it once manual progress is on.
  f.edtProgressStep->setValue(7);
  // Kept before the switch to manual, which uses up the preloaded picture by starting a transition
  // to it.
  const std::string preloaded = f->NextName();

  f.rbProgressManual->setChecked(true);
  EXPECT_TRUE(f.Veloxa->Manual());
  for (QWidget* w :
       std::initializer_list<QWidget*>{f.lblProgressStep, f.edtProgressStep, f.lblProgressDelay,
                                       f.edtProgressDelay, f.ckExactTiming, f.ckThreaded})
    EXPECT_FALSE(w->isEnabled());
  EXPECT_TRUE(f.tbProgress->isEnabled());
  EXPECT_EQ(f.tbProgress->pageStep(), 7);
  EXPECT_FALSE(f.Timer->isActive());
  // Switching while idle begins a transition to the preloaded picture, at 0.
  ASSERT_TRUE(f.Veloxa->Busy());
  EXPECT_EQ(f.Veloxa->Progress(), 0);
  EXPECT_EQ(f->CurrentName(), preloaded);
  EXPECT_EQ(f->StatusText(spShowing), QString::fromStdString("Showing: " + preloaded));

  // The display follows the slider in both directions, from 40 back to 15 as well as up to 100.
  // Arriving at 100 leaves the transition open, and it ends only after the return to automatic
  // progress.
  f.tbProgress->setValue(40);
  EXPECT_EQ(f.Veloxa->Progress(), 40);
  f.tbProgress->setValue(15);
  EXPECT_EQ(f.Veloxa->Progress(), 15);
  f.tbProgress->setValue(100);
  EXPECT_EQ(f.Veloxa->Progress(), 100);
  EXPECT_TRUE(f.Veloxa->Busy());  // a manual transition does not end by itself
  EXPECT_FALSE(f.Timer->isActive());

  f.rbProgressAuto->setChecked(true);
  ASSERT_TRUE(WaitUntil([&] { return !f.Veloxa->Busy(); }));
  EXPECT_FALSE(f.Veloxa->Manual());
  EXPECT_TRUE(f.edtProgressStep->isEnabled());
  EXPECT_FALSE(f.tbProgress->isEnabled());
  EXPECT_TRUE(f.Timer->isActive());  // the show resumes one interval later
}

// A manual transition stays running, so what happens during it can be looked at.
TEST(MainFormShow, TheNextPictureIsReadAfterTheTransitionUnlessAskedForDuringIt) {
  for (const bool during : {false, true}) {
    SCOPED_TRACE(during ? "read during the transition" : "read after it");
    TPictureFolder folder;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) folder.AddPicture(name);
    TShow show({folder.Path()});
    TShow& f = show;
    ASSERT_TRUE(show.Loaded());
    // Has to be set before the switch to manual progress, because that switch starts the
    // transition at once and the setting decides whether the next picture is read while it runs.
    f.Child<QCheckBox>("ckReadDuringTransition")->setChecked(during);
    f.rbProgressManual->setChecked(true);
    ASSERT_TRUE(f.Veloxa->Busy());
    const std::string shown = f->CurrentName();
    if (during) {
      ASSERT_TRUE(WaitUntil([&] { return !f->Loading(); }));
      EXPECT_TRUE(f.Veloxa->Busy());
      EXPECT_FALSE(f->NextName().empty());
    } else {
      // Given time, nothing is read while the transition runs.
      EXPECT_FALSE(WaitUntil([&] { return f->Loading() || !f->NextName().empty(); },
                             std::chrono::milliseconds(300)));
      EXPECT_EQ(f->StatusText(spNext), "Next: ");
    }
    // Automatic progress lets the transition end. In the "after" case the read follows only then,
    // so the wait is for both the transition and the read to be over.
    f.rbProgressAuto->setChecked(true);
    ASSERT_TRUE(WaitUntil([&] { return !f.Veloxa->Busy() && !f->Loading(); }));
    EXPECT_FALSE(f->NextName().empty());
    EXPECT_NE(f->NextName(), shown);
    EXPECT_EQ(f->StatusText(spNext), QString::fromStdString("Next: " + f->NextName()));
    // The show goes on to the picture read.
    const std::string next = f->NextName();
    ASSERT_TRUE(show.Next());
    EXPECT_EQ(f->CurrentName(), next);
  }
}

TEST(MainFormManual, TheSliderDoesNothingInAutomaticMode) {
  TPictureFolder folder;
  folder.AddPicture("a.jpg");
  TShow show({folder.Path()});
  ASSERT_TRUE(show.Next());
  // The slider is disabled here, but a value set from code still sends its change signal. It is
  // therefore the handler that must ignore it: the progress stays at the 100 of the finished
  // transition.
  show.tbProgress->setValue(30);
  EXPECT_EQ(show.Veloxa->Progress(), 100);
  EXPECT_FALSE(show.Veloxa->Busy());
}

// Act works a control as the user would and Holds asks the display for the result. Each change
// goes to a value other than the default, the step from 3 to 12 for example, so Holds cannot be
// true beforehand. The cancelled colour is the exception: there the default has to stay.
TEST(MainFormSettings, EachControlWritesItsSetting) {
  const struct {
    const char* Name;
    std::function<void(TShow&)> Act;
    std::function<bool(TShow&)> Holds;
  } cases[] = {
      {"step", [](TShow& s) { s.edtProgressStep->setValue(12); },
       [](TShow& f) { return f.Veloxa->Step() == 12; }},
      {"delay", [](TShow& s) { s.edtProgressDelay->setValue(250); },
       [](TShow& f) { return f.Veloxa->Delay() == 250; }},
      {"exact timing", [](TShow& s) { s.ckExactTiming->setChecked(false); },
       [](TShow& f) { return !f.Veloxa->ExactTiming(); }},
      {"threaded", [](TShow& s) { s.ckThreaded->setChecked(false); },
       [](TShow& f) { return !f.Veloxa->Threaded(); }},
      {"over draw", [](TShow& s) { s.ckOverDraw->setChecked(false); },
       [](TShow& f) { return !f.Veloxa->OverDraw(); }},
      {"center", [](TShow& s) { s.ckCenter->setChecked(false); },
       [](TShow& f) { return !f.Veloxa->Center(); }},
      {"stretch", [](TShow& s) { s.ckStretch->setChecked(true); },
       [](TShow& f) { return f.Veloxa->Stretch(); }},
      {"proportional", [](TShow& s) { s.ckProportional->setChecked(false); },
       [](TShow& f) { return !f.Veloxa->Proportional(); }},
      {"background mode", [](TShow& s) { s.cbBackgroundMode->setCurrentIndex(3); },
       [](TShow& f) { return f.Veloxa->BgMode() == bmCentered; }},
      {"no background", [](TShow& s) { s.cbBackgroundMode->setCurrentIndex(0); },
       [](TShow& f) { return f.Veloxa->BgMode() == bmNone; }},
      {"frame width", [](TShow& s) { s.edtFrameWidth->setValue(7); },
       [](TShow& f) { return f.Veloxa->FrameWidth() == 7; }},
      {"frame colour",
       [](TShow& s) {
         s.Dialogs->Colors.push_back(0x123456);
         s.btnChangeFrameColor->click();
       },
       [](TShow& f) { return f.Veloxa->FrameColor() == 0x123456u; }},
      {"frame colour cancelled", [](TShow& s) { s.btnChangeFrameColor->click(); },
       [](TShow& f) { return f.Veloxa->FrameColor() == 0x808080u; }},
  };
  for (const auto& c : cases) {
    // A new show for each case, so that no setting is carried over from the one before; the
    // cancelled colour case depends on finding the default colour.
    TShow show({});
    c.Act(show);
    EXPECT_TRUE(c.Holds(show)) << c.Name;
  }
}

TEST(MainFormErrors, ABrokenPictureIsReportedLeftOutAndTheShowGoesOn) {
  TPictureFolder folder;
  folder.AddPicture("good.jpg");
  folder.AddTruncatedJpeg("broken.jpg");
  TReportedErrors errors;
  // Created after the error collector, because reading starts with the show and broken.jpg may be
  // the first file read.
  TShow show({folder.Path()});
  ASSERT_TRUE(show.Loaded());
  // Whichever was read first, the next read is of the other picture.
  ASSERT_TRUE(show.Next());
  // Both orders end the same way after one turn. If broken.jpg is read first, it is dropped before
  // the show counts as loaded. If good.jpg is read first, the read following the turn meets
  // broken.jpg, drops it and comes back to good.jpg.
  ASSERT_EQ(show->FileList(), std::vector<std::string>{"good.jpg"});
  ASSERT_EQ(errors.Messages().size(), 1u);
  EXPECT_NE(errors.Messages()[0].find("broken.jpg"), std::string::npos) << errors.Messages()[0];
  EXPECT_EQ(show->StatusText(spImages), "1 Image(s)");
  EXPECT_EQ(show->NextName(), "good.jpg");

  ASSERT_TRUE(show.Next());
  EXPECT_EQ(show->CurrentName(), "good.jpg");
  EXPECT_TRUE(show.Timer->isActive());
  EXPECT_EQ(errors.Messages().size(), 1u);  // left out, it is not tried again
}

TEST(MainFormErrors, AFolderOfBrokenPicturesEndsWithAnEmptyShow) {
  TPictureFolder folder;
  folder.AddTruncatedJpeg("one.jpg");
  folder.AddTruncatedJpeg("two.jpg");
  TReportedErrors errors;
  TShow show({folder.Path()});
  // Each failed read takes its file off the list and goes on to the next, until none is left. The
  // wait also asks for Loading() to be over, so that the checks below see the final state.
  ASSERT_TRUE(WaitUntil([&] { return show->FileList().empty() && !show->Loading(); }));
  EXPECT_EQ(errors.Messages().size(), 2u);
  EXPECT_EQ(show->StatusText(spImages), "0 Image(s)");
  EXPECT_FALSE(show.Timer->isActive());
  show->TimerTimer();  // nothing to show: nothing happens
  EXPECT_FALSE(show.Veloxa->Busy());
}

// A graphic that cannot be drawn, so that starting a transition to it fails.
class TUndrawable : public TGraphic {
 public:
  int32_t Width() const override { return 8; }
  int32_t Height() const override { return 8; }
  void Draw(TCanvas&, const TRect&) const override { throw std::runtime_error("cannot draw"); }
  void LoadFromFile(const std::string&) override {}
  // A copy fails in Draw as well, so the error also comes if the display works on a clone of the
  // picture.
  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TUndrawable>(); }
};

TEST(MainFormErrors, ATransitionThatCannotStartLeavesTheShowWaitingForTheNextTurn) {
  TPictureFolder folder;
  folder.AddPicture("a.jpg");
  TShow show({folder.Path()});
  ASSERT_TRUE(show.Loaded());
  // Put in place after loading is done, so that the preloaded picture cannot replace it. The next
  // turn then tries to start a transition to a graphic that throws.
  show.Veloxa->Picture().SetGraphic(std::make_unique<TUndrawable>());
  // The exception reaches the caller of TimerTimer, but the show must not be left half started:
  // the display is idle and the timer runs, so another turn will come.
  EXPECT_THROW(show->TimerTimer(), std::runtime_error);
  EXPECT_FALSE(show.Veloxa->Busy());
  EXPECT_TRUE(show.Timer->isActive());
}

TEST(MainFormErrors, AnUnreadableBackgroundIsReportedAndTheOldOneStays) {
  TPictureFolder folder;
  folder.AddTruncatedJpeg("broken.jpg");
  folder.AddPicture("plain.bmp", Qt::yellow, 50, 20);
  TReportedErrors errors;
  TShow show({});

  show.Dialogs->Pictures.push_back(QString::fromStdString(folder.File("broken.jpg")));
  show.btnChangeBackground->click();
  ASSERT_EQ(errors.Messages().size(), 1u);
  EXPECT_NE(errors.Messages()[0].find("broken.jpg"), std::string::npos);
  EXPECT_EQ(show.Dialogs->PictureTitles.back(), "Select Background Image");
  // The width tells the pictures apart: 128 is the starting background and 50 is plain.bmp. A
  // failed load must not clear or replace the one in use.
  EXPECT_EQ(show.Veloxa->BgPicture().Width(), 128);

  show.Dialogs->Pictures.push_back(QString::fromStdString(folder.File("plain.bmp")));
  show.btnChangeBackground->click();
  EXPECT_EQ(show.Veloxa->BgPicture().Width(), 50);
  EXPECT_EQ(show.Veloxa->BgPicture().Height(), 20);

  show.btnChangeBackground->click();  // cancelled
  EXPECT_EQ(show.Veloxa->BgPicture().Width(), 50);
  EXPECT_EQ(errors.Messages().size(), 1u);
}

// Sends the event straight to the widget at its centre. sendEvent returns only after the event has
// been handled, so the effect on the form can be checked on the next line.
void DoubleClick(QWidget* w) {
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  QMouseEvent e(QEvent::MouseButtonDblClick, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

// Sends only the press, directly to the given widget, so the keyboard focus plays no part and no
// release follows.
void PressKey(QWidget* w, int key) {
  QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

TEST(MainFormFullScreen, ADoubleClickCoversTheScreenAndEscapeComesBack) {
  TPictureFolder folder;
  folder.AddPicture("a.jpg");
  TShow show({folder.Path()});
  TShow& f = show;
  f->show();
  // Background mode and frame width get values that differ both from their defaults and from the
  // bmNone and 0 of full screen. The way back can then be seen to bring the panel's values and not
  // some fixed ones.
  f.cbBackgroundMode->setCurrentIndex(2);
  f.edtFrameWidth->setValue(3);
  // In full screen the display becomes a window of its own, so its parent is noted here to check
  // that it returns to the same place.
  QWidget* home = f.Veloxa->parentWidget();

  DoubleClick(f.Veloxa);
  ASSERT_TRUE(f->FullScreen());
  EXPECT_TRUE(f.Veloxa->isWindow());
  EXPECT_TRUE(f.Veloxa->isVisible());
  EXPECT_TRUE(f.Veloxa->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(f.Veloxa->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(WaitUntil([&] { return f.Veloxa->geometry() == f->screen()->geometry(); }));
  EXPECT_EQ(f.Veloxa->BgMode(), bmNone);
  EXPECT_EQ(f.Veloxa->FrameWidth(), 0);
  EXPECT_TRUE(f.Veloxa->toolTip().isEmpty());
  EXPECT_EQ(f.Veloxa->cursor().shape(), Qt::BlankCursor);
  // The show goes on in full screen.
  ASSERT_TRUE(show.Next());

  // The panel's choices made meanwhile apply on the way back.
  f.cbBackgroundMode->setCurrentIndex(3);
  // While in full screen the panel's new choice is only kept, and the display goes on without a
  // background. It becomes bmCentered once Escape has brought the display back.
  EXPECT_EQ(f.Veloxa->BgMode(), bmNone);
  PressKey(f.Veloxa, Qt::Key_Escape);
  ASSERT_FALSE(f->FullScreen());
  EXPECT_FALSE(f.Veloxa->isWindow());
  EXPECT_EQ(f.Veloxa->parentWidget(), home);
  EXPECT_TRUE(f.Veloxa->isVisible());
  EXPECT_EQ(f.Veloxa->BgMode(), bmCentered);
  EXPECT_EQ(f.Veloxa->FrameWidth(), 3);
  EXPECT_EQ(f.Veloxa->toolTip(), "Double click for FULL SCREEN");
  EXPECT_EQ(f.Veloxa->cursor().shape(), Qt::ArrowCursor);

  // A double-click also comes back.
  DoubleClick(f.Veloxa);
  ASSERT_TRUE(f->FullScreen());
  DoubleClick(f.Veloxa);
  EXPECT_FALSE(f->FullScreen());
  EXPECT_FALSE(f.Veloxa->isWindow());
}

// FormKeyDown takes the key by reference and sets it to 0 when it has used it. Escape is used only
// in full screen; in the window it comes back unchanged, as does a key such as A in full screen.
TEST(MainFormFullScreen, EscapeInTheWindowIsLeftForOthers) {
  TShow show({});
  int key = Qt::Key_Escape;
  show->FormKeyDown(key);
  EXPECT_EQ(key, Qt::Key_Escape);
  EXPECT_FALSE(show->FullScreen());
  int other = Qt::Key_A;
  show->VeloxaDblClick();
  show->FormKeyDown(other);
  EXPECT_EQ(other, Qt::Key_A);
  EXPECT_TRUE(show->FullScreen());
  show->FormKeyDown(key);
  EXPECT_EQ(key, 0);
  EXPECT_FALSE(show->FullScreen());
}

TEST(MainFormFullScreen, ClosingTheWindowInFullScreenBringsTheDisplayHomeFirst) {
  TPictureFolder folder;
  folder.AddPicture("a.jpg");
  TShow show({folder.Path()});
  show->show();
  show->VeloxaDblClick();
  ASSERT_TRUE(show->FullScreen());
  // Closing does not destroy the show object, so the form and its display can still be asked
  // afterwards whether full screen was left and the display is a child widget again.
  show->close();
  EXPECT_FALSE(show->FullScreen());
  EXPECT_FALSE(show.Veloxa->isWindow());
}

}  // namespace
}  // namespace vx::test
