// The page's hand-over of the events of play. There is no input thread: the page hands
// each event to the input handler in its frame callback, and a hold of the game (pause,
// quit prompt) takes the next ones there as its answer, so nothing waits on the hand-over.
#include "platform/events.h"

GV_Event_Handover GV_Input_Events;

void GV_Event_Handover::Open() { open = true; }

void GV_Event_Handover::Close() { open = false; }

// The page's frame callback takes SDL's events itself.
void GV_Event_Handover::Hand_Over() {}

bool GV_Event_Handover::Take(SDL_Event*) { return false; }
