// The settings file: what a damaged file gives, and that a write is all or nothing.
#include "session/game.h"
#include "session/settings.h"
#include "support/temp_dir.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Reads the settings file of the working folder onto the defaults; returns what was
// said on standard error.
std::string Read_Settings(GV_Settings& settings) {
  FILE* err = tmpfile();
  settings.Read("settings", err);
  return GV_Test_Read_And_Close(err);
}

int Count_Lines(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

// A good line that every damaged file below carries after its bad part: the rest of
// the file is still used.
const std::string Good_Tail = "mode = longest\n";

TEST(Settings, DamagedFilesGiveTheDefaultsAndOneWarning) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* warning_start;  // "" for no warning at all
    int mode;                   // what the good tail line gives, if it is read
    int warnings = 1;
  } cases[] = {
      {"a good file", "# mine\ndifficulty = 4  # fast\n\n" + Good_Tail, "", Mode_Longest, 0},
      {"an unknown name", "speed = 3\n" + Good_Tail, "settings:1: unknown name \"speed\"", Mode_Longest},
      {"a difficulty too high", "difficulty = 10\n" + Good_Tail, "settings:1: \"10\" is no value", Mode_Longest},
      {"a difficulty of 0", "\ndifficulty = 0\n" + Good_Tail, "settings:2: \"0\" is no value", Mode_Longest},
      {"a mode out of range", "mode = 7\n" + Good_Tail, "settings:1: \"7\" is no value", Mode_Longest},
      {"a turn queue neither on nor off", "turn_queue = yes\n" + Good_Tail, "settings:1: \"yes\" is no value",
       Mode_Longest},
      {"no key of that name", "player2.up = kbd_nokey\n" + Good_Tail, "settings:1: no key is named", Mode_Longest},
      {"a page's address with a space", "share_url = my page.html\n" + Good_Tail,
       "settings:1: \"my page.html\" is no value", Mode_Longest},
      {"a line without =", "difficulty 3\n" + Good_Tail, "settings:1: not \"name = value\"", Mode_Longest},
      {"no value", "difficulty =\n" + Good_Tail, "settings:1: \"\" is no value", Mode_Longest},
      {"a clash with the other player", "player1.up = w\n" + Good_Tail,
       "settings:1: w is already player2.up's key; player1.up stays up", Mode_Longest},
      {"the window switch's key", "key.pause = f11\n" + Good_Tail, "settings:1: f11 is kept", Mode_Longest},
      {"the quit prompt's no", "player1.up = n\n" + Good_Tail,
       "settings:1: n is kept for answering the quit prompt; player1.up stays up", Mode_Longest},
      {"the quit prompt's yes", "key.pause = Y\n" + Good_Tail, "settings:1: Y is kept for answering",
       Mode_Longest},
      // Player 2 takes player 1's up, whose own new key is refused: player 1 needs up
      // back, so player 2's line is the one that cannot stand.
      {"a refusal that takes a key back", "player2.up = up\nplayer1.up = f11\n" + Good_Tail,
       "settings:2: f11 is kept", Mode_Longest, 2},
      {"a binary file", std::string("difficulty = 5\n\0\x01\x02\xff", 19) + Good_Tail, "settings: not a text file",
       Mode_Adventure},
      {"a file far too large", std::string(70000, '#') + "\n" + Good_Tail, "settings: not a settings file",
       Mode_Adventure},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GV_Test_Temp_Dir folder;
    folder.Write("settings", c.bytes);
    GV_Settings settings;
    const std::string said = Read_Settings(settings);
    EXPECT_EQ(said.rfind(c.warning_start, 0), 0u) << said;
    EXPECT_EQ(Count_Lines(said), c.warnings) << said;
    EXPECT_EQ(settings.mode, c.mode);
    // What the damaged line would have changed keeps its default.
    EXPECT_EQ(settings.difficulty, c.bytes.rfind("# mine", 0) == 0 ? 4 : 1);
    EXPECT_EQ(settings.keys.Key(Action_Player1_Up), SDLK_UP);
    EXPECT_EQ(settings.keys.Key(Action_Player2_Up), SDLK_w);
    EXPECT_EQ(settings.keys.Key(Action_Pause), SDLK_p);
  }
}

TEST(Settings, MissingFileOrDirectoryInItsPlaceKeepsTheDefaults) {
  GV_Test_Temp_Dir folder;
  GV_Settings settings;
  EXPECT_EQ(Read_Settings(settings), "");
  std::filesystem::create_directory("settings");
  const std::string said = Read_Settings(settings);
  EXPECT_EQ(said.rfind("settings: not a settings file", 0), 0u) << said;
  EXPECT_EQ(Count_Lines(said), 1);
  EXPECT_EQ(settings.Text(), GV_Settings().Text());
}

// A player who may not read the file (permissions do not bind root, so the reading
// child drops root's rights first) gets the defaults and one line.
TEST(Settings, FileWithoutReadPermissionKeepsTheDefaults) {
  GV_Test_Temp_Dir folder;
  folder.Write("settings", "difficulty = 7\n");
  chmod("settings", 0);
  FILE* err = tmpfile();
  const pid_t child = fork();
  if (child == 0) {
    const uid_t nobody = 65534;
    if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(99);
    GV_Settings settings;
    settings.Read("settings", err);
    fflush(err);
    _exit(settings.difficulty);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string said = GV_Test_Read_And_Close(err);
  EXPECT_EQ(said.rfind("settings: cannot be read (Permission denied)", 0), 0u) << said;
  EXPECT_EQ(Count_Lines(said), 1);
}

// Every value written is read back, and a rebound key takes a key another action gave up.
TEST(Settings, WhatIsWrittenIsReadBack) {
  GV_Test_Temp_Dir folder;
  GV_Settings written;
  written.difficulty = 6;
  written.mode = Mode_Instant_Head_To_Head;
  written.music = Music_Off;
  written.window = true;
  written.turn_queue = true;
  written.share_url = "https://example.org/gv/index.html";
  EXPECT_EQ(written.keys.Bind(Action_Player2_Up, SDLK_i), -1);
  EXPECT_EQ(written.keys.Bind(Action_Player1_Up, SDLK_w), -1);
  EXPECT_EQ(written.keys.Bind(Action_Screenshot, SDLK_LSHIFT), -1);
  ASSERT_TRUE(written.Write("settings", stderr));
  GV_Settings read;
  EXPECT_EQ(Read_Settings(read), "");
  EXPECT_EQ(read.Text(), written.Text());
  EXPECT_EQ(read.keys.Key(Action_Player1_Up), SDLK_w);
  EXPECT_EQ(read.keys.Key(Action_Screenshot), SDLK_LSHIFT);
  EXPECT_NE(read.Text().find("player2.up = i\n"), std::string::npos) << read.Text();
  EXPECT_TRUE(read.turn_queue);
  EXPECT_EQ(read.share_url, "https://example.org/gv/index.html");
  // The page of shared games is written only when one was set: the file of a player who
  // never set one stays as it was.
  EXPECT_EQ(GV_Settings().Text().find("share_url"), std::string::npos);
}

// The board is kept by its file's name; the open field writes no line, so the file of a
// player who never chose a board stays as it was.
TEST(Settings, TheBoardIsKeptByNameAndTheOpenFieldWritesNothing) {
  GV_Test_Temp_Dir folder;
  EXPECT_EQ(GV_Settings().Text().find("board"), std::string::npos);
  const struct {
    const char* line;
    const char* board;
    bool warned;
  } cases[] = {
      {"board = wide_maze\n", "wide_maze", false},
      {"board = open_field\n", "", false},
      {"board = ../secret\n", "", true},
      {"board = two words\n", "", true},
  };
  for (const auto& c : cases) {
    folder.Write("settings", c.line + Good_Tail);
    GV_Settings read;
    const std::string said = Read_Settings(read);
    EXPECT_EQ(read.board, c.board) << c.line;
    EXPECT_EQ(Count_Lines(said), c.warned ? 1 : 0) << c.line << said;
    EXPECT_EQ(read.mode, Mode_Longest) << c.line;
    const bool written = read.Text().find(std::string("board = ") + c.board + "\n") != std::string::npos;
    EXPECT_EQ(written, *c.board != '\0') << c.line;
  }
}

// A write that fails in the middle (the disk is full) leaves the old file as it was and
// no temporary file beside it.
TEST(Settings, FailedWriteLeavesTheOldFile) {
  GV_Test_Temp_Dir folder;
  folder.Write("settings", "difficulty = 3\n");
  ASSERT_EQ(symlink("/dev/full", "settings.part"), 0);
  GV_Settings settings;
  settings.difficulty = 8;
  FILE* err = tmpfile();
  EXPECT_FALSE(settings.Write("settings", err));
  const std::string said = GV_Test_Read_And_Close(err);
  EXPECT_EQ(said.rfind("Unable to store the settings in settings: ", 0), 0u) << said;
  EXPECT_EQ(folder.Read("settings"), "difficulty = 3\n");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("settings.part")));
}

// The file the game finds at start, and what two changes in the menu then do to it.
struct Found_File {
  const char* what;
  std::string bytes;
  mode_t mode;
  bool linked;             // `settings` is a link to keep/mine, which holds the bytes
  bool replaced;           // the changes reach the file
  const char* said_start;  // the one line the two stores say; "" for none
};

// Lays out the file, then runs the game's start and two menu changes in a child that
// plays as the file's owner, who is not root (no permission binds root), in a folder
// that player may write, where a rename could replace any file. Returns what the
// stores said.
std::string Start_And_Change_Twice(const Found_File& c) {
  chmod(".", 0777);
  std::filesystem::create_directory("keep");
  chmod("keep", 0777);
  const char* file = c.linked ? "keep/mine" : "settings";
  FILE* bytes = fopen(file, "wb");
  fwrite(c.bytes.data(), 1, c.bytes.size(), bytes);
  fclose(bytes);
  const uid_t nobody = 65534;
  if (geteuid() == 0 && chown(file, nobody, nobody) != 0) ADD_FAILURE() << "the player cannot own the file";
  chmod(file, c.mode);
  if (c.linked) symlink("keep/mine", "settings");
  FILE* err = tmpfile();
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(99);
    // What the start says about the file is checked elsewhere; only the stores count.
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 2);
    GV_Settings_Load();
    dup2(fileno(err), 2);
    GV_Current_Settings.difficulty = 8;
    GV_Settings_Store();
    GV_Current_Settings.difficulty = 9;
    GV_Settings_Store();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return GV_Test_Read_And_Close(err);
}

// A file the game did not read in full at start is never written over, a file the player
// may not write stays as it is, each with one line said once; a link stays a link and
// the file it points to gets the changes.
TEST(Settings, OnlyAFileTheGameReadAndMayWriteIsReplaced) {
  const std::string plain = "difficulty = 3\n";
  const Found_File cases[] = {
      {"a file read in full", plain, 0644, false, true, ""},
      {"a file with a line skipped", "speed = 3\n", 0600, false, true, ""},
      {"no read permission", plain, 0, false, false, "settings: not written over"},
      {"read-only", plain, 0444, false, false, "Unable to store the settings in settings: Permission denied"},
      {"over 64 KiB", std::string(70000, '#') + "\n", 0644, false, false, "settings: not written over"},
      {"not text", std::string("difficulty = 5\n\0", 16), 0644, false, false, "settings: not written over"},
      {"a link", plain, 0644, true, true, ""},
      {"a link to a read-only file", plain, 0444, true, false,
       "Unable to store the settings in settings: Permission denied"},
      {"a link to a file without read permission", plain, 0, true, false, "settings: not written over"},
  };
  for (const Found_File& c : cases) {
    SCOPED_TRACE(c.what);
    GV_Test_Temp_Dir folder;
    const std::string said = Start_And_Change_Twice(c);
    const char* file = c.linked ? "keep/mine" : "settings";
    EXPECT_EQ(std::filesystem::is_symlink("settings"), c.linked);
    chmod(file, 0644);  // so the test may read what the child left
    GV_Settings read;
    Read_Settings(read);
    if (c.replaced) {
      EXPECT_EQ(read.difficulty, 9);
    } else {
      EXPECT_TRUE(folder.Read(file) == c.bytes) << "the file changed";
    }
    EXPECT_EQ(said.rfind(c.said_start, 0), 0u) << said;
    EXPECT_EQ(Count_Lines(said), *c.said_start ? 1 : 0) << said;
    EXPECT_FALSE(std::filesystem::exists("settings.part"));
    EXPECT_FALSE(std::filesystem::exists("keep/mine.part"));
  }
}

// A warning quotes a long bad value or name by its start only: two long damaged lines
// must not fill the terminal.
TEST(Settings, WarningQuotesALongValueByItsStart) {
  GV_Test_Temp_Dir folder;
  const std::string long_value(20000, 'x');
  folder.Write("settings",
               "mode = " + long_value + "\n" + long_value + " = 1\nplayer1.up = " + long_value + "\n");
  GV_Settings settings;
  const std::string said = Read_Settings(settings);
  EXPECT_EQ(Count_Lines(said), 3) << said;
  EXPECT_LT(said.size(), 400u) << said;
  EXPECT_NE(said.find("\"" + std::string(40, 'x') + "...\" is no value of mode"), std::string::npos) << said;
}

// GV_DEMO_IDLE wins over the file's demo_idle when it holds a whole number of seconds
// up to a day; any other value is set aside with one line, said once however often the
// menu asks.
TEST(Settings, DemoIdleFromTheEnvironment) {
  const char* before = getenv("GV_DEMO_IDLE");
  const std::string kept = before ? before : "";
  const struct {
    const char* value;  // null: not set
    int seconds;
    bool said;
  } cases[] = {
      {nullptr, 30, false}, {"", 30, false},   {"0", 0, false},  {"45", 45, false}, {"86400", 86400, false},
      {"86401", 30, true},  {"abc", 30, true}, {"-5", 30, true}, {"5s", 30, true},  {" 5", 30, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    if (c.value) {
      setenv("GV_DEMO_IDLE", c.value, 1);
    } else {
      unsetenv("GV_DEMO_IDLE");
    }
    FILE* err = tmpfile();
    EXPECT_EQ(GV_Demo_Idle_Seconds(err), c.seconds);
    EXPECT_EQ(GV_Demo_Idle_Seconds(err), c.seconds);
    const std::string said = GV_Test_Read_And_Close(err);
    EXPECT_EQ(Count_Lines(said), c.said ? 1 : 0) << said;
    if (c.said) {
      EXPECT_EQ(said.rfind("GV_DEMO_IDLE: \"" + std::string(c.value) + "\" is no number", 0), 0u) << said;
    }
  }
  setenv("GV_DEMO_IDLE", std::string(20000, '9').c_str(), 1);
  FILE* err = tmpfile();
  GV_Demo_Idle_Seconds(err);
  EXPECT_LT(GV_Test_Read_And_Close(err).size(), 200u);
  if (before) {
    setenv("GV_DEMO_IDLE", kept.c_str(), 1);
  } else {
    unsetenv("GV_DEMO_IDLE");
  }
}

// The file is only written when a choice changed: a player who changes nothing gets none.
TEST(Settings, StoredOnlyWhenAChoiceChanged) {
  GV_Test_Temp_Dir folder;
  GV_Current_Settings = GV_Settings();
  GV_Settings_Store();
  EXPECT_FALSE(std::filesystem::exists("settings"));
  GV_Current_Settings.difficulty = 5;
  GV_Settings_Store();
  GV_Settings read;
  Read_Settings(read);
  EXPECT_EQ(read.difficulty, 5);
  GV_Current_Settings = GV_Settings();
}

}  // namespace
