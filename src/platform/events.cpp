/*
 * Moves SDL events through a mutex-guarded queue: Hand_Over appends them in batches, Take sleeps
 * on the condition variable until one arrives, and Close wakes it and returns the leftovers to
 * SDL.
 */
#include "platform/events.h"

#include <vector>

GV_Event_Handover GV_Input_Events;

namespace {

// Takes every event SDL has queued, oldest first.
void Take_Queued(std::vector<SDL_Event>& into) {
  SDL_Event batch[32];
  // Forty queued events come as 32, then 8; a count of 0, or -1 on error, ends the loop.
  int count;
  while ((count = SDL_PeepEvents(batch, 32, SDL_GETEVENT, SDL_ALLEVENTS)) > 0) into.insert(into.end(), batch, batch + count);
}

}  // namespace

void GV_Event_Handover::Open() {
  std::lock_guard<std::mutex> guard(lock);
  open = true;
}

void GV_Event_Handover::Close() {
  std::lock_guard<std::mutex> guard(lock);
  open = false;
  std::vector<SDL_Event> left(waiting.begin(), waiting.end());
  waiting.clear();
  // SDL_ADDEVENT appends, so SDL's queue is emptied first: with A waiting and B still queued,
  // adding A alone would give B, A.
  Take_Queued(left);
  if (!left.empty()) SDL_PeepEvents(left.data(), static_cast<int>(left.size()), SDL_ADDEVENT, 0);
  arrived.notify_all();
}

void GV_Event_Handover::Hand_Over() {
  std::vector<SDL_Event> collected;
  std::lock_guard<std::mutex> guard(lock);
  // While closed, events stay in SDL's own queue.
  if (!open) return;
  Take_Queued(collected);
  if (collected.empty()) return;
  waiting.insert(waiting.end(), collected.begin(), collected.end());
  arrived.notify_one();
}

bool GV_Event_Handover::Take(SDL_Event* out) {
  std::unique_lock<std::mutex> guard(lock);
  arrived.wait(guard, [this] { return !open || !waiting.empty(); });
  if (!open) return false;
  *out = waiting.front();
  waiting.pop_front();
  return true;
}
