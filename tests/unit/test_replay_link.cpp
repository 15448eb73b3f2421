// A kept game shared as a link comes back from the link byte for byte, and a link that
// was cut short or damaged on its way is refused with the reason, never read as another
// game. gv --share prints the link of a kept game, or one line for a file it cannot use.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/share.h"
#include "session/replay_file.h"
#include "session/replay_link.h"
#include "session/settings.h"
#include "support/temp_dir.h"

namespace {

// Bytes of every value, in a length for each of the three ends a text of bytes has.
std::string Every_Byte(size_t length) {
  std::string bytes;
  for (size_t i = 0; i < length; i++) bytes += static_cast<char>((i * 37 + 11) & 0xff);
  return bytes;
}

TEST(ReplayLink, TheBytesComeBackWhateverTheirLength) {
  for (size_t length : {0u, 1u, 2u, 3u, 4u, 5u, 256u, 4097u}) {
    SCOPED_TRACE(testing::Message() << length << " bytes");
    const std::string bytes = Every_Byte(length);
    const std::string text = GV_Link_Text(bytes);
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    EXPECT_EQ(text.size(), (length * 4 + 2) / 3) << "no padding";
    std::string back;
    EXPECT_EQ(GV_Link_Bytes(text, back), "");
    EXPECT_EQ(back, bytes);
  }
  // The alphabet's two letters of its own, where base64 has '+' and '/'.
  EXPECT_EQ(GV_Link_Text("\xfb\xff"), "-_8");
  EXPECT_EQ(GV_Link_Text("gv"), "Z3Y");
}

TEST(ReplayLink, ACutOrDamagedLinkIsRefused) {
  const std::string text = GV_Link_Text(Every_Byte(30));  // 40 letters
  struct Case {
    const char* what;
    std::string link;
    const char* why;
  } cases[] = {
      {"one letter past whole bytes", text.substr(0, 37), "it is cut short"},
      {"a letter of base64, not of a link", text.substr(0, 10) + "+" + text.substr(11),
       "it holds a letter no link has, at letter 11"},
      {"a space from a mail", text.substr(0, 20) + " " + text.substr(21), "it holds a letter no link has, at letter 21"},
      {"the padding of base64", text.substr(0, 39) + "=", "it holds a letter no link has, at letter 40"},
      // "Z3Y" is "gv"; "Z3Z" leaves a bit set past the last byte.
      {"a last letter changed", "Z3Z", "its last letter is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = "left over";
    EXPECT_EQ(GV_Link_Bytes(c.link, bytes), c.why);
  }
  // A link cut at whole bytes reads, and the replay's own check refuses what is left.
  std::string bytes;
  EXPECT_EQ(GV_Link_Bytes(text.substr(0, 36), bytes), "");
  EXPECT_EQ(bytes, Every_Byte(27));
}

TEST(ReplayLink, ThePageFindsTheReplayInItsFragment) {
  std::string bytes;
  EXPECT_EQ(GV_Replay_From_Fragment("#replay=Z3Y", bytes), "");
  EXPECT_EQ(bytes, "gv");
  EXPECT_EQ(GV_Replay_From_Fragment("replay=Z3Y", bytes), "");
  EXPECT_EQ(bytes, "gv");
  EXPECT_EQ(GV_Replay_From_Fragment("#other=Z3Y", bytes), "it holds no replay");
  EXPECT_EQ(GV_Replay_Link("file:///page/index.html", "gv"), "file:///page/index.html#replay=Z3Y");
}

// A replay as gv --share reads it: a short game of the replay file's own format.
std::string Short_Replay() {
  GV_Replay replay;
  replay.version = GV_Replay_Game_Version;
  replay.start.emplace();
  replay.draws = {{3, 4}, {17, 38}};
  replay.keys = {{0, {1, 0}}};
  replay.moves = 2;
  replay.parts = 5;
  replay.stop_part = 5;
  return GV_Encode_Replay(replay);
}

TEST(ReplayLink, SharePrintsTheLinkOfAKeptGameOrOneLine) {
  GV_Test_Temp_Dir dir;
  const std::string bytes = Short_Replay();
  dir.Write("kept.replay", bytes);
  dir.Write("cut.replay", bytes.substr(0, bytes.size() / 2));
  struct Case {
    const char* file;
    const char* settings;
    std::string link;
    int status;
    bool says;
  } cases[] = {
      {"kept.replay", "", GV_Default_Share_Url() + "#replay=" + GV_Link_Text(bytes) + "\n", 0, false},
      {"kept.replay", "share_url = https://example.org/gv/\n", "https://example.org/gv/#replay=" + GV_Link_Text(bytes) + "\n",
       0, false},
      {"cut.replay", "", "", 1, true},
      {"missing.replay", "", "", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + std::string(" with ") + c.settings);
    dir.Write(GV_Settings_File, c.settings);
    FILE* out = tmpfile();
    FILE* err = tmpfile();
    EXPECT_EQ(GV_Share(c.file, out, err), c.status);
    EXPECT_EQ(GV_Test_Read_And_Close(out), c.link);
    const std::string said = GV_Test_Read_And_Close(err);
    if (c.says) {
      EXPECT_EQ(said.find("gv: the replay " + std::string(c.file) + " cannot be shared: "), 0u) << said;
      EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    } else {
      EXPECT_EQ(said, "");
    }
  }
  EXPECT_EQ(GV_Default_Share_Url().rfind("file:///", 0), 0u);
  EXPECT_NE(GV_Default_Share_Url().find("/build-web/page/index.html"), std::string::npos);
}

}  // namespace
