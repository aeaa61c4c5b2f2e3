/*
 * Each scan gets a ticket and a worker thread, which leaves its list in FResult under FLock and
 * posts an event. event() then hands the list to FDone on the GUI thread if the ticket still
 * counts.
 */
#include "app/FolderScanner.h"

#include "app/FolderScan.h"
#include "runtime/Application.h"

namespace vx {

namespace {

const QEvent::Type kScanned = RegisterGuiEvent();
const QEvent::Type kScanProgress = RegisterGuiEvent();

}  // namespace

TFolderScanner::TFolderScanner(TDone done, TProgress progress, QObject* parent)
    : QObject(parent), FDone(std::move(done)), FProgress(std::move(progress)) {}

TFolderScanner::~TFolderScanner() {
  Cancel();
}

void TFolderScanner::Join() {
  FCancel.store(true, std::memory_order_relaxed);
  if (FThread.joinable()) FThread.join();
  // Lowered only after the join: any earlier, the old thread might miss it. Left raised, it would
  // stop the next scan.
  FCancel.store(false, std::memory_order_relaxed);
}

void TFolderScanner::Cancel() {
  ++FTicket;
  FScanning = false;
  Join();
}

void TFolderScanner::Scan(const std::string& folder, bool subfolders) {
  // Joins the old thread first: assigning to a std::thread that is still joinable ends the
  // program.
  Cancel();
  FScanning = true;
  FFound.store(0, std::memory_order_relaxed);
  const uint64_t ticket = FTicket;
  FThread = std::thread([this, folder, subfolders, ticket] {
    TScanOptions options;
    options.Subfolders = subfolders;
    options.Cancel = &FCancel;
    options.Progress = [this](size_t found) {
      FFound.store(found, std::memory_order_relaxed);
      FPost.Post(this, kScanProgress);
    };
    std::vector<std::string> names = ListPictureFiles(folder, options);
    if (FCancel.load(std::memory_order_relaxed)) return;
    {
      std::lock_guard lock(FLock);
      FResult.emplace(ticket, std::move(names));
    }
    FPost.Post(this, kScanned);
  });
}

bool TFolderScanner::event(QEvent* e) {
  if (e->type() == kScanProgress) {
    FPost.Received();
    // The count is read on arrival, so it may be newer than the one that was posted.
    if (FScanning && FProgress) Guarded([&] { FProgress(FFound.load(std::memory_order_relaxed)); });
    return true;
  }
  if (e->type() != kScanned) return QObject::event(e);
  FPost.Received();
  std::optional<std::pair<uint64_t, std::vector<std::string>>> result;
  {
    std::lock_guard lock(FLock);
    result.swap(FResult);
  }
  // Answers of scans given up meanwhile go nowhere.
  if (!result || result->first != FTicket || !FScanning) return true;
  // The state is settled before the call, so FDone may start another scan.
  FScanning = false;
  if (FThread.joinable()) FThread.join();
  Guarded([&] { FDone(std::move(result->second)); });
  return true;
}

}  // namespace vx
