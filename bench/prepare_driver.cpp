// One preparation of one picture, for measuring what a whole program needs (peak memory
// with /usr/bin/time -v) and how close the result comes to a reference (PSNR).
//
//   prepare_driver photo OUT.jpg [WxH]            writes the photo-like test picture
//   prepare_driver fit IN WxH OUT.png             reads the file IN for a WxH box
//                       (proportional), exactly as veloxa-render --fit WxH reads its pictures
//   prepare_driver list                           the candidates
//   prepare_driver CANDIDATE IN.jpg WxH OUT.png [N]
//                       prepares IN for a WxH box (proportional), N times (default 1),
//                       and tells the least wall-clock and processor time of one (the
//                       processor time of all the program's threads)
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "bench/PhotoLike.h"
#include "bench/PrepareCandidates.h"
#include "picture/ImageFile.h"
#include "picture/PictureFit.h"

using namespace vx;
using namespace vx::bench;

namespace {

double CpuMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

bool ParseSize(const std::string& text, int32_t& w, int32_t& h) {
  return std::sscanf(text.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: prepare_driver photo OUT.jpg [WxH]\n"
               "       prepare_driver fit IN WxH OUT.png\n"
               "       prepare_driver list\n"
               "       prepare_driver CANDIDATE IN.jpg WxH OUT.png [N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "list") {
      for (const TCandidate& c : Candidates()) std::printf("%-16s %s\n", c.Name, c.What);
      return 0;
    }
    if (command == "fit" && argc == 5) {
      TFitBox box;
      if (!ParseSize(argv[3], box.Width, box.Height)) return Usage();
      TBitmap out;
      LoadFittedImageFile(argv[2], box, out);
      SaveImageFile(argv[4], out);
      std::printf("%d x %d\n", out.Width(), out.Height());
      return 0;
    }
    if (command == "photo" && (argc == 3 || argc == 4)) {
      int32_t w = 6000, h = 4000;
      if (argc == 4 && !ParseSize(argv[3], w, h)) return Usage();
      TBitmap b(w, h);
      DrawPhotoLike(b);
      WriteFile(argv[2], EncodeJpeg(b));
      return 0;
    }
    const TCandidate* candidate = FindCandidate(command);
    TFitBox box;
    if (candidate == nullptr || (argc != 5 && argc != 6) ||
        !ParseSize(argv[3], box.Width, box.Height))
      return Usage();
    const int runs = argc == 6 ? std::max(std::atoi(argv[5]), 1) : 1;
    const std::vector<unsigned char> jpeg = ReadFile(argv[2]);
    TBitmap out;
    double wall = 1e30, cpu = 1e30;
    for (int i = 0; i < runs; ++i) {
      const auto start = std::chrono::steady_clock::now();
      const double cpuStart = CpuMilliseconds();
      candidate->Prepare(jpeg, box, out);
      cpu = std::min(cpu, CpuMilliseconds() - cpuStart);
      wall = std::min(
          wall, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
    }
    std::printf("%s: %d x %d, least of %d: %.1f ms wall clock, %.1f ms processor\n",
                candidate->Name, out.Width(), out.Height(), runs, wall, cpu);
    SaveImageFile(argv[4], out);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "prepare_driver: %s\n", e.what());
    return 1;
  }
}
