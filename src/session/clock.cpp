#include "session/clock.h"

#include "gfx/bitmap.h"
#include "platform/events.h"
#include "platform/screen.h"
#include "platform/wake.h"

namespace {

// The active clock: SDL's own unless a test installed a fake one.
Uint32 (*Clock_Ticks)() = SDL_GetTicks;
void (*Clock_Delay)(Uint32) = SDL_Delay;

// Longest sleep between two event collections where the main thread cannot sleep on
// the display (no display connection, a gamepad open, or a fake clock).
const Uint32 Pump_Step_Ms = 10;

// Collects the display's events: pushes what another thread asked for, lets SDL read
// the display, and hands the events to the input thread while it runs.
void Pump_Events() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  {
    // Collecting events is also when the main thread pushes a banner the input thread drew.
    std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
    GV_Screen_Carry_Out_Asked_Push();
    SDL_PumpEvents();
    GV_Screen_Collected(SDL_GetTicks());
  }
  GV_Input_Events.Hand_Over();
}

// True when an event waits in SDL's queue for the main thread itself.
bool Event_Queued() {
  SDL_Event next;
  return SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0;
}

bool Can_Sleep_On_Display() {
  return Clock_Delay == SDL_Delay && GV_Wake_Can_Sleep() && SDL_WasInit(SDL_INIT_VIDEO);
}

// One sleep: see GV_Sleep. A caller that reads SDL's queue itself (`for_queued`) is
// not put to sleep while an event waits there for it.
void Sleep_Once(Uint32 at_most_ms, bool for_queued) {
  // A push not yet shown ends the sleep early, at the collection that shows it.
  const Uint32 unshown_for = GV_Screen_Unshown_For(SDL_GetTicks());
  if (unshown_for < at_most_ms) at_most_ms = unshown_for + 1;
  if (!Can_Sleep_On_Display()) {
    Clock_Delay(at_most_ms < Pump_Step_Ms ? at_most_ms : Pump_Step_Ms);
    Pump_Events();
    return;
  }
  // What the display sent before now is read first: a sleep on its connection only
  // wakes for what arrives later.
  Pump_Events();
  if (for_queued && Event_Queued()) return;
  GV_Wake_Sleep(at_most_ms);
  Pump_Events();
}

}  // namespace

Uint32 GV_Ticks() { return Clock_Ticks(); }

void GV_Sleep(Uint32 at_most_ms) { Sleep_Once(at_most_ms, false); }

void GV_Sleep_Or_Event(Uint32 at_most_ms) { Sleep_Once(at_most_ms, true); }

void GV_Delay(Uint32 ms) { GV_Delay_While(ms, nullptr); }

bool GV_Delay_While(Uint32 ms, bool (*go_on)()) {
  if (!Can_Sleep_On_Display()) {
    // Counted in steps, not read off the clock: a test's clock may stand still.
    do {
      const Uint32 step = ms < Pump_Step_Ms ? ms : Pump_Step_Ms;
      GV_Sleep(step);
      ms -= step;
      if (ms > 0 && go_on && !go_on()) return false;
    } while (ms > 0);
    return true;
  }
  const Uint32 start = GV_Ticks();
  Uint32 waited = 0;
  do {
    GV_Sleep(ms - waited);
    waited = GV_Ticks() - start;
    if (waited < ms && go_on && !go_on()) return false;
  } while (waited < ms);
  return true;
}

bool GV_Wait_Event(SDL_Event* out, Uint32 timeout_ms) {
  const Uint32 start = GV_Ticks();
  for (;;) {
    if (SDL_PollEvent(out) == 1) return true;
    const Uint32 waited = GV_Ticks() - start;
    if (timeout_ms != GV_Wait_Forever && waited >= timeout_ms) return false;
    Sleep_Once(timeout_ms == GV_Wait_Forever ? GV_Wait_Forever : timeout_ms - waited, true);
  }
}

bool GV_Wait_Event_Or_Wake(SDL_Event* out, Uint32 timeout_ms) {
  if (SDL_PollEvent(out) == 1) return true;
  Sleep_Once(timeout_ms, true);
  return SDL_PollEvent(out) == 1;
}

void GV_Set_Clock(Uint32 (*ticks)(), void (*delay)(Uint32)) {
  Clock_Ticks = ticks ? ticks : SDL_GetTicks;
  Clock_Delay = delay ? delay : SDL_Delay;
}
