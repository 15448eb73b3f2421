// The page's hand-over of the events of play. There is no input thread: the page hands
// each event to the input handler in its frame callback, and a hold of the game (pause,
// quit prompt) takes the next events itself, straight from SDL, sleeping between looks
// so the browser keeps delivering keys.
#include "platform/events.h"

#include "core/clock.h"
#include "web/touch.h"

GV_Event_Handover GV_Input_Events;

namespace {

// How long a hold sleeps between two looks at SDL's queue: about a display frame.
const Uint32 Look_Step_Ms = 15;

}  // namespace

void GV_Event_Handover::Open() { open = true; }

void GV_Event_Handover::Close() { open = false; }

// The page's frame callback takes SDL's events itself.
void GV_Event_Handover::Hand_Over() {}

bool GV_Event_Handover::Take(SDL_Event* out) {
  while (open) {
    // A hold began or changed (the pause, the quit prompt): the buttons answer it.
    GV_Page_Show_Controls();
    if (SDL_PollEvent(out) == 1) return true;
    GV_Sleep(Look_Step_Ms);
  }
  return false;
}
