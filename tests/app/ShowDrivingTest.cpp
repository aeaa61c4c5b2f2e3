// Driving the show: keys, the order of the pictures, the command line, remembered
// settings, subfolders, and a show that starts once a folder with pictures is chosen.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ElidedLabel.h"
#include "app/FolderScan.h"
#include "app/PlayOrder.h"
#include "raster/Random.h"
#include "tests/app/AppHarness.h"

namespace vx::test {
namespace {

// Drives a whole show the way a user would and checks what it displays, lists and remembers. Most
// tests fill a temporary picture folder, start a TShow on it, act through its widgets, keys or
// queued dialog answers, and wait for the show to settle before reading its state. Loading and
// scanning go on while events are processed, so reading without that wait would be a race. The
// play order, name comparison, command line and plain listing are also tested directly, without a
// window.
void Press(QWidget* w, int key) {
  QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

// Presses a key on the display and waits for the show to settle.
::testing::AssertionResult Key(TShow& show, int key) {
  Press(show.Veloxa, key);
  // sendEvent delivers the key synchronously, so its handler has run before the first check here.
  // Both conditions count: a picture may still be loading, or be loaded with its transition still
  // running.
  if (!WaitUntil([&] { return !show->Loading() && !show.Veloxa->Busy(); }))
    return ::testing::AssertionFailure() << "the show never settled after key " << key;
  return ::testing::AssertionSuccess();
}

TEST(ShowStart, AShowWithoutPicturesStartsOnceAFolderWithPicturesIsChosen) {
  TPictureFolder empty, pictures;
  pictures.AddPicture("a.jpg", Qt::red);
  pictures.AddPicture("b.jpg", Qt::blue);
  TShow show({empty.Path()});
  ASSERT_EQ(show.Dialogs->Warnings.size(), 1u);
  // A show with nothing to display leaves the interval timer stopped; choosing a folder with
  // pictures below has to start it.
  EXPECT_FALSE(show.Timer->isActive());

  // The answer is queued before the click, because click() runs its handlers before it returns.
  show.Dialogs->Folders.push_back(pictures.QPath());
  show.btnChangePath->click();
  ASSERT_TRUE(show.Loaded());
  EXPECT_EQ(show->FileList().size(), 2u);
  // The display interval runs: the first picture comes by itself.
  EXPECT_TRUE(show.Timer->isActive());
  ASSERT_TRUE(show.Next());
  EXPECT_FALSE(show->CurrentName().empty());
}

TEST(ShowKeys, RightLeftHomeEndAndPauseDriveTheShow) {
  TPictureFolder folder;
  // The names are added out of order, and plain character order would give img1, img10, img2,
  // img3, so neither can pass for the natural order expected below.
  for (const char* name : {"img1.jpg", "img2.jpg", "img10.jpg", "img3.jpg"})
    folder.AddPicture(name);
  TShow show({folder.Path()});
  show.Child<QComboBox>("cbOrder")->setCurrentIndex(soInOrder);
  ASSERT_TRUE(show.Loaded());

  ASSERT_TRUE(Key(show, Qt::Key_Home));
  EXPECT_EQ(show->CurrentName(), "img1.jpg");
  EXPECT_EQ(show->StatusText(spPosition), "1 of 4");
  // Three different keys all mean "next": from img1 they lead to img2, img3 and img10.
  for (int key : {Qt::Key_Right, Qt::Key_Space, Qt::Key_PageDown}) ASSERT_TRUE(Key(show, key));
  EXPECT_EQ(show->CurrentName(), "img10.jpg");  // natural order: 1, 2, 3, 10
  EXPECT_EQ(show->StatusText(spPosition), "4 of 4");
  // Back through what was shown, and forth again.
  ASSERT_TRUE(Key(show, Qt::Key_Left));
  EXPECT_EQ(show->CurrentName(), "img3.jpg");
  // Page Up steps back just as Left does, one further into what was shown: img10, img3, img2.
  ASSERT_TRUE(Key(show, Qt::Key_PageUp));
  EXPECT_EQ(show->CurrentName(), "img2.jpg");
  ASSERT_TRUE(Key(show, Qt::Key_Right));
  EXPECT_EQ(show->CurrentName(), "img3.jpg");
  ASSERT_TRUE(Key(show, Qt::Key_End));
  EXPECT_EQ(show->CurrentName(), "img10.jpg");

  ASSERT_TRUE(Key(show, Qt::Key_P));
  EXPECT_TRUE(show->Paused());
  EXPECT_FALSE(show.Timer->isActive());
  EXPECT_EQ(show->StatusText(spPosition), "4 of 4, paused");
  // Paused, a key still shows the next picture, and the show stays paused.
  ASSERT_TRUE(Key(show, Qt::Key_Right));
  // In order, the picture after the fourth is the first again.
  EXPECT_EQ(show->CurrentName(), "img1.jpg");
  EXPECT_FALSE(show.Timer->isActive());
  ASSERT_TRUE(Key(show, Qt::Key_Pause));
  EXPECT_FALSE(show->Paused());
  EXPECT_TRUE(show.Timer->isActive());
}

TEST(ShowKeys, FullScreenKeysAndKeysThatBelongToTheEditors) {
  TPictureFolder folder;
  folder.AddPicture("a.jpg");
  folder.AddPicture("b.jpg");
  TShow show({folder.Path()});
  show->show();
  ASSERT_TRUE(show.Loaded());
  for (int key : {Qt::Key_F11, Qt::Key_F, Qt::Key_Return}) {
    SCOPED_TRACE(key);
    Press(show.Veloxa, key);
    ASSERT_TRUE(show->FullScreen());
    // F11 and F toggle, so the same key leaves again; Return is paired with Escape instead.
    Press(show.Veloxa, key == Qt::Key_Return ? Qt::Key_Escape : key);
    ASSERT_FALSE(show->FullScreen());
  }
  // Keys typed into an editor are the editor's: Enter in the step edit, Space on a check
  // box, Right in the interval slider.
  show.edtProgressStep->setFocus();
  Press(show.edtProgressStep, Qt::Key_Return);
  EXPECT_FALSE(show->FullScreen());
  const bool threaded = show.ckThreaded->isChecked();
  show.ckThreaded->setFocus();
  Press(show.ckThreaded, Qt::Key_Space);
  // A check box toggles when Space is released, not when it is pressed, so the press alone would
  // leave it unchanged.
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
  QCoreApplication::sendEvent(show.ckThreaded, &release);
  EXPECT_NE(show.ckThreaded->isChecked(), threaded);
  EXPECT_TRUE(show->CurrentName().empty());  // no picture was shown by the Space
  show.tbDisplayInterval->setFocus();
  Press(show.tbDisplayInterval, Qt::Key_Right);
  EXPECT_EQ(show.tbDisplayInterval->value(), 1500);
  EXPECT_TRUE(show->CurrentName().empty());
}

TEST(ShowOrder, EachOrderPicksByItsRule) {
  TPlayOrder order;
  // A fixed seed makes the random and shuffled picks the same on every run, so a failure can be
  // repeated.
  SetRandSeed(4242);
  const size_t n = 7;
  // In order: the list from the first on, and round again.
  order.SetOrder(soInOrder);
  // npos as the current index means that nothing is on show yet, so the order starts at 0.
  EXPECT_EQ(order.Next(n, TPlayOrder::npos), 0u);
  EXPECT_EQ(order.Next(n, 3), 4u);
  EXPECT_EQ(order.Next(n, 6), 0u);
  // With no pictures there is nothing to pick, and npos comes back as the result too.
  EXPECT_EQ(order.Next(0, TPlayOrder::npos), TPlayOrder::npos);
  // Random: never the one on show.
  order.SetOrder(soRandom);
  // Were the current index not excluded, 200 even draws from 7 would almost surely hit it: the
  // chance of missing it each time is (6/7)^200, about 4 in 10^14.
  for (int i = 0; i < 200; ++i) EXPECT_NE(order.Next(n, 2), 2u);
  // The one exception to never repeating: a single picture has no other to give way to.
  EXPECT_EQ(order.Next(1, 0), 0u);
  // Shuffle: every picture once a round, and no picture twice across a round's seam.
  order.SetOrder(soShuffle);
  // Kept outside the round loop, so that the first pick of a round is compared with the last pick
  // of the round before. The very first pick is compared with npos, which no index equals.
  size_t current = TPlayOrder::npos;
  for (int round = 0; round < 50; ++round) {
    std::set<size_t> seen;
    for (size_t i = 0; i < n; ++i) {
      const size_t next = order.Next(n, current);
      ASSERT_NE(next, current) << "round " << round;
      seen.insert(next);
      current = next;
    }
    // Seven picks that leave seven distinct values mean that none came twice within the round.
    EXPECT_EQ(seen.size(), n) << "round " << round;
  }
}

TEST(ShowOrder, InOrderIsNaturalNameOrder) {
  const struct {
    const char* A;
    const char* B;
  } before[] = {{"img2.jpg", "img10.jpg"},
                {"IMG2.jpg", "img10.jpg"},
                {"a.jpg", "B.jpg"},
                {"img02.jpg", "img3.jpg"},
                {"x9y", "x10"},
                {"2020/a.jpg", "2021/a.jpg"}};
  // Runs of digits compare as numbers and letters without regard to case: 2 comes before 10, 02
  // before 3, and a before B although B has the lower character code. In x9y against x10 the
  // numbers decide before the y is reached. Each pair is tried both ways round, since a sort needs
  // a strict order.
  for (const auto& c : before) {
    EXPECT_TRUE(NaturalLess(c.A, c.B)) << c.A << " before " << c.B;
    EXPECT_FALSE(NaturalLess(c.B, c.A)) << c.B << " after " << c.A;
  }
  // Equal but for case or leading zeros: still one order.
  EXPECT_NE(NaturalLess("img1.jpg", "img01.jpg"), NaturalLess("img01.jpg", "img1.jpg"));
}

TEST(ShowArguments, ThePathAndTheOptions) {
  const struct {
    std::vector<std::string> Args;
    TCommandLine::TAction Action;
    std::string Path;
    bool Reset;
  } cases[] = {
      {{}, TCommandLine::caShow, "", false},
      {{"/pictures"}, TCommandLine::caShow, "/pictures", false},
      {{"--reset-settings", "a.jpg"}, TCommandLine::caShow, "a.jpg", true},
      {{"--", "-dash.jpg"}, TCommandLine::caShow, "-dash.jpg", false},
      {{"--help"}, TCommandLine::caHelp, "", false},
      {{"x", "-h"}, TCommandLine::caHelp, "x", false},
      {{"--version"}, TCommandLine::caVersion, "", false},
      {{"--frobnicate"}, TCommandLine::caUsageError, "", false},
      {{"a", "b"}, TCommandLine::caUsageError, "a", false},
  };
  // The path read so far survives a later help option or a second path: "x -h" keeps x, and "a b"
  // is an error that still holds a. After "--" a leading dash no longer makes an option.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Args));
    const TCommandLine parsed = ParseCommandLine(c.Args);
    EXPECT_EQ(parsed.Action, c.Action);
    EXPECT_EQ(parsed.Path, c.Path);
    EXPECT_EQ(parsed.ResetSettings, c.Reset);
    // Error is filled exactly when the action is a usage error, so either one can be tested.
    EXPECT_EQ(parsed.Error.empty(), c.Action != TCommandLine::caUsageError);
  }
  EXPECT_NE(UsageText().find("--reset-settings"), std::string::npos);
}

TEST(ShowArguments, AFileIsShownFirstThenTheRestOfItsFolder) {
  TPictureFolder folder;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) folder.AddPicture(name);
  TShow show({folder.File("b.jpg")});
  // Next() is not called here: the named file has to come up by itself.
  ASSERT_TRUE(WaitUntil([&] { return !show->CurrentName().empty() && !show->Loading(); }));
  EXPECT_EQ(show->CurrentName(), "b.jpg");
  // The folder is taken from the file's own path, which is why its neighbours are in the list as
  // well.
  EXPECT_EQ(show->Folder(), folder.Path());
  EXPECT_EQ(show->FileList().size(), 3u);
  EXPECT_TRUE(show.Dialogs->Problems.empty());
}

TEST(ShowArguments, AMissingPathOrAFileThatIsNoPictureIsNamedInTheMessage) {
  TPictureFolder folder;
  folder.AddFile("notes.txt");
  const struct {
    std::string Path;
    const char* Says;
  } cases[] = {
      {folder.Path() + "/missing", "does not exist"},
      {folder.File("missing.jpg"), "does not exist"},
      {folder.File("notes.txt"), "is not a picture file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path);
    TShow show({c.Path});
    // Exactly one message is expected. The list ends up empty too, but that must not bring the
    // warning about a folder without pictures on top, hence the check on Warnings below.
    ASSERT_EQ(show.Dialogs->Problems.size(), 1u);
    EXPECT_NE(show.Dialogs->Problems[0].indexOf(QString::fromStdString(c.Path)), -1);
    EXPECT_NE(show.Dialogs->Problems[0].indexOf(QLatin1String(c.Says)), -1)
        << show.Dialogs->Problems[0].toStdString();
    EXPECT_TRUE(show.Dialogs->Warnings.empty());
    EXPECT_TRUE(show->FileList().empty());
  }
}

TEST(ShowSettings, ThePanelTheFolderAndTheOrderAreRememberedAndCanBeForgotten) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("pictavia.conf"));
  TPictureFolder folder;
  folder.AddPicture("a.jpg");
  QSize expectedSize;
  {
    // The settings live in an INI file inside the temporary folder, so the test neither reads nor
    // changes the user's own.
    QSettings settings(file, QSettings::IniFormat);
    TShow show({folder.Path()}, "/nonexistent-program-folder/", &settings);
    // The list counts from 0 and the styles from 1, so index 41 is read back as style 42 below.
    show.cbStyle->setCurrentIndex(41);
    show.rgStyleControl->SetItemIndex(2);
    show.edtProgressStep->setValue(9);
    show.ckExactTiming->setChecked(false);
    show.ckStretch->setChecked(true);
    show.cbBackgroundMode->setCurrentIndex(3);
    show.edtFrameWidth->setValue(4);
    show.tbDisplayInterval->setValue(4500);
    show.Child<QComboBox>("cbOrder")->setCurrentIndex(soShuffle);
    show.Child<QCheckBox>("ckReadDuringTransition")->setChecked(true);
    show->resize(show->width() + 123, show->height() + 45);
    // Read back rather than computed, so the comparison is with the size the window really took.
    expectedSize = show->size();
    show->close();
  }
  // The first show and its QSettings are gone by now. QSettings writes pending changes when
  // destroyed, so this object reads what was stored in the file rather than values still held in
  // memory.
  QSettings settings(file, QSettings::IniFormat);
  {
    TShow show({}, "/nonexistent-program-folder/", &settings);
    EXPECT_EQ(show->Folder(), folder.Path());  // no argument: the folder of last time
    EXPECT_EQ(show.Veloxa->Style(), 42);
    EXPECT_EQ(show.lblStyleNo->text(), "[ #42 ]");
    EXPECT_EQ(show.rgStyleControl->ItemIndex(), 2);
    EXPECT_EQ(show.edtProgressStep->value(), 9);  // the display's is the harness's
    EXPECT_FALSE(show.Veloxa->ExactTiming());
    EXPECT_TRUE(show.Veloxa->Stretch());
    EXPECT_EQ(show.Veloxa->BgMode(), bmCentered);
    EXPECT_EQ(show.Veloxa->FrameWidth(), 4);
    EXPECT_EQ(show.Timer->interval(), kNever);  // the harness's; the slider holds the value
    EXPECT_EQ(show.tbDisplayInterval->value(), 4500);
    EXPECT_EQ(show.Child<QComboBox>("cbOrder")->currentIndex(), soShuffle);
    EXPECT_TRUE(show.Child<QCheckBox>("ckReadDuringTransition")->isChecked());
    EXPECT_EQ(show->size(), expectedSize);  // the window's geometry too
  }
  // Forgotten (--reset-settings clears them): the defaults again.
  settings.clear();
  // The second show went out of scope before the settings were cleared, so nothing it might store
  // on the way out can bring the old values back.
  TShow fresh({}, "/nonexistent-program-folder/", &settings);
  EXPECT_EQ(fresh.edtProgressStep->value(), 3);
  EXPECT_EQ(fresh.Veloxa->BgMode(), bmTiled);
  EXPECT_TRUE(fresh->Folder().empty());
  EXPECT_FALSE(fresh.Child<QCheckBox>("ckReadDuringTransition")->isChecked());
}

TEST(ShowSettings, NonsenseInTheSettingsFileLeavesTheDefaults) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("pictavia.conf"));
  {
    // The inner scope closes the file, and so flushes it, before QSettings reads it.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "[transition]\nstep=many\nstyle=9999\n[layout]\nbackgroundMode=-4\n"
        "frameColor=purple\nbackgroundFile=/nonexistent/tile.png\n");
  }
  QSettings settings(file, QSettings::IniFormat);
  TShow show({}, "/nonexistent-program-folder/", &settings);
  // Each bad value is handled by itself: "many" is no number and leaves the step at 3, 9999 comes
  // down to style 172, and -4 gives bmNone, not the bmTiled of a show without settings. The
  // unknown colour leaves grey, and the missing background file leaves a picture 128 wide.
  EXPECT_EQ(show.edtProgressStep->value(), 3);
  EXPECT_EQ(show.Veloxa->Style(), 172);  // brought into range
  EXPECT_EQ(show.Veloxa->BgMode(), bmNone);
  EXPECT_EQ(show.Veloxa->FrameColor(), 0x808080u);
  EXPECT_EQ(show.Veloxa->BgPicture().Width(), 128);
}

TEST(ShowSubfolders, OffByDefaultThenRecursiveWithoutHiddenFoldersOrLoops) {
  TPictureFolder folder;
  folder.AddPicture("top.jpg");
  folder.AddFolder("trip");
  folder.AddFolder("trip/day2");
  folder.AddFolder(".cache");
  folder.AddPicture("trip/a.jpg");
  folder.AddPicture("trip/day2/b.png");
  folder.AddPicture(".cache/hidden.jpg");
  // A link back up would go round for ever.
  ASSERT_TRUE(QFile::link(folder.QPath(), folder.QPath() + "/trip/day2/loop"));

  TShow show({folder.Path()});
  EXPECT_FALSE(show.Child<QCheckBox>("ckSubfolders")->isChecked());
  EXPECT_EQ(show->FileList(), std::vector<std::string>{"top.jpg"});
  show.Child<QCheckBox>("ckSubfolders")->setChecked(true);
  ASSERT_TRUE(show.Loaded());
  // Names are relative to the chosen folder, with subfolders joined by a slash. The picture in
  // .cache is absent, and following the link would have listed top.jpg again under a longer path.
  EXPECT_EQ(show->FileList(),
            (std::vector<std::string>{"top.jpg", "trip/a.jpg", "trip/day2/b.png"}));
  EXPECT_EQ(show->StatusText(spImages), "3 Image(s)");
  // Four turns for three pictures carry the show past the end of its list, and the names with a
  // subfolder in them must open as well.
  for (int turn = 0; turn < 4; ++turn) ASSERT_TRUE(show.Next());
}

TEST(ShowSubfolders, AHundredThousandFilesAreListedWhileTheWindowGoesOn) {
  TPictureFolder folder;
  // Empty files: the listing goes by name, and this is about the listing.
  constexpr int kFolders = 100, kPerFolder = 1000;
  for (int f = 0; f < kFolders; ++f) {
    const std::string sub = "d" + std::to_string(f);
    folder.AddFolder(sub);
    for (int i = 0; i < kPerFolder; ++i) {
      QFile file(QString::fromStdString(folder.File(sub + "/p" + std::to_string(i) + ".jpg")));
      // Opening for writing creates the file; it is closed, still empty, at the end of each turn.
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
  }
  // Replaces one of the empty files with a real picture, so the total stays at 100 × 1000 and the
  // show has one file it can display.
  folder.AddPicture("d0/p0.jpg");
  std::vector<size_t> progress;
  TScanOptions options;
  options.Subfolders = true;
  options.Progress = [&](size_t found) { progress.push_back(found); };
  EXPECT_EQ(ListPictureFiles(folder.Path(), options).size(), size_t(kFolders * kPerFolder));
  // Fifty reports over 100,000 files is one per 2,000 on average, so a listing that reported only
  // at its end would fail. The count found may stay level between reports but never drop.
  EXPECT_GE(progress.size(), 50u);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

  // In the window: the event loop keeps turning while the list is made, and the status bar
  // counts what was found.
  TReportedErrors errors;  // the empty files are read as the show goes on
  // Declared after errors and so destroyed before it, which keeps the collector in place for as
  // long as the show can report.
  TShow show({});
  int ticks = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
  tick.start(1);
  // Switched on before the folder is chosen, so its first scan already goes into the subfolders.
  show.Child<QCheckBox>("ckSubfolders")->setChecked(true);
  show.Dialogs->Folders.push_back(folder.QPath());
  show.btnChangePath->click();
  // The click has returned with the scan still under way; a listing made inside the click would
  // already be over.
  EXPECT_TRUE(show->Scanning());
  ASSERT_TRUE(show.Scanned());
  // The show begins at once and leaves out every empty file it tries.
  EXPECT_EQ(show->FileList().size() + errors.Messages().size(), size_t(kFolders * kPerFolder));
  // A tick can only be counted when the event loop runs, so a scan that blocked it would leave
  // this at 0.
  EXPECT_GT(ticks, 0);
}

TEST(ShowWindow, LongStatusTextsEndInAnEllipsisAndShowWholeAsTip) {
  TPictureFolder folder;
  const std::string name = "IMG_20240812_183245_with_a_long_description_of_the_evening.jpg";
  folder.AddPicture(name);
  TShow show({folder.Path()});
  show->show();
  ASSERT_TRUE(show.Next());
  auto* showing = show.Child<TElidedLabel>("pnlShowing");
  EXPECT_EQ(showing->Text(), QString::fromStdString("Showing: " + name));
  // Text() keeps the whole string and ShownText() the shortened one that is drawn; the tip has to
  // carry the whole.
  EXPECT_EQ(showing->toolTip(), showing->Text());
  EXPECT_TRUE(showing->ShownText().endsWith(QChar(0x2026))) << showing->ShownText().toStdString();
  EXPECT_LE(showing->fontMetrics().horizontalAdvance(showing->ShownText()),
            showing->contentsRect().width());
}

TEST(ShowWindow, AtItsSmallestNothingIsCutAndTheStyleListShowsWholeNames) {
  TShow show({});
  show->show();
  // Deliberately smaller than the window allows, so that Qt holds it at its minimum size.
  show->resize(100, 100);
  QCoreApplication::processEvents();
  EXPECT_GE(show->width(), show->minimumWidth());
  // Every tab's lowest widget lies within the page.
  auto* pages = show.PageControl;
  for (int i = 0; i < 3; ++i) {
    QWidget* tab = pages->widget(i);
    // Each page is made current and its events are processed before measuring, since a page not
    // yet shown may not have been laid out.
    pages->setCurrentIndex(i);
    QCoreApplication::processEvents();
    EXPECT_LE(tab->childrenRect().bottom(), tab->height()) << "tab " << i;
  }
  EXPECT_LE(show.cbStyle->maxVisibleItems(), 20);
  int widest = 0;
  for (int i = 0; i < show.cbStyle->count(); ++i)
    widest =
        std::max(widest, show.cbStyle->fontMetrics().horizontalAdvance(show.cbStyle->itemText(i)));
  // The open list is measured, not the closed box: its column must be as wide as the longest style
  // name.
  EXPECT_GE(show.cbStyle->view()->sizeHintForColumn(0), widest);
}

TEST(ShowWindow, WithOneScreenThereIsNoChoiceOfScreen) {
  // A precondition rather than a result: with a second screen attached, the choice would rightly
  // be offered.
  ASSERT_EQ(QGuiApplication::screens().size(), 1);
  TShow show({});
  show->show();
  show.PageControl->setCurrentIndex(2);  // "Images", where the choice would be
  // Widgets on a page that is not current count as invisible too. The visible check box shows that
  // the right page is open, so the two checks below fail only through the choice itself.
  EXPECT_TRUE(show.Child<QCheckBox>("ckCaption")->isVisible());
  EXPECT_FALSE(show.Child<QComboBox>("cbScreen")->isVisible());
  EXPECT_FALSE(show.Child<QLabel>("lblScreen")->isVisible());
}

TEST(ShowWindow, TheBackgroundDialogOpensInThePicturesFolder) {
  TPictureFolder folder;
  folder.AddPicture("a.jpg");
  TShow show({folder.Path()});
  show.btnChangeBackground->click();
  // The harness's dialogs note the folder each picture dialog was opened in, so one click leaves
  // one entry.
  ASSERT_EQ(show.Dialogs->PictureFolders.size(), 1u);
  EXPECT_EQ(show.Dialogs->PictureFolders[0], folder.QPath());
}

}  // namespace
}  // namespace vx::test
