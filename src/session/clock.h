#ifndef GV_SESSION_CLOCK_H
#define GV_SESSION_CLOCK_H

#include <SDL.h>

// The game's one source of time. Everything that waits or measures goes through
// these two functions, so a test can swap in a fake clock and run a whole game in
// milliseconds.
Uint32 GV_Ticks();

// Waits `ms` milliseconds, collecting window events whenever some arrive (and at
// least every 10 ms where the main thread cannot sleep on the display): the input
// thread only sees events that the main thread collected.
void GV_Delay(Uint32 ms);

// Waits as GV_Delay does, but ends early once `go_on` (asked after every collection of
// events; null: never) says no. True when the whole time passed.
bool GV_Delay_While(Uint32 ms, bool (*go_on)());

// Timeout of GV_Wait_Event that never runs out.
const Uint32 GV_Wait_Forever = 0xFFFFFFFFu;

// Main thread: sleeps at most `at_most_ms` (GV_Wait_Forever: no limit), until the
// display sends an event or another thread wakes it (platform/wake.h), then collects
// events. Where it cannot sleep on the display, one step of at most 10 ms. Callers
// check what they wait for and sleep again.
void GV_Sleep(Uint32 at_most_ms);
// The same sleep for a caller that takes SDL's events itself (no input thread): it
// does not sleep while an event waits in SDL's queue.
void GV_Sleep_Or_Event(Uint32 at_most_ms);

// Main thread: waits at most `timeout_ms` for the next event, collecting events as
// GV_Delay does. True with the event in `out`; false when the time ran out first.
bool GV_Wait_Event(SDL_Event* out, Uint32 timeout_ms);

// Main thread: one sleep of GV_Wait_Event's kind, for a wait that also listens to
// another thread (the network's): true with the next event in `out`; false once
// `timeout_ms` ran out or another thread woke the main thread, whichever came first.
bool GV_Wait_Event_Or_Wake(SDL_Event* out, Uint32 timeout_ms);

// Replaces the clock (tests); null pointers restore SDL's real clock.
void GV_Set_Clock(Uint32 (*ticks)(), void (*delay)(Uint32));

#endif
