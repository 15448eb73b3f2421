#ifndef GV_PLATFORM_EVENTS_H
#define GV_PLATFORM_EVENTS_H

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <mutex>

// The events of play, handed from the main thread to the input thread. Only the main
// thread collects events from the display; while the input thread runs, each collection
// moves what SDL queued into this hand-over, and the input thread sleeps until there is
// something in it (instead of looking at SDL's queue every few milliseconds).
class GV_Event_Handover {
 public:
  // Before the input thread starts: collections now hand their events over.
  void Open();
  // The input thread is to stop: a waiting Take returns false, and the events not yet
  // taken go back to the front of SDL's queue, in order, for whoever waits next (the
  // wait for the next game).
  void Close();
  // Main thread, after collecting events: moves SDL's queued events over while open.
  void Hand_Over();
  // Input thread: waits for the next event; false once closed.
  bool Take(SDL_Event* out);

 private:
  std::mutex lock;
  std::condition_variable arrived;
  std::deque<SDL_Event> waiting;
  bool open = false;
};

// The hand-over of the run: opened and closed with the input thread (frontend/input),
// filled by the main thread's collections of events (core/clock), emptied by the input
// thread.
extern GV_Event_Handover GV_Input_Events;

#endif
