#ifndef GV_SESSION_REPLAY_WIND_H
#define GV_SESSION_REPLAY_WIND_H

#include <cstddef>
#include <memory>
#include <vector>

#include "model/model.h"

class Map;
#include "session/replay.h"

// A replay to wind: any of its moves made at once on a model alone, played forward from
// the nearest of the copies of the game kept every Point_Moves moves as the replay was
// first played through, nobody watching. Main thread.
class GV_Replay_Wind {
 public:
  // Moves between two kept points, as the watching keeps them: one move back plays at
  // most this many again (about 0.6 ms), and a ten-minute game keeps seven points.
  static const long Point_Moves = 1024;

  // Plays `replay` through once unseen, keeping a point every `point_moves` moves;
  // `replay` must outlive this.
  explicit GV_Replay_Wind(const GV_Replay& replay, long point_moves = Point_Moves);
  // The moves the replay plays: to its end, or to the move where it went apart.
  long Length() const { return length; }
  // Makes `model` the game at `move` (held between 0 and Length()), and `moves` the
  // replay's keys and check from there on.
  void Wind_To(long move, GV_Model& model, GV_Replay_Moves& moves) const;
  // The same for the game the program plays (its model, keys and check of the replay
  // watched), shown on `map` as the game showed it after that move: the keys and the
  // check go on from `move`, the players' directions and gates are the game's, and Game
  // says whether a move follows; a session going on from there plays the rest as
  // recorded.
  void Go_On_At(long move, GV_Model& model, Map* map, GV_Replay_Keys& keys, GV_Replay_Check& check) const;
  // The memory the kept points take.
  size_t Kept_Bytes() const;

 private:
  // The game after a move, and the replay's keys and check there.
  struct Point {
    Point(const GV_Model& model, const GV_Replay_Moves& moves) : model(model), moves(moves) {}
    GV_Model model;
    GV_Replay_Moves moves;
  };

  const GV_Replay* replay;
  long point_moves;
  std::vector<std::unique_ptr<Point>> points;  // at moves 0, point_moves, 2 * point_moves...
  long length = 0;
};

#endif
