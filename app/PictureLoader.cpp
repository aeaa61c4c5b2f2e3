/*
 * Passes one request and one result at a time between the GUI thread and a reading thread. Load
 * leaves a request in FRequest and wakes Run, which reads the file unlocked, stores the answer in
 * FResult and posts an event; event then calls FDone on the GUI thread. Tickets tell the latest
 * request's answer from outdated ones.
 */
#include "app/PictureLoader.h"

#include "picture/BitmapGraphic.h"
#include "picture/Picture.h"
#include "runtime/Application.h"
#include "runtime/GuiPost.h"

namespace vx {

namespace {

const QEvent::Type kLoaded = RegisterGuiEvent();

std::unique_ptr<TGraphic> Read(const std::string& path, const std::optional<TFitBox>& box,
                               TPictureSize& full) {
  if (box && IsOpaquePictureFile(path)) {
    auto graphic = std::make_unique<TBitmapGraphic>();
    LoadFittedImageFile(path, *box, graphic->Bitmap(), 0, &full);
    return graphic;
  }
  TPicture picture;
  picture.LoadFromFile(path);
  full = {picture.Width(), picture.Height()};
  // The local picture ends here, so the caller gets a copy of its graphic.
  return picture.Graphic() != nullptr ? picture.Graphic()->Clone() : nullptr;
}

}  // namespace

TPictureLoader::TPictureLoader(TDone done, QObject* parent)
    : QObject(parent), FDone(std::move(done)), FThread([this] { Run(); }) {}

TPictureLoader::~TPictureLoader() {
  {
    std::lock_guard lock(FLock);
    FStop = true;
    FRequest.reset();
  }
  FWake.notify_all();
  FThread.join();
}

void TPictureLoader::Load(const std::string& path, const std::optional<TFitBox>& box) {
  {
    std::lock_guard lock(FLock);
    FRequest = TRequest{++FTicket, path, box};
  }
  FPending = true;
  FWake.notify_all();
}

void TPictureLoader::Cancel() {
  std::lock_guard lock(FLock);
  // A read under way is not interrupted; the new ticket outdates its answer: read under ticket 4,
  // it arrives when FTicket is 5.
  ++FTicket;
  FRequest.reset();
  FPending = false;
}

void TPictureLoader::Run() {
  for (;;) {
    TRequest request;
    {
      std::unique_lock lock(FLock);
      FWake.wait(lock, [this] { return FStop || FRequest.has_value(); });
      if (FStop) return;
      request = std::move(*FRequest);
      FRequest.reset();
    }
    TResult result;
    result.Ticket = request.Ticket;
    result.Path = std::move(request.Path);
    try {
      result.Graphic = Read(result.Path, request.Box, result.Full);
    } catch (...) {
      // An exception leaving the thread's function would end the program, so it travels to FDone
      // with the result.
      result.Error = std::current_exception();
    }
    {
      std::lock_guard lock(FLock);
      if (FStop) return;
      FResult = std::move(result);
    }
    FPost.Post(this, kLoaded);
  }
}

bool TPictureLoader::event(QEvent* e) {
  if (e->type() != kLoaded) return QObject::event(e);
  FPost.Received();
  std::optional<TResult> result;
  {
    std::lock_guard lock(FLock);
    result.swap(FResult);
  }
  // Answers to requests that were dropped meanwhile go nowhere.
  if (!result || result->Ticket != FTicket || !FPending) return true;
  // Cleared before the callback, so that a Load made from inside FDone leaves its own request
  // pending.
  FPending = false;
  Guarded([&] { FDone(result->Path, std::move(result->Graphic), result->Full, result->Error); });
  return true;
}

}  // namespace vx
