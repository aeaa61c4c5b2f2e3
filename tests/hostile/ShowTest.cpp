// The slide show on hostile folders, driven directly on Qt's offscreen platform: broken
// pictures are reported by name and left out, a folder that disappears ends the show
// quietly, and a folder of ten thousand files is no burden.
#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/app/AppHarness.h"
#include "tests/hostile/HostileFiles.h"

namespace vx::hostile {
namespace {

using test::TReportedErrors;
using test::TShow;

// The messages that name the file (as a quoted path).
size_t MessagesNaming(const std::vector<std::string>& messages, const std::string& path) {
  return size_t(std::count_if(messages.begin(), messages.end(), [&](const std::string& m) {
    return m.find("\"" + path + "\"") != std::string::npos;
  }));
}

TEST(HostileShow, BrokenPicturesAreReportedByNameAndLeftOutWhileTheShowGoesOn) {
  TScratchFolder folder("show");
  const std::vector<std::string> good = {"good.jpg", "png-inside.jpg", kSpacedName};
  folder.Add("good.jpg", Encoded("JPEG"));
  folder.Add("png-inside.jpg", Encoded("PNG"));
  folder.Add(kSpacedName, Encoded("BMP"));
  const std::vector<std::pair<std::string, TBytes>> bad = {
      {"empty.jpg", {}},
      {"cut.bmp", Truncated(Encoded("BMP"))},
      {"noise.ico", Garbage(2000)},
      {"huge.jpg", JpegClaiming(65500, 65500)},
      {"huge.bmp", BmpClaiming(100000, 100000)},
      {"hollow.bmp", BmpClaiming(16000, 16000)},
      {"text.wmf", Text("plain text\n")},
      {"cut.emf", Truncated(Emf())},
      {kNewlineName, Truncated(Encoded("JPEG"))},
      {kLatin1Name, Garbage(64, 3)},
  };
  for (const auto& [name, bytes] : bad) folder.Add(name, bytes);
  // Neither pictures by name nor files: not listed at all.
  folder.Add("notes.txt", Text("hello"));
  fs::create_directories(folder.Path() / "sub.jpg");

  TReportedErrors errors;
  TShow show({folder.Path().string()});
  // Every file was listed: the folder is listed off the GUI thread, so by now the first
  // broken pictures may already have been read, reported and left out.
  ASSERT_EQ(show->FileList().size() + errors.Messages().size(), good.size() + bad.size());
  for (int turn = 0; turn < 300 && show->FileList().size() > good.size(); ++turn)
    ASSERT_TRUE(show.Next()) << "turn " << turn;
  std::vector<std::string> left = show->FileList();
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected = good;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
  EXPECT_EQ(show->StatusText(spImages), "3 Image(s)");

  const std::vector<std::string> messages = errors.Messages();
  EXPECT_EQ(messages.size(), bad.size());
  for (const auto& [name, bytes] : bad)
    EXPECT_EQ(MessagesNaming(messages, folder.File(name)), 1u) << name;
  // The show goes on with what is left.
  for (int turn = 0; turn < 3; ++turn) ASSERT_TRUE(show.Next());
  EXPECT_NE(std::find(good.begin(), good.end(), show->CurrentName()), good.end());
  EXPECT_EQ(errors.Messages().size(), bad.size());
}

TEST(HostileShow, AFolderThatDisappearsWhileTheShowRunsEndsItWithAMessagePerPicture) {
  auto folder = std::make_unique<TScratchFolder>("vanish");
  const std::vector<std::string> names = {"a.jpg", "b.bmp", "c.jpg", "d.emf"};
  for (const std::string& n : names)
    folder->Add(n, n.ends_with(".emf") ? Emf() : Encoded(n.ends_with(".bmp") ? "BMP" : "JPEG"));
  const std::string path = folder->Path().string();
  TReportedErrors errors;
  TShow show({path});
  ASSERT_TRUE(show.Next());
  folder.reset();  // the folder and its pictures are gone
  ASSERT_FALSE(fs::exists(path));

  // The picture read before is still shown; every later read fails and is reported.
  for (int turn = 0; turn < 10 && !show->FileList().empty(); ++turn) ASSERT_TRUE(show.Next());
  EXPECT_TRUE(show->FileList().empty());
  EXPECT_EQ(show->StatusText(spImages), "0 Image(s)");
  EXPECT_FALSE(show.Timer->isActive());
  const std::vector<std::string> messages = errors.Messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_LE(messages.size(), names.size());
  for (const std::string& m : messages) {
    EXPECT_NE(m.find(path + "/"), std::string::npos) << m;
    EXPECT_NE(m.find("No such file"), std::string::npos) << m;
  }
  show->TimerTimer();  // nothing left: nothing happens
  EXPECT_FALSE(show.Veloxa->Busy());
}

TEST(HostileShow, AnUnreadablePictureIsReportedByName) {
  if (RunningAsRoot()) GTEST_SKIP() << "running as root, where permissions do not stop a read";
  TScratchFolder folder("locked");
  folder.Add("open.jpg", Encoded("JPEG"));
  const std::string locked = folder.Add("locked.jpg", Encoded("JPEG"));
  fs::permissions(locked, fs::perms::none);
  TReportedErrors errors;
  TShow show({folder.Path().string()});
  for (int turn = 0; turn < 50 && show->FileList().size() > 1; ++turn) ASSERT_TRUE(show.Next());
  EXPECT_EQ(show->FileList(), std::vector<std::string>{"open.jpg"});
  ASSERT_EQ(errors.Messages().size(), 1u);
  EXPECT_EQ(MessagesNaming(errors.Messages(), locked), 1u) << errors.Messages()[0];
}

TEST(HostileShow, AFolderOfTenThousandFilesIsListedAndShown) {
  TScratchFolder folder("many");
  const TBytes picture = Encoded("BMP", 8, 6);
  constexpr int kCount = 10000;
  for (int i = 0; i < kCount; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "p%05d.bmp", i);
    WriteFile(folder.Path() / name, picture);
  }
  for (int i = 0; i < 50; ++i) folder.Add("other" + std::to_string(i) + ".txt", Text("x"));
  TReportedErrors errors;
  TShow show({folder.Path().string()});
  ASSERT_EQ(show->FileList().size(), size_t(kCount));
  EXPECT_EQ(show->FileList().front(), "p00000.bmp");
  EXPECT_EQ(show->FileList().back(), "p09999.bmp");
  EXPECT_EQ(show->StatusText(spImages), "10000 Image(s)");
  std::set<std::string> shown;
  for (int turn = 0; turn < 5; ++turn) {
    ASSERT_TRUE(show.Next());
    shown.insert(show->CurrentName());
  }
  EXPECT_GE(shown.size(), 2u);
  EXPECT_TRUE(errors.Messages().empty());
}

}  // namespace
}  // namespace vx::hostile
