#include "gfx/frame.h"

#include "gfx/bitmap.h"
#include "gfx/block_look.h"
#include "gfx/man_look.h"
#include "gfx/map.h"
#include "gfx/pictures.h"
#include "gfx/snake_look.h"
#include "model/model.h"

SDL_Surface* GV_Panel_Mark = nullptr;

namespace {

// The score panel below the playing area, one half per player: lives digit, lives
// icon, four score digits. This table is its only layout.
const int Panel_Y = 546;
struct Panel_Place {
  int lives_x;
  int icon_x;
  int score_x[4];
};
const Panel_Place Panel[GV_Model::Max_Players] = {
    {60, 130, {200, 230, 260, 290}},
    {520, 590, {630, 660, 690, 720}},
};
// The part of the window the lives digits of both players lie in.
const int Panel_Lives_Left = 20;
const int Panel_Lives_Width = 740;
const int Panel_Lives_Height = 40;
// The two rows of cells under the playing area that the panel is drawn on.
const int Panel_Rows_Y[] = {540, 560};

// Where the panel's mark shows: between the two players' scores.
const int Panel_Mark_X = 350;
const int Panel_Mark_Y = 546;

// There are only ten digit pictures: a value beyond them shows the nearest one.
int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// How each man and block was last shown; main thread only.
GV_Man_Look Men_Looks[GV_Model::Men_Count];
GV_Block_Look Block_Looks[GV_Model::Blocks_Count];

void Draw_Panel_Score(int player, int score) {
  const Panel_Place& place = Panel[player];
  GV_Score(score, place.score_x[0], place.score_x[1], place.score_x[2], place.score_x[3], Panel_Y, 0);
}

void Draw_Panel_Icon(int player) {
  SDL_Surface* const icons[GV_Model::Max_Players] = {lives1, lives2};
  GV_Draw(icons[player], static_cast<Sint16>(Panel[player].icon_x), Panel_Y);
}

void Draw_Panel_Lives(int player, int lives) {
  GV_Draw(num[Clamp(lives, 0, 9)], static_cast<Sint16>(Panel[player].lives_x), Panel_Y);
}

}  // namespace

void GV_Draw_Score_Panel(const GV_Model& model) {
  const int players = model.Players();
  for (int p = 0; p < players; ++p) Draw_Panel_Icon(p);
  for (int p = 0; p < players; ++p) Draw_Panel_Score(p, model.snakes[p].Get_Score());
  for (int p = 0; p < players; ++p) Draw_Panel_Lives(p, model.snakes[p].Get_Lives());
}

void GV_Draw_Panel_Lives(int player, int lives) {
  if (player >= 0 && player < GV_Model::Max_Players) Draw_Panel_Lives(player, lives);
}

SDL_Rect GV_Panel_Lives_Area() {
  return {static_cast<Sint16>(Panel_Lives_Left), static_cast<Sint16>(Panel_Y), static_cast<Uint16>(Panel_Lives_Width),
          static_cast<Uint16>(Panel_Lives_Height)};
}

namespace {

// The frame over the field as it stands: the panel, the blocks, the snakes (as their
// pieces were chosen), the men, the lives and the panel's mark.
void Draw_Over_Field(const GV_Model& model, Map* map) {
  const GV_Game& settings = model.GrimsyVypra;
  const int players = model.Players();
  for (int i = 1; i < Grid_Columns; ++i) {
    for (int row_y : Panel_Rows_Y) map->DrawTile(Cell_Size * i, row_y);
  }
  for (int p = 0; p < players; ++p) Draw_Panel_Score(p, model.snakes[p].Get_Score());

  for (int i = 0; i < model.Blocks_In_Play(); ++i) Block_Looks[i].Draw(model.Ob[i], settings.Get_Level());
  // A dead snake is still drawn so that it shrinks in sight.
  for (int p = 0; p < players; ++p) GV_Blit_Snake(model.snakes[p]);
  for (int i = 0; i < model.Men_In_Play(); ++i) Men_Looks[i].Draw(model.HottMen[i]);

  for (int p = 0; p < players; ++p) Draw_Panel_Icon(p);
  for (int p = 0; p < players; ++p) Draw_Panel_Lives(p, model.snakes[p].Get_Lives());
  if (GV_Panel_Mark) GV_Draw(GV_Panel_Mark, Panel_Mark_X, Panel_Mark_Y);
}

}  // namespace

SDL_Rect GV_Draw_Panel_Mark() {
  if (!GV_Panel_Mark) return {0, 0, 0, 0};
  GV_Draw(GV_Panel_Mark, Panel_Mark_X, Panel_Mark_Y);
  return {static_cast<Sint16>(Panel_Mark_X), static_cast<Sint16>(Panel_Mark_Y),
          static_cast<Uint16>(GV_Panel_Mark->w), static_cast<Uint16>(GV_Panel_Mark->h)};
}

void GV_Draw_Game(const GV_Model& model, Map* map, bool repaint_field) {
  std::lock_guard<std::recursive_mutex> hold(GV_Screen_Lock);
  if (repaint_field) map->Draw(0, 0);
  Draw_Over_Field(model, map);
}

void GV_Draw_Board(const GV_Model& model, Map* map) {
  std::lock_guard<std::recursive_mutex> hold(GV_Screen_Lock);
  map->Draw(0, 0);
  for (int m = 0; m < model.Men_In_Play(); ++m) {
    const GV_Man& man = model.HottMen[m];
    if (man.Get_Ouch() == 1) GV_Draw(ouch, static_cast<Sint16>(man.Get_OuchX()), static_cast<Sint16>(man.Get_OuchY()));
  }
  Draw_Over_Field(model, map);
}

void GV_Score(int value, int x1, int x2, int x3, int x4, int y, int set) {
  SDL_Surface* const* digits = set == 0 ? num : (set == 1 ? menu_num : nullptr);
  if (!digits) return;
  value = Clamp(value, 0, 9999);
  const int thousands = value / 1000;
  int rest = value - 1000 * thousands;
  const int hundreds = rest / 100;
  rest -= 100 * hundreds;
  const int tens = rest / 10;
  const int units = rest - 10 * tens;
  GV_Draw(digits[thousands], static_cast<Sint16>(x1), static_cast<Sint16>(y));
  GV_Draw(digits[hundreds], static_cast<Sint16>(x2), static_cast<Sint16>(y));
  GV_Draw(digits[tens], static_cast<Sint16>(x3), static_cast<Sint16>(y));
  GV_Draw(digits[units], static_cast<Sint16>(x4), static_cast<Sint16>(y));
}
