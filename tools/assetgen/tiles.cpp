// The playfield of each theme: ground, walls, the score panel, decorations and obstacles.
#include <cmath>
#include <string>

#include "assets.h"
#include "theme_look.h"

namespace ag {

const char* ThemeName(Theme t) { return t == Theme::kGrass ? "grass" : t == Theme::kSnow ? "snow" : "desert"; }

namespace {

constexpr double kTau = 6.28318530717959;

// Ground of the playing area: calm, with a texture that repeats every tile without seams.
Image Ground(Theme t) {
  Image img(20, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      double n = TileNoise(x / 5.0, y / 5.0, 4, 11 + int(t)) - 0.5;
      double grain = Hash01(x, y, 7 + int(t)) - 0.5;
      Color c;
      if (t == Theme::kGrass) {
        c = Shade(Rgb(64, 118, 50), 1 + n * 0.16 + grain * 0.06);
      } else if (t == Theme::kSnow) {
        c = Mix(Rgb(226, 234, 246), Rgb(204, 218, 238), 0.5 + n * 0.9);
        if (grain > 0.485) c = Rgb(255, 255, 255);
      } else {
        double ripple = std::sin(kTau * (x + 2 * y) / 20.0 + n * 1.5);
        c = Shade(Rgb(224, 192, 128), 1 + ripple * 0.035 + grain * 0.05);
      }
      img.At(x, y) = c;
    }
  if (t == Theme::kGrass) {
    // A few short blades break up the green.
    const int blades[][2] = {{3, 4}, {12, 2}, {16, 11}, {7, 14}, {1, 17}, {13, 17}};
    for (auto& b : blades) {
      Put(img, b[0], b[1], Rgb(98, 156, 66));
      Put(img, b[0], b[1] + 1, Rgb(84, 140, 58));
      Put(img, b[0] + 1, b[1] + 2, Rgb(48, 94, 40));
    }
  }
  return img;
}

// Wall of bricks, two courses per tile, each brick bevelled so the wall reads as solid.
Image Bricks(Color stone, Color mortar, int seed, Color moss) {
  Image img(20, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      int course = y / 10, by = y % 10;
      int bx = (x + (course ? 10 : 0)) % 20;
      if (by == 9 || bx == 19) {
        img.At(x, y) = mortar;
        continue;
      }
      double f = 1 + (Hash01(x, y, seed) - 0.5) * 0.12;
      if (by == 0 || bx == 0) f += 0.16;
      if (by == 8 || bx == 18) f -= 0.18;
      Color c = Shade(stone, f);
      if (moss.a && TileNoise(x / 4.0, y / 4.0, 5, seed) > 0.68) c = Shade(moss, f);
      img.At(x, y) = c;
    }
  return img;
}

Image Wall(Theme t) {
  if (t == Theme::kGrass) return Bricks(Rgb(128, 130, 116), Rgb(56, 62, 48), 21, Rgb(88, 136, 58));
  if (t == Theme::kSnow) return Bricks(Rgb(170, 212, 238), Rgb(104, 146, 194), 22, Rgb(240, 248, 255));
  return Bricks(Rgb(204, 146, 86), Rgb(128, 82, 46), 23, Rgb(0, 0, 0, 0));
}

// Draws a character grid over an image: one letter per pixel, '.' leaves the pixel alone.
void Stamp(Image& img, int x0, int y0, const char* const* rows, const char* keys, const Color* colors) {
  for (int r = 0; rows[r]; ++r)
    for (int c = 0; rows[r][c]; ++c)
      for (int k = 0; keys[k]; ++k)
        if (rows[r][c] == keys[k]) Put(img, x0 + c, y0 + r, colors[k]);
}

void Flowers(Image& img) {
  const char* flower[] = {".p.", "pyp", ".p.", nullptr};
  const char* stem[] = {"g", "g", nullptr};
  const Color stem_c[] = {Rgb(40, 92, 34)};
  const struct {
    int x, y;
    Color petal;
  } spots[] = {{3, 3, Rgb(236, 64, 80)}, {12, 5, Rgb(250, 250, 250)}, {7, 12, Rgb(248, 210, 50)}, {15, 13, Rgb(210, 90, 220)}};
  for (auto& s : spots) {
    Stamp(img, s.x + 1, s.y + 3, stem, "g", stem_c);
    const Color cols[] = {s.petal, Rgb(250, 190, 40)};
    Stamp(img, s.x, s.y, flower, "py", cols);
  }
}

void Pebbles(Image& img) {
  const struct {
    double x, y, rx, ry;
  } stones[] = {{7, 8, 4.5, 3.2}, {14, 13, 3.2, 2.4}, {5, 15, 2.2, 1.6}};
  for (auto& s : stones)
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        double dx = (x + 0.5 - s.x) / s.rx, dy = (y + 0.5 - s.y) / s.ry;
        double d = dx * dx + dy * dy;
        if (d > 1) continue;
        double light = 1 - 0.35 * (dx + dy);
        img.At(x, y) = d > 0.7 && dy > 0 ? Rgb(70, 74, 70) : Shade(Rgb(150, 152, 142), std::min(1.25, light));
      }
}

void Pine(Image& img) {
  const char* tree[] = {"......s......", ".....sgs.....", "....sgggs....", "...gggggggD..", ".....sgs.....",
                        "....sgggs....", "...sggggggD..", "..gggggggggD.", "....sgggs....", "...sggggggs..",
                        "..sgggggggggD", ".gggggggggggD", "......tt.....", "......tt.....", nullptr};
  const Color cols[] = {Rgb(252, 252, 255), Rgb(34, 110, 66), Rgb(20, 72, 44), Rgb(112, 70, 36)};
  Stamp(img, 3, 3, tree, "sgDt", cols);
}

void Snowman(Image& img) {
  FillCircle(img, 10, 14, 5.2, Rgb(120, 140, 170));
  FillCircle(img, 10, 14, 4.4, Rgb(252, 252, 255));
  FillCircle(img, 10, 7, 3.8, Rgb(120, 140, 170));
  FillCircle(img, 10, 7, 3.0, Rgb(252, 252, 255));
  FillRect(img, 7, 2, 7, 1, Rgb(30, 30, 36));  // hat brim
  FillRect(img, 8, 0, 5, 2, Rgb(30, 30, 36));
  Put(img, 9, 6, Rgb(20, 20, 20));
  Put(img, 11, 6, Rgb(20, 20, 20));
  Put(img, 12, 7, Rgb(240, 120, 30));  // carrot nose
  Put(img, 13, 7, Rgb(240, 120, 30));
  Put(img, 10, 12, Rgb(40, 40, 40));
  Put(img, 10, 14, Rgb(40, 40, 40));
  for (int i = 0; i < 3; ++i) Put(img, 4 + i, 11 - i, Rgb(110, 70, 40)), Put(img, 15 - i, 11 - i, Rgb(110, 70, 40));
}

void Cactus(Image& img) {
  const char* cactus[] = {".....kk.....", "....kgLk....", "....kgLk....", ".kk.kgLk....", "kgLkkgLk.kk.",
                          "kgLkkgLkkgLk", "kgggggLkkgLk", ".kkkkgLkkgLk", "....kgLggggk", "....kgLkkkk.",
                          "....kgLk....", "....kgLk....", "....kgLk....", "...kkkkkk...", nullptr};
  const Color cols[] = {Rgb(30, 70, 36), Rgb(76, 156, 72), Rgb(132, 200, 110)};
  Stamp(img, 4, 3, cactus, "kgL", cols);
}

void Bones(Image& img) {
  const char* skull[] = {"..kkkk..", ".kwwwwk.", "kwwwwwwk", "kwkwwkwk", "kwkwwkwk", "kwwwwwwk", ".kwkkwk.",
                         ".kwwwwk.", "..kkkk..", nullptr};
  const char* bone[] = {"kk.......kk", "kwkkkkkkkwk", ".kwwwwwwwk.", "kwkkkkkkkwk", "kk.......kk", nullptr};
  const Color cols[] = {Rgb(110, 90, 60), Rgb(246, 240, 220)};
  Stamp(img, 2, 4, skull, "kw", cols);
  Stamp(img, 8, 13, bone, "kw", cols);
}

// The stone of each theme's obstacles: dark, so a block never passes for a pebble or a snowman.
Color ObstacleStone(Theme t) {
  return t == Theme::kGrass ? Rgb(58, 60, 66) : t == Theme::kSnow ? Rgb(40, 58, 96) : Rgb(96, 44, 30);
}

// A solid block of the theme's stone with a bevelled edge, and a touch of the theme on its face.
void StoneBlock(Image& img, Theme t) {
  const Color stone = ObstacleStone(t);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      double f = 1 + (Hash01(x, y, 31 + int(t)) - 0.5) * 0.14;
      if (x == 0 || y == 0 || x == 19 || y == 19) f = 0.3;
      Color c = Shade(stone, f);
      double n = TileNoise(x / 3.0, y / 3.0, 7, 40 + int(t));
      if (t == Theme::kGrass && n > 0.7) c = Shade(Rgb(60, 96, 44), f);        // moss in the cracks
      if (t == Theme::kSnow && y < 5 && n > 0.45) c = Rgb(236, 244, 255);      // snow lying on top
      if (t == Theme::kDesert && n > 0.72) c = Shade(stone, 0.7);              // wind-cut pits
      img.At(x, y) = c;
    }
}

// Black and yellow warning stripes round the rim: the sign that means "keep off" everywhere.
void HazardRim(Image& img) {
  for (int y = 1; y < 19; ++y)
    for (int x = 1; x < 19; ++x)
      if (x < 3 || y < 3 || x > 16 || y > 16) img.At(x, y) = (x + y) % 6 < 3 ? Rgb(250, 204, 36) : Rgb(24, 22, 20);
}

// The four faces of a spike seen from above, lit from the top left, and its rim.
struct SpikeLook {
  Color left, right, top, bottom, rim, tip;
};

const SpikeLook kSteel = {Rgb(200, 206, 218), Rgb(110, 116, 132), Rgb(240, 244, 252), Rgb(76, 82, 98),
                          Rgb(20, 20, 26), Rgb(220, 30, 30)};
// Nails are dark iron with a bright point: four bright spikes side by side read as a dice.
const SpikeLook kNail = {Rgb(150, 156, 170), Rgb(78, 84, 98), Rgb(190, 196, 210), Rgb(56, 60, 74),
                         Rgb(16, 16, 22), Rgb(255, 255, 255)};
const SpikeLook kIce = {Rgb(176, 226, 250), Rgb(70, 140, 196), Rgb(236, 250, 255), Rgb(40, 100, 160),
                        Rgb(10, 26, 60), Rgb(255, 255, 255)};

// A four-sided spike centred on (cx, cy), `size` pixels from its point to each corner.
void Spike(Image& img, double cx, double cy, double size, const SpikeLook& look) {
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = std::fabs(dx) + std::fabs(dy);
      if (d > size) continue;
      Color face = std::fabs(dx) > std::fabs(dy) ? (dx < 0 ? look.left : look.right) : (dy < 0 ? look.top : look.bottom);
      img.At(x, y) = d > size - 0.9 ? look.rim : d < 1.1 ? look.tip : face;
    }
}

// Obstacle: a block of the theme's stone behind warning stripes, bristling with spikes: solid
// and sharp on every theme, and unlike any of its harmless decorations.
Image Obstacle(Theme t) {
  Image img(20, 20);
  StoneBlock(img, t);
  HazardRim(img);
  if (t == Theme::kGrass)  // a bed of iron nails
    for (double cy : {7.0, 13.0})
      for (double cx : {7.0, 13.0}) Spike(img, cx, cy, 4.0, kNail);
  if (t == Theme::kSnow) Spike(img, 10, 10, 6.8, kIce);  // a shard of blue ice
  if (t == Theme::kDesert) Spike(img, 10, 10, 6.8, kSteel);
  return img;
}

Image Decoration(Theme t, int kind) {
  Image img = Ground(t);
  if (t == Theme::kGrass) kind == 1 ? Flowers(img) : Pebbles(img);
  if (t == Theme::kSnow) kind == 1 ? Pine(img) : Snowman(img);
  if (t == Theme::kDesert) kind == 1 ? Cactus(img) : Bones(img);
  return img;
}

}  // namespace

Color PanelPixel(int screen_x, int screen_y) {
  // A dark instrument panel with a faint dot grid; its period divides every place the game
  // draws a digit or icon, so those images can repeat it and sit in the panel without a seam.
  bool dot = screen_x % 5 == 2 && screen_y % 5 == 2;
  return dot ? Rgb(44, 42, 58) : Rgb(30, 28, 40);
}

Image PanelTile() {
  Image img(20, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) img.At(x, y) = PanelPixel(x, y);
  return img;
}

std::vector<NamedImage> MakeThemeImages(Theme t) {
  std::string p = std::string("pixmaps/") + ThemeName(t);
  std::vector<NamedImage> out = {{p + "_bg.png", Ground(t)},           {p + "_border1.png", Wall(t)},
                                 {p + "_border2.png", PanelTile()},     {p + "_fg1.png", Decoration(t, 1)},
                                 {p + "_fg2.png", Decoration(t, 2)},    {p + "_ob.png", Obstacle(t)}};
  const char* countdown[][2] = {{"_ready.png", "READY?"}, {"_3.png", "3"}, {"_2.png", "2"}, {"_1.png", "1"}};
  for (auto& c : countdown) out.push_back({p + c[0], CountdownPicture(t, c[1])});
  return out;
}

}  // namespace ag
