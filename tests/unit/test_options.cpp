// The command line: each option, one it does not know, and two that contradict.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"
#include "support/temp_dir.h"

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
      {{"--window", "--help"}, true, 0, window, "Usage: gv", ""},
      // A stray word is refused wherever it stands, after --help or --version too.
      {{"--window", "--help", "--bogus"}, true, 2, window, "", "gv: unknown option '--bogus'\nUsage: gv"},
      {{"--version", "extra"}, true, 2, unset, "", "gv: unknown option 'extra'\nUsage: gv"},
      {{"--help", "x"}, true, 2, unset, "", "gv: unknown option 'x'\nUsage: gv"},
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
  for (const char* word : {"--window", "--fullscreen", "--host", "--join", "--replay", "--at", "--replays",
                           "--board", "--share", "share_url", "--help", "--version", "F11", "settings", "data1",
                           "snaps/", "out-of-step.txt"})
    EXPECT_NE(parsed.out.find(word), std::string::npos) << word;
}

TEST(Options, HostAndJoin) {
  const int none = GV_Options::Net_None, host = GV_Options::Net_Host, join = GV_Options::Net_Join;
  const char* const both = "gv: --host and --join cannot go together\nUsage: gv";
  struct Case {
    std::vector<const char*> args;
    int status;  // 2 for a refused command line
    int role;
    const char* address;
    int port;
    const char* err_start;
  } cases[] = {
      {{"--host"}, 0, host, "", 24512, ""},
      {{"--host", "2000"}, 0, host, "", 2000, ""},
      {{"--host", "--window"}, 0, host, "", 24512, ""},
      {{"--join", "10.0.0.2"}, 0, join, "10.0.0.2", 24512, ""},
      {{"--join", "box.lan", "65535", "--window"}, 0, join, "box.lan", 65535, ""},
      // No address: the joiner asks the local network, on the port given if one is.
      {{"--join"}, 0, join, "", 24512, ""},
      {{"--join", "--window"}, 0, join, "", 24512, ""},
      {{"--join", "2000"}, 0, join, "", 2000, ""},
      {{"--join", "2000", "2001"}, 2, join, "", 2000, "gv: unknown option '2001'"},
      {{"--join", "12ab"}, 0, join, "12ab", 24512, ""},
      {{"--host", "0"}, 2, host, "", 24512, "gv: '0' is no port"},
      {{"--host", "65536"}, 2, host, "", 24512, "gv: '65536' is no port"},
      {{"--join", "h", "12ab"}, 2, join, "h", 24512, "gv: '12ab' is no port"},
      // One side of one game: hosting and joining contradict, whatever their order.
      {{"--host", "--join", "10.0.0.2"}, 2, host, "", 24512, both},
      {{"--join", "h", "--host", "2000"}, 2, join, "h", 24512, both},
      {{"--host", "--host"}, 2, host, "", 24512, both},
      {{"--window"}, 0, none, "", 0, ""},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const char* arg : c.args) line += std::string(arg) + " ";
    SCOPED_TRACE(line);
    Parsed parsed = Parse(c.args);
    EXPECT_EQ(parsed.options.Exit_Status(), c.status);
    EXPECT_EQ(parsed.options.Ends_Program(), c.status != 0);
    if (c.status != 0) {
      EXPECT_EQ(parsed.err.rfind(c.err_start, 0), 0u) << parsed.err;
      continue;
    }
    EXPECT_EQ(parsed.options.Net_Role(), c.role);
    EXPECT_STREQ(parsed.options.Net_Address(), c.address);
    EXPECT_EQ(parsed.options.Net_Port(), c.port);
  }
}

// A replay to watch, opened at a move or from its start; a move that is no whole number
// from 0, or one with no replay to watch, is refused in one line; the list of kept games
// goes with no game.
TEST(Options, ReplayAndTheMoveItOpensAt) {
  const char* const bad_move = "gv: --at needs a move of the replay, a whole number from 0\nUsage: gv";
  struct Case {
    std::vector<const char*> args;
    int status;  // 2 for a refused command line
    const char* file;
    long at;
    const char* err_start;
  } cases[] = {
      {{"--replay", "a.replay"}, 0, "a.replay", -1, ""},
      {{"--replay", "a.replay", "--at", "0"}, 0, "a.replay", 0, ""},
      {{"--at", "1200", "--replay", "a.replay", "--window"}, 0, "a.replay", 1200, ""},
      {{"--replay", "a.replay", "--at"}, 2, "a.replay", -1, bad_move},
      {{"--replay", "a.replay", "--at", "-3"}, 2, "a.replay", -1, bad_move},
      {{"--replay", "a.replay", "--at", "+3"}, 2, "a.replay", -1, bad_move},
      {{"--replay", "a.replay", "--at", "12x"}, 2, "a.replay", -1, bad_move},
      {{"--replay", "a.replay", "--at", "--window"}, 2, "a.replay", -1, bad_move},
      {{"--at", "5"}, 2, nullptr, 5, "gv: --at goes with --replay FILE\nUsage: gv"},
      // The list of kept games is printed instead of any game.
      {{"--replays", "--replay", "a.replay"}, 2, "a.replay", -1, "gv: --replays goes alone\nUsage: gv"},
      {{"--host", "--replays"}, 2, nullptr, -1, "gv: --replays goes alone\nUsage: gv"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const char* arg : c.args) line += std::string(arg) + " ";
    SCOPED_TRACE(line);
    Parsed parsed = Parse(c.args);
    EXPECT_EQ(parsed.options.Exit_Status(), c.status);
    EXPECT_EQ(parsed.options.Ends_Program(), c.status != 0);
    EXPECT_EQ(parsed.err.rfind(c.err_start, 0), 0u) << parsed.err;
    if (c.status != 0) continue;
    EXPECT_STREQ(parsed.options.Replay_File(), c.file);
    EXPECT_EQ(parsed.options.Replay_At(), c.at);
  }
  Parsed listing = Parse({"--replays", "--window"});
  EXPECT_TRUE(listing.options.Lists_Replays());
  EXPECT_FALSE(listing.options.Ends_Program()) << "the program lists the games itself";
  EXPECT_EQ(listing.err, "");
}

// A board's file is tried on this computer alone: network play and a replay keep to the
// open field, whichever comes first on the line.
TEST(Options, BoardGoesAloneWithTheScreen) {
  const char* const alone = "gv: --board goes alone with --window or --fullscreen\nUsage: gv";
  const char* const replay_alone = "gv: --replay goes alone with --window or --fullscreen\nUsage: gv";
  const struct {
    std::vector<const char*> args;
    const char* board;  // null for a refused command line
    const char* err_start;
  } cases[] = {
      {{"--board", "mine.board"}, "mine.board", ""},
      {{"--window", "--board", "boards/maze.board", "--fullscreen"}, "boards/maze.board", ""},
      {{"--board"}, nullptr, "gv: --board needs the board's file\nUsage: gv"},
      {{"--board", "--window"}, nullptr, "gv: --board needs the board's file"},
      {{"--board", "a.board", "--board", "b.board"}, nullptr, alone},
      {{"--host", "--board", "a.board"}, nullptr, alone},
      {{"--board", "a.board", "--join", "h"}, nullptr, alone},
      {{"--replay", "r.replay", "--board", "a.board"}, nullptr, alone},
      {{"--board", "a.board", "--replay", "r.replay"}, nullptr, replay_alone},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const char* arg : c.args) line += std::string(arg) + " ";
    SCOPED_TRACE(line);
    Parsed parsed = Parse(c.args);
    EXPECT_EQ(parsed.options.Ends_Program(), c.board == nullptr);
    EXPECT_EQ(parsed.err.rfind(c.err_start, 0), 0u) << parsed.err;
    if (c.board) {
      EXPECT_STREQ(parsed.options.Board_File(), c.board);
    }
  }
}

// The link of a kept game is printed instead of any game: one file, nothing else to do.
TEST(Options, ShareGoesAloneWithOneFile) {
  const char* const alone = "gv: --share goes alone\nUsage: gv";
  const char* const one_file = "gv: --share needs one replay file\nUsage: gv";
  struct Case {
    std::vector<const char*> args;
    int status;  // 2 for a refused command line
    const char* file;
    const char* err_start;
  } cases[] = {
      {{"--share", "a.replay"}, 0, "a.replay", ""},
      {{"--window", "--share", "a.replay"}, 0, "a.replay", ""},
      {{"--share"}, 2, nullptr, one_file},
      {{"--share", ""}, 2, nullptr, one_file},
      {{"--share", "a.replay", "--share", "b.replay"}, 2, nullptr, one_file},
      {{"--share", "a.replay", "--replay", "a.replay"}, 2, nullptr, alone},
      {{"--replays", "--share", "a.replay"}, 2, nullptr, alone},
      {{"--host", "--share", "a.replay"}, 2, nullptr, alone},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const char* arg : c.args) line += std::string(arg) + " ";
    SCOPED_TRACE(line);
    Parsed parsed = Parse(c.args);
    EXPECT_EQ(parsed.options.Exit_Status(), c.status);
    EXPECT_EQ(parsed.err.rfind(c.err_start, 0), 0u) << parsed.err;
    if (c.status != 0) continue;
    EXPECT_STREQ(parsed.options.Share_File(), c.file);
  }
}

}  // namespace
