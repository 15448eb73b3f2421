// The main menu: a title picture over a dark panel that holds the rows the game draws on it.
#include <cmath>
#include <string>

#include "assets.h"
#include "font.h"

namespace ag {

namespace {

constexpr int kLabelW = 240, kRowH = 40;                   // row labels at x 140, values at x 400
constexpr int kLabelInkX = 26;                             // where a label's letters start, past the marker
constexpr int kPanelX = 30, kPanelY = 238, kPanelW = 740;  // the flat area the rows sit on
const Color kPanel = Rgb(22, 36, 32);                      // fill of that area and of every row image
const Color kPanelEdge = Rgb(120, 170, 80);
const Color kText = Rgb(196, 222, 196);
const Color kHiText = Rgb(255, 226, 90);
const Color kHiBar = Rgb(54, 100, 52);

TextStyle RowStyle(bool highlighted) {
  TextStyle s;
  s.size = 26;
  s.top = highlighted ? Rgb(255, 246, 180) : kText;
  s.bottom = highlighted ? kHiText : Shade(kText, 0.85);
  s.outline = Rgb(6, 14, 10);
  s.outline_px = highlighted ? 2 : 0;
  return s;
}

// The labels of the rows with a value share one size and start at one x, so they read as a
// column beside the column of values; start, exit and high score stand centred on their own.
enum class Align { kCentre, kLabel };

// A row's word on the panel colour; the highlighted form sits on a bright bar with a marker.
Image RowImage(int w, int h, const std::string& text, bool highlighted, Align align = Align::kCentre) {
  Image img(w, h, kPanel);
  if (highlighted) {
    FillRoundRect(img, 0, 2, w, h - 4, 8, Rgb(140, 200, 90));
    FillRoundRect(img, 2, 4, w - 4, h - 8, 6, kHiBar);
    for (int i = 0; i < 7; ++i) FillRect(img, 8 + i, h / 2 - 6 + i, 1, 13 - 2 * i, kHiText);  // marker
  }
  TextStyle s = RowStyle(highlighted);
  if (align == Align::kCentre) {
    s.size = FitSize(text, s, w - 40, h - 10);
    DrawText(img, text, w / 2.0, h / 2.0, s);
  } else {
    s.size = FitSize("DIFFICULTY", RowStyle(true), kLabelW - kLabelInkX - 12, h - 10);  // the longest label
    DrawText(img, text, kLabelInkX + RenderText(text, s.size).w / 2.0, h / 2.0, s);
  }
  return img;
}

// A value, sized to its words: the game draws it at x 400, so it reads from the left.
Image ValueImage(const std::string& text, int h) {
  TextStyle s = RowStyle(false);
  s.top = Rgb(255, 255, 255);
  s.bottom = Rgb(176, 226, 255);
  int width = std::min(340, int(RenderText(text, s.size).w) + 8);
  s.size = FitSize(text, s, width - 8, h - 6);
  int ink = RenderText(text, s.size).w;
  Image img(width, h, kPanel);
  DrawText(img, text, 4 + ink / 2.0, h / 2.0, s);  // every value's letters start 4 pixels in
  return img;
}

Image MenuDigit(int d) {
  Image img(30, kRowH, kPanel);
  TextStyle s = RowStyle(false);
  s.size = 30;
  s.top = Rgb(255, 255, 255);
  s.bottom = Rgb(176, 226, 255);
  DrawText(img, std::to_string(d), 15, kRowH / 2.0, s);
  return img;
}

// Night sky over a jungle floor: dark so the title and the snake glow on it.
void Backdrop(Image& img) {
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      double n = TileNoise(x / 16.0, y / 16.0, 50, 3);
      Color c = Mix(Rgb(10, 30, 34), Rgb(20, 58, 40), double(y) / img.h);
      // Faint overlapping scales across the whole backdrop.
      double sx = std::fmod(x + (int(y / 12) % 2) * 12, 24.0) - 12, sy = std::fmod(double(y), 12.0);
      if (std::hypot(sx, sy) < 12 && std::hypot(sx, sy) > 10.5) c = Shade(c, 1.25);
      img.At(x, y) = Shade(c, 0.9 + n * 0.2);
    }
}

// Under the name player 1's snake winds toward a fleeing man and player 2's cuts him off,
// drawn from the game's own pieces: the menu introduces both players' colours and patterns.
void TitleSnakes(Image& img) {
  const struct {
    int player, col, row;
    const char* stem;
  } pieces[] = {{1, 0, 1, "tail-R"},     {1, 1, 1, "body-LR"},    {1, 2, 1, "body-LR_F"}, {1, 3, 1, "body-UR-LD"},
                {1, 3, 0, "body-DL-RU"}, {1, 4, 0, "body-LR"},    {1, 5, 0, "body-LR"},   {1, 6, 0, "body-LU-DR"},
                {1, 6, 1, "body-RD-UL"}, {1, 7, 1, "body-LR"},    {1, 8, 1, "head-R"},    {2, 11, 1, "head-L"},
                {2, 12, 1, "body-LR"},   {2, 13, 1, "body-UR-LD"}, {2, 13, 0, "body-DL-RU"}, {2, 14, 0, "body-LR_F"},
                {2, 15, 0, "body-LR"},   {2, 16, 0, "tail-L"}};
  const int x0 = 50, y0 = 150, cell = 40;
  for (auto& p : pieces) Blit(img, SnakePiece(p.stem, p.player, 2.0), x0 + p.col * cell, y0 + p.row * cell);
  std::vector<NamedImage> men = MakeMen();
  Image man = Scale(men[3].image, 2);
  for (Color& c : man.px)
    if (c.r == 0 && c.g == 0 && c.b == 255) c.a = 0;
  Blit(img, man, x0 + 10 * cell, y0 + cell);
}

void Title(Image& img) {
  TextStyle s;
  s.face = Face::kSerifBold;
  s.size = 92;
  s.top = Rgb(214, 255, 236);  // player 1's aqua, as the snake under it
  s.bottom = Rgb(36, 168, 140);
  s.outline = Rgb(4, 22, 18);
  s.outline_px = 5;
  s.shadow = Rgb(0, 0, 0, 160);
  s.shadow_dx = 6;
  s.shadow_dy = 6;
  DrawText(img, "Grimsy Vypra", 400, 82, s);
}

Image Background() {
  Image img(800, 600);
  Backdrop(img);
  Title(img);
  TitleSnakes(img);
  FillRoundRect(img, kPanelX - 4, kPanelY - 4, kPanelW + 8, 600 - kPanelY + 2, 14, kPanelEdge);
  FillRoundRect(img, kPanelX, kPanelY, kPanelW, 600 - kPanelY - 4, 10, kPanel);
  for (Color& c : img.px) c.a = 255;
  return img;
}

}  // namespace

std::vector<NamedImage> MakeMenuImages() {
  std::vector<NamedImage> out = {{"pixmaps/menu.png", Background()}};
  const struct {
    const char* name;
    const char* text;
    int w;
    Align align;
  } rows[] = {{"difficulty", "DIFFICULTY", kLabelW, Align::kLabel},
              {"players", "MODE", kLabelW, Align::kLabel},
              {"music", "MUSIC", kLabelW, Align::kLabel},
              {"start", "START GAME", 400, Align::kCentre},
              {"exit", "EXIT", 130, Align::kCentre}};
  for (auto& r : rows) {
    std::string base = std::string("pixmaps/menu_") + r.name;
    out.push_back({base + ".png", RowImage(r.w, kRowH, r.text, false, r.align)});
    out.push_back({base + "_alt.png", RowImage(r.w, kRowH, r.text, true, r.align)});
  }
  out.push_back({"pixmaps/menu_high.png", RowImage(260, kRowH, "HIGH SCORE", false)});
  for (int d = 0; d < 10; ++d) out.push_back({"pixmaps/menu_" + std::to_string(d) + ".png", MenuDigit(d)});
  const char* values[][2] = {{"adventure", "ADVENTURE"},
                             {"longest", "LONGEST"},
                             {"head_to_head", "HEAD TO HEAD"},
                             {"instant_head_to_head", "INSTANT HEAD TO HEAD"},
                             {"versus_computer", "VS COMPUTER"},
                             {"instant_versus_computer", "INSTANT VS COMPUTER"}};
  for (auto& v : values) out.push_back({std::string("pixmaps/menu_") + v[0] + ".png", ValueImage(v[1], kRowH)});
  // The music row's values sit 5 pixels lower than its label, so they are 5 pixels shorter.
  const char* tracks[][2] = {{"music_menu", "MENU"}, {"music_grass", "GRASS"}, {"music_snow", "SNOW"},
                             {"music_desert", "DESERT"}, {"off", "OFF"}};
  for (auto& t : tracks) out.push_back({std::string("pixmaps/menu_") + t[0] + ".png", ValueImage(t[1], kRowH - 10)});
  return out;
}

std::vector<NamedImage> MakeAllImages() {
  std::vector<NamedImage> all = MakeSnakeSprites();
  auto add = [&all](std::vector<NamedImage> more) {
    for (auto& m : more) all.push_back(std::move(m));
  };
  add(MakeMen());
  for (Theme t : kThemes) add(MakeThemeImages(t));
  add(MakeHudImages());
  add(MakeMenuImages());
  return all;
}

}  // namespace ag
