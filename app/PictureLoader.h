// TPictureLoader: reads picture files on a thread of its own, so that decoding a large
// picture never holds up the window, and hands each result back on the GUI thread. Given a
// display box, it prepares opaque pictures (JPEG, BMP, PNG) for it: read upright at the
// size the display will show them, so that a large photograph costs the memory and time of
// the screen's size rather than its own.
#pragma once

#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "picture/Graphic.h"
#include "picture/PictureFit.h"
#include "runtime/GuiPost.h"

namespace vx {

class TPictureLoader : public QObject {
 public:
  // Receives, on the GUI thread, the answer to the latest request: the graphic read from
  // `path` with the picture's own size before it was prepared, or (graphic null) the error
  // that reading it raised.
  using TDone = std::function<void(const std::string& path, std::unique_ptr<TGraphic> graphic,
                                   TPictureSize full, std::exception_ptr error)>;

  explicit TPictureLoader(TDone done, QObject* parent = nullptr);
  // Waits for a read under way to end; its answer is dropped.
  ~TPictureLoader() override;

  // Starts reading `path`: without a box as the picture container reads it, with one
  // prepared for that box (see PictureFit.h). An earlier request that has not been
  // answered yet is dropped: only the latest one is answered.
  void Load(const std::string& path, const std::optional<TFitBox>& box = std::nullopt);
  // Drops the request not answered yet, if any.
  void Cancel();
  // A request waits for its answer.
  bool Pending() const { return FPending; }

 protected:
  bool event(QEvent* e) override;

 private:
  struct TResult {
    uint64_t Ticket = 0;
    std::string Path;
    std::unique_ptr<TGraphic> Graphic;
    TPictureSize Full;
    std::exception_ptr Error;
  };

  struct TRequest {
    uint64_t Ticket = 0;
    std::string Path;
    std::optional<TFitBox> Box;
  };

  void Run();

  TDone FDone;
  uint64_t FTicket = 0;  // GUI thread: the latest request
  bool FPending = false;

  std::mutex FLock;
  std::condition_variable FWake;
  std::optional<TRequest> FRequest;
  std::optional<TResult> FResult;
  bool FStop = false;
  // Hands each result to the GUI thread.
  TGuiPost FPost;

  std::thread FThread;  // last: started when everything else exists
};

}  // namespace vx
