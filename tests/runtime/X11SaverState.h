// The X screensaver's state as the MIT-SCREEN-SAVER extension reports it, read on a
// connection of the test's own (which also keeps the server from resetting, and forgetting
// `xset s`, between the clients that come and go). Xlib's macros stay in the source.
#pragma once

#include <memory>
#include <string>

namespace vx::e2e {

class TX11SaverState {
 public:
  // Null when the display cannot be opened or lacks the extension.
  static std::unique_ptr<TX11SaverState> Open(const std::string& display);
  ~TX11SaverState();

  // True while the screensaver is on.
  bool On();

 private:
  TX11SaverState() = default;
  struct TData;
  std::unique_ptr<TData> FData;
};

}  // namespace vx::e2e
