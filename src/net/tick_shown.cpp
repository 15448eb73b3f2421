#include "net/tick_shown.h"

#include "gfx/bitmap.h"
#include "gfx/frame.h"
#include "gfx/map.h"
#include "model/model.h"
#include "net/net_game.h"
#include "session/game.h"
#include "session/loop.h"
#include "session/move_parts.h"
#include "session/show.h"

void GV_Net_Tick_Shown::Begin(GV_Model& on_screen, Map* shown_on, bool move_played, SDL_Thread*& thread) {
  shown = &on_screen;
  map = shown_on;
  input_thread = &thread;
  played = move_played;
  // The countdown and the level-complete picture hear the link while they wait; the keys
  // they hear go into the game at the next look, not under what is being shown.
  game.showing = true;
  // A move with a lasting event shows once it is confirmed, with what came meanwhile.
  if (game.rollback.Waits_For_Confirmation()) return Finish(played ? Tick_Played : Tick_Shown);
  GV_Correction correction;
  const bool corrected = game.rollback.Take_Correction(correction);
  if (corrected) game.Trace('C', static_cast<uint32_t>(correction.corrections));
  game.news.Clear();
  game.rollback.Take_Events(game.news);
  if (game.move_bubbles.list.empty() && !corrected && game.news.list.empty() && !played) return Finish(Tick_Shown);
  GV_Erase_Moving(on_screen, shown_on);
  if (corrected) {
    std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
    for (const GV_Cell& cell : correction.cells) {
      shown_on->DrawTile(cell.x, cell.y);
      shown_on->Set_Modified(1, cell.x / Cell_Size, cell.y / Cell_Size);
    }
  }
  on_screen = game.rollback.Predicted();
  if (corrected && correction.panel) GV_Draw_Score_Panel(on_screen);
  events.Events().Clear();
  std::swap(events.Events(), game.move_bubbles);
  events.Begin(on_screen, shown_on);
  next_news = 0;
  level_done = game.news.Has(Event_Level_Complete);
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
  return stage != Stage::Done;
}

void GV_Net_Tick_Shown::Next_News() {
  const GV_Events& news = game.news;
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
      one.list.back().b = 0;
      for (int c = event.b; c < event.b + event.c; c++) one.cells.push_back(news.cells[c]);
    }
    next_news++;
    events.Begin(*shown, map, game.rollback.Level_End());
    stage = Stage::News;
    return;
  }
  End_Tick();
}

void GV_Net_Tick_Shown::End_Tick() {
  const GV_Events& news = game.news;
  // The game's end is a confirmed move's: the replay ends with the game agreed on, which
  // a move played ahead of it never changes.
  if (news.Has(Event_Win) || news.Has(Event_Game_Over)) {
    game.Keep_Agreed_Replay();
    game.link.Set_In_Play(false);  // the game-over picture waits on nobody
  }
  if (news.Has(Event_Win)) {
    GV_Show_Frame(*shown, map);
    congratulations.Begin(*shown, *input_thread);
    stage = Stage::Won;
    return;
  }
  if (news.Has(Event_Game_Over)) Game = false;
  GV_Show_Frame(*shown, map);
  Finish(played || long_wait ? Tick_Played : Tick_Shown);
}

void GV_Net_Tick_Shown::Finish(int answer) {
  ticked = answer;
  stage = Stage::Done;
  game.showing = false;
}
