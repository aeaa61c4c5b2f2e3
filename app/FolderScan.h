// Which files of a folder the slide show shows.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// True when the file name ends in one of the picture extensions, in any letter case.
bool IsSlideShowFile(std::string_view name);

// Name order as people count: runs of digits compare by their value ("img2" before
// "img10"), letters regardless of case; names that differ only in case or in leading zeros
// keep one fixed order.
bool NaturalLess(std::string_view a, std::string_view b);

struct TScanOptions {
  // Also the folders within, at any depth; hidden ones (a leading dot) are left out, and a
  // folder reached twice through links is listed once.
  bool Subfolders = false;
  // Called every so many files found, with the number found so far.
  std::function<void(size_t found)> Progress;
  // Set from another thread to give up; the scan then returns what it found so far.
  const std::atomic<bool>* Cancel = nullptr;
};

// The names of the slide-show files in `folder`: no folders, no hidden files (a leading
// dot), nothing but regular files (a link counts as what it points to). With subfolders a
// name is the path below `folder` ("trip/img1.jpg"). In natural order. Empty when the
// folder is empty text, does not exist or cannot be read.
std::vector<std::string> ListPictureFiles(const std::string& folder,
                                          const TScanOptions& options = {});

// `folder` without one trailing separator, as the slide show keeps it.
std::string WithoutTrailingSeparator(const std::string& folder);

// The path of `name` in `folder` (which has no trailing separator; empty is the root).
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace vx
