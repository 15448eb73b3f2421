#include "session/replay_wind.h"

#include <algorithm>
#include <mutex>

#include "gfx/bitmap.h"
#include "gfx/frame.h"
#include "gfx/map.h"
#include "platform/screen.h"
#include "session/game.h"
#include "session/input.h"

GV_Replay_Wind::GV_Replay_Wind(const GV_Replay& replay, long point_moves)
    : replay(&replay), point_moves(point_moves) {
  // Played on the heap: a model is too large for the stack of every thread.
  auto model = std::make_unique<GV_Model>();
  GV_Replay_Moves moves(replay);
  moves.Start(*model);
  points.push_back(std::make_unique<Point>(*model, moves));
  while (moves.Next(*model)) {
    if (moves.Moves() % point_moves == 0) points.push_back(std::make_unique<Point>(*model, moves));
  }
  length = moves.Moves();
}

void GV_Replay_Wind::Wind_To(long move, GV_Model& model, GV_Replay_Moves& moves) const {
  move = std::max(0L, std::min(move, length));
  const Point& from = *points[static_cast<size_t>(move / point_moves)];
  model = from.model;
  moves = from.moves;
  while (moves.Moves() < move && moves.Next(model)) {
  }
}

namespace {

// The whole board as the game showed it after a move: its level's map, the bubbles of
// the men eaten in that move unless the field was repainted after them, the panel and
// the game.
void Show_Board(const GV_Model& model, Map* map, bool bubbles) {
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  map->SetXOffset(0);
  map->SetYOffset(0);
  map->Reset(model.GrimsyVypra.Get_Level());
  if (bubbles) {
    GV_Draw_Board(model, map);
  } else {
    GV_Draw_Game(model, map, true);
  }
  GV_Screen_Push_Whole();
}

}  // namespace

void GV_Replay_Wind::Go_On_At(long move, GV_Model& model, Map* map, GV_Replay_Keys& keys,
                              GV_Replay_Check& check) const {
  GV_Replay_Moves moves(*replay);
  Wind_To(move, model, moves);
  Show_Board(model, map, moves.Bubbles_Show());
  keys.Go_To(moves.Keys().Where());
  check = moves.Check();
  {
    std::lock_guard<std::mutex> lock(GV_Direction_Lock);
    for (int p = 0; p < GV_Model::Max_Players; p++) {
      Current_Directions[p] = model.directions[p];
      Control_Input[p] = model.gates_shut[p];
    }
  }
  // A turn kept from before the wind would steer the recorded game elsewhere.
  GV_Forget_Kept_Turns();
  Game = !moves.Ended();
}

size_t GV_Replay_Wind::Kept_Bytes() const { return points.size() * sizeof(Point); }
