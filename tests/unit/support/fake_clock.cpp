/*
 * Keeps one fake time for the whole process: the installed delay function advances it and the
 * ticks function reads it, so constructing a second clock restarts the time and drops the first
 * one's hook.
 */
#include "support/fake_clock.h"

#include "session/clock.h"

namespace {

Uint32 Fake_Now = 0;  // the fake time in milliseconds

Uint32 GV_Fake_Ticks() { return Fake_Now; }

void GV_Fake_Delay(Uint32 ms) {
  Fake_Now += ms;
  if (GV_Fake_Clock::on_wait) GV_Fake_Clock::on_wait();
}

}  // namespace

void (*GV_Fake_Clock::on_wait)() = nullptr;

GV_Fake_Clock::GV_Fake_Clock(Uint32 start) {
  Fake_Now = start;
  on_wait = nullptr;
  GV_Set_Clock(GV_Fake_Ticks, GV_Fake_Delay);
}

GV_Fake_Clock::~GV_Fake_Clock() {
  on_wait = nullptr;
  GV_Set_Clock(nullptr, nullptr);
}

Uint32 GV_Fake_Clock::Now() { return Fake_Now; }
void GV_Fake_Clock::Set(Uint32 now) { Fake_Now = now; }
