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

// Obstacle: a bevelled block of the theme's rock with a steel spike on top: solid and sharp.
Image Obstacle(Theme t) {
  Color rock = t == Theme::kGrass ? Rgb(74, 70, 82) : t == Theme::kSnow ? Rgb(54, 92, 150) : Rgb(138, 64, 40);
  Image img(20, 20, rock);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      double f = 1 + (Hash01(x, y, 31) - 0.5) * 0.1;
      if (x < 2 || y < 2) f = 1.45;
      if (x > 17 || y > 17) f = 0.55;
      if (x == 0 || y == 0 || x == 19 || y == 19) f = 0.35;
      img.At(x, y) = Shade(rock, f);
    }
  // Seen from above, a four-sided spike shows four faces lit differently.
  for (int y = 3; y <= 16; ++y)
    for (int x = 3; x <= 16; ++x) {
      double dx = x + 0.5 - 10, dy = y + 0.5 - 10;
      if (std::fabs(dx) + std::fabs(dy) > 8.2) continue;
      Color face = std::fabs(dx) > std::fabs(dy) ? (dx < 0 ? Rgb(196, 202, 214) : Rgb(104, 110, 126))
                                                 : (dy < 0 ? Rgb(236, 240, 248) : Rgb(74, 80, 96));
      if (std::fabs(std::fabs(dx) + std::fabs(dy) - 8.2) < 1.0) face = Rgb(30, 30, 38);
      img.At(x, y) = face;
    }
  img.At(9, 9) = img.At(10, 10) = img.At(9, 10) = img.At(10, 9) = Rgb(232, 40, 40);  // a bloody tip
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
