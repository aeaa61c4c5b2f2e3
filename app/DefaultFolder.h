// The folder the show opens when it is given none and remembers none.
#pragma once

#include <string>

namespace vx {

// The first of these that fits: the sample pictures of an installed program
// (`programFolder`/`samplesFromProgram`, e.g. "/usr/bin/../share/pictavia/samples"); the
// program's own folder when it holds a picture (a build, or a program unpacked in one
// folder); the user's `picturesFolder` when it exists; else the program's own folder, whose
// name the warning about a folder without pictures then shows. `programFolder` ends in a
// separator, and so does the result.
std::string DefaultPictureFolder(const std::string& programFolder,
                                 const std::string& samplesFromProgram,
                                 const std::string& picturesFolder);

}  // namespace vx
