/*
 * Asks the X server for the screensaver's state: Open makes one connection and one info buffer,
 * which On refills at every call and the destructor frees.
 */
#include "tests/runtime/X11SaverState.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace vx::e2e {

struct TX11SaverState::TData {
  Display* Connection = nullptr;
  XScreenSaverInfo* Info = nullptr;
};

std::unique_ptr<TX11SaverState> TX11SaverState::Open(const std::string& display) {
  std::unique_ptr<TX11SaverState> state(new TX11SaverState);
  // Must precede the early returns below: they destroy the half-built state, and its destructor
  // dereferences FData.
  state->FData = std::make_unique<TData>();
  state->FData->Connection = XOpenDisplay(display.c_str());
  if (state->FData->Connection == nullptr) return nullptr;
  int event = 0, error = 0;
  if (!XScreenSaverQueryExtension(state->FData->Connection, &event, &error)) return nullptr;
  state->FData->Info = XScreenSaverAllocInfo();
  if (state->FData->Info == nullptr) return nullptr;
  return state;
}

TX11SaverState::~TX11SaverState() {
  if (FData->Info != nullptr) XFree(FData->Info);
  if (FData->Connection != nullptr) XCloseDisplay(FData->Connection);
}

bool TX11SaverState::On() {
  XScreenSaverQueryInfo(FData->Connection, DefaultRootWindow(FData->Connection), FData->Info);
  // A disabled saver gives false too, just like one that is merely off.
  return FData->Info->state == ScreenSaverOn;
}

}  // namespace vx::e2e
