// Text through FreeType with the DejaVu fonts of Debian's fonts-dejavu-core.
#ifndef GV_ASSETGEN_FONT_H
#define GV_ASSETGEN_FONT_H

#include <string>
#include <vector>

#include "image.h"

namespace ag {

enum class Face { kSansBold, kSerifBold };

// Coverage of rendered text, 0 to 1 per pixel, tight around the ink.
struct Mask {
  int w = 0, h = 0;
  std::vector<float> a;
  float At(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? 0.f : a[size_t(y) * w + x]; }
};

// False when FreeType or the font files are missing.
bool FontInit();
Mask RenderText(const std::string& text, int pixel_size, Face face = Face::kSansBold);
// The same mask grown by `radius` pixels, for outlines.
Mask Dilate(const Mask& m, int radius);

// How a line of text is painted: vertical gradient fill, outline and drop shadow.
struct TextStyle {
  int size = 24;
  Face face = Face::kSansBold;
  Color top = Rgb(255, 255, 255), bottom = Rgb(255, 255, 255);
  Color outline = Rgb(0, 0, 0, 0);
  int outline_px = 0;
  Color shadow = Rgb(0, 0, 0, 0);
  int shadow_dx = 0, shadow_dy = 0;
};

// Paints text with its ink centred on (cx, cy); returns the ink width.
int DrawText(Image& img, const std::string& text, double cx, double cy, const TextStyle& style);
// The largest size up to `style.size` whose ink fits into max_w x max_h.
int FitSize(const std::string& text, TextStyle style, int max_w, int max_h);

}  // namespace ag

#endif
