/*
 * Turns text into coverage masks with FreeType and paints them onto images with an optional
 * outline and shadow. FontInit has to succeed before any text is rendered or measured, because
 * RenderText takes its face straight from the shared table. DrawText renders a mask, widens it for
 * the outline and blends the layers from back to front. FitSize measures with the same renderer,
 * so its answer matches what DrawText paints.
 */
#include "font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace ag {

namespace {
FT_Library library = nullptr;  // FreeType, opened once by FontInit
FT_Face faces[2] = {nullptr, nullptr};  // the two fonts, in the order of Face

const char* const kFontFiles[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                   "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"};
}  // namespace

bool FontInit() {
  if (library) return true;
  if (FT_Init_FreeType(&library)) return false;
  for (int i = 0; i < 2; ++i)
    if (FT_New_Face(library, kFontFiles[i], 0, &faces[i])) return false;
  return true;
}

// Returns a mask cropped to the ink, so its size depends on the letters used and carries no
// baseline or side bearings. The text is read byte by byte, each byte being one character code.
Mask RenderText(const std::string& text, int pixel_size, Face which) {
  FT_Face face = faces[int(which)];
  FT_Set_Pixel_Sizes(face, 0, pixel_size);
  // Lay the glyphs onto a generous canvas, then crop it to the ink.
  int pad = pixel_size * 2;
  Mask canvas;
  // Three characters at size 10 give a pad of 20 and a canvas 100 wide and 30 high, with the
  // baseline at 20.
  canvas.w = int(text.size()) * pixel_size * 2 + pad * 2;
  canvas.h = pixel_size * 3;
  canvas.a.assign(size_t(canvas.w) * canvas.h, 0.f);
  int pen = pad, baseline = pixel_size * 2;
  FT_UInt previous = 0;
  for (unsigned char ch : text) {
    FT_UInt index = FT_Get_Char_Index(face, ch);
    if (previous && index) {
      FT_Vector kern;
      FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kern);
      // FreeType counts in 64ths of a pixel here, so the shift keeps whole pixels: an advance of
      // 640 moves the pen by 10.
      pen += int(kern.x >> 6);
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER)) continue;
    FT_GlyphSlot g = face->glyph;
    for (unsigned row = 0; row < g->bitmap.rows; ++row)
      for (unsigned col = 0; col < g->bitmap.width; ++col) {
        int x = pen + g->bitmap_left + int(col), y = baseline - g->bitmap_top + int(row);
        if (x < 0 || y < 0 || x >= canvas.w || y >= canvas.h) continue;
        float v = g->bitmap.buffer[row * g->bitmap.pitch + col] / 255.f;
        float& dst = canvas.a[size_t(y) * canvas.w + x];
        // Where neighbouring glyphs overlap, the stronger coverage wins, which keeps values from
        // exceeding 1.
        dst = std::max(dst, v);
      }
    pen += int(g->advance.x >> 6);
    previous = index;
  }
  int x0 = canvas.w, y0 = canvas.h, x1 = -1, y1 = -1;
  for (int y = 0; y < canvas.h; ++y)
    for (int x = 0; x < canvas.w; ++x)
      if (canvas.At(x, y) > 0) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  Mask out;
  // Text without ink, such as only spaces, never moves x1 from -1.
  if (x1 < 0) return out;
  out.w = x1 - x0 + 1;
  out.h = y1 - y0 + 1;
  out.a.resize(size_t(out.w) * out.h);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) out.a[size_t(y) * out.w + x] = canvas.At(x + x0, y + y0);
  return out;
}

Mask Dilate(const Mask& m, int radius) {
  Mask out;
  out.w = m.w + radius * 2;
  out.h = m.h + radius * 2;
  out.a.assign(size_t(out.w) * out.h, 0.f);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) {
      float best = 0;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
          // A round pen: the edge of the disc gives partial coverage.
          double w = std::clamp(radius + 0.5 - std::hypot(dx, dy), 0.0, 1.0);
          // With radius 2, an offset of (1, 0) weighs 1, (2, 0) weighs 0.5 and (2, 2) weighs 0.
          // Near the border At is asked for cells outside m, so it must accept them.
          best = std::max(best, float(w * m.At(x - radius + dx, y - radius + dy)));
        }
      out.a[size_t(y) * out.w + x] = best;
    }
  return out;
}

static void PaintMask(Image& img, const Mask& m, int x0, int y0, Color top, Color bottom) {
  for (int y = 0; y < m.h; ++y) {
    Color c = Mix(top, bottom, m.h > 1 ? double(y) / (m.h - 1) : 0);
    for (int x = 0; x < m.w; ++x) Blend(img, x0 + x, y0 + y, c, m.At(x, y));
  }
}

// Centres the ink on (cx, cy) and returns its width without outline or shadow.
int DrawText(Image& img, const std::string& text, double cx, double cy, const TextStyle& s) {
  Mask m = RenderText(text, s.size, s.face);
  int x0 = int(std::lround(cx - m.w / 2.0)), y0 = int(std::lround(cy - m.h / 2.0));
  Mask outer = s.outline_px > 0 ? Dilate(m, s.outline_px) : m;
  int ox = x0 - s.outline_px, oy = y0 - s.outline_px;
  if (s.shadow.a > 0) PaintMask(img, outer, ox + s.shadow_dx, oy + s.shadow_dy, s.shadow, s.shadow);
  if (s.outline_px > 0) PaintMask(img, outer, ox, oy, s.outline, s.outline);
  PaintMask(img, m, x0, y0, s.top, s.bottom);
  return m.w;
}

int FitSize(const std::string& text, TextStyle style, int max_w, int max_h) {
  // An outline of 2 with a shadow offset of (1, 3) reserves 4 + 3 = 7 pixels on both axes.
  int extra = style.outline_px * 2 + std::max(std::abs(style.shadow_dx), std::abs(style.shadow_dy));
  for (int size = style.size; size > 6; --size) {
    Mask m = RenderText(text, size, style.face);
    if (m.w + extra <= max_w && m.h + extra <= max_h) return size;
  }
  // Size 6 is the floor and is returned unmeasured, so the text may still exceed the limits.
  return 6;
}

}  // namespace ag
