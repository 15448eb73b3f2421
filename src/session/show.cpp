#include "session/show.h"

#include "gfx/bitmap.h"
#include "gfx/frame.h"
#include "gfx/map.h"
#include "gfx/snake_look.h"
#include "model/events.h"
#include "model/model.h"
#include "platform/audio.h"
#include "platform/screen.h"
#include "session/assets.h"
#include "session/clock.h"
#include "session/countdown.h"
#include "session/game.h"
#include "session/input.h"
#include "session/music.h"

namespace {

// Where a bubble was drawn.
struct Bubble_Place {
  int x = 0;
  int y = 0;
  bool shown = false;
};

// The bubble each man showed in the move being shown; a man eaten twice in one move
// (put down on the other head, or stepped on again) keeps only his latest in the model,
// so the screen remembers the earlier ones to paint them over at the next move. Main
// thread only.
struct Bubbles_Shown {
  Bubble_Place latest[GV_Model::Men_Count];
  static const int Max_Stale = 16;
  Bubble_Place stale[Max_Stale];
  int stale_count = 0;
};
Bubbles_Shown Bubbles;

void Erase_Bubble(Map* map, int x, int y) {
  map->DrawTile(x, y);
  map->DrawTile(x + Cell_Size, y);
}

void Show_Bubble(int man, int x, int y) {
  Bubble_Place& latest = Bubbles.latest[man];
  if (latest.shown && Bubbles.stale_count < Bubbles_Shown::Max_Stale) {
    Bubbles.stale[Bubbles.stale_count++] = latest;
  }
  latest = {x, y, true};
  GV_Draw(ouch, static_cast<short>(x), static_cast<short>(y));
}

// A death shows the lives left at once, in its strip of the panel.
void Show_Panel_Lives(int player, int lives) {
  GV_Draw_Panel_Lives(player, lives);
  SDL_Rect area = GV_Panel_Lives_Area();
  GV_Screen_Push_Rects(&area, 1);
}

// A snake back at its start shows there at once, opaque, as freshly put down.
void Show_Respawned(const GV_Model& model, int player) {
  GV_Snake fresh = model.snakes[player];
  const GV_Start& start = model.board.starts[player];
  fresh.Reset(start.x, start.y, Dir_Right, player + 1);
  GV_Blit_Snake(fresh);
}

void Show_Snake_Erased(const GV_Events& events, const GV_Event& erased, Map* map) {
  for (int c = erased.b; c < erased.b + erased.c; c++) map->DrawTile(events.cells[c].x, events.cells[c].y);
  GV_Screen_Push_Whole();
}

// The snakes came back together: their start rows show them; the countdown comes next.
void Show_Start_Rows(const GV_Model& model) {
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  // A snake back at its start lies on the six cells that end at its head.
  for (int seat = 0; seat < Board_Seated_Snakes; seat++) {
    const GV_Start& start = model.board.starts[seat];
    GV_Screen_Push_Area(start.x - 5 * Cell_Size, start.y, 6 * Cell_Size, Cell_Size);
  }
}

// The level is complete: the board as the rules left it, under the level-complete banner;
// false while a banner holds it back.
bool Show_Level_Complete(const GV_Model& model, Map* map) {
  return GV_Draw_If_No_Banner([&] {
    GV_Draw_Game(model, map, GV_Program.Get_Update() == 1);
    GV_Draw(defeated, 208, 150);
    GV_Screen_Push_Whole();
  });
}

// Shows one event; returns where showing stops (Events_All_Shown: it goes on).
int Show_Event(const GV_Model& model, const GV_Events& events, const GV_Event& event, Map* map,
               const GV_Model& level_end) {
  std::unique_lock<std::recursive_mutex> lock(GV_Screen_Lock, std::defer_lock);
  switch (event.kind) {
    case Event_Sound: GV_Play_Sfx(event.a); break;
    case Event_Music_Fade: GV_Music_Fade_Out(); break;
    case Event_Bubble:
      lock.lock();
      Show_Bubble(event.a, event.b, event.c);
      break;
    case Event_Lives_Shown:
      lock.lock();
      Show_Panel_Lives(event.a, event.b);
      break;
    case Event_Snake_Erased:
      lock.lock();
      Show_Snake_Erased(events, event, map);
      break;
    case Event_Respawned:
      lock.lock();
      Show_Respawned(model, event.a);
      break;
    case Event_Countdown:
      Show_Start_Rows(model);
      return Events_Countdown_Due;
    case Event_Level_Complete: return Show_Level_Complete(level_end, map) ? Events_All_Shown : Events_Held;
    case Event_Game_Over:
    case Event_Win:
      break;  // the loop's: after the move's frame
  }
  return Events_All_Shown;
}

}  // namespace

void GV_Erase_Moving(const GV_Model& model, Map* map) {
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  for (int p = 0; p < model.GrimsyVypra.Get_Players(); p++) {
    const GV_Snake& snake = model.snakes[p];
    for (int k = 0; k <= snake.Get_Length(); k++) map->DrawTile(snake.parts[k].x, snake.parts[k].y);
  }
  for (int b = 0; b < Bubbles.stale_count; b++) Erase_Bubble(map, Bubbles.stale[b].x, Bubbles.stale[b].y);
  Bubbles.stale_count = 0;
  for (int m = 0; m < model.GrimsyVypra.Get_Men(); m++) {
    const GV_Man& man = model.HottMen[m];
    map->DrawTile(man.Get_X(), man.Get_Y());
    if (man.Get_Ouch() == 1) Erase_Bubble(map, man.Get_OuchX(), man.Get_OuchY());
    Bubbles.latest[m].shown = false;
  }
}

int GV_Show_Events_On(const GV_Model& model, const GV_Events& events, Map* map, std::size_t& next,
                      const GV_Model* level_end) {
  while (next < events.list.size()) {
    const int stop = Show_Event(model, events, events.list[next], map, level_end ? *level_end : model);
    // A picture held back is shown again; the countdown comes after its event.
    if (stop != Events_Held) next++;
    if (stop != Events_All_Shown) return stop;
  }
  return Events_All_Shown;
}

void GV_Show_Events(const GV_Model& model, const GV_Events& events, Map* map, const GV_Model* level_end) {
  std::size_t next = 0;
  for (;;) {
    const int stop = GV_Show_Events_On(model, events, map, next, level_end);
    if (stop == Events_All_Shown) return;
    // The input thread wakes the main thread when the banner goes.
    if (stop == Events_Held) GV_Sleep(GV_Wait_Forever);
    if (stop == Events_Countdown_Due) GV_Level_Reset(model.GrimsyVypra.Get_Level());
  }
}
