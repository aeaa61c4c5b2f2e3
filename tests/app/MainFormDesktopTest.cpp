// The main window's manners on the desktop: the screensaver held off while the show runs
// (against a fake screensaver service on the private session bus), the caption, the hint and
// the cursor in full screen, the choice of screen (two offscreen screens, "Left" and
// "Right"), the folder opened when none is known, and the command line's --full-screen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "app/DefaultFolder.h"
#include "app/FullScreenCursor.h"
#include "app/FullScreenHint.h"
#include "app/OverlayLabel.h"
#include "app/PlayOrder.h"
#include "tests/app/AppHarness.h"
#include "tests/app/DesktopMain.h"
#include "tests/runtime/FakeDesktopService.h"

namespace vx::test {
namespace {

void Press(QWidget* w, int key) {
  QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

void MoveMouse(QWidget* w, QPoint local) {
  QMouseEvent e(QEvent::MouseMove, QPointF(local), QPointF(w->mapToGlobal(local)), Qt::NoButton,
                Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

// Handles events for a while, for something that should not happen.
void Settle(std::chrono::milliseconds span) {
  WaitUntil([] { return false; }, span);
}

TOverlayLabel* Overlay(TShow& show, const char* name) {
  return Child<TOverlayLabel>(*show.Veloxa, name);
}

// A show of three pictures in name order, its window on the left-hand screen.
struct TThreePictures {
  TPictureFolder Folder;
  TThreePictures() {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) Folder.AddPicture(name);
  }
};

void InNameOrder(TShow& show) {
  show.Child<QComboBox>("cbOrder")->setCurrentIndex(soInOrder);
}

// ---------------------------------------------------------------------------------------
// The screensaver

class MainFormScreenSaver : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PrivateBusProblem.empty()) GTEST_SKIP() << "no private session bus: " << PrivateBusProblem;
    Saver = FakeScreenSaver();
  }
  // Waits until the service has had `members` and a moment more, and says what it had.
  ::testing::AssertionResult Calls(const std::vector<std::string>& members) {
    WaitUntil([&] { return Saver->Calls.size() >= members.size(); }, std::chrono::seconds(20));
    Settle(std::chrono::milliseconds(200));
    if (Saver->Members() == members) return ::testing::AssertionSuccess();
    std::string got;
    for (const std::string& m : Saver->Members()) got += m + " ";
    return ::testing::AssertionFailure() << "the screensaver service had: " << got;
  }
  std::unique_ptr<TFakeService> Saver;
};

TEST_F(MainFormScreenSaver, HeldWhileTheShowRunsReleasedOnPauseManualAndClose) {
  TThreePictures pictures;
  TShow show({pictures.Folder.Path()});
  show->show();
  ASSERT_TRUE(show.Loaded());
  EXPECT_TRUE(show->ScreenSaverHeldOff());
  ASSERT_TRUE(Calls({"Inhibit"}));
  EXPECT_EQ(Saver->Calls[0].Args.value(1).toString(), QStringLiteral("Playing a slide show"));

  // Paused and going on again; by hand and automatic again: each let go, then held again.
  const struct {
    const char* Name;
    std::function<void()> Stop, Go;
  } stoppers[] = {
      {"P key", [&] { Press(show.Veloxa, Qt::Key_P); }, [&] { Press(show.Veloxa, Qt::Key_P); }},
      {"Pause key", [&] { Press(show.Veloxa, Qt::Key_Pause); },
       [&] { Press(show.Veloxa, Qt::Key_Pause); }},
      {"manual progress", [&] { show.rbProgressManual->setChecked(true); },
       [&] { show.rbProgressAuto->setChecked(true); }},
  };
  std::vector<std::string> expected = {"Inhibit"};
  for (const auto& k : stoppers) {
    SCOPED_TRACE(k.Name);
    k.Stop();
    EXPECT_FALSE(show->ScreenSaverHeldOff());
    expected.push_back("UnInhibit");
    ASSERT_TRUE(Calls(expected));
    // The release names what Inhibit gave.
    EXPECT_EQ(Saver->Calls.back().Args.value(0).toUInt(), TFakeService::kCookie);
    k.Go();
    ASSERT_TRUE(WaitUntil([&] { return !show.Veloxa->Busy() && !show->Loading(); }));
    EXPECT_TRUE(show->ScreenSaverHeldOff());
    expected.push_back("Inhibit");
    ASSERT_TRUE(Calls(expected));
  }
  // Turns of the show, and full screen, ask for nothing more.
  ASSERT_TRUE(show.Next());
  show->SetFullScreen(true);
  show->SetFullScreen(false);
  ASSERT_TRUE(Calls(expected));

  // The program ends with its window.
  show->close();
  EXPECT_FALSE(show->ScreenSaverHeldOff());
  expected.push_back("UnInhibit");
  ASSERT_TRUE(Calls(expected));
}

TEST_F(MainFormScreenSaver, NotHeldWithoutPicturesAndReleasedWhenTheWindowGoes) {
  {
    TShow empty({});  // the program's folder does not exist: nothing to show
    ASSERT_EQ(empty.Dialogs->Warnings.size(), 1u);
    EXPECT_FALSE(empty->ScreenSaverHeldOff());
    ASSERT_TRUE(Calls({}));
  }
  TThreePictures pictures;
  auto show = std::make_unique<TShow>(std::vector<std::string>{pictures.Folder.Path()});
  ASSERT_TRUE(show->Loaded());
  ASSERT_TRUE(Calls({"Inhibit"}));
  show.reset();
  ASSERT_TRUE(Calls({"Inhibit", "UnInhibit"}));
}

// ---------------------------------------------------------------------------------------
// The caption

TEST(MainFormCaption, OffByDefaultSwitchedByIAndTheCheckBoxFollowsThePicture) {
  TThreePictures pictures;
  TShow show({pictures.Folder.Path()});
  show->show();
  InNameOrder(show);
  auto* check = show.Child<QCheckBox>("ckCaption");
  TOverlayLabel* caption = Overlay(show, "ShowCaption");
  EXPECT_FALSE(check->isChecked());
  ASSERT_TRUE(show.Next());
  ASSERT_EQ(show->CurrentName(), "a.jpg");
  EXPECT_FALSE(caption->isVisible());

  Press(show.Veloxa, Qt::Key_I);
  EXPECT_TRUE(check->isChecked());
  EXPECT_TRUE(caption->isVisible());
  EXPECT_EQ(caption->Text(), QStringLiteral("a.jpg\n1 of 3"));
  EXPECT_EQ(caption->Place(), opBottomLeft);
  ASSERT_TRUE(show.Next());
  EXPECT_EQ(caption->Text(), QStringLiteral("b.jpg\n2 of 3"));

  // In full screen too, where I works on the display's own window.
  show->SetFullScreen(true);
  ASSERT_TRUE(show.Veloxa->isWindow());
  EXPECT_TRUE(caption->isVisible());
  ASSERT_TRUE(show.Next());
  EXPECT_EQ(caption->Text(), QStringLiteral("c.jpg\n3 of 3"));
  Press(show.Veloxa, Qt::Key_I);
  EXPECT_FALSE(check->isChecked());
  EXPECT_FALSE(caption->isVisible());
  show->SetFullScreen(false);

  check->setChecked(true);
  EXPECT_TRUE(caption->isVisible());
  check->setChecked(false);
  EXPECT_FALSE(caption->isVisible());

  // An I typed into an editor is the editor's.
  show.edtProgressStep->setFocus();
  Press(show.edtProgressStep, Qt::Key_I);
  EXPECT_FALSE(check->isChecked());
}

TEST(MainFormCaption, TheCaptionAndTheScreenAreRemembered) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("pictavia.conf"));
  TThreePictures pictures;
  {
    QSettings settings(file, QSettings::IniFormat);
    TShow show({pictures.Folder.Path()}, "/nonexistent-program-folder/", &settings);
    show.Child<QCheckBox>("ckCaption")->setChecked(true);
    auto* screens = show.Child<QComboBox>("cbScreen");
    screens->setCurrentIndex(screens->findData(QStringLiteral("Right")));
    show->close();
  }
  QSettings settings(file, QSettings::IniFormat);
  TShow show({}, "/nonexistent-program-folder/", &settings);
  show->show();
  EXPECT_TRUE(show.Child<QCheckBox>("ckCaption")->isChecked());
  auto* screens = show.Child<QComboBox>("cbScreen");
  EXPECT_EQ(screens->currentData().toString(), QStringLiteral("Right"));
  ASSERT_TRUE(show.Next());
  EXPECT_TRUE(Overlay(show, "ShowCaption")->isVisible());
  show->SetFullScreen(true);
  EXPECT_TRUE(WaitUntil([&] { return show.Veloxa->screen()->name() == QStringLiteral("Right"); }));
}

TEST(MainFormCaption, AScreenThatIsGoneIsKeptUntilAnotherChoice) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("pictavia.conf"));
  {
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(QStringLiteral("display/fullScreenScreen"), QStringLiteral("HDMI-9"));
  }
  for (bool choose : {false, true}) {
    SCOPED_TRACE(choose ? "the window's screen chosen" : "no choice");
    QSettings settings(file, QSettings::IniFormat);
    TShow show({}, "/nonexistent-program-folder/", &settings);
    auto* screens = show.Child<QComboBox>("cbScreen");
    EXPECT_EQ(screens->currentIndex(), 0);     // shown as the window's screen meanwhile
    if (choose) Q_EMIT screens->activated(0);  // the entry shown, picked by the user
    show->close();
    settings.sync();
    EXPECT_EQ(settings.value(QStringLiteral("display/fullScreenScreen")).toString(),
              choose ? QString() : QStringLiteral("HDMI-9"));
  }
}

// ---------------------------------------------------------------------------------------
// Full screen: the hint, the cursor and the screen

TEST(MainFormFullScreenManners, TheHintShowsOnEnteringAndTheCursorHidesOnlyInFullScreen) {
  TThreePictures pictures;
  TShow show({pictures.Folder.Path()});
  show->show();
  ASSERT_TRUE(show.Loaded());
  TOverlayLabel* hint = Overlay(show, "FullScreenHint");
  const QPoint middle(show.Veloxa->width() / 2, show.Veloxa->height() / 2);

  // In the window the cursor stays, however still the mouse.
  MoveMouse(show.Veloxa, middle);
  Settle(std::chrono::milliseconds(TFullScreenCursor::kHideAfterMs + 500));
  EXPECT_EQ(show.Veloxa->cursor().shape(), Qt::ArrowCursor);
  EXPECT_FALSE(hint->isVisible());

  Press(show.Veloxa, Qt::Key_F11);
  ASSERT_TRUE(show->FullScreen());
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->Text(), TFullScreenHint::Text());
  EXPECT_EQ(hint->Place(), opCentre);
  EXPECT_EQ(show.Veloxa->cursor().shape(), Qt::BlankCursor);
  // The mouse moves: the cursor shows, and hides again once the mouse is still.
  MoveMouse(show.Veloxa, middle + QPoint(7, 5));
  EXPECT_EQ(show.Veloxa->cursor().shape(), Qt::ArrowCursor);
  EXPECT_TRUE(WaitUntil([&] { return show.Veloxa->cursor().shape() == Qt::BlankCursor; }));
  // The hint goes by itself, and the show went on meanwhile.
  EXPECT_TRUE(WaitUntil([&] { return !hint->isVisible(); }));
  ASSERT_TRUE(show.Next());

  // Entering again shows the hint again; leaving before it went takes it away.
  Press(show.Veloxa, Qt::Key_Escape);
  ASSERT_FALSE(show->FullScreen());
  EXPECT_EQ(show.Veloxa->cursor().shape(), Qt::ArrowCursor);
  show->VeloxaDblClick();
  EXPECT_TRUE(hint->isVisible());
  show->VeloxaDblClick();
  ASSERT_FALSE(show->FullScreen());
  EXPECT_FALSE(hint->isVisible());
  MoveMouse(show.Veloxa, middle);
  Settle(std::chrono::milliseconds(TFullScreenCursor::kHideAfterMs + 500));
  EXPECT_EQ(show.Veloxa->cursor().shape(), Qt::ArrowCursor);
}

TEST(MainFormFullScreenManners, WithTwoScreensFullScreenGoesToTheChosenOne) {
  const QList<QScreen*> all = QGuiApplication::screens();
  if (all.size() != 2) GTEST_SKIP() << "needs the two offscreen screens of the test program";
  TThreePictures pictures;
  TShow show({pictures.Folder.Path()});
  show->move(100, 100);  // on the left-hand screen
  show->show();
  ASSERT_TRUE(WaitUntil([&] { return show->screen()->name() == QStringLiteral("Left"); }));
  show.PageControl->setCurrentIndex(2);  // "Images"
  auto* screens = show.Child<QComboBox>("cbScreen");
  EXPECT_TRUE(screens->isVisible());
  EXPECT_TRUE(show.Child<QLabel>("lblScreen")->isVisible());
  ASSERT_EQ(screens->count(), 3);
  EXPECT_EQ(screens->itemText(0), QStringLiteral("The window's screen"));
  EXPECT_EQ(screens->itemText(2), QStringLiteral("2: Right (1024 × 768)"));

  const struct {
    const char* Chosen;  // "": the window's screen
    const char* Expected;
  } cases[] = {{"", "Left"}, {"Right", "Right"}, {"Left", "Left"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Chosen);
    screens->setCurrentIndex(screens->findData(QString::fromUtf8(k.Chosen)));
    show->SetFullScreen(true);
    QScreen* expected = nullptr;
    for (QScreen* s : all)
      if (s->name() == QString::fromUtf8(k.Expected)) expected = s;
    ASSERT_NE(expected, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return show.Veloxa->geometry() == expected->geometry(); }))
        << show.Veloxa->geometry().x() << "," << show.Veloxa->geometry().y();
    show->SetFullScreen(false);
  }

  // Chosen while in full screen: the display moves there at once.
  screens->setCurrentIndex(0);
  show->SetFullScreen(true);
  screens->setCurrentIndex(screens->findData(QStringLiteral("Right")));
  EXPECT_TRUE(WaitUntil([&] { return show.Veloxa->geometry() == all[1]->geometry(); }));
}

// ---------------------------------------------------------------------------------------
// Where the show starts, and how

TEST(ShowStartFolder, SamplesOfTheInstallThenPicturesBesideTheProgramThenTheUsersPictures) {
  QTemporaryDir root;
  const std::string top = QFile::encodeName(root.path()).toStdString();
  QDir dir(root.path());
  for (const char* path :
       {"usr/bin", "usr/share/pictavia/samples", "build/bin", "empty/bin", "home/Pictures"})
    ASSERT_TRUE(dir.mkpath(QString::fromLatin1(path)));
  // A build: the pictures lie beside the program; a hidden one or a text file does not count.
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  ASSERT_TRUE(picture.save(root.filePath(QStringLiteral("build/bin/01-dusk.jpg"))));
  for (const char* other : {"empty/bin/.hidden.jpg", "empty/bin/notes.txt"}) {
    QFile file(root.filePath(QString::fromLatin1(other)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const std::string samples = "../share/pictavia/samples";
  const struct {
    std::string Program, Pictures, Expected;
  } cases[] = {
      {top + "/usr/bin/", top + "/home/Pictures", top + "/usr/share/pictavia/samples/"},
      {top + "/build/bin/", top + "/home/Pictures", top + "/build/bin/"},
      {top + "/empty/bin/", top + "/home/Pictures", top + "/home/Pictures/"},
      {top + "/empty/bin/", top + "/home/Nothing", top + "/empty/bin/"},
      {top + "/empty/bin/", "", top + "/empty/bin/"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Program + " " + k.Pictures);
    EXPECT_EQ(DefaultPictureFolder(k.Program, samples, k.Pictures), k.Expected);
  }
}

TEST(ShowStartFolder, FullScreenOptionAndTheHelpNamesTheDefaultFolder) {
  EXPECT_TRUE(ParseCommandLine({"--full-screen"}).FullScreen);
  const TCommandLine both = ParseCommandLine({"--full-screen", "/pictures"});
  EXPECT_EQ(both.Action, TCommandLine::caShow);
  EXPECT_TRUE(both.FullScreen);
  EXPECT_EQ(both.Path, "/pictures");
  EXPECT_FALSE(ParseCommandLine({"/pictures"}).FullScreen);
  EXPECT_EQ(ParseCommandLine({"--", "--full-screen"}).Path, "--full-screen");
  const std::string help = UsageText("/usr/share/pictavia/samples/");
  EXPECT_NE(help.find("--full-screen"), std::string::npos);
  EXPECT_NE(help.find("/usr/share/pictavia/samples/"), std::string::npos);
  EXPECT_NE(help.find("I: caption"), std::string::npos);
}

}  // namespace
}  // namespace vx::test
