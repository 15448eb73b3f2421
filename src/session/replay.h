#ifndef GV_SESSION_REPLAY_H
#define GV_SESSION_REPLAY_H

#include <string>
#include <vector>

#include "model/events.h"
#include "session/keys_tap.h"
#include "session/replay_file.h"

class GV_Model;

// Every game played is kept as a replay (frontend/replay_file.h): the model as play
// began, its draws, the keys of each part of its moves (seen through GV_Part_Keys) and
// how it ended, written to the replays folder when the game ends. Main thread.

// The folder that keeps the replays: "replays", beside the number files. Tests point it
// elsewhere; read when a game ends.
extern const char* GV_Replays_Folder;
// How many of the latest games the folder keeps (the best ones are kept besides).
const int Replays_Kept = 20;

// A game begins on `model` (before its set-up): its replay starts.
void GV_Record_Begin(const GV_Model& model);
// A game taken over from `replay` at move `moves` (its part `parts`) goes on from
// `model`, the game there: its replay is that replay's up to that move, and grows from
// there as GV_Record_Begin's does (so it plays back from the replay's start, the moves
// taken over included, as recorded).
void GV_Record_Go_On(const GV_Replay& replay, long moves, long parts, const GV_Model& model);
// A move was played.
void GV_Record_Move(const GV_Model& model);
// The game ended: its replay is finished and kept (as the best of its mode group too
// when this side keeps best scores, `keeps_best`, and player 1's score beat the best
// score as the game began). Nothing is recorded after, until the next GV_Record_Begin.
// Returns the path the replay was kept at, or "" (none was being recorded, or it could
// not be written).
std::string GV_Record_End(const GV_Model& model, bool keeps_best);
// The replay of the game being recorded, or of the last one.
const GV_Replay& GV_Recorded();

// Writes `replay` to the folder as the latest game (and as `best_name` there too unless
// that is null), then lets only the latest Replays_Kept games stay. One line on standard
// error when it cannot; the game goes on. Returns the latest game's path, or "".
std::string GV_Keep_Replay(const GV_Replay& replay, const char* best_name);
// A kept game's file in the folder, and the local date and time its name carries
// ("YYYYMMDD-HHMMSS"; empty for a "game-" name of another kind).
struct GV_Kept_Game_File {
  std::string path;
  std::string stamp;
};
// The kept games (not the best ones, which are copies of some), the latest first, in the
// order their names give.
std::vector<GV_Kept_Game_File> GV_Kept_Games();

// The name the best game of `mode`'s group is kept under in the folder.
const char* GV_Best_Replay_Name(int mode);

// Gives a replay's keys to each part played, as the recorded game took them.
class GV_Replay_Keys : public GV_Keys_Tap {
 public:
  // `ends_game`: the program's game (core/game.h `Game`) ends where the recorded one was
  // stopped from outside.
  GV_Replay_Keys(const GV_Replay& replay, bool ends_game) : replay(&replay), ends_game(ends_game) {}
  void Before_Part(GV_Model& model) override;
  void After_Part(const GV_Model& model) override;
  bool Level_Goes_On(bool going) override { return going && part != replay->level_cut; }
  // True once the recorded game was over: no move follows the one in hand.
  bool Stopped() const { return stopped; }

  // Where in the replay the keys are: the next part, its keys, whether the recorded game
  // was over. A replay wound to a move goes on giving keys from there.
  struct Place {
    size_t next = 0;
    long part = 0;
    bool stopped = false;
  };
  Place Where() const { return {next, part, stopped}; }
  void Go_To(const Place& place) {
    next = place.next;
    part = place.part;
    stopped = place.stopped;
  }

 private:
  const GV_Replay* replay;
  bool ends_game;
  size_t next = 0;
  long part = 0;
  bool stopped = false;

  void Stop();
};

// Follows a replay move by move: after each move, whether it still agrees with the
// recording; at the end, the line that says how it ended.
class GV_Replay_Check {
 public:
  explicit GV_Replay_Check(const GV_Replay& replay) : replay(&replay) {}
  // A move was played; false once the replay went apart (said by Verdict).
  bool Moved(const GV_Model& model);
  // The line that tells how the replay ended: as recorded, or where it went apart.
  std::string Verdict(const GV_Model& model) const;
  // The moves checked so far; whether they all agreed with the recording.
  long Moves() const { return moves; }
  bool Agrees() const { return apart.empty(); }

 private:
  const GV_Replay* replay;
  long moves = 0;
  std::string apart;
};

// A replay played on a model alone, nobody watching, one move at a time as the watched
// game plays it: the replay's keys given to each part, each move checked against the
// recording. A copy goes on from where it was, beside a copy of its model (the points
// a wound replay is kept at).
class GV_Replay_Moves {
 public:
  explicit GV_Replay_Moves(const GV_Replay& replay) : replay(&replay), keys(replay, false), check(replay) {}
  // Makes `model` the game as the replay began, set up with its gates open: before its
  // first move.
  void Start(GV_Model& model);
  // Plays the next move on `model`; false when none was due (the recorded game was over).
  bool Next(GV_Model& model);
  // No move follows: the recorded game was over, or this one went apart from it.
  bool Ended() const { return keys.Stopped() || over || !check.Agrees(); }
  // The moves played since the start.
  long Moves() const { return check.Moves(); }
  // Whether the bubbles of the men eaten in the last move still showed in its frame: not
  // when a countdown or the next level repainted the field after them.
  bool Bubbles_Show() const;
  const GV_Replay_Keys& Keys() const { return keys; }
  const GV_Replay_Check& Check() const { return check; }

 private:
  // One part of a move, with the replay's keys (as session/move_parts.cpp plays it).
  void Play_Part(GV_Model& model, void (*part)(GV_Model&, GV_Events&));

  const GV_Replay* replay;
  GV_Replay_Keys keys;
  GV_Replay_Check check;
  GV_Events events;
  bool over = false;  // the game ended in its last move (game over, or won)
};

// Plays `replay` on `model` alone, nobody watching, to its end; "" when it ended as
// recorded, else where it went apart.
std::string GV_Replay_Unseen(const GV_Replay& replay, GV_Model& model);

// Makes `model` the game as the replay began, with the replay's draws to take.
void GV_Replay_Start(const GV_Replay& replay, GV_Model& model);

#endif
