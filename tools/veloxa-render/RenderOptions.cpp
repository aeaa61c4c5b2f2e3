/*
 * Turns the argument list into a checked TRenderOptions, or throws EUsageError, which main prints
 * before exiting with the usage status. One pass over the arguments collects values and picture
 * names; checks that need the whole line run after it, so options may come in any order. A step is
 * expanded into a list of percentages here, so the renderer sees only Progress. The output name is
 * also parsed as a frame pattern, but only to validate it: the rendering loop parses it again and
 * formats one name per frame.
 */
#include "tools/veloxa-render/RenderOptions.h"

#include <cstdio>
#include <cstdlib>

#include "effects/VXEffect.h"

namespace vx {

// The default style is written out by hand here and must be kept in step with
// TRenderOptions::Style.
const char* const kRenderUsage =
    "usage: veloxa-render --list-styles | --help | --version\n"
    "       veloxa-render [--style N|NAME] (--progress P[,P...] | --step S [--reverse])\n"
    "                     [--fit WxH] -o OUT FROM TO\n"
    "\n"
    "Renders frames of a transition from the picture FROM to the picture TO.\n"
    "  --style N|NAME   style number 0-172 or style name (default 51)\n"
    "  --progress P,... frames at these percentages (0-100)\n"
    "  --step S         the frames a run with step S shows (S, 2S, ..., 100)\n"
    "  --reverse        with --step: run backwards (100-S, ..., 0)\n"
    "  --fit WxH        prepare FROM and TO for a W x H display as the slide show\n"
    "                   does: shrunk smoothly to fit inside it, the aspect ratio\n"
    "                   kept, never enlarged\n"
    "  -o OUT           a .bmp, .png or .ppm file; a pattern such as frames/f%03d.png\n"
    "                   for several frames; - for raw BGRX frames on standard output\n"
    "  --list-styles    the style numbers and names\n"
    "  -h, --help       this text\n"
    "  --version        the program's version\n";

namespace {

// Accepts an optional sign and decimal digits, nothing else, and leaves `out` untouched on
// failure.
bool ParseInt(const std::string& s, int& out) {
  // At most nine characters, sign included, keeps the largest value at 999999999, so the sum below
  // cannot overflow an int.
  if (s.empty() || s.size() > 9) return false;
  size_t i = 0;
  bool neg = false;
  if (s[0] == '-' || s[0] == '+') {
    neg = s[0] == '-';
    i = 1;
    if (s.size() == 1) return false;
  }
  int v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = neg ? -v : v;
  return true;
}

// "WxH" with two whole numbers from 1 up, as a display size is written.
bool ParseSize(const std::string& s, int& width, int& height) {
  // Splits at the first x: "1920x1080" gives "1920" and "1080", while "1x2x3" leaves "2x3", which
  // the digit test refuses.
  const size_t x = s.find_first_of("xX");
  if (x == std::string::npos) return false;
  const std::string w = s.substr(0, x), h = s.substr(x + 1);
  // Digits only: no signs, no spaces.
  const auto digits = [](const std::string& t) {
    return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
  };
  return digits(w) && digits(h) && ParseInt(w, width) && ParseInt(h, height) && width > 0 &&
         height > 0;
}

// Moves `i` onto the value, so the caller's loop steps past it. The value is taken even when it
// starts with a dash, which is what lets "-o -" work.
std::string NeedValue(const std::vector<std::string>& args, size_t& i) {
  if (i + 1 >= args.size()) throw EUsageError("option " + args[i] + " needs a value");
  return args[++i];
}

}  // namespace

// `step` must be at least 1, or the loop would never reach 100. The last stride is cut short: 30
// gives 30, 60, 90, 100, or reversed 70, 40, 10, 0. The starting frame itself is not in the list.
std::vector<int> StepSequence(int step, bool reverse) {
  std::vector<int> seq;
  int p = 0;
  do {
    p = std::min(p + step, 100);
    seq.push_back(reverse ? 100 - p : p);
  } while (p < 100);
  return seq;
}

TRenderOptions ParseRenderOptions(const std::vector<std::string>& args) {
  TRenderOptions o;
  std::optional<int> step;
  bool reverse = false, haveProgress = false;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--list-styles") {
      o.ListStyles = true;
    } else if (a == "-h" || a == "--help") {
      o.Help = true;
    } else if (a == "--version") {
      o.Version = true;
    } else if (a == "--style") {
      const std::string v = NeedValue(args, i);
      int n;
      // A number is tried first; text that ParseInt refuses, including one of ten or more digits,
      // is looked up as a name.
      if (ParseInt(v, n)) {
        if (n < 0 || n > kStyleCount)
          throw EUsageError("unknown style " + v + ": styles are numbered 0 to 172");
        o.Style = n;
      } else if (auto s = StyleNumberOf(v)) {
        o.Style = *s;
      } else {
        throw EUsageError("unknown style \"" + v + "\" (see --list-styles)");
      }
    } else if (a == "--progress") {
      const std::string v = NeedValue(args, i);
      haveProgress = true;
      size_t start = 0;
      // Takes one item per turn: "0,50" yields "0", then `start` is 2 and the rest is "50". An
      // empty item, as in "10,,20" or after a trailing comma, fails in ParseInt. Repeated
      // --progress options add to the same list.
      while (true) {
        const size_t comma = v.find(',', start);
        const std::string item =
            v.substr(start, comma == std::string::npos ? comma : comma - start);
        int p;
        if (!ParseInt(item, p) || p < 0 || p > 100)
          throw EUsageError("progress \"" + item + "\" is not a whole number from 0 to 100");
        o.Progress.push_back(p);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    } else if (a == "--step") {
      const std::string v = NeedValue(args, i);
      int s;
      if (!ParseInt(v, s) || s < 1 || s > 100)
        throw EUsageError("step \"" + v + "\" is not a whole number from 1 to 100");
      step = s;
    } else if (a == "--fit") {
      const std::string v = NeedValue(args, i);
      if (!ParseSize(v, o.FitWidth, o.FitHeight))
        throw EUsageError("--fit \"" + v +
                          "\" is not a display size such as 1920x1080 (width x height in "
                          "pixels, each at least 1)");
    } else if (a == "--reverse") {
      reverse = true;
    } else if (a == "-o" || a == "--output") {
      o.Output = NeedValue(args, i);
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      // A lone "-" does not count as an option and falls through to the picture names.
      throw EUsageError("unknown option " + a);
    } else {
      files.push_back(a);
    }
  }
  // Returns before the completeness checks, so --help needs no pictures or output. A bad option
  // anywhere on the line has still thrown by now.
  if (o.Help || o.Version || o.ListStyles) return o;
  if (haveProgress && step) throw EUsageError("give either --progress or --step, not both");
  if (!haveProgress && !step) throw EUsageError("give the frames with --progress or --step");
  if (reverse && !step) throw EUsageError("--reverse goes with --step");
  if (step) o.Progress = StepSequence(*step, reverse);
  if (o.Output.empty()) throw EUsageError("give the output with -o OUT");
  if (files.size() != 2)
    throw EUsageError("give two pictures, FROM and TO (got " + std::to_string(files.size()) + ")");
  o.From = files[0];
  o.To = files[1];
  // A percent sign in the output always starts a conversion ("%%" is a literal one).
  if (o.Output != "-" && !TFramePattern::Parse(o.Output) && o.Progress.size() > 1)
    throw EUsageError("output \"" + o.Output +
                      "\" needs one integer conversion such as %03d for several frames");
  return o;
}

std::optional<TFramePattern> TFramePattern::Parse(const std::string& text) {
  TFramePattern p;
  bool found = false;
  // Literal text goes to the prefix until the conversion is found, then to the suffix: "f%03d.png"
  // splits into "f", "%03d" and ".png".
  std::string* part = &p.FPrefix;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      part->push_back(text[i]);
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '%') {
      part->push_back('%');
      ++i;
      continue;
    }
    size_t j = i + 1;
    std::string spec = "%";
    while (j < text.size() &&
           (text[j] == '0' || text[j] == '-' || text[j] == '+' || text[j] == ' '))
      spec.push_back(text[j++]);
    size_t digits = 0;
    // Leading zeros were already taken as flags. A fourth width digit stays unread and fails the
    // conversion check below.
    while (j < text.size() && text[j] >= '0' && text[j] <= '9' && digits < 3) {
      spec.push_back(text[j++]);
      ++digits;
    }
    if (j >= text.size() || (text[j] != 'd' && text[j] != 'i' && text[j] != 'u'))
      throw EUsageError("output pattern \"" + text +
                        "\" has a conversion other than one integer (%d, %03d, ...)");
    if (found) throw EUsageError("output pattern \"" + text + "\" has more than one conversion");
    // %i and %u are stored as %d too, matching the int that Format passes.
    spec.push_back('d');
    p.FSpec = spec;
    found = true;
    part = &p.FSuffix;
    // Leaves `i` on the conversion letter; the loop's increment then moves past it.
    i = j;
  }
  if (!found) return std::nullopt;
  return p;
}

// With the pattern "f%03d.png", the value 7 gives "f007.png".
std::string TFramePattern::Format(int value) const {
  char buf[64];
  // FSpec was built above from flags, at most three width digits and 'd' only.
  std::snprintf(buf, sizeof buf, FSpec.c_str(), value);
  return FPrefix + buf + FSuffix;
}

}  // namespace vx
