/*
 * Starts a dbus-daemon of its own for tests and ends it with the object's lifetime. Start writes a
 * configuration into a fresh temporary folder, launches the daemon and reads its address and
 * process id back through a pipe; the destructor uses that id and folder to clean up.
 */
#include "tests/runtime/PrivateSessionBus.h"

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace vx::test {

namespace {

// A session bus without <servicedir>: no service is started on demand.
constexpr const char* kConfig = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

}  // namespace

std::unique_ptr<TPrivateSessionBus> TPrivateSessionBus::Start(std::string& error) {
  char folderTemplate[] = "/tmp/vx-bus-XXXXXX";
  // mkdtemp replaces the X's in place, so the template must be a writable array.
  if (mkdtemp(folderTemplate) == nullptr) {
    error = "cannot make a temporary folder";
    return nullptr;
  }
  // From here the object owns the folder, so an early return also removes it.
  std::unique_ptr<TPrivateSessionBus> bus(new TPrivateSessionBus);
  bus->FFolder = folderTemplate;
  const std::string config = bus->FFolder + "/session.conf";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // daemon reads it.
  std::ofstream(config) << kConfig;
  // The daemon forks into the background and prints its address and its process id.
  const std::string command =
      "dbus-daemon --fork --config-file=" + config + " --print-address=1 --print-pid=1";
  FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) {
    error = "cannot run dbus-daemon";
    return nullptr;
  }
  char line[1024];
  if (fgets(line, sizeof line, out) != nullptr) bus->FAddress = line;
  if (fgets(line, sizeof line, out) != nullptr) bus->FPid = pid_t(atoi(line));
  const int status = pclose(out);
  // fgets keeps the line end, which is not part of the address.
  while (!bus->FAddress.empty() && (bus->FAddress.back() == '\n' || bus->FAddress.back() == ' '))
    bus->FAddress.pop_back();
  if (status != 0 || bus->FAddress.empty() || bus->FPid <= 0) {
    error = "dbus-daemon did not start (is the package dbus-daemon installed?)";
    return nullptr;
  }
  return bus;
}

TPrivateSessionBus::~TPrivateSessionBus() {
  // A process id of zero or below would make kill signal a whole group of processes.
  if (FPid > 0) kill(FPid, SIGTERM);
  std::error_code ignored;
  std::filesystem::remove_all(FFolder, ignored);
}

}  // namespace vx::test
