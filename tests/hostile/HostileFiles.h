// Hostile picture files for the tests: empty, truncated and garbage files, headers that
// claim enormous sizes, contents under the wrong extension, and awkward file names. Every
// file is made here.
#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/picture/metafile/MetafileWriter.h"

namespace vx::hostile {

using TBytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// A small picture with a colour of its own in every pixel, encoded by Qt.
inline TBytes Encoded(const char* format, int w = 24, int h = 16) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x * 10, y * 15, (x * y) & 255));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
  return TBytes(bytes.begin(), bytes.end());
}

inline TBytes Wmf() {
  test::TWmfWriter w;
  w.SetWindowExt(96, 96);
  w.SelectObject(w.CreateBrush(0, test::ColorRef(10, 200, 30)));
  w.Rectangle(5, 5, 90, 90);
  return w.Finish();
}

inline TBytes Emf() {
  test::TEmfWriter w;
  w.SelectObject(w.CreateBrush(0, test::ColorRef(200, 20, 30)));
  w.Ellipse(5, 5, 90, 90);
  return w.Finish();
}

inline TBytes Truncated(TBytes bytes) {
  bytes.resize(bytes.size() / 2);
  return bytes;
}

// Bytes of a fixed pseudo-random sequence.
inline TBytes Garbage(size_t n, uint32_t seed = 12345) {
  TBytes b(n);
  for (uint8_t& v : b) {
    seed = seed * 1103515245u + 12345u;
    v = uint8_t(seed >> 16);
  }
  return b;
}

// Sets the dimensions in the first start-of-frame marker of a JPEG.
inline void PatchJpegSize(TBytes& jpeg, uint16_t w, uint16_t h) {
  for (size_t i = 2; i + 9 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      jpeg[i + 5] = uint8_t(h >> 8);
      jpeg[i + 6] = uint8_t(h);
      jpeg[i + 7] = uint8_t(w >> 8);
      jpeg[i + 8] = uint8_t(w);
      return;
    }
  ADD_FAILURE() << "no start-of-frame marker";
}

// A JPEG whose frame header claims w × h; only the first few rows of data follow.
inline TBytes JpegClaiming(uint16_t w, uint16_t h) {
  TBytes jpeg = Encoded("JPEG", 16, 16);
  PatchJpegSize(jpeg, w, h);
  return jpeg;
}

// A BMP header for a w × h picture of 24 bits a pixel, with no pixels after it.
inline TBytes BmpClaiming(int32_t w, int32_t h) {
  TBytes b;
  test::Put16(b, 0x4D42);
  test::Put32(b, 54);
  test::Put32(b, 0);
  test::Put32(b, 54);
  test::Put32(b, 40);
  test::Put32(b, uint32_t(w));
  test::Put32(b, uint32_t(h));
  test::Put16(b, 1);
  test::Put16(b, 24);
  for (int i = 0; i < 6; ++i) test::Put32(b, 0);
  return b;
}

// A BMP whose information header has a size no version of the format has (13 bytes), which
// readers take for the old core header with 16-bit sizes: w × h of 24 bits a pixel, with
// `rows` rows of pixels (each of its own colours) after it.
inline TBytes BmpWithOddHeader(uint16_t w, uint16_t h, int rows) {
  constexpr uint32_t kInfoSize = 13;
  TBytes b;
  test::Put16(b, 0x4D42);
  test::Put32(b, 0);
  test::Put32(b, 0);
  test::Put32(b, 14 + kInfoSize);
  test::Put32(b, kInfoSize);
  test::Put16(b, w);
  test::Put16(b, h);
  test::Put16(b, 1);
  test::Put16(b, 24);
  b.resize(14 + kInfoSize);
  const size_t stride = (size_t(w) * 3 + 3) / 4 * 4;
  for (size_t i = 0; i < stride * size_t(rows); ++i) b.push_back(uint8_t(i * 7 + 1));
  return b;
}

inline TBytes Text(const std::string& s) {
  return TBytes(s.begin(), s.end());
}

inline void WriteFile(const fs::path& path, const TBytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

// Names that trip up careless code: spaces, a line break, bytes that are not UTF-8.
inline const std::string kSpacedName = "my holiday  picture .jpg";
inline const std::string kNewlineName = "two\nlines.jpg";
inline const std::string kLatin1Name = "caf\xE9 \xFF\xFE.jpg";

// A folder of its own for one test, removed afterwards.
class TScratchFolder {
 public:
  explicit TScratchFolder(const std::string& tag) {
    FPath = fs::temp_directory_path() /
            ("vx-hostile-" + tag + "-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(FPath);
    fs::create_directories(FPath);
  }
  ~TScratchFolder() {
    std::error_code ignored;
    // Put back what a test took away, so that everything can go.
    fs::permissions(FPath, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto it = fs::recursive_directory_iterator(FPath, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(FPath, ignored);
  }
  const fs::path& Path() const { return FPath; }
  std::string File(const std::string& name) const { return (FPath / name).string(); }
  std::string Add(const std::string& name, const TBytes& bytes) const {
    WriteFile(FPath / name, bytes);
    return File(name);
  }

 private:
  fs::path FPath;
};

// Permissions stop nobody who runs as root (CI does).
inline bool RunningAsRoot() {
  return ::geteuid() == 0;
}

// Gives up root for the unprivileged user nobody, for good: permissions apply from then on.
inline bool BecomeNobody() {
  constexpr uid_t kNobody = 65534;
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

// Runs `body` where file permissions apply and returns what it returns: in this process, or,
// as root, in a forked child that has become nobody (its answer comes back through a pipe).
// `body` must not throw.
inline std::string WherePermissionsApply(const std::function<std::string()>& body) {
  if (!RunningAsRoot()) return body();
  int fds[2];
  if (::pipe(fds) != 0) {
    ADD_FAILURE() << "no pipe";
    return {};
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    const std::string answer = BecomeNobody() ? body() : "cannot become nobody";
    size_t done = 0;
    while (done < answer.size()) {
      const ssize_t n = ::write(fds[1], answer.data() + done, answer.size() - done);
      if (n <= 0) break;
      done += size_t(n);
    }
    ::_exit(0);  // nothing of the parent's (gtest, Qt) may run its exit handlers here
  }
  ::close(fds[1]);
  std::string answer;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    answer.append(buffer, size_t(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended with " << status;
  return answer;
}

}  // namespace vx::hostile
