/*
 * Turns the program's arguments into one TCommandLine and supplies the texts for help and version.
 * The arguments are read from left to right in a single pass, and help, version or an error ends
 * the reading at once, so the first of these decides. If none occurs, Action keeps its default
 * caShow.
 */
#include "app/CommandLine.h"

namespace vx {

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  TCommandLine result;
  bool options = true;
  for (const std::string& a : arguments) {
    // After the first "--" a second one is taken as a path.
    if (options && a == "--") {
      options = false;
    } else if (options && (a == "-h" || a == "--help")) {
      result.Action = TCommandLine::caHelp;
      return result;
    } else if (options && (a == "-V" || a == "--version")) {
      result.Action = TCommandLine::caVersion;
      return result;
    } else if (options && a == "--reset-settings") {
      result.ResetSettings = true;
    } else if (options && a.size() > 1 && a[0] == '-') {
      // A lone "-" is too short to count as an option and is taken as a path.
      result.Action = TCommandLine::caUsageError;
      result.Error = "unknown option " + a;
      return result;
    } else if (result.Path.empty()) {
      result.Path = a;
    } else {
      result.Action = TCommandLine::caUsageError;
      result.Error = "one folder or picture file at a time (also got \"" + a + "\")";
      return result;
    }
  }
  return result;
}

std::string UsageText() {
  return "usage: pictavia [--reset-settings] [FOLDER | PICTURE]\n"
         "\n"
         "Shows the pictures of FOLDER one after another, each change animated by one of\n"
         "172 transition styles. Given a PICTURE, shows it first, then the rest of its\n"
         "folder. Without either, opens the folder shown last (or its own folder).\n"
         "\n"
         "  --reset-settings  forget the remembered settings and start from the defaults\n"
         "  -h, --help        show this text\n"
         "  -V, --version     show the version\n"
         "\n"
         "Keys: Right, Space or Page Down: next picture; Left or Page Up: the one before;\n"
         "Home, End: first, last; P or Pause: pause and resume; F11, F or Enter: full\n"
         "screen on and off; Escape: leave full screen.\n";
}

std::string VersionText() {
  // VX_VERSION must be a string literal, because the compiler joins it with its neighbours.
  return "pictavia " VX_VERSION "\n";
}

}  // namespace vx
