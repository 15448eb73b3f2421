#ifndef GV_NET_ROLLBACK_H
#define GV_NET_ROLLBACK_H

#include <cstdint>
#include <memory>
#include <vector>

#include "model/board.h"
#include "model/events.h"
#include "net/net_keys.h"

class GV_Keys_Tap;
class GV_Model;

// What corrections changed on screen since the program last asked: the cells whose
// snakes, men, bubbles or blocks differ between the picture it showed and the game now.
struct GV_Correction {
  int corrections = 0;         // how many corrections there were
  int depth = 0;               // the most moves one of them played again
  bool panel = false;          // a score or a life differs: the panel is drawn again
  bool whole_board = false;    // the level differs (its map, its blocks): everything is drawn again
  std::vector<GV_Cell> cells;  // the corners of the cells to draw again
};

// A game played on two computers without waiting for the other side's keys: this
// computer's keys act at once, the other player's are taken to be "no turn" until they
// arrive, and when they arrive and turn the snake otherwise than predicted the game goes
// back to the last move both sides' keys are known for and plays the moves since again,
// with the same random draws (the model's record of them).
//
// Moves are numbered from 0, the first move of the game. Keys are held direction keys as
// bits (see GV_Take_Held_Model_Turn), applied through the model's gate on both sides.
//
// What the program shows: the picture of Predicted() after each call; the pictures of the
// move just played (a bubble) from Play_Local's events; after a correction the cells of
// Take_Correction; the sounds and everything that must never be undone on screen (a level
// complete, a counted death, the countdown, game over, the win) from Take_Events only.
// Main thread only.
class GV_Rollback {
 public:
  // How far the game may play ahead of the last move both sides' keys are known for.
  static constexpr uint32_t Most_Ahead = 8;
  // The moves whose keys are kept: the other side may send keys this far ahead of the
  // last confirmed move (it plays at most Most_Ahead beyond this side's keys).
  static constexpr uint32_t Window = 2 * Most_Ahead;

  // Figures of the game so far.
  struct Figures {
    uint32_t corrections = 0;
    uint64_t moves_replayed = 0;
    uint32_t worst_depth = 0;
  };

  GV_Rollback();
  ~GV_Rollback();

  // A fresh game from `start` (set up, before its first move); this computer plays
  // `local_player` (0 or 1), the other computer the other snake.
  void Reset(const GV_Model& start, int local_player);

  // The next move may be played now: it is less than Most_Ahead moves ahead of the last
  // confirmed one, and no move played waits for its confirmation (see Waits_For_Confirmation).
  bool Can_Play_Ahead() const;
  // A move played has an event that must never be undone on screen: play holds there
  // until both sides' keys confirm it.
  bool Waits_For_Confirmation() const;

  // Plays move `move` (always Next_Move()) with this side's keys, predicting the other
  // side's where they are not known yet; returns the events of the move as played. Only
  // when Can_Play_Ahead(); otherwise nothing is played and the events are empty.
  const GV_Events& Play_Local(uint32_t move, unsigned local_keys);
  // The other side's keys for `move`, in any order and any number of times: a copy
  // already known, or of a confirmed move, is ignored. A move too far ahead is refused
  // (false). Keys that turn the snake otherwise than the prediction did correct the game.
  bool Receive_Remote(uint32_t move, unsigned remote_keys);
  // The keys the other side pressed so far for a move neither side has played yet: the
  // prediction of that move takes them instead of "no turn" (a move played already, or
  // whose keys are known, is left alone).
  void Hint_Remote(uint32_t move, unsigned keys_so_far);

  // The events to show now, appended to `out` in the order they happened (the cells of
  // an erasure come along), and the move of each in `moves` when given: each sound once,
  // never again after a correction took it back; the lasting events of confirmed moves
  // only, each once.
  void Take_Events(GV_Events& out, std::vector<uint32_t>* moves = nullptr);
  // Events or a correction wait to be taken.
  bool Has_News() const { return !pending.list.empty() || correction.corrections > 0; }
  // What corrections changed since the last call; false when there was none.
  bool Take_Correction(GV_Correction& out);

  // Whoever follows the confirmed game's moves: `tap` sees the keys of each part of each
  // move (the replay being recorded keeps them), `moved` hears of each move played. Either
  // may be null.
  void Follow_Confirmed(GV_Keys_Tap* tap, void (*moved)(const GV_Model&));
  // The confirmed game as the move that completed its level left the board, before the
  // level changed: the board the level-complete picture shows. Null before any.
  const GV_Model* Level_End() const { return level_end_known ? level_end.get() : nullptr; }

  // The game as played here, with the predicted keys.
  const GV_Model& Predicted() const { return *predicted; }
  // The game at the last move whose keys both sides know.
  const GV_Model& Confirmed() const { return *confirmed; }
  // The number of moves played here (the next move's number).
  uint32_t Next_Move() const { return next; }
  // The number of moves confirmed (the next move to confirm).
  uint32_t Confirmed_Moves() const { return confirmed_moves; }
  // The hash of the confirmed game, the one the two sides exchange.
  uint32_t Confirmed_Hash() const;
  const Figures& Stats() const { return figures; }

 private:
  static constexpr uint32_t None = 0xFFFFFFFFu;
  // One move not yet confirmed: its keys, how the predicted game played it and what of it
  // was handed out.
  struct Slot {
    uint32_t move = None;
    unsigned local = 0;
    unsigned remote = 0;
    bool remote_known = false;
    unsigned remote_played = 0;  // the other side's keys the predicted game took
    unsigned remote_hint = 0;    // the keys it pressed so far, told before it played the move
    int remote_direction = 0;    // the other snake's gate before those keys
    bool remote_gate_shut = true;
    bool lasting = false;              // the predicted game shows a lasting event at this move
    int sounds_out[4] = {0, 0, 0, 0};  // sounds handed out for this move, by effect
  };
  // The cells of the picture: a value for what each shows (zero for the bare map).
  struct Picture {
    uint32_t cells[Grid_Rows][Grid_Columns];
  };

  Slot& Slot_For(uint32_t move);
  void Play_Predicted(Slot& slot);
  void Hand_Out_Sounds(Slot& slot, uint32_t move, const GV_Events& events);
  void Confirm_Known();
  // Plays the next confirmed move in its parts, as the program plays a move (core/loop.h).
  void Step_Confirmed(GV_Events& events);
  void Correct();
  int Remote() const { return GV_Other_Side(local); }

  std::unique_ptr<GV_Model> confirmed;
  std::unique_ptr<GV_Model> predicted;
  Slot slots[Window];
  int local = 0;
  uint32_t next = 0;                           // moves played here
  uint32_t confirmed_moves = 0;                // moves confirmed
  GV_Events move_events;                       // the events of the move played last
  GV_Events pending;                           // the events to hand out
  std::vector<uint32_t> pending_moves;         // the move of each
  std::unique_ptr<Picture> shown;              // scratch: the picture before a correction
  std::unique_ptr<Picture> now;                // scratch: the picture after it
  bool changed[Grid_Rows][Grid_Columns] = {};  // cells to draw again, since last taken
  GV_Correction correction;                    // the corrections since last taken, but their cells
  std::unique_ptr<GV_Model> level_end;         // see Level_End
  bool level_end_known = false;
  GV_Keys_Tap* tap = nullptr;                  // see Follow_Confirmed
  void (*moved)(const GV_Model&) = nullptr;
  Figures figures;
};

#endif
