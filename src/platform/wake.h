#ifndef GV_PLATFORM_WAKE_H
#define GV_PLATFORM_WAKE_H

#include <SDL.h>

// The main thread's sleep. A tick is a fraction of a millisecond of work, so between
// two ticks (and all the time in the menu) the main thread sleeps until something can
// have happened: the display has an event to read, another thread (or a signal) woke
// it, or the time it was given ran out. Without a display connection to wait on (the
// dummy driver, Wayland) or with a gamepad open (SDL reads pads from devices of its own,
// which it does not show), the caller waits in short steps instead.

// Main thread, after each mode set: finds the display's connection. `pads_open` says
// that a gamepad was opened, whose events the display connection would not show.
void GV_Wake_Setup(bool pads_open);
// True when GV_Wake_Sleep can be used: an X11 display and no gamepad.
bool GV_Wake_Can_Sleep();
// Main thread: sleeps until the display has something to read, GV_Wake_Main was
// called (since the last sleep ended), or `ms` passed; 0xFFFFFFFF sleeps without limit.
void GV_Wake_Sleep(Uint32 ms);
// Any thread, and async-signal-safe: ends the main thread's sleep, or the next one.
void GV_Wake_Main();
// After SDL_Init: SIGTERM and SIGINT (which SDL turns into a quit request at its next
// collection of events) and SIGHUP (a closed terminal, treated as SIGTERM) also wake the
// main thread, so the program ends at once from any wait.
void GV_Wake_On_Quit_Signals();

#endif
