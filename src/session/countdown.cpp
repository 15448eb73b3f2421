#include "session/countdown.h"

#include "gfx/bitmap.h"
#include "platform/screen.h"
#include "session/clock.h"
#include "session/driver.h"
#include "session/game.h"
#include "session/input.h"

#include <cstdio>
#include <string>

SDL_Surface* ready = nullptr;
SDL_Surface* largenum[3] = {};

namespace {

// Play held by a countdown or a level change goes on while the game does and its driver
// (the demo listening for its key, network play for the other computer) lets it.
bool Play_Goes_On() {
  GV_Play_Driver* driver = GV_Play_Driven();
  return Game && (!driver || driver->Holds_Go_On());
}

const int Countdown_Step_Ms = 1000;

// Where the pictures show: the middle of the playing area.
const int Picture_X = 300;
const int Picture_Y = 200;
const int Picture_W = 200;
const int Picture_H = 100;

// The four countdown pictures of one theme, loaded the first time that theme counts
// down and kept, so repeated countdowns load nothing.
struct Countdown_Set {
  bool loaded = false;
  SDL_Surface* ready = nullptr;
  SDL_Surface* numbers[3] = {};  // 1, 2, 3
};

// One set per theme: grass, snow, desert.
Countdown_Set Countdown_Sets[3];

const char* const Theme_Names[3] = {"grass", "snow", "desert"};

SDL_Surface* Load_Countdown(const char* theme, const char* picture) {
  char path[64];
  snprintf(path, sizeof path, "pixmaps/%s_%s.png", theme, picture);
  return GV_Load(path);
}

void Load_Countdown_Set(int level) {
  Countdown_Set& set = Countdown_Sets[level - 1];
  if (set.loaded) return;
  const char* theme = Theme_Names[level - 1];
  set.ready = Load_Countdown(theme, "ready");
  // Read as the countdown shows them: 3, 2, 1.
  for (int number = 3; number >= 1; number--)
    set.numbers[number - 1] = Load_Countdown(theme, std::to_string(number).c_str());
  set.loaded = true;
}

// Points `ready` and `largenum` at the pictures of the level's theme.
void Select_Countdown(int level) {
  if (level < 1 || level > 3) return;
  Load_Countdown_Set(level);
  const Countdown_Set& set = Countdown_Sets[level - 1];
  ready = set.ready;
  for (int i = 0; i < 3; i++) largenum[i] = set.numbers[i];
}

// The picture of the countdown step in progress, a copy of the board it was drawn over,
// and whether a banner (a pause, the quit prompt) has put the board back around itself;
// main thread.
SDL_Surface* Shown_Picture = nullptr;
SDL_Surface* Under_Picture = nullptr;
bool Picture_Hidden = false;

void Push_Picture_Area() { GV_Screen_Push_Area(Picture_X, Picture_Y, Picture_W, Picture_H); }

// A banner covers the countdown: the part of the picture it leaves free (the PAUSED
// banner is lower than the picture) shows the board while the banner stays, and the
// picture comes back whole when the banner goes.
void Follow_Banner() {
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  const bool held = GV_Held_Banner() != nullptr;
  if (held && !Picture_Hidden && Under_Picture) {
    GV_Draw(Under_Picture, Picture_X, Picture_Y);
    GV_Redraw_Held_Banner();
    Push_Picture_Area();
    Picture_Hidden = true;
  } else if (!held && Picture_Hidden) {
    GV_Draw(Shown_Picture, Picture_X, Picture_Y);
    Push_Picture_Area();
    Picture_Hidden = false;
  }
}

bool Step_Goes_On() {
  Follow_Banner();
  return Play_Goes_On();
}

// The countdown's steps: "ready", then the numbers 3, 2 and 1.
const int Countdown_Steps = 4;

SDL_Surface* Step_Picture(int step) { return step == 0 ? ready : largenum[Countdown_Steps - 1 - step]; }

// What became of a step's picture: on screen, held back by a banner, or passed over as
// play has ended (or a network game went back to the menu).
enum class Picture_Fate { Shown, Held, Passed };

// A pause holds the countdown: the next picture waits until the banner is gone, the
// listener asked at every look meanwhile.
Picture_Fate Show_Countdown_Picture(SDL_Surface* picture) {
  if (!Play_Goes_On()) return Picture_Fate::Passed;
  const bool shown = GV_Draw_If_No_Banner([picture] {
    const SDL_Rect area = {Picture_X, Picture_Y, Picture_W, Picture_H};
    if (!Under_Picture) Under_Picture = GV_Screen_Copy(&area);
    Shown_Picture = picture;
    Picture_Hidden = false;
    GV_Draw(picture, Picture_X, Picture_Y);
    Push_Picture_Area();
  });
  return shown ? Picture_Fate::Shown : Picture_Fate::Held;
}

}  // namespace

void GV_Countdown::Begin(int level) {
  GV_Program.Set_Update(1);
  Select_Countdown(level);
  step = 0;
  showing = false;
  done = false;
}

Uint32 GV_Countdown::Frame(Uint32 now) {
  if (done) return 0;
  if (showing) {
    const Uint32 shown_for = GV_Phase_Since(now, shown_at);
    if (shown_for < Countdown_Step_Ms) {
      if (Step_Goes_On()) return Countdown_Step_Ms - shown_for;
      Finish();
      return 0;
    }
    showing = false;
    step++;
  }
  return Show_Due_Picture();
}

Uint32 GV_Countdown::Show_Due_Picture() {
  for (; step < Countdown_Steps; step++) {
    const Picture_Fate fate = Show_Countdown_Picture(Step_Picture(step));
    if (fate == Picture_Fate::Held) return Listen_Every_Ms;
    if (fate == Picture_Fate::Shown) {
      // The second counts from when the picture is on screen.
      showing = true;
      shown_at = GV_Ticks();
      return Countdown_Step_Ms;
    }
  }
  Finish();
  return 0;
}

void GV_Countdown::Finish() {
  // The next countdown may be over another board (a level changed its theme).
  GV_Free(Under_Picture);
  Shown_Picture = nullptr;
  Picture_Hidden = false;
  done = true;
}

void GV_Level_Reset(int level) {
  GV_Countdown countdown;
  countdown.Begin(level);
  GV_Run_Phase(countdown);
}

void GV_Play_Hold::Begin(Uint32 ms) {
  length = ms;
  begun = GV_Ticks();
  looked = false;
  done = false;
}

Uint32 GV_Play_Hold::Frame(Uint32 now) {
  if (done) return 0;
  const Uint32 waited = GV_Phase_Since(now, begun);
  if (waited >= length || (looked && !Play_Goes_On())) {
    done = true;
    return 0;
  }
  looked = true;
  return length - waited;
}

void GV_Load_Countdowns() {
  for (int level = 1; level <= 3; level++) Load_Countdown_Set(level);
}

void GV_Unload_Countdowns() {
  for (Countdown_Set& set : Countdown_Sets) {
    GV_Free(set.ready);
    for (SDL_Surface*& number : set.numbers) GV_Free(number);
    set.loaded = false;
  }
  ready = nullptr;
  for (SDL_Surface*& number : largenum) number = nullptr;
}
