/*
 * Tries the candidate folders in order of preference and returns the first that fits. The file
 * system is asked through error codes, so a path that is missing or unreadable just fails its
 * test.
 */
#include "app/DefaultFolder.h"

#include <filesystem>
#include <system_error>

#include "app/FolderScan.h"

namespace vx {

namespace {

bool IsFolder(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

// Stops at the first picture: the program's folder may be /usr/bin, with thousands of files.
bool HoldsPicture(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error), end;
  // increment() sets `error` anew, so an entry whose type cannot be read does not end the search.
  for (; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!name.empty() && name[0] != '.' && IsSlideShowFile(name) && it->is_regular_file(error))
      return true;
  }
  return false;
}

std::string WithSeparator(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

std::string DefaultPictureFolder(const std::string& programFolder,
                                 const std::string& samplesFromProgram,
                                 const std::string& picturesFolder) {
  if (!samplesFromProgram.empty()) {
    // "/usr/bin/" and "../share/x" give "/usr/share/x"; the ".." is resolved in the text alone,
    // without looking at links.
    const std::filesystem::path samples =
        (std::filesystem::path(programFolder) / samplesFromProgram).lexically_normal();
    if (IsFolder(samples)) return WithSeparator(samples.string());
  }
  if (HoldsPicture(programFolder)) return programFolder;
  if (!picturesFolder.empty() && IsFolder(picturesFolder)) return WithSeparator(picturesFolder);
  return programFolder;
}

}  // namespace vx
