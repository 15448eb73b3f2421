#include "core/clock.h"

#include "gfx/bitmap.h"
#include "platform/screen.h"

namespace {

// The active clock: SDL's own unless a test installed a fake one.
Uint32 (*Clock_Ticks)() = SDL_GetTicks;
void (*Clock_Delay)(Uint32) = SDL_Delay;

// Longest sleep between two event collections.
const Uint32 Pump_Step_Ms = 10;

void Pump_Events() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  // Collecting events is also when the main thread pushes a banner the input thread drew.
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  GV_Screen_Carry_Out_Asked_Push();
  SDL_PumpEvents();
}

}  // namespace

Uint32 GV_Ticks() { return Clock_Ticks(); }

void GV_Delay(Uint32 ms) {
  do {
    Uint32 step = ms < Pump_Step_Ms ? ms : Pump_Step_Ms;
    Clock_Delay(step);
    ms -= step;
    Pump_Events();
  } while (ms > 0);
}

bool GV_Wait_Event(SDL_Event* out, Uint32 timeout_ms) {
  const Uint32 start = GV_Ticks();
  for (;;) {
    if (SDL_PollEvent(out) == 1) return true;
    const Uint32 waited = GV_Ticks() - start;
    if (timeout_ms != GV_Wait_Forever && waited >= timeout_ms) return false;
    const Uint32 left = timeout_ms == GV_Wait_Forever ? Pump_Step_Ms : timeout_ms - waited;
    GV_Delay(left < Pump_Step_Ms ? left : Pump_Step_Ms);
  }
}

void GV_Set_Clock(Uint32 (*ticks)(), void (*delay)(Uint32)) {
  Clock_Ticks = ticks ? ticks : SDL_GetTicks;
  Clock_Delay = delay ? delay : SDL_Delay;
}
