// A D-Bus session bus of the tests' own: a dbus-daemon that offers no services of the
// desktop's (nothing is activated on demand), so that a test decides which ones exist.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace vx::test {

class TPrivateSessionBus {
 public:
  // Starts the daemon; null (with the reason in `error`) when it cannot be started.
  static std::unique_ptr<TPrivateSessionBus> Start(std::string& error);
  ~TPrivateSessionBus();
  TPrivateSessionBus(const TPrivateSessionBus&) = delete;
  TPrivateSessionBus& operator=(const TPrivateSessionBus&) = delete;

  // The value for DBUS_SESSION_BUS_ADDRESS.
  const std::string& Address() const { return FAddress; }

 private:
  TPrivateSessionBus() = default;
  std::string FAddress;
  std::string FFolder;
  pid_t FPid = -1;
};

}  // namespace vx::test
