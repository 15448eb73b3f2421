#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "session/files.h"
#include "session/game.h"
#include "session/input.h"
#include "support/sdl_env.h"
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

// A number is stored as the whole file: nothing of a longer earlier text stays behind,
// and no temporary file is left beside it.
TEST(Files, WriteReplacesTheWholeFile) {
  const struct {
    const char* file;
    const char* before;
    int value;
    const char* after;
  } cases[] = {
      {"data1", "997 Snap", 1, "1 Snap"},     {"data1", "2147483647 Snap", 2, "2 Snap"},
      {"data1", "998 Snap", 0, "0 Snap"},     {"data1", "0 Snapap", 5, "5 Snap"},
      {"data1", "7 Snap", 1000, "1000 Snap"}, {"data", "1337 HighScore", 50, "50 HighScore"},
      {"data", "", 120, "120 HighScore"},     {"data2", "9 HighScore", -3, "-3 HighScore"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    GV_Test_Temp_Dir dir;
    dir.Write(c.file, c.before);
    if (std::string(c.file) == "data1") {
      GV_Snap_Count(1, c.value);
      EXPECT_EQ(g, c.value);
    } else {
      GV_High_Score(1, c.value, std::string(c.file) == "data2" ? 1 : 0);
      EXPECT_EQ(f, c.value);
    }
    EXPECT_EQ(dir.Read(c.file), c.after);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()),
              1);
  }
}

// A number file that is a link (into a folder kept elsewhere, say) stays a link: the
// file it points to is the one replaced, and its temporary file lies beside it.
TEST(Files, LinkIsFollowedAndItsFileReplaced) {
  const struct {
    const char* what;
    const char* link_to;  // relative to the test's folder; "/" starts the test's folder
    const char* target;   // the file that must end up holding the number
    const char* before;   // "" for a link to nothing yet
  } cases[] = {
      {"relative link into a folder", "keep/counter", "keep/counter", "997 Snap"},
      {"absolute link", "/keep/counter", "keep/counter", "2147483647 Snap"},
      {"link to a link", "keep/link", "keep/counter", "997 Snap"},
      {"link to nothing yet", "keep/counter", "keep/counter", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GV_Test_Temp_Dir dir;
    std::filesystem::create_directory("keep");
    if (*c.before) dir.Write("keep/counter", c.before);
    std::filesystem::create_symlink("counter", "keep/link");
    const std::string link_to = c.link_to[0] == '/' ? dir.Path() + c.link_to : c.link_to;
    std::filesystem::create_symlink(link_to, "data1");
    GV_Snap_Count(1, 1);
    EXPECT_EQ(g, 1);
    EXPECT_TRUE(std::filesystem::is_symlink("data1"));
    EXPECT_TRUE(std::filesystem::is_symlink("keep/link"));
    EXPECT_EQ(dir.Read(c.target), "1 Snap");
    EXPECT_FALSE(std::filesystem::exists("keep/counter.part"));
    EXPECT_FALSE(std::filesystem::exists("data1.part"));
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

// A FIFO in its place is not waited on (the alarm would end the test).
TEST(Files, DirectoryOrFifoInPlaceOfTheFileLeavesTheValueAlone) {
  GV_Test_Temp_Dir dir;
  alarm(60);
  std::filesystem::create_directory("data");
  ASSERT_EQ(mkfifo("data1", 0600), 0);
  f = Untouched;
  g = Untouched;
  GV_High_Score(1, 10, 0);
  GV_High_Score(0, 0, 0);
  GV_Snap_Count(1, 10);
  EXPECT_EQ(f, Untouched);
  EXPECT_EQ(g, Untouched);
  EXPECT_TRUE(std::filesystem::is_directory("data"));
  alarm(0);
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

// Whether or not the player may write the folder (where a rename could replace any
// file), a file the player may not write stays as it is.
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
  for (mode_t folder : {0755, 0777}) {
    chmod(dir.Path().c_str(), folder);  // the player may look into the folder, or write it too
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (folder == 0777 ? ", in a folder the player may write" : ""));
      dir.Write("data2", "77 HighScore");
      chmod("data2", c.mode);
      EXPECT_EQ(Best_Score_Seen_By_Player(c.store, 10), c.want);
      struct stat info;
      ASSERT_EQ(stat("data2", &info), 0);
      EXPECT_EQ(info.st_mode & 0777, c.mode);
      EXPECT_FALSE(std::filesystem::exists("data2.part"));
      chmod("data2", 0600);
      EXPECT_EQ(dir.Read("data2"), "77 HighScore");
    }
  }
}

// A screenshot that cannot be written says why in its one line; the counter is stored
// all the same, so the next screenshot takes the next number.
TEST(Files, UnsavedScreenshotSaysWhy) {
  GV_Test_Open_Screen();
  const struct {
    const char* snaps;  // what lies at snaps/: "folder", "file", "full disk" or "" for nothing
    const char* said;
  } cases[] = {
      {"folder", ""},
      {"full disk", "Unable to save the screenshot snaps/snap1.bmp: No space left on device\n"},
      {"", "Unable to save the screenshot snaps/snap1.bmp: No such file or directory\n"},
      {"file", "Unable to save the screenshot snaps/snap1.bmp: Not a directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.snaps);
    GV_Test_Temp_Dir dir;
    const std::string snaps = c.snaps;
    if (snaps == "folder") std::filesystem::create_directory("snaps");
    if (snaps == "file") dir.Write("snaps", "not a folder");
    if (snaps == "full disk") {
      std::filesystem::create_directory("snaps");
      std::filesystem::create_symlink("/dev/full", "snaps/snap1.bmp.part");
    }
    GV_Program.Set_Snap(0);
    fflush(stderr);
    const int kept = dup(2);
    FILE* err = tmpfile();
    dup2(fileno(err), 2);
    GV_Screenshot();
    fflush(stderr);
    dup2(kept, 2);
    close(kept);
    EXPECT_EQ(GV_Test_Read_And_Close(err), c.said);
    EXPECT_EQ(std::filesystem::exists("snaps/snap1.bmp"), snaps == "folder");
    EXPECT_EQ(dir.Read("data1"), "1 Snap");
  }
}
