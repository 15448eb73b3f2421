// Pictures drawn over play: score digits, lives, the bubble, countdowns, banners and the icon.
#include <string>
#include <utility>

#include "assets.h"
#include "font.h"
#include "theme_look.h"

namespace ag {

namespace {

// Where the game draws the panel pictures; their backgrounds repeat the panel from there.
constexpr int kPanelY = 546;
constexpr int kPanelX = 60;

// The look of the banners that are not tied to a theme.
const ThemeLook kBannerLook = {Rgb(236, 196, 84), Rgb(64, 42, 12),    Rgb(48, 42, 74),   Rgb(20, 18, 36),
                               Rgb(255, 250, 220), Rgb(255, 196, 64), Rgb(24, 14, 4)};

Image PanelBackground(int w, int h) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.At(x, y) = PanelPixel(kPanelX + x, kPanelY + y);
  return img;
}

// The mark of a demo game, drawn at x 350 between the two players' scores on the panel.
Image DemoMark() {
  Image img(100, 34);
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) img.At(x, y) = PanelPixel(350 + x, kPanelY + y);
  TextStyle s;
  s.size = 26;
  s.top = Rgb(160, 255, 170);
  s.bottom = Rgb(40, 190, 90);
  s.outline = Rgb(8, 6, 14);
  s.outline_px = 1;
  DrawText(img, "DEMO", 50, 17, s);
  return img;
}

Image ScoreDigit(int d) {
  Image img = PanelBackground(30, 34);
  TextStyle s;
  s.size = 32;
  s.top = Rgb(255, 236, 140);
  s.bottom = Rgb(244, 150, 30);
  s.outline = Rgb(8, 6, 14);
  s.outline_px = 1;
  DrawText(img, std::to_string(d), 15, 17, s);
  return img;
}

// The sprite's shape in one colour, grown by a pixel: a rim that lifts a dark head off the panel.
Image Rim(const Image& sprite, Color c) {
  Image rim(sprite.w, sprite.h);
  for (int y = 0; y < sprite.h; ++y)
    for (int x = 0; x < sprite.w; ++x)
      for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        if (sprite.Inside(x + dx, y + dy) && sprite.At(x + dx, y + dy).a) rim.At(x, y) = c;
  return rim;
}

Image LivesIcon(int player) {
  Image img = PanelBackground(40, 34);
  Image head = SnakePiece("head-R", player, 1.7);
  Blit(img, Rim(head, Rgb(150, 146, 170)), 3, 0);
  Blit(img, head, 3, 0);
  return img;
}

// The speech bubble beside an eaten man: a comic-strip sign with a bold border.
Image Ouch() {
  Image img(40, 20, Rgb(120, 20, 16));
  FillRect(img, 1, 1, 38, 18, Rgb(255, 238, 96));
  FillRect(img, 2, 2, 36, 1, Rgb(255, 252, 200));
  TextStyle s;
  s.size = FitSize("OUCH!", s, 36, 15);
  s.top = Rgb(236, 40, 30);
  s.bottom = Rgb(170, 16, 16);
  DrawText(img, "OUCH!", 20, 10, s);
  return img;
}

// A banner with a headline and one line of help under it.
Image Banner(int w, int h, const std::string& title, const std::string& help, const ThemeLook& look) {
  Image img = FramedPanel(w, h, look);
  TextStyle t;
  t.size = 60;
  t.top = look.text_top;
  t.bottom = look.text_bottom;
  t.outline = look.text_outline;
  t.outline_px = 3;
  t.shadow = Rgb(0, 0, 0, 140);
  t.shadow_dx = t.shadow_dy = 3;
  t.size = FitSize(title, t, w - 40, h / 2);
  DrawText(img, title, w / 2.0, h * 0.40, t);
  TextStyle hs;
  hs.size = FitSize(help, hs, w - 40, 22);
  hs.top = hs.bottom = Rgb(226, 226, 236);
  DrawText(img, help, w / 2.0, h * 0.78, hs);
  return img;
}

// The won-game picture is keyed: a rounded panel, so the field shows at its corners.
Image Congratulations() {
  Image img(384, 200);
  FillRoundRect(img, 0, 0, 384, 200, 24, kBannerLook.text_outline);
  FillRoundRect(img, 3, 3, 378, 194, 21, kBannerLook.frame_light);
  FillRoundRect(img, 8, 8, 368, 184, 17, kBannerLook.fill_top);
  TextStyle t;
  t.size = 40;
  t.top = Rgb(255, 255, 230);
  t.bottom = Rgb(255, 186, 40);
  t.outline = kBannerLook.text_outline;
  t.outline_px = 2;
  t.size = FitSize("CONGRATULATIONS!", t, 340, 60);
  DrawText(img, "CONGRATULATIONS!", 192, 56, t);
  TextStyle s;
  s.size = 22;
  s.top = s.bottom = Rgb(236, 240, 255);
  DrawText(img, "You reached 1337 points", 192, 112, s);
  s.size = 17;
  s.top = s.bottom = Rgb(190, 196, 220);
  DrawText(img, "press Esc to leave", 192, 160, s);
  return Keyed(img);
}

// The icon: the player's snake head on a dark tile. The 32 px one is the window icon; the
// larger ones are the same drawing sampled finer for desktop menus, so they stay sharp.
Image Icon(int size) {
  int edge = size / 32;
  Image img(size, size, Rgb(18, 40, 30));
  FillRect(img, edge, edge, size - 2 * edge, size - 2 * edge, Rgb(28, 64, 44));
  Blit(img, SnakePiece("head-R", 1, 1.5 * size / 32), edge, edge);
  return img;
}

}  // namespace

ThemeLook LookOf(Theme t) {
  if (t == Theme::kGrass)
    return {Rgb(222, 186, 104), Rgb(70, 46, 20), Rgb(62, 128, 50), Rgb(24, 66, 26), Rgb(255, 252, 210),
            Rgb(250, 206, 60), Rgb(28, 22, 8)};
  if (t == Theme::kSnow)
    return {Rgb(234, 246, 255), Rgb(54, 86, 140), Rgb(128, 178, 226), Rgb(46, 86, 160), Rgb(255, 255, 255),
            Rgb(186, 232, 255), Rgb(16, 34, 78)};
  return {Rgb(248, 212, 140), Rgb(108, 58, 22), Rgb(214, 132, 56), Rgb(132, 58, 28), Rgb(255, 244, 210),
          Rgb(255, 190, 80), Rgb(60, 22, 6)};
}

Image FramedPanel(int w, int h, const ThemeLook& look) {
  Image img(w, h, look.frame_dark);
  FillRect(img, 2, 2, w - 4, h - 4, look.frame_light);
  FillRect(img, 5, 5, w - 10, h - 10, look.frame_dark);
  for (int y = 6; y < h - 6; ++y) FillRect(img, 6, y, w - 12, 1, Mix(look.fill_top, look.fill_bottom, double(y) / h));
  FillRect(img, 6, 6, w - 12, 1, Mix(look.fill_top, Rgb(255, 255, 255), 0.3));
  return img;
}

Image CountdownPicture(Theme t, const std::string& text) {
  ThemeLook look = LookOf(t);
  Image img = FramedPanel(200, 100, look);
  TextStyle s;
  s.size = text.size() == 1 ? 72 : 44;
  s.top = look.text_top;
  s.bottom = look.text_bottom;
  s.outline = look.text_outline;
  s.outline_px = 3;
  s.shadow = Rgb(0, 0, 0, 120);
  s.shadow_dx = s.shadow_dy = 3;
  s.size = FitSize(text, s, 176, 80);
  DrawText(img, text, 100, 50, s);
  return img;
}

std::vector<NamedImage> MakeHudImages() {
  std::vector<NamedImage> out;
  for (int d = 0; d < 10; ++d) out.push_back({"pixmaps/num_" + std::to_string(d) + ".png", ScoreDigit(d)});
  out.push_back({"pixmaps/lives_1.png", LivesIcon(1)});
  out.push_back({"pixmaps/lives_2.png", LivesIcon(2)});
  out.push_back({"pixmaps/ouch.png", Ouch()});
  out.push_back({"pixmaps/text_demo.png", DemoMark()});
  out.push_back({"pixmaps/text_paused.png", Banner(384, 140, "PAUSED", "press R to resume", kBannerLook)});
  // The same pause for a player who bound the resume to another key: it names none.
  out.push_back({"pixmaps/text_paused_plain.png", Banner(384, 140, "PAUSED", "press your resume key", kBannerLook)});
  out.push_back(
      {"pixmaps/text_defeated.png", Banner(384, 150, "LEVEL COMPLETE!", "get ready for the next one", kBannerLook)});
  out.push_back({"pixmaps/text_quitgame.png", Banner(440, 150, "QUIT GAME?", "Y = yes        N = no", kBannerLook)});
  out.push_back(
      {"pixmaps/text_gameover.png", Banner(480, 170, "GAME OVER", "press Enter for the menu", kBannerLook)});
  out.push_back({"pixmaps/text_congratulations.png", Congratulations(), true});
  // Network play: the host waits for its joiner, a joiner for its host, either side for
  // the other's keys.
  out.push_back(
      {"pixmaps/text_waiting.png", Banner(440, 150, "WAITING", "for the other player  -  Esc cancels", kBannerLook)});
  out.push_back(
      {"pixmaps/text_connecting.png", Banner(440, 150, "CONNECTING", "to the host  -  Esc cancels", kBannerLook)});
  out.push_back({"pixmaps/icon.png", Icon(32)});
  // The desktop's icon sizes, and the page's as an installed app (192 and 512).
  for (int size : {64, 128, 192, 256, 512}) out.push_back({"icons/icon-" + std::to_string(size) + ".png", Icon(size)});
  return out;
}

}  // namespace ag
