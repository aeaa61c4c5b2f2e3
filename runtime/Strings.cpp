/*
 * Implements the shared list operations on top of the virtual ones, and the vector-backed list.
 * Each edit ends in Changed, which calls OnChange at once or, inside an update bracket, only sets
 * a flag that the outermost EndUpdate turns into one call.
 */
#include "runtime/Strings.h"

#include <stdexcept>

namespace vx {

int TStrings::Add(std::string s) {
  const int index = Count();
  Insert(index, std::move(s));
  return index;
}

int TStrings::IndexOf(std::string_view s) const {
  for (int i = 0, n = Count(); i < n; ++i)
    if (Get(i) == s) return i;
  return -1;
}

void TStrings::BeginUpdate() {
  ++FUpdateCount;
}

void TStrings::EndUpdate() {
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0 && FChangedWhileUpdating) {
    // Cleared before the call, so a handler that opens its own bracket without changing anything
    // triggers no second report.
    FChangedWhileUpdating = false;
    if (OnChange) OnChange(*this);
  }
}

void TStrings::Changed() {
  if (FUpdateCount > 0) {
    FChangedWhileUpdating = true;
    return;
  }
  if (OnChange) OnChange(*this);
}

void TStringList::Check(int index, int limit) const {
  if (index < 0 || index >= limit)
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

const std::string& TStringList::Get(int index) const {
  Check(index, Count());
  return FItems[size_t(index)];
}

void TStringList::Put(int index, std::string s) {
  Check(index, Count());
  FItems[size_t(index)] = std::move(s);
  Changed();
}

void TStringList::Insert(int index, std::string s) {
  // One past the end is allowed, which lets Add append: with 3 items, index 3 passes.
  Check(index, Count() + 1);
  FItems.insert(FItems.begin() + index, std::move(s));
  Changed();
}

void TStringList::Delete(int index) {
  Check(index, Count());
  FItems.erase(FItems.begin() + index);
  Changed();
}

void TStringList::Clear() {
  if (FItems.empty()) return;
  FItems.clear();
  Changed();
}

}  // namespace vx
