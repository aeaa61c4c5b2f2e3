// The program's command line: a folder or a picture file to show, and a few options that
// answer without opening a window.
#pragma once

#include <string>
#include <vector>

namespace vx {

struct TCommandLine {
  enum TAction { caShow, caHelp, caVersion, caUsageError };
  TAction Action = caShow;
  // The folder or picture file named (empty: none).
  std::string Path;
  // Forget the remembered settings and start from the defaults.
  bool ResetSettings = false;
  // For caUsageError: what is wrong.
  std::string Error;
};

// Reads the arguments after the program's name. "--" ends the options, so that a file
// whose name begins with a dash can be named.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The text --help prints.
std::string UsageText();

// The text --version prints.
std::string VersionText();

}  // namespace vx
