// The settings file: what a damaged file gives, and that a write is all or nothing.
#include "core/game.h"
#include "frontend/settings.h"
#include "support/temp_dir.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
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
      {"no key of that name", "player2.up = kbd_nokey\n" + Good_Tail, "settings:1: no key is named", Mode_Longest},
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
