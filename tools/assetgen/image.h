// Plain RGBA images and the drawing helpers that every picture of the game is built from.
#ifndef GV_ASSETGEN_IMAGE_H
#define GV_ASSETGEN_IMAGE_H

#include <cstdint>
#include <string>
#include <vector>

namespace ag {

struct Color {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

constexpr Color Rgb(int r, int g, int b, int a = 255) {
  return Color{uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)};
}

// The colour key of the game's keyed sprites; written wherever a keyed image is transparent.
constexpr Color kKeyBlue = Rgb(0, 0, 255);

struct Image {
  int w = 0, h = 0;
  std::vector<Color> px;

  Image() = default;
  Image(int width, int height, Color fill = Rgb(0, 0, 0, 0)) : w(width), h(height), px(size_t(width) * height, fill) {}
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  Color& At(int x, int y) { return px[size_t(y) * w + x]; }
  const Color& At(int x, int y) const { return px[size_t(y) * w + x]; }
};

// One file of the game: its path under the output folder and whether the game keys it.
struct NamedImage {
  std::string path;
  Image image;
  bool keyed = false;
};

Color Mix(Color a, Color b, double t);
Color Shade(Color c, double factor);
// Alpha-blends `c` (with its own alpha times `coverage`) onto the pixel.
void Blend(Image& img, int x, int y, Color c, double coverage = 1.0);
void Put(Image& img, int x, int y, Color c);
void FillRect(Image& img, int x, int y, int w, int h, Color c);
// A filled rectangle with rounded corners, anti-aliased at the corners.
void FillRoundRect(Image& img, int x, int y, int w, int h, double radius, Color c);
void FillCircle(Image& img, double cx, double cy, double r, Color c);
// Draws `src` over `dst` at (x, y), honouring the source alpha.
void Blit(Image& dst, const Image& src, int x, int y);
Image Scale(const Image& src, int factor);
// A copy whose fully transparent pixels are pure blue and whose other pixels are opaque.
Image Keyed(const Image& src);
// A copy laid over a solid colour, fully opaque.
Image Flatten(const Image& src, Color under);

// Deterministic value noise in [0, 1): the same arguments give the same value on every run.
double Hash01(int x, int y, int seed);
// Smooth value noise that repeats every `period` pixels in both directions.
double TileNoise(double x, double y, int period, int seed);

// A small fixed pseudo-random generator, so every run draws the same picture.
class Rng {
 public:
  explicit Rng(uint32_t seed) : state(seed * 2654435761u + 1) {}
  uint32_t Next();
  double Unit() { return (Next() >> 8) / double(1 << 24); }
  int Below(int n) { return int(Next() % uint32_t(n)); }

 private:
  uint32_t state;
};

}  // namespace ag

#endif
