// Which files of a folder the slide show shows.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// The picture kinds of a slide show, by file extension (lower case, without the dot).
inline constexpr std::array<std::string_view, 6> kSlideShowExtensions{"jpg", "jpeg", "bmp",
                                                                      "ico", "emf",  "wmf"};

// True when the file name ends in one of the slide-show extensions, in any letter case.
bool IsSlideShowFile(std::string_view name);

// The names (without folder) of the files that lie directly in `folder` and are slide-show
// files: no folders, no hidden files (a leading dot), nothing but regular files (a link
// counts as what it points to). Sorted by name regardless of letter case. Empty when the
// folder is empty text, does not exist or cannot be read.
std::vector<std::string> ListPictureFiles(const std::string& folder);

// `folder` without one trailing separator, as the slide show keeps it.
std::string WithoutTrailingSeparator(const std::string& folder);

// The path of `name` in `folder` (which has no trailing separator; empty is the root).
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace vx
