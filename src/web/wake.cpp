// The page's side of the main thread's sleep. A page has no display connection to sleep
// on and no signals: the game's waits (a pause, the quit prompt, a countdown) sleep in
// short steps that hand the browser back its frame, as where no display can be waited on.
#include "platform/wake.h"

void GV_Wake_Setup(bool) {}

bool GV_Wake_Can_Sleep() { return false; }

void GV_Wake_Sleep(Uint32 ms) { SDL_Delay(ms); }

// Nothing sleeps on another thread's behalf in the page: a wait sees the change at its
// next step.
void GV_Wake_Main() {}

void GV_Wake_On_Quit_Signals() {}
