// The page's hand-over of the events of play. There is no input thread: the page hands
// each event to the input handler in its frame callback, and a hold of the game (pause,
// quit prompt) takes the next events itself, straight from SDL, sleeping until the next
// input so the browser keeps delivering keys and a held page costs nothing.
#include "platform/events.h"

#include "session/clock.h"
#include "web/page.h"
#include "web/touch.h"

GV_Event_Handover GV_Input_Events;

extern "C" {
// Sleeps until an input comes or `ms` pass (frames.js).
void GV_Frames_Sleep_Until_Input(Uint32 ms);
}

namespace {

// The longest a hold sleeps between two looks at SDL's queue when no input comes; an
// input ends the sleep at once.
const Uint32 Look_Step_Ms = 1000;

}  // namespace

void GV_Event_Handover::Open() { open = true; }

void GV_Event_Handover::Close() { open = false; }

// The page's frame callback takes SDL's events itself.
void GV_Event_Handover::Hand_Over() {}

bool GV_Event_Handover::Take(SDL_Event* out) {
  while (open) {
    // A hold began or changed (the pause, the quit prompt): the buttons answer it.
    GV_Page_Show_Controls(GV_Page_Stage());
    if (SDL_PollEvent(out) == 1) return true;
    // What the hold asked to show (its banner) is carried out before the page sleeps.
    GV_Sleep(0);
    if (SDL_PollEvent(out) == 1) return true;
    GV_Frames_Sleep_Until_Input(Look_Step_Ms);
  }
  return false;
}
