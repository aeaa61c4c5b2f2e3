// Which files of a folder the slide show takes.
#include <gtest/gtest.h>

#include <QFile>

#include <string>
#include <vector>

#include "app/FolderScan.h"
#include "tests/app/AppHarness.h"

namespace vx::test {
namespace {

using TNames = std::vector<std::string>;

// Only the name is passed in, so no file has to exist. The last dot decides: "archive.tar.bmp"
// counts and "a.jpg.txt" does not, while "jpg" without a dot and "a." with nothing after it both
// fail.
TEST(FolderScan, TheSlideShowExtensionsCountInAnyLetterCase) {
  const struct {
    const char* Name;
    bool Shown;
  } cases[] = {
      {"a.jpg", true},      {"a.JPG", true}, {"a.Jpeg", true},
      {"a.bmp", true},      {"a.ICO", true}, {"a.emf", true},
      {"a.WmF", true},      {"a.png", true}, {"a.GIF", true},
      {"a.jpg.txt", false}, {"jpg", false},  {"a.", false},
      {"a.jpgx", false},    {"a.jp", false}, {"archive.tar.bmp", true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSlideShowFile(c.Name), c.Shown) << c.Name;
}

// AddFile writes the text "not a picture" into each file, so the listing has to go by name and
// never by content.
TEST(FolderScan, ListsPictureFilesDirectlyInTheFolderInNameOrder) {
  TPictureFolder folder;
  for (const char* name : {"m.jpg", "Z.jpg", "a.JPG", "b.jpeg", "c.Bmp", "d.ico", "e.EMF", "f.wmf",
                           "g.png", "h.txt", "noext", "x.jpg.txt", ".hidden.jpg", ".HIDDEN.BMP"})
    folder.AddFile(name);
  // A folder with a picture's extension must be left out, and the file inside "inner" shows that
  // subfolders are not searched. The folder has to be made first, since AddFile creates none.
  folder.AddFolder("sub.jpg");
  folder.AddFolder("inner");
  folder.AddFile("inner/deeper.jpg");

  // Z.jpg comes last because letter case is ignored in the order; by plain byte values it would
  // come first. The two dot files are missing although their extensions fit.
  const TNames expected{"a.JPG", "b.jpeg", "c.Bmp", "d.ico", "e.EMF",
                        "f.wmf", "g.png",  "m.jpg", "Z.jpg"};
  EXPECT_EQ(ListPictureFiles(folder.Path()), expected);
  // A trailing separator names the same folder.
  EXPECT_EQ(ListPictureFiles(folder.Path() + "/"), expected);
}

TEST(FolderScan, NamesDifferingOnlyInCaseKeepOneOrder) {
  TPictureFolder folder;
  // Created in exactly the reverse of the expected order. Names equal but for case fall back on a
  // fixed order, capitals first, so the result does not depend on how the folder returns them.
  for (const char* name : {"b.jpg", "B.jpg", "a.jpg", "A.JPG"}) folder.AddFile(name);
  EXPECT_EQ(ListPictureFiles(folder.Path()), (TNames{"A.JPG", "a.jpg", "B.jpg", "b.jpg"}));
}

TEST(FolderScan, LinksCountAsWhatTheyPointTo) {
  TPictureFolder folder;
  folder.AddFile("real.jpg");
  folder.AddFolder("dir");
  ASSERT_TRUE(QFile::link(QString::fromStdString(folder.File("real.jpg")),
                          QString::fromStdString(folder.File("link.jpg"))));
  ASSERT_TRUE(QFile::link(QString::fromStdString(folder.File("dir")),
                          QString::fromStdString(folder.File("dirlink.jpg"))));
  // The target "gone" is never created, so this link has a fitting name but no file behind it and
  // must be dropped, like the link to a folder above.
  ASSERT_TRUE(QFile::link(QString::fromStdString(folder.File("gone")),
                          QString::fromStdString(folder.File("dangling.jpg"))));
  EXPECT_EQ(ListPictureFiles(folder.Path()), (TNames{"link.jpg", "real.jpg"}));
}

TEST(FolderScan, AFolderThatCannotBeReadHasNoPictures) {
  TPictureFolder folder;
  folder.AddFile("file.jpg");
  EXPECT_TRUE(ListPictureFiles(folder.Path() + "/missing").empty());
  EXPECT_TRUE(ListPictureFiles(folder.File("file.jpg")).empty());  // a file, not a folder
  EXPECT_TRUE(ListPictureFiles("").empty());
}

TEST(FolderScan, PathsUseTheSlash) {
  EXPECT_EQ(WithoutTrailingSeparator("/pictures/"), "/pictures");
  EXPECT_EQ(WithoutTrailingSeparator("/pictures"), "/pictures");
  EXPECT_EQ(WithoutTrailingSeparator("/pictures//"), "/pictures/");  // only one goes
  // The root becomes empty, and JoinPath puts the slash back below, so the two functions together
  // still give "/a.jpg".
  EXPECT_EQ(WithoutTrailingSeparator("/"), "");
  EXPECT_EQ(JoinPath("/pictures", "a.jpg"), "/pictures/a.jpg");
  EXPECT_EQ(JoinPath("", "a.jpg"), "/a.jpg");  // the root, without its slash
}

}  // namespace
}  // namespace vx::test
