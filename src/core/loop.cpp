#include "core/loop.h"

#include "computer/steer.h"
#include "core/assets.h"
#include "core/clock.h"
#include "core/countdown.h"
#include "core/game.h"
#include "core/level.h"
#include "core/music.h"
#include "core/respawn.h"
#include "core/rules.h"
#include "core/turns.h"
#include "frontend/files.h"
#include "frontend/input.h"
#include "gfx/bitmap.h"
#include "gfx/frame.h"
#include "platform/screen.h"
#include "playfield/man.h"
#include "playfield/map.h"
#include "playfield/obstacles.h"
#include "snake/snake.h"

bool (*GV_Move_Wait_Hook)(Uint32, Uint32) = nullptr;
void (*GV_Tick_Played_Hook)(GV_Snake*) = nullptr;
bool GV_Stores_Best_Score = true;

namespace {

// Men step once in this many ticks; dead snakes shrink on every second tick of it.
const int Men_Cycle = 8;
const int Player_Count = 2;

// Timing of the previous tick, carried into the next one's wait.
struct Tick_Times {
  Uint32 start = 0;
  Uint32 move = 0;
  Uint32 end = 0;
};

// Lets the players of the living snakes choose their next direction; the caller holds
// GV_Direction_Lock.
void Open_Gates(GV_Snake* snakes) {
  for (int p = 0; p < Player_Count; p++) {
    if (snakes[p].Get_Alive()) Control_Input[p] = false;
  }
}

// The start of a move: give each snake its recorded direction, then let the players choose
// the next one. Done under the direction lock so a key taken meanwhile is not lost.
void Apply_Directions(GV_Snake* snakes) {
  std::lock_guard<std::mutex> lock(GV_Direction_Lock);
  for (int p = 0; p < Player_Count; p++) snakes[p].Set_Current_Direction(Current_Directions[p]);
  Move_Now = false;
  Open_Gates(snakes);
}

// Paints the background back over every segment of the playing snakes.
void Erase_Snakes(GV_Snake* snakes, Map* map) {
  for (int p = 0; p < GrimsyVypra.Get_Players(); p++) GV_Erase_Snake(snakes[p], map);
}

// Paints the background back over the men and over last tick's ouch bubbles.
void Erase_Men(Map* map) {
  GV_Erase_Stale_Bubbles(map);
  for (int m = 0; m < GrimsyVypra.Get_Men(); m++) {
    GV_Man& man = HottMen[m];
    map->DrawTile(man.Get_X(), man.Get_Y());
    if (man.Get_Ouch() == 1) {
      map->DrawTile(man.Get_OuchX(), man.Get_OuchY());
      map->DrawTile(man.Get_OuchX() + Cell_Size, man.Get_OuchY());
      man.Set_Ouch(0, 0, 0);
    }
  }
}

void Move_Snakes(GV_Snake* snakes) {
  for (int p = 0; p < GrimsyVypra.Get_Players(); p++) {
    if (snakes[p].Get_Alive()) snakes[p].Move(snakes[p].Get_Current_Direction());
  }
}

// Every eighth tick the men step, guided by player 1's last move, or player 2's while
// player 1 is dead; with both dead they stand.
void Step_Men(GV_Snake* snakes) {
  if (GrimsyVypra.Get_Active() != Men_Cycle) return;
  GrimsyVypra.Set_Active(0);
  int reference = -1;
  if (snakes[0].Get_Alive()) {
    reference = Last_Directions[0];
  } else if (snakes[1].Get_Alive()) {
    reference = Last_Directions[1];
  }
  if (reference < 0) return;
  for (int m = 0; m < GrimsyVypra.Get_Men(); m++) HottMen[m].Move(reference, GrimsyVypra.Get_Active());
}

// A dead snake loses its tail every second tick down to its head, then gets the codes
// 99 (shrunk) and 98 (death counted) one tick apart.
void Shrink_Dying(GV_Snake* snakes, Map* map) {
  for (int p = 0; p < GrimsyVypra.Get_Players(); p++) {
    GV_Snake& snake = snakes[p];
    if (!snake.Get_Alive() && snake.Get_Length() == 1) {
      snake.Rem_Piece(1);
      GV_Record_Direction(p, Dir_Shrunk);
      snake.Set_Current_Direction(Dir_Shrunk);
    } else if (snake.Get_Current_Direction() == Dir_Shrunk) {
      snake.Set_Current_Direction(Dir_Counted);
      GV_Record_Direction(p, Dir_Counted);
      GV_Snake_Die(&snake, &snakes[0], &snakes[1], p, map);
    }
    const int active = GrimsyVypra.Get_Active();
    if (!snake.Get_Alive() && snake.Get_Length() > 1 && active % 2 == 0 && active >= 2) snake.Rem_Piece(1);
  }
}

void Blink(GV_Snake* snakes) {
  for (int p = 0; p < GrimsyVypra.Get_Players(); p++) {
    if (snakes[p].Get_Blink() > 0) {
      snakes[p].Set_Blink(snakes[p].Get_Blink() - 1);
      snakes[p].Switch_Alpha();
    }
  }
}

void Mark(Map* map, int x, int y) { map->Set_Modified(1, x / Cell_Size, y / Cell_Size); }

// Marks the cells that now hold snakes, men and bubbles, so the push shows them.
void Mark_Moving(GV_Snake* snakes, Map* map) {
  for (int p = 0; p < GrimsyVypra.Get_Players(); p++) {
    for (int k = 0; k <= snakes[p].Get_Length(); k++) Mark(map, snakes[p].parts[k].x, snakes[p].parts[k].y);
  }
  for (int m = 0; m < GrimsyVypra.Get_Men(); m++) {
    GV_Man& man = HottMen[m];
    Mark(map, man.Get_X(), man.Get_Y());
    if (man.Get_Ouch() == 1) {
      Mark(map, man.Get_OuchX(), man.Get_OuchY());
      Mark(map, man.Get_OuchX() + Cell_Size, man.Get_OuchY());
    }
  }
}

// The won game freezes play on the congratulations picture until Escape (or a closed
// window); then the input thread stops, and the caller ends the program.
void Won_Game(GV_Snake* snakes, SDL_Thread*& input_thread) {
  // Only an Escape pressed once the picture shows ends it.
  const unsigned escapes_before = GV_Escape_Presses;
  GV_Draw_Without_Banner([] {
    GV_Free(win);
    win = GV_Load("pixmaps/text_congratulations.png");
    GV_Set_Key(win);
    GV_Draw(win, 208, 150);
    GV_Screen_Push_Whole();
  });
  GV_Store_High_Score(&snakes[0]);
  // Events are collected here but left for the input thread, which keeps its keys working
  // and counts the Escape presses it takes.
  while (GV_Escape_Presses == escapes_before && !GV_Key_Held(SDLK_ESCAPE) && !GV_Quit_Requested) GV_Sleep(GV_Wait_Forever);
  GV_Input_Stop(input_thread);
}

// The rules of a move: erase, move, eat, step the men, eat again, and the collision tests.
void Tick_Rules(GV_Snake* snakes, Map* map) {
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  Erase_Snakes(snakes, map);
  Erase_Men(map);
  Move_Snakes(snakes);
  GV_Eat_Pass(snakes);
  Step_Men(snakes);
  GrimsyVypra.Set_Active(GrimsyVypra.Get_Active() + 1);
  GV_Eat_Pass(snakes);
  GV_Body_Test(snakes);
  GV_Obstacle_Test(snakes);
  GV_Border_Test(snakes);
}

// The end of a move: blinking, the frame, and the push of what changed.
void Tick_Frame(GV_Snake* snakes, Map* map) {
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  Blink(snakes);
  GV_Draw_Game(&snakes[0], &snakes[1], map);
  GV_Redraw_Held_Banner();
  for (int p = 0; p < GrimsyVypra.Get_Players(); p++) {
    if (snakes[p].Get_Alive()) Last_Directions[p] = snakes[p].Get_Current_Direction();
  }
  Mark_Moving(snakes, map);
  if (GrimsyVypra.Get_Update() == 1) {
    GV_Screen_Push_Whole();
    GrimsyVypra.Set_Update(0);
  }
  GV_Push_Changed_Cells(map);
}

}  // namespace

void GV_Setup_Play(GV_Snake* snakes, Map* map) {
  GV_Draw_Without_Banner([&] {
    map->SetXOffset(0);
    map->SetYOffset(0);
    map->Reset(GrimsyVypra.Get_Level());
    map->Draw(0, 0);
    GV_Arrange_Obstacles();
    GV_Men_Off_Blocks();
    for (int p = 0; p < GrimsyVypra.Get_Players(); p++) {
      snakes[p].Set_Score(0);
      snakes[p].Set_Lives(3);
      snakes[p].Set_Alive(1);
      snakes[p].Set_Blink(Blink_Ticks);
    }
    if (GrimsyVypra.Get_Mode() == Mode_Longest) {
      for (int m = 0; m < GrimsyVypra.Get_Men(); m++) HottMen[m].Set_Type(0);
      snakes[0].Set_Lives(1);
    }
    GV_Draw_Score_Panel(snakes);
    GV_Screen_Push_Whole();
    for (int p = 0; p < GrimsyVypra.Get_Players(); p++) snakes[p].Reset(Start_X, Start_Y[p], 1, p + 1);
    GV_Draw_Game(&snakes[0], &snakes[1], map);
    GV_Screen_Push_Whole();
  });
  GV_Level_Reset(&snakes[0], &snakes[1]);
  // Play begins once the countdown is over: a key pressed from now on turns the snake
  // at its first move (the gates used to open only with that move, and a quick press
  // in the first period was lost).
  std::lock_guard<std::mutex> lock(GV_Direction_Lock);
  Open_Gates(snakes);
}

Uint32 GV_Move_Due_In(Uint32 tick_start, Uint32 carry_over, Uint32 hold_back) {
  if (GrimsyVypra.Get_Pause() == 1) return GV_Wait_Forever;
  const Uint32 period = static_cast<Uint32>(GrimsyVypra.Get_Speed());
  if (period <= carry_over) carry_over = 0;
  const Uint32 due = period - carry_over + hold_back;
  const Uint32 waited = GV_Ticks() - tick_start;
  return waited < due ? due - waited : 0;
}

void GV_Wait_For_Move(Uint32 tick_start, Uint32 carry_over) {
  // Asleep until the move is due, or for as long as a pause holds the game; a key or a
  // banner wakes the main thread early to hand it over or show it. The events are
  // collected at least once a move, however late it is.
  Uint32 due_in = GV_Move_Due_In(tick_start, carry_over);
  do {
    GV_Sleep(due_in);
    due_in = GV_Move_Due_In(tick_start, carry_over);
  } while (due_in > 0);
  Move_Now = true;
}

int GV_Tick(GV_Snake* snakes, Map* map, SDL_Thread*& input_thread) {
  // The computer decides on the board as the last move left it, before the move begins.
  GV_Computer_Turns(snakes);
  Apply_Directions(snakes);
  Tick_Rules(snakes, map);
  // The level change and a counted death wait for seconds; they lock the screen only
  // while they draw, so the pause and quit banners still show at once.
  if (GV_Level_Complete()) GV_Level_Change(snakes, map);
  Shrink_Dying(snakes, map);
  Tick_Frame(snakes, map);
  if (GrimsyVypra.Get_Win() == 1) {
    Won_Game(snakes, input_thread);
    return Tick_Won;
  }
  if (GV_Game_Over(snakes)) {
    GV_Music_Fade_Out();
    GV_Play_Sfx(3);
    Game = false;
  }
  return Tick_Played;
}

namespace {
// The rectangles of a push of changed cells, at most one per cell; main thread only.
SDL_Rect Changed_Cells[Grid_Columns * Grid_Rows];
}  // namespace

int GV_Push_Changed_Cells(Map* map) {
  SDL_Rect* cells = Changed_Cells;
  int count = 0;
  for (int x = 0; x < map->GetWidth(); x++) {
    for (int y = 0; y < map->GetHeight(); y++) {
      if (map->Get_Modified(x, y) != 1) continue;
      map->Set_Modified(0, x, y);
      cells[count].x = static_cast<Sint16>(Cell_Size * x);
      cells[count].y = static_cast<Sint16>(Cell_Size * y);
      cells[count].w = Cell_Size;
      cells[count].h = Cell_Size;
      count++;
    }
  }
  // One push per tick: the compatibility layer presents the whole window on every call.
  GV_Screen_Push_Rects(cells, count);
  return count;
}

void GV_Store_High_Score(GV_Snake* one) {
  if (GV_Stores_Best_Score && one->Get_Score() > f) GV_High_Score(1, one->Get_Score(), GrimsyVypra.Get_Mode());
}

void GV_End_Game(GV_Snake* snakes) {
  GV_Store_High_Score(&snakes[0]);
  // A program asked to end (a closed window, a signal) ends at once: the game-over
  // picture would only flash before the window goes.
  if (GV_Quit_Requested) return;
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  GV_Draw(go, 160, 150);
  GV_Screen_Push_Whole();
}

namespace {

// The wait before a move, the network game's when it has one. False: play breaks off.
bool Wait_For_Move(Uint32 tick_start, Uint32 carry_over) {
  if (GV_Move_Wait_Hook) return GV_Move_Wait_Hook(tick_start, carry_over);
  GV_Wait_For_Move(tick_start, carry_over);
  return true;
}

}  // namespace

int GV_Play(GV_Snake* snakes, Map* map, SDL_Thread*& input_thread) {
  GV_Setup_Play(snakes, map);
  Tick_Times times;
  while (Game) {
    times.start = GV_Ticks();
    const Uint32 carry_over = times.end - times.move;
    if (!Wait_For_Move(times.start, carry_over)) {
      GV_Input_Stop(input_thread);
      return Play_Broken;
    }
    times.move = GV_Ticks();
    if (GV_Tick(snakes, map, input_thread) == Tick_Won) return Play_Won;
    if (GV_Tick_Played_Hook) GV_Tick_Played_Hook(snakes);
    times.end = GV_Ticks();
  }
  // The input thread stops before the game-over picture shows: a Return pressed once it
  // shows must reach the wait for the next game, not the input thread's last event wait.
  GV_Input_Stop(input_thread);
  GV_End_Game(snakes);
  return Play_Over;
}
