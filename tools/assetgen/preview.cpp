/*
 * Composes the generated images into sheets, mock game frames and two menu pictures, and saves
 * them as PNG files. WritePreviews runs the whole job, and the drawing functions fetch their
 * sprites by name through Find. Pictures are built by successive Blit calls, so the order of the
 * calls is the order of the layers. Keyed sprites pass through Unkey before they are drawn, or
 * their blue would show.
 */
#include "preview.h"

#include <set>
#include <string>
#include <utility>

#include "assets.h"
#include "png_io.h"

namespace ag {

namespace {

using Cell = std::pair<int, int>;  // column, row of the 40 x 30 grid

// Returns a reference into the list, so the list must outlive its use. An unknown name gives the
// shared empty image instead of an error; it is static so that the reference stays valid.
const Image& Find(const std::vector<NamedImage>& images, const std::string& name) {
  static const Image kEmpty;
  for (auto& n : images)
    if (n.path == "pixmaps/" + name + ".png") return n.image;
  return kEmpty;
}

// A keyed file as the game shows it: pure blue becomes see-through.
Image Unkey(const Image& img) {
  // Works on a copy, as the list must keep its keyed pixels. Only exact 0, 0, 255 is cleared; 0,
  // 0, 254 stays.
  Image out = img;
  for (Color& c : out.px)
    if (c.r == 0 && c.g == 0 && c.b == 255) c.a = 0;
  return out;
}

// Which edge of `from` touches `to`.
char Side(Cell from, Cell to) {
  // Meant for adjacent cells; columns are compared first, and two equal cells would give 'D'.
  if (to.first < from.first) return 'L';
  if (to.first > from.first) return 'R';
  return to.second < from.second ? 'U' : 'D';
}

// The sprite stem of segment k, chosen from its neighbours the way the game's pieces are named.
std::string Piece(const std::vector<Cell>& body, size_t k, bool full) {
  // The head is named by where it looks, away from the neck: head (14, 18) with neck (13, 18)
  // gives "head-R". This reads body[1], so a snake needs at least two cells.
  if (k == 0) return std::string("head-") + Side(body[1], body[0]);
  // The tail is named by the side its neighbour is on, not by where its tip points.
  if (k + 1 == body.size()) return std::string("tail-") + Side(body[k], body[k - 1]);
  // A set ignores order, so a bend gets the same name from either direction. Cell (11, 18) between
  // (12, 18) and (11, 19) has sides R and D, which gives "DL-RU".
  std::set<char> sides = {Side(body[k], body[k - 1]), Side(body[k], body[k + 1])};
  std::string joint = sides == std::set<char>{'L', 'R'}   ? "LR"
                      : sides == std::set<char>{'U', 'D'} ? "UD"
                      : sides == std::set<char>{'U', 'R'} ? "RD-UL"
                      : sides == std::set<char>{'L', 'U'} ? "UR-LD"
                      : sides == std::set<char>{'D', 'L'} ? "LU-DR"
                                                          : "DL-RU";
  return "body-" + joint + (full ? "_F" : "");
}

void DrawSnake(Image& frame, const std::vector<NamedImage>& images, const std::vector<Cell>& body, int player,
               size_t lump) {
  std::string suffix = player == 2 ? "2" : "";
  // Runs from tail to head so that the head ends up on top. The lump index must be an inner
  // segment, since Piece ignores it for head and tail.
  for (size_t k = body.size(); k-- > 0;)
    Blit(frame, Unkey(Find(images, "vypra_" + Piece(body, k, k == lump) + suffix)), body[k].first * 20,
         body[k].second * 20);
}

// Walks from a head cell by a string of steps (U, D, L, R) toward the tail.
std::vector<Cell> Path(Cell head, const std::string& steps) {
  std::vector<Cell> cells = {head};
  for (char s : steps) {
    Cell c = cells.back();
    // Rows grow downward, so 'D' adds one. The head is included: n steps give n + 1 cells.
    c.first += s == 'R' ? 1 : s == 'L' ? -1 : 0;
    c.second += s == 'D' ? 1 : s == 'U' ? -1 : 0;
    cells.push_back(c);
  }
  return cells;
}

// The map's fixed decoration cells: fg2 first, then fg1.
const Cell kFg2[] = {{24, 3}, {32, 5}, {11, 7}, {29, 10}, {15, 15}, {7, 17}, {35, 18}, {20, 19}, {26, 22}};
const Cell kFg1[] = {{35, 3}, {5, 4},   {29, 4},  {17, 5},  {4, 8},  {26, 8},  {15, 9},  {20, 9},  {7, 10}, {23, 14},
                     {27, 14}, {37, 14}, {32, 17}, {12, 19}, {17, 21}, {31, 21}, {4, 23}, {10, 23}, {28, 24}};

Image Field(const std::vector<NamedImage>& images, const std::string& theme) {
  Image frame(800, 600);
  for (int r = 0; r < 30; ++r)
    for (int c = 0; c < 40; ++c) {
      // The first test wins, so the side columns stay border1 beside the panel rows 27 and 28. The
      // field itself is columns 1 to 38 and rows 1 to 25.
      std::string stem = (r == 0 || r == 26 || r == 29 || c == 0 || c == 39) ? "border1"
                         : (r == 27 || r == 28)                             ? "border2"
                                                                            : "bg";
      Blit(frame, Find(images, theme + "_" + stem), c * 20, r * 20);
    }
  for (Cell c : kFg2) Blit(frame, Find(images, theme + "_fg2"), c.first * 20, c.second * 20);
  for (Cell c : kFg1) Blit(frame, Find(images, theme + "_fg1"), c.first * 20, c.second * 20);
  return frame;
}

// Fills the strip below the field with sample values, player 1 on the left and player 2 on the
// right. Digits are 30 pixels apart, so the first score starts at x = 200, 230, 260 and 290.
void Panel(Image& frame, const std::vector<NamedImage>& images) {
  Blit(frame, Find(images, "num_3"), 60, 546);
  Blit(frame, Find(images, "lives_1"), 130, 546);
  const char* score1 = "0042";
  const char* score2 = "1337";
  for (int i = 0; i < 4; ++i) {
    Blit(frame, Find(images, std::string("num_") + score1[i]), 200 + 30 * i, 546);
    Blit(frame, Find(images, std::string("num_") + score2[i]), 630 + 30 * i, 546);
  }
  Blit(frame, Find(images, "num_2"), 520, 546);
  Blit(frame, Find(images, "lives_2"), 590, 546);
}

Image Frame(const std::vector<NamedImage>& images, Theme t) {
  std::string theme = ThemeName(t);
  Image frame = Field(images, theme);
  for (Cell c : {Cell{9, 13}, Cell{30, 7}, Cell{18, 24}, Cell{34, 23}, Cell{3, 20}})
    Blit(frame, Find(images, theme + "_ob"), c.first * 20, c.second * 20);
  // Seventeen steps make 18 cells; the lump at index 5 is on a straight vertical piece.
  DrawSnake(frame, images, Path({14, 18}, "LLLDDDRRRRRRRDLLL"), 1, 5);
  // Here the lump at index 3 falls on a bend, so the swollen corner is shown as well.
  DrawSnake(frame, images, Path({25, 20}, "UUURRRRRDDDDRRRR"), 2, 3);
  const char* men[] = {"man_sen", "man_flw", "man_rnd", "man_opp"};
  // The men stand in row 22 at columns 5, 7, 9 and 11.
  for (int i = 0; i < 4; ++i) Blit(frame, Unkey(Find(images, men[i])), (5 + i * 2) * 20, 22 * 20);
  Blit(frame, Find(images, "ouch"), 6 * 20, 21 * 20);  // beside the guard, as after a meal
  Panel(frame, images);
  // Each theme carries a different message, so the three frames together show all of them.
  if (t == Theme::kGrass) Blit(frame, Find(images, theme + "_ready"), 300, 200);
  if (t == Theme::kSnow) Blit(frame, Find(images, "text_paused"), 208, 150);
  if (t == Theme::kDesert) Blit(frame, Unkey(Find(images, "text_congratulations")), 208, 150);
  return frame;
}

// Every 20 x 20 sprite three times enlarged on the theme's ground.
Image ContactSheet(const std::vector<NamedImage>& images, Theme t) {
  // Points into the caller's list, which stays unchanged while the sheet is drawn.
  std::vector<const NamedImage*> small;
  for (auto& n : images)
    if (n.image.w == 20 && n.image.h == 20) small.push_back(&n);
  // A sprite enlarged to 60 pixels plus a margin of 2 on each side makes 64.
  const int cell = 64, cols = 12;
  // Rounds up so that a partly filled row gets its space: 25 sprites need 36 / 12 = 3 rows.
  int rows = int(small.size() + cols - 1) / cols;
  Image sheet(cols * cell, rows * cell, Rgb(40, 40, 40));
  Image ground = Scale(Find(images, std::string(ThemeName(t)) + "_bg"), 3);
  for (size_t i = 0; i < small.size(); ++i) {
    int x = int(i % cols) * cell + 2, y = int(i / cols) * cell + 2;
    Blit(sheet, ground, x, y);
    // The key is removed before scaling, while the pixels still have their exact colours.
    Blit(sheet, Scale(small[i]->keyed ? Unkey(small[i]->image) : small[i]->image, 3), x, y);
  }
  return Flatten(sheet, Rgb(0, 0, 0));
}

// The menu as the game first shows it: difficulty highlighted.
Image Menu(const std::vector<NamedImage>& images) {
  // A copy, so the entries are not drawn into the list's own background.
  Image m = Find(images, "menu");
  Blit(m, Find(images, "menu_difficulty_alt"), 140, 255);
  Blit(m, Find(images, "menu_1"), 400, 255);
  Blit(m, Find(images, "menu_players"), 140, 315);
  Blit(m, Find(images, "menu_instant_head_to_head"), 400, 315);
  Blit(m, Find(images, "menu_music"), 140, 370);
  Blit(m, Find(images, "menu_music_desert"), 400, 375);
  Blit(m, Find(images, "menu_start"), 200, 430);
  Blit(m, Find(images, "menu_exit"), 335, 490);
  Blit(m, Find(images, "menu_high"), 200, 550);
  const char* high = "0420";
  for (int i = 0; i < 4; ++i) Blit(m, Find(images, std::string("menu_") + high[i]), 470 + 30 * i, 550);
  return m;
}

}  // namespace

bool WritePreviews(const std::string& dir, const std::vector<NamedImage>& images) {
  bool ok = true;
  for (Theme t : kThemes) {
    std::string name = ThemeName(t);
    // The &= operator does not short-circuit, so one failed file does not stop the others.
    ok &= WritePng(dir + "/sheet_" + name + ".png", ContactSheet(images, t));
    // WritePng drops alpha, so the frame is first flattened onto black.
    ok &= WritePng(dir + "/frame_" + name + ".png", Flatten(Frame(images, t), Rgb(0, 0, 0)));
  }
  ok &= WritePng(dir + "/menu.png", Menu(images));
  Image alt = Menu(images);
  // Draws the plain entry over the highlighted one, and the highlighted start over the plain one.
  // The positions must match those in Menu, or both versions would show.
  Blit(alt, Find(images, "menu_difficulty"), 140, 255);
  Blit(alt, Find(images, "menu_start_alt"), 200, 430);
  ok &= WritePng(dir + "/menu_start.png", alt);
  return ok;
}

}  // namespace ag
