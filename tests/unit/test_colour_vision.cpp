// The committed art as players with each kind of colour vision see it: the two snakes apart
// from each other and from every ground, the obstacles apart from the harmless decorations.
// A colour is averaged over the pixels as stored (sRGB), taken to linear RGB, seen through
// the Machado (2009) matrices at severity 1.0 and compared in CIELAB (D65) as Delta E 1976.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "model/snake.h"
#include "support/art.h"
#include "support/sdl_env.h"

namespace {

using Vec3 = std::array<double, 3>;
using Matrix = std::array<Vec3, 3>;

struct Vision {
  const char* name;
  Matrix m;
};

const Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

Vec3 Times(const Matrix& m, const Vec3& v) {
  Vec3 out{};
  for (int i = 0; i < 3; ++i) out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
  return out;
}

double Linear(double channel) {
  double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// CIELAB of a linear-RGB colour as seen with `vision`.
Vec3 Lab(Vec3 rgb, const Vision& vision) {
  rgb = Times(vision.m, rgb);
  for (double& c : rgb) c = std::clamp(c, 0.0, 1.0);
  const Matrix to_xyz = {{{0.4124, 0.3576, 0.1805}, {0.2126, 0.7152, 0.0722}, {0.0193, 0.1192, 0.9505}}};
  const Vec3 white = {0.95047, 1.0, 1.08883};
  Vec3 xyz = Times(to_xyz, rgb), f{};
  for (int i = 0; i < 3; ++i) {
    double t = xyz[i] / white[i];
    f[i] = t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
  }
  return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}

double DeltaE(const Vec3& a, const Vec3& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// The drawn pixels of a picture as stored, 0 to 255 per channel; keyed blue is the field.
std::vector<Vec3> Pixels(const std::string& name) {
  std::vector<Vec3> out;
  SDL_Surface* s = IMG_Load(("pixmaps/" + name + ".png").c_str());
  if (!s) ADD_FAILURE() << name << ": " << IMG_GetError();
  for (int y = 0; s && y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      Uint32 c = GV_Test_Surface_Pixel(s, x, y);
      if (c != 0x0000ff) out.push_back({double(c >> 16), double((c >> 8) & 0xff), double(c & 0xff)});
    }
  SDL_FreeSurface(s);
  return out;
}

Vec3 ToLinear(const Vec3& stored) { return {Linear(stored[0]), Linear(stored[1]), Linear(stored[2])}; }

// Mean colour of the drawn pixels of the pictures, in linear RGB.
Vec3 MeanColour(const std::vector<std::string>& names) {
  Vec3 sum{};
  size_t n = 0;
  for (const std::string& name : names)
    for (const Vec3& p : Pixels(name)) {
      for (int i = 0; i < 3; ++i) sum[i] += p[i];
      ++n;
    }
  for (double& v : sum) v /= double(std::max<size_t>(n, 1));
  return ToLinear(sum);
}

// Every body piece of a player, straight, bent and swollen: what most of a long snake shows.
Vec3 BodyColour(int player) {
  std::vector<std::string> names;
  for (int sprite = 0; sprite < Snake_Sprite_Count; ++sprite) {
    std::string name = GV_Test_Snake_Sprite(player, sprite);
    if (name.rfind("vypra_body", 0) == 0) names.push_back(name);
  }
  EXPECT_EQ(names.size(), 12u);
  return MeanColour(names);
}

const char* const kThemes[] = {"grass", "snow", "desert"};

class ColourVision : public ::testing::Test {
 protected:
  void SetUp() override { GV_Test_Open_Screen(); }
};

TEST_F(ColourVision, ThePlayersDifferInColourAndLightnessForEveryVision) {
  const Vec3 one = BodyColour(1), two = BodyColour(2);
  for (const Vision& v : kVisions) {
    SCOPED_TRACE(v.name);
    const Vec3 a = Lab(one, v), b = Lab(two, v);
    EXPECT_GE(DeltaE(a, b), 30);
    EXPECT_GE(std::fabs(a[0] - b[0]), 15) << "lightness";
  }
}

TEST_F(ColourVision, EverySnakeStandsOutFromEveryGround) {
  for (const char* theme : kThemes) {
    const Vec3 ground = MeanColour({std::string(theme) + "_bg"});
    for (int player : {1, 2})
      for (const Vision& v : kVisions)
        EXPECT_GE(DeltaE(Lab(BodyColour(player), v), Lab(ground, v)), 20)
            << theme << ", player " << player << ", " << v.name;
  }
}

// Share of a picture's pixels that a player with `vision` sees at least Delta E 20 away from
// the colour `from`: how much of its cell a picture covers with something else than ground.
double ShareApart(const std::string& name, const Vec3& from, const Vision& vision) {
  const std::vector<Vec3> pixels = Pixels(name);
  int apart = 0;
  for (const Vec3& p : pixels) apart += DeltaE(Lab(ToLinear(p), vision), from) >= 20;
  return double(apart) / double(std::max<size_t>(pixels.size(), 1));
}

// An obstacle is a block that fills its cell with what is plainly not ground; a flower, a
// pebble or a snowman is a small thing on the ground. Both hold for every vision.
TEST_F(ColourVision, ObstaclesFillTheirCellWhereDecorationsLeaveGround) {
  for (const char* theme : kThemes) {
    const std::string t = theme;
    const Vec3 ground = MeanColour({t + "_bg"});
    for (const Vision& v : kVisions) {
      SCOPED_TRACE(t + ", " + v.name);
      const Vec3 seen = Lab(ground, v);
      EXPECT_GE(ShareApart(t + "_ob", seen, v), 0.8);
      for (const char* decoration : {"_fg1", "_fg2"})
        EXPECT_LE(ShareApart(t + decoration, seen, v), 0.4) << decoration;
    }
  }
}

}  // namespace
