#include "core/rules.h"

#include "core/assets.h"
#include "core/board.h"
#include "core/game.h"
#include "frontend/input.h"
#include "gfx/bitmap.h"
#include "playfield/man.h"
#include "playfield/map.h"
#include "playfield/obstacles.h"
#include "snake/snake.h"

#include <cstdlib>

namespace {

const int Winning_Score = 1337;
// At and beyond this x the bubble would leave the playing area, so none is shown.
const int Bubble_Limit_X = 740;

void Kill(GV_Snake* snakes, int player) {
  GV_Play_Sfx(0);
  snakes[player].Set_Alive(0);
  Control_Input[player] = true;
}

bool Head_On(GV_Snake& snake, int x, int y) { return snake.parts[0].y == y && snake.parts[0].x == x; }

// The eaten man reappears on a random cell of the playing area, x drawn first; a block
// drawn there wins and he takes the next free cell.
void Replace_Man(GV_Man& man) {
  int x = 0;
  int y = 0;
  GV_Random_Cell(x, y);
  man.Set_X(x);
  man.Set_Y(y);
  man.Step_Off_Blocks();
}

// A man eaten twice in one tick (put down on the other head, or stepped on again) keeps
// only his latest bubble; the earlier one is remembered here until the next erase.
struct Bubble_Place {
  int x;
  int y;
};
const int Max_Stale_Bubbles = 16;
Bubble_Place Stale_Bubbles[Max_Stale_Bubbles];
int Stale_Bubble_Count = 0;

void Remember_Stale_Bubble(GV_Man& man) {
  if (man.Get_Ouch() != 1 || Stale_Bubble_Count == Max_Stale_Bubbles) return;
  Stale_Bubbles[Stale_Bubble_Count++] = {man.Get_OuchX(), man.Get_OuchY()};
}

void Eat(GV_Snake* snakes, int player, GV_Man& man) {
  GV_Snake& snake = snakes[player];
  const int head_x = snake.parts[0].x;
  const int head_y = snake.parts[0].y;
  const int type = man.Get_Type();
  GV_Play_Sfx(1);
  Replace_Man(man);
  if (head_x < Bubble_Limit_X) {
    Remember_Stale_Bubble(man);
    GV_Draw(ouch, static_cast<short>(head_x + 20), static_cast<short>(head_y - 20));
    man.Set_Ouch(1, head_x + 20, head_y - 20);
  }
  snake.Add_Piece(type + GrimsyVypra.Get_Man_Length() + 1);
  snake.Set_Score(snake.Get_Score() + type + 1);
  snake.Set_Full(1);
  GrimsyVypra.Set_Level_Points(GrimsyVypra.Get_Level_Points() + type + 1);
  man.Set_Type(rand() % 4);
  if (GrimsyVypra.Get_Mode() == Mode_Longest) man.Set_Type(0);
  // Only player 1 can win, whoever ate the man.
  if (snakes[0].Get_Score() > Winning_Score - 1) {
    snakes[0].Set_Score(Winning_Score);
    GrimsyVypra.Set_Win(1);
  }
}

// Does the head of `hunter` lie on one of `body`'s grown segments, head and tail excluded?
int Body_Hits(GV_Snake& hunter, GV_Snake& body) {
  int hits = 0;
  for (int k = 1; k < body.Get_Length(); k++) {
    if (Head_On(hunter, body.parts[k].x, body.parts[k].y) && !body.Get_Blank(k)) hits++;
  }
  return hits;
}

}  // namespace

void GV_Erase_Stale_Bubbles(Map* map) {
  for (int b = 0; b < Stale_Bubble_Count; b++) {
    map->DrawTile(Stale_Bubbles[b].x, Stale_Bubbles[b].y);
    map->DrawTile(Stale_Bubbles[b].x + 20, Stale_Bubbles[b].y);
  }
  Stale_Bubble_Count = 0;
}

void GV_Erase_Snake(GV_Snake& snake, Map* map) {
  for (int k = 0; k <= snake.Get_Length(); k++) map->DrawTile(snake.parts[k].x, snake.parts[k].y);
}

void GV_Eat_Pass(GV_Snake* snakes) {
  for (int p = 0; p < GrimsyVypra.Get_Players(); p++) {
    if (!snakes[p].Get_Alive()) continue;
    for (int m = 0; m < GrimsyVypra.Get_Men(); m++) {
      if (Head_On(snakes[p], HottMen[m].Get_X(), HottMen[m].Get_Y())) Eat(snakes, p, HottMen[m]);
    }
  }
}

void GV_Body_Test(GV_Snake* snakes) {
  const int players = GrimsyVypra.Get_Players();
  for (int p = 0; p < players; p++) {
    if (!snakes[p].Get_Alive() || snakes[p].Get_Blink() != 0) continue;
    // Each hit is a death sound; the loops run to their end even after a hit.
    int hits = Body_Hits(snakes[p], snakes[p]);
    if (players == 2) hits += Body_Hits(snakes[p], snakes[1 - p]);
    for (int h = 0; h < hits; h++) Kill(snakes, p);
  }
}

void GV_Obstacle_Test(GV_Snake* snakes) {
  for (int p = 0; p < GrimsyVypra.Get_Players(); p++) {
    for (int k = 0; k < GrimsyVypra.Get_Obstacles(); k++) {
      if (!snakes[p].Get_Alive() || snakes[p].Get_Blink() != 0) break;
      if (Head_On(snakes[p], Ob[k].Get_X(), Ob[k].Get_Y())) Kill(snakes, p);
    }
  }
}

void GV_Border_Test(GV_Snake* snakes) {
  for (int p = 0; p < GrimsyVypra.Get_Players(); p++) {
    if (!snakes[p].Get_Alive()) continue;
    const int x = snakes[p].parts[0].x;
    const int y = snakes[p].parts[0].y;
    if (y < Area_Top || x < Area_Left || x > Area_Right || y > Area_Bottom) Kill(snakes, p);
  }
}

bool GV_Level_Complete() {
  return GrimsyVypra.Get_Level_Points() > Level_Points_Needed - 1 && GrimsyVypra.Get_Win() == 0 &&
         GrimsyVypra.Get_Mode() != Mode_Longest;
}

bool GV_Against_Computer() {
  return GrimsyVypra.Get_Players() == 2 && GrimsyVypra.Get_Opponent() == Opponent_Computer;
}

bool GV_Game_Over(GV_Snake* snakes) {
  return snakes[0].Get_Lives() == 0 && (snakes[1].Get_Lives() == 0 || GV_Against_Computer());
}

void GV_Men_Off_Blocks() {
  for (int m = 0; m < GrimsyVypra.Get_Men(); m++) HottMen[m].Step_Off_Blocks();
}
