// The page's side of the main thread's sleep. Nothing in the page sleeps: its frame
// callback plays what is due and asks the browser to call it again when the next thing
// is. A wait asked of the page anyway is told once on the console (the page's test
// looks there) and not taken: a page that waits would stop the browser's own frame.
#include "platform/wake.h"

#include <cstdio>

namespace {

// The first wait asked was told; the page's one thread.
bool Told = false;

}  // namespace

void GV_Wake_Setup(bool) {}

bool GV_Wake_Can_Sleep() { return true; }

void GV_Wake_Sleep(Uint32 ms) {
  if (ms == 0 || Told) return;
  Told = true;
  fprintf(stderr, "gv: the page was asked to wait %u ms inside a frame\n", static_cast<unsigned>(ms));
}

// Nothing sleeps on another thread's behalf in the page.
void GV_Wake_Main() {}

void GV_Wake_On_Quit_Signals() {}
