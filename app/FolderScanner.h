// TFolderScanner: lists a folder's pictures on a thread of its own, so that a folder of a
// hundred thousand files never holds up the window, and reports its progress and its
// answer on the GUI thread.
#pragma once

#include <QObject>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/GuiPost.h"

namespace vx {

class TFolderScanner : public QObject {
 public:
  using TDone = std::function<void(std::vector<std::string> names)>;
  using TProgress = std::function<void(size_t found)>;

  TFolderScanner(TDone done, TProgress progress, QObject* parent = nullptr);
  // Gives up a scan under way and waits for its thread.
  ~TFolderScanner() override;

  // Starts listing `folder`; a scan under way is given up and never answered.
  void Scan(const std::string& folder, bool subfolders);
  // Gives up the scan under way, if any.
  void Cancel();
  // A scan is under way.
  bool Scanning() const { return FScanning; }

 protected:
  bool event(QEvent* e) override;

 private:
  void Join();

  TDone FDone;
  TProgress FProgress;
  bool FScanning = false;
  uint64_t FTicket = 0;  // GUI thread: the scan whose answer counts

  std::mutex FLock;
  std::optional<std::pair<uint64_t, std::vector<std::string>>> FResult;
  std::atomic<size_t> FFound{0};
  std::atomic<bool> FCancel{false};
  TGuiPost FPost;
  std::thread FThread;
};

}  // namespace vx
