// The snakes and the men: small keyed sprites, transparent wherever the field shows through.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "assets.h"

namespace ag {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kRadius = 7.0;  // half the body's width; the body always meets an edge at pixels 3..16

// The back pattern: a chain of diamonds along the spine, or rings around the body.
enum class Pattern { kDiamonds, kRings };

// One player's colours, from the outline inwards, plus the back pattern and the eyes. The
// players differ in lightness as well as hue (a light lime snake, a dark violet one) and in
// pattern, so they stay apart for players who confuse red and green or blue and yellow.
struct SnakePalette {
  Color outline, dark, mid, light, shine, mark, mark_core, eye;
  Pattern pattern;
};

const SnakePalette kPlayer1 = {Rgb(6, 56, 50), Rgb(40, 160, 140), Rgb(80, 206, 180), Rgb(140, 236, 212),
                               Rgb(204, 252, 238), Rgb(10, 90, 84), Rgb(250, 240, 130), Rgb(255, 120, 40),
                               Pattern::kDiamonds};
const SnakePalette kPlayer2 = {Rgb(22, 4, 30), Rgb(58, 16, 76), Rgb(92, 30, 120), Rgb(122, 52, 156),
                               Rgb(164, 98, 200), Rgb(26, 6, 36), Rgb(206, 170, 228), Rgb(255, 220, 60),
                               Pattern::kRings};

// Where a pixel centre lies on the body: across is -1..1 from one flank to the other,
// along runs 0..20 from one cell edge to the other, and radius is the local half-width.
// Stretch is how many pixels one step along covers there: less on the inside of a bend.
struct BodyPoint {
  bool inside = false;
  double across = 0, along = 0, radius = kRadius, stretch = 1;
};

// Half-width with the swallowed lump in the middle of the cell.
double LumpRadius(double along, bool full) {
  if (!full) return kRadius;
  double t = (along - 10) / 4.2;
  return kRadius + 2.4 * std::exp(-t * t);
}

BodyPoint Straight(double u, double v, bool full) {
  BodyPoint p;
  p.along = u;
  p.radius = LumpRadius(u, full);
  p.across = (v - 10) / p.radius;
  p.inside = std::fabs(p.across) <= 1;
  return p;
}

// A quarter turn around the corner (cx, cy) of the cell, at distance 10 from it.
BodyPoint Corner(double x, double y, double cx, double cy, bool full) {
  BodyPoint p;
  double angle = std::atan2(std::fabs(y - cy), std::fabs(x - cx));
  p.along = angle / (kPi / 2) * 20;
  p.radius = LumpRadius(p.along, full);
  p.across = (std::hypot(x - cx, y - cy) - 10) / p.radius;
  p.stretch = std::hypot(x - cx, y - cy) * (kPi / 2) / 20;
  p.inside = std::fabs(p.across) <= 1;
  return p;
}

// Head looking toward +u: the neck comes in at u = 0, the snout ends near u = 18.
double HeadHalfWidth(double u) {
  if (u <= 9.5) return kRadius + 1.6 * std::clamp((u - 2) / 7.5, 0.0, 1.0);
  double t = (u - 9.5) / 8.6;
  return t >= 1 ? 0 : 8.6 * std::sqrt(1 - t * t);
}

// Tail whose neighbour lies at u = 0, tapering to its tip at u = 18.
double TailHalfWidth(double u) {
  double t = u / 18.5;
  return t >= 1 ? 0 : kRadius * (1 - t * t);
}

// How deep a pixel lies in the back pattern: 0 outside, 1 on its edge, 2 in its core.
// Diamonds sit at 5 and 15 along a cell, one ring in its middle.
int PatternDepth(const BodyPoint& p, Pattern pattern) {
  if (pattern == Pattern::kRings) {
    double from_middle = std::fabs(std::fmod(p.along + 20, 20.0) - 10) * p.stretch;  // in pixels
    return from_middle < 1.6 ? 2 : from_middle < 2.6 ? 1 : 0;
  }
  double depth = std::fabs(std::fmod(p.along + 20, 10.0) - 5) / 4.0 + std::fabs(p.across) / 0.62;
  return depth < 0.55 ? 2 : depth < 1.0 ? 1 : 0;
}

// Colour of a body pixel: rounded shading across the back under the player's pattern.
Color BodyColor(const BodyPoint& p, const SnakePalette& pal, bool full) {
  double edge_px = (1 - std::fabs(p.across)) * p.radius;
  if (edge_px < 1.0) return pal.outline;
  double a = std::fabs(p.across);
  int depth = PatternDepth(p, pal.pattern);
  if (depth == 2) return a > 0.72 ? Shade(pal.mark_core, 0.78) : pal.mark_core;  // rounded too
  if (depth == 1) return pal.mark;
  if (full && p.across < -0.15 && p.across > -0.7 && std::fabs(p.along - 10) < 3.5) return pal.shine;
  if (a > 0.72) return pal.dark;
  if (a > 0.4) return pal.mid;
  return full ? pal.shine : pal.light;
}

// Maps a sprite pixel to the canonical frame in which the piece looks or points toward +u.
void ToCanonical(char facing, double x, double y, double& u, double& v) {
  switch (facing) {
    case 'R': u = x, v = y; break;
    case 'L': u = 20 - x, v = y; break;
    case 'U': u = 20 - y, v = x; break;
    default: u = y, v = x; break;  // 'D'
  }
}

Image BodySprite(const std::string& joint, bool full, const SnakePalette& pal, double scale) {
  int size = int(20 * scale + 0.5);
  Image img(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double px = (x + 0.5) / scale, py = (y + 0.5) / scale;
      BodyPoint p;
      if (joint == "LR") p = Straight(px, py, full);
      else if (joint == "UD") p = Straight(py, px, full);
      else if (joint == "RD-UL") p = Corner(px, py, 20, 0, full);  // top and right edges
      else if (joint == "UR-LD") p = Corner(px, py, 0, 0, full);   // left and top edges
      else if (joint == "LU-DR") p = Corner(px, py, 0, 20, full);  // bottom and left edges
      else p = Corner(px, py, 20, 20, full);                       // right and bottom edges
      if (p.inside) img.At(x, y) = BodyColor(p, pal, full);
    }
  return img;
}

// Eyes with slit pupils, brows, nostrils and a V on the crown, in the canonical frame.
Color HeadDetail(double u, double v, const SnakePalette& pal, bool& hit) {
  hit = true;
  int iu = int(u), iv = int(v);
  bool eye_row = (iv >= 4 && iv <= 5) || (iv >= 14 && iv <= 15);
  if (eye_row && iu == 12) return Rgb(10, 10, 10);  // the slit
  if (eye_row && (iu == 11 || iu == 13)) return pal.eye;
  if ((iv == 3 || iv == 16) && iu >= 10 && iu <= 13) return pal.outline;  // brow ridge
  if ((iv == 8 || iv == 11) && iu == 16) return pal.outline;              // nostrils
  double arm = std::fabs(v - 10) - (11 - u) * 0.7;  // a V whose point looks forward
  if (u > 4 && u < 11.5 && std::fabs(arm) < 0.75) return pal.mark;
  hit = false;
  return Color{};
}

Image HeadSprite(char facing, const SnakePalette& pal, double scale) {
  int size = int(20 * scale + 0.5);
  Image img(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double u, v;
      ToCanonical(facing, (x + 0.5) / scale, (y + 0.5) / scale, u, v);
      int iu = int(u), iv = int(v);
      bool tongue = (iu == 18 && (iv == 9 || iv == 10)) || (iu == 19 && (iv == 8 || iv == 11));
      if (tongue) {
        img.At(x, y) = Rgb(222, 30, 60);
        continue;
      }
      double hw = HeadHalfWidth(u);
      if (std::fabs(v - 10) > hw) continue;
      bool detail;
      Color c = HeadDetail(u, v, pal, detail);
      if (!detail) {
        BodyPoint p;
        p.radius = hw;
        p.across = (v - 10) / hw;
        p.along = u < 2 ? u : 0;  // only the neck carries the back pattern; 0 lies between the marks
        c = BodyColor(p, pal, false);
      }
      img.At(x, y) = c;
    }
  return img;
}

Image TailSprite(char tip, const SnakePalette& pal, double scale) {
  int size = int(20 * scale + 0.5);
  Image img(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double u, v;
      ToCanonical(tip, (x + 0.5) / scale, (y + 0.5) / scale, u, v);
      double hw = TailHalfWidth(u);
      if (hw <= 0.5 || std::fabs(v - 10) > hw) continue;
      BodyPoint p;
      p.radius = std::max(hw, 1.2);
      p.across = (v - 10) / hw;
      p.along = u;
      img.At(x, y) = BodyColor(p, pal, false);
    }
  return img;
}

// A lone head with crossed-out eyes: what is left of a snake that crashed.
Image DeadSprite() {
  Image img(20, 20);
  const Color skin = Rgb(150, 150, 138), dark = Rgb(96, 96, 90), edge = Rgb(40, 40, 40);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      double d = std::hypot(x + 0.5 - 10, (y + 0.5 - 9.5) * 1.1);
      if (d > 8.6) continue;
      img.At(x, y) = d > 7.6 ? edge : (d > 5.8 ? dark : skin);
    }
  for (int i = 0; i < 3; ++i) {  // two crosses for eyes
    for (int ex : {5, 12}) {
      img.At(ex + i, 6 + i) = edge;
      img.At(ex + 2 - i, 6 + i) = edge;
    }
  }
  for (int x = 7; x <= 12; ++x) img.At(x, 13) = edge;  // a flat mouth
  img.At(11, 14) = img.At(11, 15) = Rgb(222, 30, 60);  // the tongue hangs out
  img.At(12, 16) = img.At(10, 16) = Rgb(222, 30, 60);
  return img;
}

const SnakePalette& PaletteOf(int player) { return player == 2 ? kPlayer2 : kPlayer1; }

// The 20 file stems that each player has, in the order the game loads them (dead head aside).
const char* const kSnakeStems[] = {"body-LR",      "body-LR_F",    "head-U",       "head-D",      "head-L",
                                   "head-R",       "body-RD-UL",   "body-RD-UL_F", "body-UR-LD",  "body-UR-LD_F",
                                   "body-LU-DR",   "body-LU-DR_F", "body-DL-RU",   "body-DL-RU_F", "body-UD",
                                   "body-UD_F",    "tail-U",       "tail-D",       "tail-L",      "tail-R"};

// The direction a tail's tip points: away from the neighbour that its name gives.
char TipAwayFrom(char neighbour) {
  switch (neighbour) {
    case 'U': return 'D';
    case 'D': return 'U';
    case 'L': return 'R';
    default: return 'L';
  }
}

}  // namespace

Image SnakePiece(const char* stem, int player, double scale) {
  const SnakePalette& pal = PaletteOf(player);
  std::string s = stem;
  if (s == "dead") return DeadSprite();
  if (s.rfind("head-", 0) == 0) return HeadSprite(s[5], pal, scale);
  if (s.rfind("tail-", 0) == 0) return TailSprite(TipAwayFrom(s[5]), pal, scale);
  bool full = s.size() > 2 && s.compare(s.size() - 2, 2, "_F") == 0;
  std::string joint = s.substr(5, s.size() - 5 - (full ? 2 : 0));
  return BodySprite(joint, full, pal, scale);
}

std::vector<NamedImage> MakeSnakeSprites() {
  std::vector<NamedImage> out;
  for (int player = 1; player <= 2; ++player)
    for (const char* stem : kSnakeStems) {
      std::string suffix = player == 2 ? "2" : "";
      out.push_back({std::string("pixmaps/vypra_") + stem + suffix + ".png", Keyed(SnakePiece(stem, player)), true});
    }
  out.push_back({"pixmaps/vypra_dead.png", Keyed(DeadSprite()), true});
  out.push_back({"pixmaps/blank.png", Keyed(Image(20, 20)), true});
  return out;
}

}  // namespace ag
