// Hostile picture files read the way the slide show reads them (the picture container,
// by extension): each is either read correctly or refused with a message that names the
// file; nothing crashes, hangs or allocates for a size the file only claims.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "picture/Picture.h"
#include "raster/Errors.h"
#include "tests/hostile/HostileFiles.h"

namespace vx::hostile {
namespace {

struct TCase {
  std::string Name;
  TBytes Bytes;
  // Empty: the picture is read and has the size below; else a word the message holds.
  std::string Reason;
  int32_t W = 0, H = 0;
};

std::vector<TCase> Cases() {
  std::vector<TCase> cases;
  const std::pair<const char*, TBytes> good[] = {{"jpg", Encoded("JPEG")},
                                                 {"bmp", Encoded("BMP")},
                                                 {"ico", Encoded("ICO")},
                                                 {"wmf", Wmf()},
                                                 {"emf", Emf()}};
  for (const auto& [ext, bytes] : good) {
    const std::string e = ext;
    cases.push_back({"empty." + e, {}, "empty"});
    cases.push_back({"cut." + e, Truncated(bytes), "\""});
    cases.push_back({"noise." + e, Garbage(3000), "\""});
  }
  cases.push_back({"huge.jpg", JpegClaiming(65500, 65500), "65500 x 65500"});
  cases.push_back({"huge.bmp", BmpClaiming(100000, 100000), "100000 x 100000"});
  // Within the limit, but without the pixels it claims.
  cases.push_back({"hollow.bmp", BmpClaiming(16000, 16000), "truncated"});
  cases.push_back({"negative.bmp", BmpClaiming(-5, 7), "\""});
  // A header size of no version: read as the old core header, and refused when it is
  // short of the rows that header claims.
  cases.push_back({"odd-header.bmp", BmpWithOddHeader(3, 2, 2), "", 3, 2});
  cases.push_back({"odd-header-cut.bmp", BmpWithOddHeader(3, 200, 2), "truncated"});
  // Contents under another extension are read by what they are.
  cases.push_back({"png-inside.jpg", Encoded("PNG"), "", 24, 16});
  cases.push_back({"jpeg-inside.bmp", Encoded("JPEG"), "", 24, 16});
  cases.push_back({"emf-inside.wmf", Emf(), "", 96, 96});
  cases.push_back({"text.wmf", Text("this is not a metafile\n"), "metafile"});
  cases.push_back({"text.jpg", Text("GIF89a, or so it says\n"), "\""});
  cases.push_back({"bmp-inside.emf", Encoded("BMP"), "metafile"});
  // Awkward names: a good picture, and broken ones, each named in full.
  cases.push_back({kSpacedName, Encoded("JPEG"), "", 24, 16});
  cases.push_back({kNewlineName, Truncated(Encoded("JPEG")), "\""});
  cases.push_back({kLatin1Name, Garbage(100, 7), "\""});
  return cases;
}

TEST(HostilePictures, EachIsReadOrRefusedWithAMessageNamingIt) {
  TScratchFolder folder("read");
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(testing::Message() << "\"" << c.Name << "\"");
    const std::string path = folder.Add(c.Name, c.Bytes);
    TPicture picture;
    picture.Bitmap().SetSize(3, 2);  // what it held before
    try {
      picture.LoadFromFile(path);
      EXPECT_TRUE(c.Reason.empty()) << "read, though it should have been refused";
      EXPECT_EQ(picture.Width(), c.W);
      EXPECT_EQ(picture.Height(), c.H);
    } catch (const EInvalidGraphic& e) {
      const std::string message = e.what();
      EXPECT_FALSE(c.Reason.empty()) << "refused: " << message;
      EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
      EXPECT_NE(message.find(c.Reason), std::string::npos) << message;
      // A picture that cannot be read leaves the container as it was.
      EXPECT_EQ(picture.Width(), 3);
      EXPECT_EQ(picture.Height(), 2);
    }
  }
}

void ExpectRefused(const std::string& path, const std::string& reason) {
  TPicture picture;
  try {
    picture.LoadFromFile(path);
    ADD_FAILURE() << "read";
  } catch (const EInvalidGraphic& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
    EXPECT_NE(message.find(reason), std::string::npos) << message;
  }
}

TEST(HostilePictures, FoldersAndMissingFilesAreRefusedByName) {
  TScratchFolder folder("special");
  fs::create_directories(folder.Path() / "folder.jpg");
  fs::create_directories(folder.Path() / "folder.wmf");
  for (const auto& [name, reason] : {std::pair{"folder.jpg", "folder"},
                                     {"folder.wmf", "folder"},
                                     {"missing.bmp", "No such file"},
                                     {"gone/away.emf", "No such file"}}) {
    SCOPED_TRACE(name);
    ExpectRefused(folder.File(name), reason);
  }
}

TEST(HostilePictures, AnUnreadableFileIsRefusedByName) {
  TScratchFolder folder("locked");
  for (const char* name : {"locked.jpg", "locked.bmp", "locked.wmf"}) {
    SCOPED_TRACE(name);
    const std::string path = folder.Add(name, Encoded("JPEG"));
    fs::permissions(path, fs::perms::none);
    const std::string message = WherePermissionsApply([&] {
      try {
        TPicture picture;
        picture.LoadFromFile(path);
        return std::string("read");
      } catch (const EInvalidGraphic& e) {
        return std::string(e.what());
      }
    });
    EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
    EXPECT_NE(message.find("Permission denied"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace vx::hostile
