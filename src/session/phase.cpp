/*
 * Blocks its caller while a phase plays out.
 */
#include "session/phase.h"

#include "session/clock.h"

void GV_Run_Phase(GV_Phase& phase) {
  for (;;) {
    const Uint32 due_in = phase.Frame(GV_Ticks());
    // Tested before sleeping, so the last frame adds no wait.
    if (phase.Done()) return;
    GV_Sleep(due_in);
  }
}
