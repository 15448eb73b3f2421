// The command line: each option, one it does not know, and two that contradict.
#include "frontend/options.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Parsed {
  GV_Options options;
  std::string out;
  std::string err;
};

Parsed Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "gv");
  Parsed parsed;
  FILE* out = tmpfile();
  FILE* err = tmpfile();
  parsed.options.Parse(static_cast<int>(args.size()), args.data(), out, err);
  parsed.out = GV_Test_Read_And_Close(out);
  parsed.err = GV_Test_Read_And_Close(err);
  return parsed;
}

TEST(Options, EachOptionAndABadOne) {
  const int unset = GV_Options::Screen_Unset, window = GV_Options::Screen_Window,
            full = GV_Options::Screen_Fullscreen;
  struct Case {
    std::vector<const char*> args;
    bool ends;
    int status;
    int screen;
    const char* out_start;  // what standard output starts with; "" for nothing
    const char* err_start;
  } cases[] = {
      {{}, false, 0, unset, "", ""},
      {{"--window"}, false, 0, window, "", ""},
      {{"--fullscreen"}, false, 0, full, "", ""},
      // The last of two contradicting choices counts, both ways round.
      {{"--window", "--fullscreen"}, false, 0, full, "", ""},
      {{"--fullscreen", "--window"}, false, 0, window, "", ""},
      {{"--help"}, true, 0, unset, "Usage: gv", ""},
      {{"--version"}, true, 0, unset, "Grimsy Vypra 0.7.0\n", ""},
      // Help ends the program before a later bad option is looked at.
      {{"--window", "--help", "--bogus"}, true, 0, window, "Usage: gv", ""},
      {{"--bogus"}, true, 2, unset, "", "gv: unknown option '--bogus'\nUsage: gv"},
      {{"--window", "-w"}, true, 2, window, "", "gv: unknown option '-w'\nUsage: gv"},
      {{"window"}, true, 2, unset, "", "gv: unknown option 'window'\nUsage: gv"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const char* arg : c.args) line += std::string(arg) + " ";
    SCOPED_TRACE(line);
    Parsed parsed = Parse(c.args);
    EXPECT_EQ(parsed.options.Ends_Program(), c.ends);
    EXPECT_EQ(parsed.options.Exit_Status(), c.status);
    EXPECT_EQ(parsed.options.Screen(), c.screen);
    // An empty start means nothing at all is printed there.
    EXPECT_EQ(parsed.out.rfind(c.out_start, 0), 0u) << parsed.out;
    EXPECT_EQ(parsed.out.empty(), *c.out_start == '\0') << parsed.out;
    EXPECT_EQ(parsed.err.rfind(c.err_start, 0), 0u) << parsed.err;
    EXPECT_EQ(parsed.err.empty(), *c.err_start == '\0') << parsed.err;
  }
}

// The usage names every option, the keys and the files, so --help is enough to play.
TEST(Options, UsageNamesOptionsKeysAndFiles) {
  Parsed parsed = Parse({"--help"});
  for (const char* word : {"--window", "--fullscreen", "--help", "--version", "F11", "settings", "data1", "snaps/"})
    EXPECT_NE(parsed.out.find(word), std::string::npos) << word;
}

}  // namespace
