// The committed pictures and sounds: every file the game loads is there, decodes, has the size
// its place on screen needs, and keeps to the colour-key rule.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/snake.h"
#include "support/art.h"
#include "support/sdl_env.h"

namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

const Uint32 kBlue = 0x0000ff;

Surface Load(const std::string& name) { return Surface(IMG_Load(("pixmaps/" + name + ".png").c_str())); }

// Every sprite of both players; the dead head is shared.
std::vector<std::string> SnakeFiles() {
  std::vector<std::string> files;
  for (int sprite = 0; sprite < Snake_Sprite_Count; ++sprite) {
    files.push_back(GV_Test_Snake_Sprite(1, sprite));
    if (sprite != Dead) files.push_back(GV_Test_Snake_Sprite(2, sprite));
  }
  return files;
}

std::vector<std::string> KeyedFiles() {
  std::vector<std::string> files = SnakeFiles();
  files.insert(files.end(), {"man_sen", "man_flw", "man_rnd", "man_opp", "text_congratulations"});
  return files;
}

bool Transparent(SDL_Surface* s, int x, int y) { return GV_Test_Surface_Pixel(s, x, y) == kBlue; }

// True when a 16-bit screen would turn the colour into the key: those pixels vanish too.
bool LooksLikeKey(Uint32 rgb) { return (rgb >> 19) == 0 && ((rgb >> 10) & 0x3f) == 0 && ((rgb >> 3) & 0x1f) == 31; }

class Assets : public ::testing::Test {
 protected:
  void SetUp() override { GV_Test_Open_Screen(); }
};

TEST_F(Assets, EveryImageExistsDecodesAndFitsItsPlace) {
  struct Expect {
    std::string name;
    int w, h;
    bool exact;  // false: w and h are upper bounds
  };
  std::vector<Expect> table = {{"blank", 20, 20, true},       {"ouch", 40, 20, true},
                               {"lives_1", 40, 34, false},   {"lives_2", 40, 34, false},
                               {"text_paused", 384, 300, false}, {"text_paused_plain", 384, 300, false},
                               {"text_defeated", 384, 300, false},
                               {"text_quitgame", 440, 300, false}, {"text_gameover", 480, 300, false},
                               {"text_congratulations", 384, 300, false}, {"menu", 800, 600, true},
                               {"icon", 32, 32, true},        {"menu_start", 400, 50, false},
                               {"menu_exit", 130, 50, false}, {"menu_start_alt", 400, 50, false},
                               {"menu_exit_alt", 130, 50, false}, {"menu_high", 270, 50, false},
                               {"text_waiting", 440, 300, false}, {"text_connecting", 440, 300, false}};
  for (const std::string& f : SnakeFiles()) table.push_back({f, 20, 20, true});
  for (const char* m : {"man_sen", "man_flw", "man_rnd", "man_opp"}) table.push_back({m, 20, 20, true});
  for (std::string theme : {"grass", "snow", "desert"}) {
    for (const char* t : {"_bg", "_border1", "_border2", "_fg1", "_fg2", "_ob"}) table.push_back({theme + t, 20, 20, true});
    for (const char* c : {"_ready", "_1", "_2", "_3"}) table.push_back({theme + c, 200, 100, true});
  }
  for (int d = 0; d < 10; ++d) {
    table.push_back({"num_" + std::to_string(d), 30, 34, false});
    table.push_back({"menu_" + std::to_string(d), 30, 50, false});
  }
  for (const char* row : {"difficulty", "players", "music"}) {
    table.push_back({std::string("menu_") + row, 250, 50, false});
    table.push_back({std::string("menu_") + row + "_alt", 250, 50, false});
  }
  // Values start at x 400 and must stay inside the 800-pixel screen.
  for (const char* v : {"adventure", "longest", "head_to_head", "instant_head_to_head", "versus_computer",
                        "instant_versus_computer", "music_menu", "music_grass", "music_snow", "music_desert", "off"})
    table.push_back({std::string("menu_") + v, 380, 50, false});

  for (const Expect& e : table) {
    SCOPED_TRACE(e.name);
    Surface s = Load(e.name);
    ASSERT_NE(s, nullptr) << IMG_GetError();
    if (e.exact) {
      EXPECT_EQ(s->w, e.w);
      EXPECT_EQ(s->h, e.h);
    } else {
      EXPECT_LE(s->w, e.w);
      EXPECT_LE(s->h, e.h);
      EXPECT_GT(s->w * s->h, 0);
    }
  }
  // Start and exit are as wide as their places, so the game's positions centre them.
  EXPECT_EQ(Load("menu_start")->w, 400);
  EXPECT_EQ(Load("menu_exit")->w, 130);
}

TEST_F(Assets, KeyedSpritesUsePureBlueOnlyWhereTransparent) {
  Surface blank = Load("blank");
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(GV_Test_Surface_Pixel(blank.get(), x, y), kBlue) << x << "," << y;

  for (const std::string& name : KeyedFiles()) {
    SCOPED_TRACE(name);
    Surface s = Load(name);
    ASSERT_NE(s, nullptr);
    int clear = 0, drawn = 0, near_key = 0;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) {
        Uint32 c = GV_Test_Surface_Pixel(s.get(), x, y);
        c == kBlue ? ++clear : ++drawn;
        if (c != kBlue && LooksLikeKey(c)) ++near_key;
      }
    EXPECT_GT(clear, 0) << "nothing of the field would show through";
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(near_key, 0) << "drawn pixels that a 16-bit screen merges with the key";
  }
}

// Which edges of its cell a piece touches, read at the middle of each edge.
std::string Joins(SDL_Surface* s) {
  std::string edges;
  if (!Transparent(s, 10, 0) || !Transparent(s, 9, 0)) edges += 'U';
  if (!Transparent(s, 0, 9) || !Transparent(s, 0, 10)) edges += 'L';
  if (!Transparent(s, 19, 9) || !Transparent(s, 19, 10)) edges += 'R';
  if (!Transparent(s, 10, 19) || !Transparent(s, 9, 19)) edges += 'D';
  return edges;
}

TEST_F(Assets, SnakePiecesJoinTheEdgesTheGameExpects) {
  const std::vector<std::pair<std::string, std::string>> table = {
      {"body-LR", "LR"},    {"body-UD", "UD"},    {"body-RD-UL", "UR"}, {"body-UR-LD", "UL"},
      {"body-LU-DR", "LD"}, {"body-DL-RU", "RD"}, {"head-R", "L"},      {"head-L", "R"},
      {"head-U", "D"},      {"head-D", "U"},      {"tail-U", "U"},      {"tail-D", "D"},
      {"tail-L", "L"},      {"tail-R", "R"}};
  for (const char* player : {"", "2"})
    for (auto& [stem, edges] : table) {
      SCOPED_TRACE(stem + player);
      Surface s = Load("vypra_" + stem + player);
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(Joins(s.get()), edges);
      if (stem.rfind("body", 0) == 0) {
        Surface full = Load("vypra_" + stem + "_F" + player);
        EXPECT_EQ(Joins(full.get()), edges);
      }
    }
}

int Opaque(SDL_Surface* s) {
  int n = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) n += !Transparent(s, x, y);
  return n;
}

// Mean colour of the drawn pixels, as r, g, b.
std::vector<double> MeanColor(SDL_Surface* s) {
  std::vector<double> sum(3, 0.0);
  int n = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      Uint32 c = GV_Test_Surface_Pixel(s, x, y);
      if (c == kBlue) continue;
      sum[0] += c >> 16, sum[1] += (c >> 8) & 0xff, sum[2] += c & 0xff, ++n;
    }
  for (double& v : sum) v /= n;
  return sum;
}

double Distance(const std::vector<double>& a, const std::vector<double>& b) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

TEST_F(Assets, FullPiecesBulgeAndThePlayersDifferInColour) {
  for (const char* stem : {"body-LR", "body-UD", "body-RD-UL", "body-UR-LD", "body-LU-DR", "body-DL-RU"}) {
    SCOPED_TRACE(stem);
    EXPECT_GT(Opaque(Load(std::string("vypra_") + stem + "_F").get()), Opaque(Load(std::string("vypra_") + stem).get()) + 10);
  }
  for (int sprite = 0; sprite < Snake_Sprite_Count; ++sprite) {
    if (sprite == Dead) continue;
    const std::string one = GV_Test_Snake_Sprite(1, sprite), two = GV_Test_Snake_Sprite(2, sprite);
    SCOPED_TRACE(one);
    EXPECT_GT(Distance(MeanColor(Load(one).get()), MeanColor(Load(two).get())), 80);
  }
  const char* men[] = {"man_sen", "man_flw", "man_rnd", "man_opp"};
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j)
      EXPECT_GT(Distance(MeanColor(Load(men[i]).get()), MeanColor(Load(men[j]).get())), 20) << men[i] << " " << men[j];
}

// Opaque pictures drawn over the score panel or the menu carry the background of their place.
TEST_F(Assets, PanelAndMenuPicturesBlendWithWhatLiesUnder) {
  for (std::string theme : {"grass", "snow", "desert"}) {
    Surface tile = Load(theme + "_border2");
    for (std::string name : {"num_0", "num_7", "lives_1", "lives_2"})
      for (int x : {60, 130, 200, 290, 520, 590, 720}) {
        Surface img = Load(name);
        for (auto [px, py] : {std::pair{0, 0}, {img->w - 1, 0}, {0, img->h - 1}, {img->w - 1, img->h - 1}}) {
          int sx = x + px, sy = 546 + py;
          ASSERT_EQ(GV_Test_Surface_Pixel(img.get(), px, py),
                    GV_Test_Surface_Pixel(tile.get(), (sx - 20) % 20, (sy - 540) % 20))
              << theme << " " << name << " at x " << x;
        }
      }
  }
  Surface menu = Load("menu");
  const struct {
    const char* name;
    int x, y;
  } placed[] = {{"menu_difficulty", 140, 255}, {"menu_difficulty_alt", 140, 255}, {"menu_players", 140, 315},
                {"menu_music_alt", 140, 370},  {"menu_start", 200, 430},           {"menu_exit_alt", 335, 490},
                {"menu_high", 200, 550},       {"menu_9", 400, 255},               {"menu_5", 560, 550},
                {"menu_instant_head_to_head", 400, 315}, {"menu_music_desert", 400, 375}, {"menu_off", 400, 375}};
  for (auto& p : placed) {
    Surface img = Load(p.name);
    for (auto [px, py] : {std::pair{0, 0}, {img->w - 1, img->h - 1}})
      EXPECT_EQ(GV_Test_Surface_Pixel(img.get(), px, py), GV_Test_Surface_Pixel(menu.get(), p.x + px, p.y + py))
          << p.name;
  }
}

// First column where a row picture's letters show against its own background colour.
int FirstInkColumn(SDL_Surface* s) {
  const Uint32 panel = GV_Test_Surface_Pixel(s, 0, 0);
  auto far = [panel](Uint32 c) {
    int d = 0;
    for (int shift : {0, 8, 16}) d += std::abs(int((c >> shift) & 0xff) - int((panel >> shift) & 0xff));
    return d > 150;
  };
  for (int x = 0; x < s->w; ++x)
    for (int y = 0; y < s->h; ++y)
      if (far(GV_Test_Surface_Pixel(s, x, y))) return x;
  return -1;
}

// The labels drawn at x 140 start in one column, and so do the values drawn at x 400.
TEST_F(Assets, MenuLabelsAndValuesEachStartInOneColumn) {
  const std::vector<std::vector<std::string>> columns = {
      {"menu_difficulty", "menu_players", "menu_music"},
      {"menu_adventure", "menu_longest", "menu_head_to_head", "menu_instant_head_to_head", "menu_versus_computer",
       "menu_instant_versus_computer", "menu_music_menu",
       "menu_music_grass", "menu_music_snow", "menu_music_desert", "menu_off"}};
  for (const auto& column : columns) {
    const int first = FirstInkColumn(Load(column[0]).get());
    EXPECT_GT(first, 0) << column[0];
    // A round letter's faint edge may start a pixel later than a straight one.
    for (const std::string& name : column) EXPECT_NEAR(FirstInkColumn(Load(name).get()), first, 1) << name;
  }
}

// Channels and rate from a Vorbis identification header at the start of an Ogg file.
void VorbisFormat(const std::string& path, int& channels, long& rate) {
  std::ifstream in(path, std::ios::binary);
  std::string head(200, '\0');
  in.read(&head[0], 200);
  size_t at = head.find("\x01vorbis");
  ASSERT_NE(at, std::string::npos) << path;
  channels = static_cast<unsigned char>(head[at + 11]);
  rate = 0;
  for (int i = 3; i >= 0; --i) rate = rate * 256 + static_cast<unsigned char>(head[at + 12 + i]);
}

class Sounds : public Assets {
 protected:
  void SetUp() override {
    Assets::SetUp();
    // Samples in the machine's own byte order, so the test can read them as numbers.
    GV_Test_Open_Audio(AUDIO_S16SYS);
  }
  void TearDown() override { GV_Test_Close_Audio(); }
};

TEST_F(Sounds, EveryTrackAndEffectDecodesAtTheGamesFormat) {
  const struct {
    const char* file;
    double min_s, max_s;
  } table[] = {{"music/gv0.ogg", 30, 120}, {"music/gv1.ogg", 30, 120}, {"music/gv2.ogg", 30, 120},
               {"music/gv3.ogg", 30, 120}, {"music/sfx0.ogg", 0.1, 3},  {"music/sfx1.ogg", 0.1, 3},
               {"music/sfx2.ogg", 0.1, 3}, {"music/sfx3.ogg", 0.1, 3}};
  for (auto& e : table) {
    SCOPED_TRACE(e.file);
    int channels = 0;
    long rate = 0;
    VorbisFormat(e.file, channels, rate);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, 22050);
    Mix_Music* music = Mix_LoadMUS(e.file);
    EXPECT_NE(music, nullptr) << Mix_GetError();
    if (music) Mix_FreeMusic(music);
    Mix_Chunk* chunk = Mix_LoadWAV(e.file);
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    double seconds = chunk->alen / 4.0 / 22050;
    EXPECT_GE(seconds, e.min_s);
    EXPECT_LE(seconds, e.max_s);
    Mix_FreeChunk(chunk);
  }
}

const char* const kTracks[] = {"music/gv0.ogg", "music/gv1.ogg", "music/gv2.ogg", "music/gv3.ogg"};
const char* const kEffects[] = {"music/sfx0.ogg", "music/sfx1.ogg", "music/sfx2.ogg", "music/sfx3.ogg"};

// A file as the game's mixer decodes it: interleaved left and right samples.
std::vector<Sint16> Decode(const char* file) {
  Mix_Chunk* chunk = Mix_LoadWAV(file);
  if (!chunk) return {};
  const Sint16* s = reinterpret_cast<const Sint16*>(chunk->abuf);
  std::vector<Sint16> samples(s, s + chunk->alen / 2);
  Mix_FreeChunk(chunk);
  return samples;
}

double Db(double level) { return 20 * std::log10(std::max(level, 1e-9)); }

// What `sox FILE -n stats` reports, in full-scale units: DC offset per channel, peak and RMS.
struct Levels {
  double dc[2] = {0, 0}, peak = 0, rms = 0;
};

Levels Measure(const std::vector<Sint16>& s) {
  Levels m;
  double square = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double v = s[i] / 32768.0;
    m.dc[i % 2] += v;
    m.peak = std::max(m.peak, std::fabs(v));
    square += v * v;
  }
  for (double& dc : m.dc) dc /= double(s.size() / 2);
  m.rms = std::sqrt(square / double(s.size()));
  return m;
}

// A loop clicks when its last samples do not lead into its first ones: the jump across the
// join must look like any other step of the music, not like a cut.
TEST_F(Sounds, TracksLoopWithoutAClick) {
  for (const char* file : kTracks) {
    SCOPED_TRACE(file);
    std::vector<Sint16> s = Decode(file);
    ASSERT_FALSE(s.empty());
    size_t frames = s.size() / 2;
    double typical = 0;
    for (size_t i = 1; i < frames; ++i) typical += std::abs(s[2 * i] - s[2 * i - 2]);
    typical /= frames - 1;
    for (int ch = 0; ch < 2; ++ch) {
      int jump = std::abs(s[ch] - s[2 * (frames - 1) + ch]);
      EXPECT_LT(jump, 6 * typical + 200) << "channel " << ch;
    }
  }
}

// An offset wastes headroom and clicks where a sound starts or stops; a peak near full scale
// clips once the mixer adds a second sound.
TEST_F(Sounds, EveryFileIsCentredAndPeaksUnderMinusOneDb) {
  std::vector<const char*> files(std::begin(kTracks), std::end(kTracks));
  files.insert(files.end(), std::begin(kEffects), std::end(kEffects));
  for (const char* file : files) {
    SCOPED_TRACE(file);
    Levels m = Measure(Decode(file));
    EXPECT_LT(std::fabs(m.dc[0]), 0.005);
    EXPECT_LT(std::fabs(m.dc[1]), 0.005);
    EXPECT_LE(Db(m.peak), -1.0);
  }
}

// Changing level never changes the loudness, and an effect is heard over any track
// without jumping out of it.
TEST_F(Sounds, TracksMatchInLoudnessAndEffectsSitJustAboveThem) {
  double loudest = -100, quietest = 0, sum = 0;
  for (const char* file : kTracks) {
    double rms = Db(Measure(Decode(file)).rms);
    loudest = std::max(loudest, rms), quietest = std::min(quietest, rms), sum += rms;
  }
  EXPECT_LE(loudest - quietest, 1.0);
  double music = sum / 4;
  for (const char* file : kEffects) {
    double above = Db(Measure(Decode(file)).rms) - music;
    EXPECT_GE(above, -1.0) << file;
    EXPECT_LE(above, 4.0) << file;
  }
}

}  // namespace
