/*
 * Lists the picture files of a folder, and of its subfolders on request, as names relative to that
 * folder. ListPictureFiles sets up a TScan, whose Folder calls itself for each level and gathers
 * names in the order the file system gives them; one sort by NaturalLess follows at the end. A
 * folder that cannot be read adds nothing and does not stop the scan.
 */
#include "app/FolderScan.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include "picture/PictureFormats.h"

namespace vx {

namespace {

// Changes ASCII letters only, so the bytes of other characters compare as they are.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// -1, 0 or 1 as a comes before, with or after b: digits by value, letters ignoring case.
int NaturalCompare(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      size_t ei = i, ej = j;
      while (ei < a.size() && IsDigit(a[ei])) ++ei;
      while (ej < b.size() && IsDigit(b[ej])) ++ej;
      // Leading zeros do not count; then the longer number is the larger.
      size_t si = i, sj = j;
      while (si + 1 < ei && a[si] == '0') ++si;
      while (sj + 1 < ej && b[sj] == '0') ++sj;
      // No number is computed, so a long run of digits cannot overflow. "007" against "10" leaves
      // "7" and "10": one digit against two, so the first comes before.
      if (ei - si != ej - sj) return ei - si < ej - sj ? -1 : 1;
      if (const int c = a.substr(si, ei - si).compare(b.substr(sj, ej - sj)); c != 0)
        return c < 0 ? -1 : 1;
      i = ei;
      j = ej;
      continue;
    }
    const char x = Lower(a[i]), y = Lower(b[j]);
    if (x != y) return x < y ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

struct TScan {
  const TScanOptions& Options;
  std::vector<std::string> Names;
  std::set<std::pair<dev_t, ino_t>> Visited;
  size_t Reported = 0;

  bool Cancelled() const {
    return Options.Cancel != nullptr && Options.Cancel->load(std::memory_order_relaxed);
  }

  void Found(std::string name) {
    Names.push_back(std::move(name));
    if (Options.Progress && Names.size() - Reported >= 1000) {
      // Reports come at 1000, 2000 and so on; with 2500 files the last one says 2000.
      Reported = Names.size();
      Options.Progress(Names.size());
    }
  }

  // Lists one folder; `prefix` is its path below the scanned folder ("" or "a/b/").
  void Folder(const std::filesystem::path& folder, const std::string& prefix) {
    namespace fs = std::filesystem;
    if (Options.Subfolders) {
      // A folder reached again through a link would be listed twice, or forever.
      struct stat st {};
      if (::stat(folder.c_str(), &st) != 0 || !Visited.insert({st.st_dev, st.st_ino}).second)
        return;
    }
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) return;
    // Subfolders are entered after this folder's listing has ended, so a deep tree does not hold
    // one open listing per level.
    std::vector<std::pair<fs::path, std::string>> subfolders;
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
      if (error || Cancelled()) break;
      std::string name = it->path().filename().string();
      if (name.empty() || name[0] == '.') continue;
      std::error_code statError;
      if (Options.Subfolders && it->is_directory(statError)) {
        subfolders.emplace_back(it->path(), prefix + name + "/");
        continue;
      }
      // Also turns away a folder named like a picture when subfolders are not wanted.
      if (!IsSlideShowFile(name) || !it->is_regular_file(statError)) continue;
      Found(prefix + name);
    }
    for (const auto& [path, below] : subfolders) {
      if (Cancelled()) return;
      Folder(path, below);
    }
  }
};

}  // namespace

bool IsSlideShowFile(std::string_view name) {
  return IsPictureFileName(name);
}

bool NaturalLess(std::string_view a, std::string_view b) {
  if (const int c = NaturalCompare(a, b); c != 0) return c < 0;
  // Equal but for letter case or leading zeros: one fixed order all the same.
  return a < b;
}

std::vector<std::string> ListPictureFiles(const std::string& folder, const TScanOptions& options) {
  TScan scan{options, {}, {}, 0};
  if (!folder.empty()) scan.Folder(std::filesystem::path(folder), "");
  std::sort(scan.Names.begin(), scan.Names.end(),
            [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
  // A member is not moved out by a plain return; without std::move the list would be copied.
  return std::move(scan.Names);
}

std::string WithoutTrailingSeparator(const std::string& folder) {
  // "/" becomes "", from which JoinPath makes "/name" again.
  if (!folder.empty() && folder.back() == '/') return folder.substr(0, folder.size() - 1);
  return folder;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  return folder + "/" + name;
}

}  // namespace vx
