/*
 * Plays what one network tick has to show as a chain of stages, so that control returns to the
 * caller between frames. Begin takes the rollback's correction and events, replaces the shown
 * model with the predicted one and starts the bubbles, or finishes at once when nothing needs
 * showing. Frame then runs stages until one has to wait. Bubbles and news share the one `events`
 * player, and Next_News feeds it one event at a time until End_Tick draws the last frame. Begin
 * must come first, since the later stages use the pointers it stores.
 */
#include "net/tick_shown.h"

#include "gfx/bitmap.h"
#include "gfx/frame.h"
#include "gfx/map.h"
#include "model/model.h"
#include "net/rollback.h"
#include "session/game.h"
#include "session/loop.h"
#include "session/move_parts.h"
#include "session/show.h"

void GV_Net_Tick_Shown::Begin(GV_Model& on_screen, Map* shown_on, bool move_played, GV_Events& bubbles,
                              SDL_Thread*& thread) {
  shown = &on_screen;
  map = shown_on;
  input_thread = &thread;
  played = move_played;
  // Reset ahead of the early returns, so that Corrections() does not repeat an earlier tick's
  // count.
  corrections = 0;
  // A move with a lasting event shows once it is confirmed, with what came meanwhile.
  if (rollback.Waits_For_Confirmation()) return Finish(played ? Tick_Played : Tick_Shown);
  GV_Correction correction;
  const bool corrected = rollback.Take_Correction(correction);
  if (corrected) corrections = static_cast<int>(correction.corrections);
  news.Clear();
  rollback.Take_Events(news);
  if (bubbles.list.empty() && !corrected && news.list.empty() && !played) return Finish(Tick_Shown);
  // Must come before the model is overwritten below, while on_screen still says where the moving
  // things were drawn.
  GV_Erase_Moving(on_screen, shown_on);
  if (corrected) {
    std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
    for (const GV_Cell& cell : correction.cells) {
      shown_on->DrawTile(cell.x, cell.y);
      shown_on->Set_Modified(1, cell.x / Cell_Size, cell.y / Cell_Size);
    }
  }
  on_screen = rollback.Predicted();
  if (corrected && correction.panel) GV_Draw_Score_Panel(on_screen);
  events.Events().Clear();
  // The player's own list was just cleared, so the swap also leaves the caller's bubbles empty.
  std::swap(events.Events(), bubbles);
  events.Begin(on_screen, shown_on);
  next_news = 0;
  level_done = news.Has(Event_Level_Complete);
  long_wait = level_shown = false;
  stage = Stage::Bubbles;
}

Uint32 GV_Net_Tick_Shown::Frame(Uint32 now) {
  Uint32 due_in = 0;
  while (Play_Stage(now, due_in)) {
  }
  return due_in;
}

bool GV_Net_Tick_Shown::Play_Stage(Uint32 now, Uint32& due_in) {
  due_in = 0;
  switch (stage) {
    case Stage::Bubbles:
    case Stage::News:
      due_in = events.Frame(now);
      return events.Done() && After_Shown();
    case Stage::Level_Hold:
      due_in = level_banner.Frame(now);
      if (!level_banner.Done()) return false;
      // A game ended meanwhile shows no next level.
      if (!Game) {
        Next_News();
        return true;
      }
      level_begun.Begin(*shown, map);
      stage = Stage::Level_Begun;
      return true;
    case Stage::Level_Begun:
      due_in = level_begun.Frame(now);
      if (!level_begun.Done()) return false;
      Next_News();
      return true;
    case Stage::Won:
      due_in = congratulations.Frame(now);
      if (!congratulations.Done()) return false;
      Finish(Tick_Won);
      return false;
    case Stage::Done: return false;
  }
  return false;
}

bool GV_Net_Tick_Shown::After_Shown() {
  if (stage == Stage::News && level_shown) {
    // The level-complete picture over the board as the level ended, its wait, the next level.
    {
      std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
      map->Reset(shown->GrimsyVypra.Get_Level());
    }
    level_banner.Begin(Level_Banner_Ms);
    long_wait = true;
    stage = Stage::Level_Hold;
    return true;
  }
  Next_News();
  // Still true when End_Tick chose Won, so the congratulations get their first frame in the same
  // call.
  return stage != Stage::Done;
}

void GV_Net_Tick_Shown::Next_News() {
  // The lasting events come from a confirmed move, after which nothing was played: the
  // level-complete picture shows the board as that move left it, before the level changed.
  for (; next_news < news.list.size(); next_news++) {
    const GV_Event& event = news.list[next_news];
    if (level_done && (event.kind == Event_Respawned || event.kind == Event_Countdown)) continue;
    long_wait = long_wait || event.kind == Event_Countdown;
    level_shown = event.kind == Event_Level_Complete;
    GV_Events& one = events.Events();
    one.Clear();
    one.list.push_back(event);
    if (event.kind == Event_Snake_Erased) {
      // In the news, b is the event's first index into the shared cells and c their count. The
      // copy carries just its own cells, so it starts at 0: with b = 4 and c = 3, cells 4 to 6
      // become 0 to 2.
      one.list.back().b = 0;
      for (int c = event.b; c < event.b + event.c; c++) one.cells.push_back(news.cells[c]);
    }
    // The return below skips the loop's own increment; without this step the same event would be
    // shown again.
    next_news++;
    events.Begin(*shown, map, rollback.Level_End());
    stage = Stage::News;
    return;
  }
  End_Tick();
}

void GV_Net_Tick_Shown::End_Tick() {
  if (news.Has(Event_Win) || news.Has(Event_Game_Over)) ended();
  if (news.Has(Event_Win)) {
    GV_Show_Frame(*shown, map);
    congratulations.Begin(*shown, *input_thread);
    stage = Stage::Won;
    return;
  }
  if (news.Has(Event_Game_Over)) Game = false;
  GV_Show_Frame(*shown, map);
  // A countdown or level change counts as a played move even when this side played none.
  Finish(played || long_wait ? Tick_Played : Tick_Shown);
}

void GV_Net_Tick_Shown::Finish(int answer) {
  ticked = answer;
  stage = Stage::Done;
}
