/*
 * Composites shapes and pictures into RGBA pixel buffers and supplies repeatable noise for
 * textures. The fills and Blit hand each pixel to Blend, which skips those outside the image, so
 * shapes may overhang an edge. Colours are stored unmultiplied by alpha, and Keyed and Flatten
 * return copies in which partial alpha is gone.
 */
#include "image.h"

#include <algorithm>
#include <cmath>

namespace ag {

static uint8_t Clamp8(double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 255.0))); }

Color Mix(Color a, Color b, double t) {
  return Color{Clamp8(a.r + (b.r - a.r) * t), Clamp8(a.g + (b.g - a.g) * t), Clamp8(a.b + (b.b - a.b) * t),
               Clamp8(a.a + (b.a - a.a) * t)};
}

Color Shade(Color c, double factor) { return Color{Clamp8(c.r * factor), Clamp8(c.g * factor), Clamp8(c.b * factor), c.a}; }

void Blend(Image& img, int x, int y, Color c, double coverage) {
  if (!img.Inside(x, y) || coverage <= 0) return;
  double a = std::min(1.0, coverage) * c.a / 255.0;
  Color& d = img.At(x, y);
  double da = d.a / 255.0;
  double out = a + da * (1 - a);
  // Both pixels fully transparent: leaving here avoids dividing by zero below.
  if (out <= 0) return;
  // Dividing by the combined alpha keeps colours unmultiplied: opaque white at coverage 0.5 over
  // an empty pixel stays 255 white with alpha 128.
  auto ch = [&](uint8_t s, uint8_t t) { return Clamp8((s * a + t * da * (1 - a)) / out); };
  d = Color{ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), Clamp8(out * 255)};
}

void Put(Image& img, int x, int y, Color c) {
  if (img.Inside(x, y)) img.At(x, y) = c;
}

void FillRect(Image& img, int x, int y, int w, int h, Color c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Blend(img, i, j, c);
}

void FillRoundRect(Image& img, int x, int y, int w, int h, double radius, Color c) {
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) {
      // Distance outside the rounded shape, sampled at the pixel centre.
      double px = i + 0.5, py = j + 0.5;
      // The nearest point of the inner rectangle. The radius must not exceed half of w or h, or
      // the clamp bounds would cross.
      double cx = std::clamp(px, x + radius, x + w - radius);
      double cy = std::clamp(py, y + radius, y + h - radius);
      double d = std::hypot(px - cx, py - cy) - radius;
      Blend(img, i, j, c, std::clamp(0.5 - d, 0.0, 1.0));
    }
  }
}

void FillCircle(Image& img, double cx, double cy, double r, Color c) {
  for (int j = int(cy - r - 1); j <= int(cy + r + 1); ++j)
    for (int i = int(cx - r - 1); i <= int(cx + r + 1); ++i) {
      double d = std::hypot(i + 0.5 - cx, j + 0.5 - cy) - r;
      // A pixel centre on the rim gets half coverage, and one half a pixel further in gets all of
      // it.
      Blend(img, i, j, c, std::clamp(0.5 - d, 0.0, 1.0));
    }
}

void Blit(Image& dst, const Image& src, int x, int y) {
  for (int j = 0; j < src.h; ++j)
    for (int i = 0; i < src.w; ++i) Blend(dst, x + i, y + j, src.At(i, j));
}

Image Scale(const Image& src, int factor) {
  Image out(src.w * factor, src.h * factor);
  for (int j = 0; j < out.h; ++j)
    for (int i = 0; i < out.w; ++i) out.At(i, j) = src.At(i / factor, j / factor);
  return out;
}

// Even alpha 1 becomes opaque here, and a drawn (0, 0, 255) turns into (0, 8, 255) to stay
// distinct from the key.
Image Keyed(const Image& src) {
  Image out = src;
  for (Color& c : out.px) {
    if (c.a == 0) {
      c = kKeyBlue;
    } else {
      c.a = 255;
      // Keep drawn pixels away from every colour that a 16-bit screen would merge with the key.
      if (c.r < 8 && c.g < 4 && c.b >= 248) c.g = 8;
    }
  }
  return out;
}

Image Flatten(const Image& src, Color under) {
  Image out(src.w, src.h, under);
  Blit(out, src, 0, 0);
  for (Color& c : out.px) c.a = 255;
  return out;
}

double Hash01(int x, int y, int seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // Dividing 24 bits by 2^24 keeps the result below 1.
  return (h & 0xFFFFFF) / double(1 << 24);
}

// The period counts lattice cells, in the units of x and y: a caller passing x / 16.0 with period
// 50 repeats after 800 pixels.
double TileNoise(double x, double y, int period, int seed) {
  // C++ remainders keep the sign, so the second step maps -1 to 49 for period 50.
  auto wrap = [period](int v) { return ((v % period) + period) % period; };
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  double fx = x - x0, fy = y - y0;
  // Smoothstep flattens the slope at lattice points, hiding the cell borders.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  double a = Hash01(wrap(x0), wrap(y0), seed), b = Hash01(wrap(x0 + 1), wrap(y0), seed);
  double c = Hash01(wrap(x0), wrap(y0 + 1), seed), d = Hash01(wrap(x0 + 1), wrap(y0 + 1), seed);
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// A zero state would stay zero forever; the constructor's + 1 starts seed 0 at 1.
uint32_t Rng::Next() {
  // xorshift32: tiny, fixed and the same everywhere.
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

}  // namespace ag
