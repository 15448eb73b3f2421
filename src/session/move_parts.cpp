/*
 * Plays one part of a move on the model and brings the result to the window. Directions and gates
 * are copied from the input thread's shared state into the model, the part runs, and they are
 * copied back under one lock; its events are shown after that. Drawing marks cells of the map as
 * modified, and the push turns those marks into rectangles and clears them.
 */
#include "session/move_parts.h"

#include "gfx/bitmap.h"
#include "gfx/frame.h"
#include "gfx/map.h"
#include "model/model.h"
#include "platform/screen.h"
#include "session/driver.h"
#include "session/files.h"
#include "session/game.h"
#include "session/input.h"
#include "session/keys_tap.h"
#include "session/show.h"
#include "session/steer.h"

GV_Keys_Tap* GV_Part_Keys = nullptr;

namespace {

void Mark(Map* map, int x, int y) { map->Set_Modified(1, x / Cell_Size, y / Cell_Size); }

// Marks the cells that now hold snakes, men and bubbles, so the push shows them.
void Mark_Moving(const GV_Model& model, Map* map) {
  // The index runs up to and including Get_Length(), so a length of 3 marks four parts, 0 to 3.
  for (int p = 0; p < model.GrimsyVypra.Get_Players(); p++) {
    const GV_Snake& snake = model.snakes[p];
    for (int k = 0; k <= snake.Get_Length(); k++) Mark(map, snake.parts[k].x, snake.parts[k].y);
  }
  for (int m = 0; m < model.GrimsyVypra.Get_Men(); m++) {
    const GV_Man& man = model.HottMen[m];
    Mark(map, man.Get_X(), man.Get_Y());
    if (man.Get_Ouch() == 1) {
      Mark(map, man.Get_OuchX(), man.Get_OuchY());
      Mark(map, man.Get_OuchX() + Cell_Size, man.Get_OuchY());
    }
  }
}

// The rectangles of a push of changed cells, at most one per cell; main thread only.
SDL_Rect Changed_Cells[Grid_Columns * Grid_Rows];

}  // namespace

void GV_Show_Whole_Board(const GV_Model& model, Map* map) {
  map->Draw(0, 0);
  GV_Draw_Score_Panel(model);
  GV_Screen_Push_Whole();
  GV_Draw_Game(model, map, GV_Program.Get_Update() == 1);
  GV_Screen_Push_Whole();
}

void GV_Show_Frame(const GV_Model& model, Map* map) {
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  GV_Draw_Game(model, map, GV_Program.Get_Update() == 1);
  // Comes after the game is drawn, or the new frame would cover the banner.
  GV_Redraw_Held_Banner();
  Mark_Moving(model, map);
  if (GV_Program.Get_Update() == 1) {
    GV_Screen_Push_Whole();
    GV_Program.Set_Update(0);
  }
  // Runs even after a whole push, because it also clears the marks; left set, they would be pushed
  // again next frame.
  GV_Push_Changed_Cells(map);
}

GV_Events GV_Play_Keyed(GV_Model& model, Map* map, const std::function<void(GV_Model&, GV_Events&)>& part,
                        bool computer_turns_first) {
  GV_Events events;
  GV_Play_Part(model, part, events, computer_turns_first);
  GV_Show_Events(model, events, map);
  return events;
}

void GV_Play_Part(GV_Model& model, const std::function<void(GV_Model&, GV_Events&)>& part, GV_Events& events,
                  bool computer_turns_first) {
  events.Clear();
  {
    // Held until the copy back is done, so no turn is lost between the two copies. The mutex is
    // not recursive: neither the part nor the tap may lock it again.
    std::lock_guard<std::mutex> lock(GV_Direction_Lock);
    for (int p = 0; p < GV_Model::Max_Players; p++) {
      model.directions[p] = Current_Directions[p];
      model.gates_shut[p] = Control_Input[p];
    }
    if (computer_turns_first) GV_Computer_Turns(model);
    // After the computer's turns, so a recording sees them and a replay can override them.
    if (GV_Part_Keys) GV_Part_Keys->Before_Part(model);
    part(model, events);
    if (GV_Part_Keys) GV_Part_Keys->After_Part(model);
    for (int p = 0; p < GV_Model::Max_Players; p++) {
      Current_Directions[p] = model.directions[p];
      Control_Input[p] = model.gates_shut[p];
    }
    // Needs the gates just copied back; any earlier, the copy would overwrite the turn it takes.
    GV_Take_Kept_Turns_Locked();
  }
}

// Changed_Cells has room for Grid_Columns * Grid_Rows entries, so the map must not be larger.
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

void GV_Store_High_Score(int score) {
  if (GV_Play_Stores_Best_Score() && score > f) GV_High_Score(1, score, GrimsyVypra.Get_Mode());
}
