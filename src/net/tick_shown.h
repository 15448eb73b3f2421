#ifndef GV_NET_TICK_SHOWN_H
#define GV_NET_TICK_SHOWN_H

#include <SDL.h>

#include <cstddef>
#include <functional>
#include <utility>

#include "model/events.h"

#include "session/countdown.h"
#include "session/move_phases.h"
#include "session/phase.h"

class GV_Model;
class GV_Rollback;
class Map;

// What a tick of network play shows, as a phase that never sleeps: the cells a
// correction changed, the move's bubbles, the sounds, each confirmed lasting event (a
// level change with its picture's time and the next level's countdown, a death's
// countdown), the frame; the won game's congratulations, or the game over. While it
// shows, network play lets what the link brings wait for the next look.
class GV_Net_Tick_Shown : public GV_Phase {
 public:
  // `ended`: called once the shown game has ended, won or over, before its last frame
  // (the agreed replay kept, the link told).
  GV_Net_Tick_Shown(GV_Rollback& rollback, std::function<void()> ended) : rollback(rollback), ended(std::move(ended)) {}
  // Shows the game played ahead as `rollback` has it now on `shown`, with `bubbles` (the
  // move's, taken); `played`: this side played a move in the tick (else it shows only
  // what came).
  void Begin(GV_Model& shown, Map* map, bool played, GV_Events& bubbles, SDL_Thread*& input_thread);
  // How many moves the correction shown played again, or 0 when none was shown.
  int Corrections() const { return corrections; }
  Uint32 Frame(Uint32 now) override;
  bool Done() const override { return stage == Stage::Done; }
  // Once done: session/loop.h Tick_Played, Tick_Shown or Tick_Won.
  int Ticked() const { return ticked; }

 private:
  // The bubbles shown, one lasting event shown, the level-complete picture's time, the
  // next level begun, the congratulations, done.
  enum class Stage { Bubbles, News, Level_Hold, Level_Begun, Won, Done };
  // Each plays its stage's frame: true when the stage moved on (look at the next one in
  // the same frame), else `due_in` says when it is next due.
  bool Play_Stage(Uint32 now, Uint32& due_in);
  bool After_Shown();
  void Next_News();
  void End_Tick();
  void Finish(int answer);

  GV_Rollback& rollback;
  std::function<void()> ended;
  GV_Events news;  // the confirmed lasting events being shown
  int corrections = 0;
  GV_Model* shown = nullptr;
  Map* map = nullptr;
  SDL_Thread** input_thread = nullptr;
  bool played = false;
  Stage stage = Stage::Done;
  std::size_t next_news = 0;  // the first of the news not shown yet
  bool level_done = false;    // the news complete the level
  bool long_wait = false;     // a countdown or a level change held the game
  bool level_shown = false;   // the event just shown completed the level
  GV_Events_Shown events;
  GV_Play_Hold level_banner;
  GV_Level_Begun level_begun;
  GV_Won_Shown congratulations;
  int ticked = 0;
};

#endif
