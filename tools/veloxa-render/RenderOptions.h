// The command line of veloxa-render, parsed into what to render.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vx {

// A command line that cannot be followed; the program exits with status 2.
class EUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TRenderOptions {
  bool ListStyles = false;
  bool Help = false;
  bool Version = false;
  int Style = 51;
  std::vector<int> Progress;  // the frames to render, in order
  std::string Output;         // a file, a pattern with one integer conversion, or "-"
  std::string From;
  std::string To;
  // --fit WxH: the display FROM and TO are prepared for; 0 × 0 reads them as they are.
  int FitWidth = 0;
  int FitHeight = 0;
};

// Throws EUsageError with a one-line message.
TRenderOptions ParseRenderOptions(const std::vector<std::string>& args);

// An output pattern with exactly one integer conversion (%d, %i or %u with optional flags
// and width); "%%" stands for a percent sign. Formatting is done here, never by handing
// the user's text to printf.
class TFramePattern {
 public:
  // Nothing when the text holds no conversion; throws EUsageError when it is malformed.
  static std::optional<TFramePattern> Parse(const std::string& text);
  std::string Format(int value) const;

 private:
  std::string FPrefix, FSuffix, FSpec;
};

// The progress values a run with this step shows: S, 2S, …, 100, or with reverse
// 100 − S, 100 − 2S, …, 0.
std::vector<int> StepSequence(int step, bool reverse);

extern const char* const kRenderUsage;

}  // namespace vx
