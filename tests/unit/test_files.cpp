#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "frontend/files.h"
#include "support/temp_dir.h"

namespace {

const int Untouched = 4242;

struct ReadCase {
  const char* name;
  std::string contents;
  int want;
  const char* want_word;  // null: not checked
};

}  // namespace

TEST(Files, ReadsTheNumberAsPercentIWouldAndClampsIt) {
  const std::string long_word(200, 'w');
  const std::string cut_word(79, 'w');
  const ReadCase cases[] = {
      {"plain", "120 HighScore", 120, "HighScore"},
      {"left behind by a shorter write", "0 Snapap", 0, "Snapap"},
      {"negative", "-35 HighScore", -35, "HighScore"},
      {"plus sign", "+7 HighScore", 7, nullptr},
      {"hexadecimal", "0x1F HighScore", 31, "HighScore"},
      {"upper-case hexadecimal", "0XfF HighScore", 255, nullptr},
      {"octal", "017 HighScore", 15, "HighScore"},
      {"octal stops at 8", "0189 HighScore", 1, "89"},
      {"zero then x and no digit", "0xg HighScore", 0, "xg"},
      {"leading white space, no word", " \n\t 42", 42, nullptr},
      {"word glued to the number", "12abc", 12, "abc"},
      {"int maximum", "2147483647 HighScore", INT_MAX, nullptr},
      {"int minimum", "-2147483648 HighScore", INT_MIN, nullptr},
      {"one past the maximum", "2147483648 HighScore", INT_MAX, nullptr},
      {"far beyond", "99999999999999999999999999999 HighScore", INT_MAX, "HighScore"},
      {"far below", "-99999999999999999999999999999 HighScore", INT_MIN, nullptr},
      {"huge hexadecimal", "0xFFFFFFFFFFFFFFFFFFFF HighScore", INT_MAX, nullptr},
      {"number then binary", std::string("12 \x01\xff\x7f", 6), 12, nullptr},
      {"long word is cut to 79", "5 " + long_word, 5, cut_word.c_str()},
      {"empty", "", Untouched, nullptr},
      {"only spaces", "   \n", Untouched, nullptr},
      {"text", "HighScore 120", Untouched, nullptr},
      {"sign alone", "- 5", Untouched, nullptr},
      {"binary", std::string("\0\x01\xfe\xff", 4), Untouched, nullptr},
  };
  for (const ReadCase& c : cases) {
    GV_Test_Temp_Dir dir;
    dir.Write("data", c.contents);
    f = Untouched;
    std::strcpy(str, "before");
    GV_High_Score(0, 0, 0);
    EXPECT_EQ(f, c.want) << c.name;
    if (c.want_word) {
      EXPECT_STREQ(str, c.want_word) << c.name;
    }
    EXPECT_EQ(dir.Read("data"), c.contents) << c.name << ": a read must not change the file";
  }
}

// The input thread reads the screenshot counter while the main thread may read a best
// score: each thread reads its word into a buffer of its own.
TEST(Files, EachThreadReadsItsWordIntoItsOwnBuffer) {
  GV_Test_Temp_Dir dir;
  dir.Write("data1", "3 Snap");
  std::strcpy(str, "mine");
  std::thread input([] {
    GV_Snap_Count(0, 0);
    EXPECT_STREQ(str, "Snap");
  });
  input.join();
  EXPECT_STREQ(str, "mine");
}

TEST(Files, WriteGoesAtTheStartWithoutShortening) {
  const struct {
    const char* file;
    const char* before;
    int value;
    const char* after;
  } cases[] = {
      {"data1", "998 Snap", 0, "0 Snapap"},   {"data1", "5 Snap", 6, "6 Snap"},
      {"data1", "7 Snap", 1000, "1000 Snap"}, {"data", "1337 HighScore", 50, "50 HighScorere"},
      {"data", "", 120, "120 HighScore"},     {"data2", "9 HighScore", -3, "-3 HighScore"},
  };
  for (const auto& c : cases) {
    GV_Test_Temp_Dir dir;
    dir.Write(c.file, c.before);
    if (std::string(c.file) == "data1") {
      GV_Snap_Count(1, c.value);
      EXPECT_EQ(g, c.value) << c.before;
    } else {
      GV_High_Score(1, c.value, std::string(c.file) == "data2" ? 1 : 0);
      EXPECT_EQ(f, c.value) << c.before;
    }
    EXPECT_EQ(dir.Read(c.file), c.after) << c.before;
  }
}

TEST(Files, LongestHasItsOwnFileAndTheOtherModesShareOne) {
  GV_Test_Temp_Dir dir;
  dir.Write("data", "100 HighScore");
  dir.Write("data2", "200 HighScore");
  dir.Write("data1", "300 Snap");
  const struct { int mode, want; } reads[] = {{0, 100}, {1, 200}, {2, 100}, {3, 100}, {7, 100}};
  for (const auto& r : reads) {
    GV_High_Score(0, 0, r.mode);
    EXPECT_EQ(f, r.want) << "mode " << r.mode;
  }
  GV_High_Score(1, 150, 3);
  GV_High_Score(0, 0, 0);
  EXPECT_EQ(f, 150) << "a best score of mode 3 shows for mode 0";
  GV_High_Score(0, 0, 1);
  EXPECT_EQ(f, 200);
  GV_Snap_Count(0, 0);
  EXPECT_EQ(g, 300);
  EXPECT_EQ(f, 200) << "the counter never touches the best score";
}

TEST(Files, MissingFileIsCreatedByTheFirstWriteOnly) {
  GV_Test_Temp_Dir dir;
  f = Untouched;
  g = Untouched;
  GV_High_Score(0, 0, 1);
  GV_Snap_Count(0, 0);
  EXPECT_EQ(f, Untouched);
  EXPECT_EQ(g, Untouched);
  EXPECT_FALSE(std::filesystem::exists("data2"));
  EXPECT_FALSE(std::filesystem::exists("data1"));

  GV_Snap_Count(1, 1);
  GV_High_Score(1, 64, 1);
  EXPECT_EQ(g, 1);
  EXPECT_EQ(f, 64);
  EXPECT_EQ(dir.Read("data1"), "1 Snap");
  EXPECT_EQ(dir.Read("data2"), "64 HighScore");
}

TEST(Files, DirectoryInPlaceOfTheFileLeavesTheValueAlone) {
  GV_Test_Temp_Dir dir;
  std::filesystem::create_directory("data");
  std::filesystem::create_directory("data1");
  f = Untouched;
  g = Untouched;
  GV_High_Score(1, 10, 0);
  GV_High_Score(0, 0, 0);
  GV_Snap_Count(1, 10);
  EXPECT_EQ(f, Untouched);
  EXPECT_EQ(g, Untouched);
  EXPECT_TRUE(std::filesystem::is_directory("data"));
}

namespace {

// What `f` holds after a call on "data2" made by a player who does not own the file: the
// call runs in a child process that drops root's rights first, since no file
// permission binds root (who runs the suite on many machines). -1 if the child failed.
int Best_Score_Seen_By_Player(int store, int value) {
  int channel[2];
  if (pipe(channel) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const uid_t nobody = 65534;
    if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(1);
    f = Untouched;
    GV_High_Score(store, value, 1);
    const bool sent = write(channel[1], &f, sizeof f) == sizeof f;
    _exit(sent ? 0 : 1);
  }
  close(channel[1]);
  int seen = -1;
  if (read(channel[0], &seen, sizeof seen) != sizeof seen) seen = -1;
  close(channel[0]);
  waitpid(child, nullptr, 0);
  return seen;
}

}  // namespace

TEST(Files, FileWithoutWritePermissionShowsItsNumberAndKeepsIt) {
  const struct {
    const char* name;
    mode_t mode;
    int store;
    int want;
  } cases[] = {
      {"read-only, read", 0444, 0, 77},
      {"read-only, store refused", 0444, 1, 77},
      {"no permission, read", 0, 0, Untouched},
      {"no permission, store refused", 0, 1, Untouched},
  };
  GV_Test_Temp_Dir dir;
  chmod(dir.Path().c_str(), 0755);  // the player may look into the folder
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("data2", "77 HighScore");
    chmod("data2", c.mode);
    EXPECT_EQ(Best_Score_Seen_By_Player(c.store, 10), c.want);
    chmod("data2", 0600);
    EXPECT_EQ(dir.Read("data2"), "77 HighScore");
  }
}
