#ifndef GV_SESSION_KEYS_TAP_H
#define GV_SESSION_KEYS_TAP_H

class GV_Model;

// Sees the keys of each part of a move the program plays (core/loop.h GV_Play_Keyed):
// the replay being recorded keeps them, the replay being watched gives them. Main thread.
class GV_Keys_Tap {
 public:
  virtual ~GV_Keys_Tap() = default;
  // The part is about to be played with `model.directions`; a replay may set them.
  virtual void Before_Part(GV_Model& model) = 0;
  // The part was played: its directions are what the model left.
  virtual void After_Part(const GV_Model& model) = 0;
  // Whether a level change goes on to the next level: `going` unless the game was ended
  // meanwhile; a replay answers as its game did.
  virtual bool Level_Goes_On(bool going) = 0;
};

// The tap of the game in play; null when nobody records or replays (the demo, tests that
// play ticks alone). Set by core/replay.cpp and core/watch.cpp, read by core/loop.cpp;
// main thread.
extern GV_Keys_Tap* GV_Part_Keys;

#endif
