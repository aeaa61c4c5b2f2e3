/*
 * Checks how a command line becomes a TRenderOptions, how a step size becomes a list of progress
 * values and how an output pattern becomes a file name. The picture names in the arguments need no
 * files behind them. Most tests write the arguments as one string and cut it with Split; the list
 * is given directly where an argument holds a space or may be empty. Wrong input has to throw
 * EUsageError, and where the message is checked, the tests look for telling words in it and not
 * for the full text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/veloxa-render/RenderOptions.h"

namespace vx {
namespace {

// Cuts at every single space and knows no quoting, so two spaces in a row give an empty argument.
// No program name is put in front; ParseRenderOptions gets the arguments alone.
std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  // start may equal the length, so that a space at the end yields a last, empty argument: "a "
  // gives "a" and "".
  while (start <= s.size()) {
    const size_t sp = s.find(' ', start);
    // Without a further space the length is npos, and substr then takes the rest of the string.
    out.push_back(s.substr(start, sp == std::string::npos ? sp : sp - start));
    if (sp == std::string::npos) break;
    start = sp + 1;
  }
  return out;
}

TEST(RenderOptions, ParsesTheCommonForms) {
  TRenderOptions o = ParseRenderOptions(Split("--progress 0,50,100 -o f%03d.png a.jpg b.jpg"));
  // No --style was given, so this is the default.
  EXPECT_EQ(o.Style, 51);
  EXPECT_EQ(o.Progress, (std::vector<int>{0, 50, 100}));
  EXPECT_EQ(o.Output, "f%03d.png");
  EXPECT_EQ(o.From, "a.jpg");
  EXPECT_EQ(o.To, "b.jpg");

  o = ParseRenderOptions(Split("--style 18 --progress 40 -o out.bmp a b"));
  EXPECT_EQ(o.Style, 18);
  // Names match in any case. The command's own list shows this name at number 33 as well; the
  // lower number, 18, is the one expected.
  o = ParseRenderOptions({"--style", "EXPAND FROM BOTTOM", "--progress", "1", "-o", "-", "a", "b"});
  EXPECT_EQ(o.Style, 18);
  // The name custom leads to style 0, which lies outside the numbers 1 to 172 that --list-styles
  // prints.
  o = ParseRenderOptions({"--style", "custom", "--progress", "1", "-o", "-", "a", "b"});
  EXPECT_EQ(o.Style, 0);
  o = ParseRenderOptions(Split("--style 172 --step 25 --reverse -o - a b"));
  // In reverse the sequence starts one step below 100 and counts down to 0.
  EXPECT_EQ(o.Progress, (std::vector<int>{75, 50, 25, 0}));
  EXPECT_TRUE(ParseRenderOptions({"--list-styles"}).ListStyles);
}

// --help and --version answer on their own: no pictures, output or frames are asked for.
TEST(RenderOptions, HelpAndVersionNeedNothingElse) {
  EXPECT_TRUE(ParseRenderOptions({"--version"}).Version);
  EXPECT_FALSE(ParseRenderOptions({"--version"}).Help);
  EXPECT_TRUE(ParseRenderOptions({"--help"}).Help);
  EXPECT_TRUE(ParseRenderOptions({"-h"}).Help);
  EXPECT_FALSE(ParseRenderOptions({"--help"}).Version);
  EXPECT_TRUE(ParseRenderOptions(Split("--style 3 --version")).Version);
  // A wrong option still says so, also next to --version.
  EXPECT_THROW(ParseRenderOptions(Split("--version --bogus")), EUsageError);
}

// A sequence starts at the step itself, not at 0, and the end value is added when the steps miss
// it: 30 gives 30, 60, 90 and then 100. The reverse sequence is 100 minus each of these: 70, 40,
// 10, 0.
TEST(RenderOptions, StepSequencesEndAtTheEnd) {
  EXPECT_EQ(StepSequence(25, false), (std::vector<int>{25, 50, 75, 100}));
  EXPECT_EQ(StepSequence(30, false), (std::vector<int>{30, 60, 90, 100}));
  EXPECT_EQ(StepSequence(30, true), (std::vector<int>{70, 40, 10, 0}));
  EXPECT_EQ(StepSequence(100, false), (std::vector<int>{100}));
  const std::vector<int> three = StepSequence(3, false);
  // 3 to 99 in steps of 3 are 33 values, the last at index 32; the added 100 makes 34.
  EXPECT_EQ(three.size(), 34u);
  EXPECT_EQ(three[32], 99);
  EXPECT_EQ(three.back(), 100);
}

TEST(RenderOptions, UsageErrorsSayWhatIsWrong) {
  struct TCase {
    const char* Args;
    const char* Says;
  };
  // 173 and 101 lie one past the largest style and progress. The -1 and -3 cases show that the
  // word after an option is taken as its value even when it begins with a dash. Two frames need a
  // name with exactly one integer conversion, because a plain name would send both to one file; %n
  // is refused even for a single frame.
  const TCase cases[] = {
      {"--style 173 --progress 5 -o x.png a b", "unknown style"},
      {"--style -1 --progress 5 -o x.png a b", "unknown style"},
      {"--style Nonsense --progress 5 -o x.png a b", "unknown style"},
      {"--progress 101 -o x.png a b", "progress"},
      {"--progress -3 -o x.png a b", "progress"},
      {"--progress 5,,6 -o x.png a b", "progress"},
      {"--progress abc -o x.png a b", "progress"},
      {"--step 0 -o x.png a b", "step"},
      {"--step 1000 -o x.png a b", "step"},
      {"--progress 5 --step 5 -o x.png a b", "either"},
      {"-o x.png a b", "--progress"},
      {"--progress 5 --reverse -o x.png a b", "--reverse"},
      {"--progress 5 a b", "-o"},
      {"--progress 5 -o x.png a", "two pictures"},
      {"--progress 5 -o x.png a b c", "two pictures"},
      {"--progress 5,6 -o x.png a b", "conversion"},
      {"--progress 5,6 -o x%s.png a b", "integer"},
      {"--progress 5,6 -o x%d%d.png a b", "more than one"},
      {"--progress 5 -o x%n.png a b", "integer"},
      {"--bogus", "unknown option"},
      {"--style", "needs a value"},
  };
  for (const TCase& c : cases) {
    try {
      ParseRenderOptions(Split(c.Args));
      // Reached only when nothing was thrown. ADD_FAILURE notes the case and lets the loop go on
      // to the next.
      ADD_FAILURE() << c.Args << ": accepted";
    } catch (const EUsageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos)
          << c.Args << ": " << e.what();
    }
  }
}

TEST(RenderOptions, FitTakesADisplaySizeAndRefusesAnythingElse) {
  TRenderOptions o = ParseRenderOptions(Split("--progress 5 -o x.png a b"));
  // 0 x 0 stands for no --fit at all, which is also why 0 is refused as a given width or height
  // below.
  EXPECT_EQ(o.FitWidth, 0);
  EXPECT_EQ(o.FitHeight, 0);
  o = ParseRenderOptions(Split("--fit 1920x1080 --progress 5 -o x.png a b"));
  EXPECT_EQ(o.FitWidth, 1920);
  EXPECT_EQ(o.FitHeight, 1080);
  // A capital X works too, and 1 is accepted as a size.
  o = ParseRenderOptions(Split("--progress 5 --fit 1X2 -o x.png a b"));
  EXPECT_EQ(o.FitWidth, 1);
  EXPECT_EQ(o.FitHeight, 2);

  for (const char* bad :
       {"0x1080", "1920x0", "1920", "x1080", "1920x", "-1920x1080", "1920x-1080", "+1920x1080",
        "1920x1080x2", "1920*1080", "19 20x1080", "wxh", "1920x1080px", "9999999999x1", ""}) {
    try {
      // Given as a list because Split would break "19 20x1080" into two arguments.
      ParseRenderOptions({"--fit", bad, "--progress", "5", "-o", "x.png", "a", "b"});
      ADD_FAILURE() << "\"" << bad << "\" accepted";
    } catch (const EUsageError& e) {
      // The message has to repeat the refused value in quotes, exactly as it was typed, even when
      // it is empty.
      EXPECT_NE(std::string(e.what()).find(std::string("--fit \"") + bad + "\""), std::string::npos)
          << e.what();
      EXPECT_NE(std::string(e.what()).find("1920x1080"), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(ParseRenderOptions(Split("--progress 5 -o x.png a b --fit")), EUsageError);
}

TEST(RenderOptions, PatternsFormatOnlyTheirOneInteger) {
  // The pattern may hold one integer conversion; %% is not counted as one and comes out as a
  // single percent sign.
  const auto p = TFramePattern::Parse("out/f%03d-%%.png");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Format(7), "out/f007-%.png");
  // The minus sign aligns to the left, so 12 is filled up to four characters with two spaces
  // behind it.
  EXPECT_EQ(TFramePattern::Parse("f%-4i.ppm")->Format(12), "f12  .ppm");
  // A name without a conversion is no error: Parse returns an empty result. A malformed
  // conversion, or one with a huge width, throws instead.
  EXPECT_FALSE(TFramePattern::Parse("plain.png"));
  EXPECT_FALSE(TFramePattern::Parse("100%%.png"));
  EXPECT_THROW(TFramePattern::Parse("f%9999d.png"), EUsageError);
  EXPECT_THROW(TFramePattern::Parse("f%"), EUsageError);
}

}  // namespace
}  // namespace vx
