// The worst correction of network play: the other side's keys, arriving eight moves late,
// turn its snake otherwise than predicted, and the game goes back to the confirmed move and
// plays all eight again, with snakes of 600 and 300 segments, twenty-two blocks and two
// men, then finds the cells to draw again. No screen: the model and the engine alone.
// Run from the repository root: build/bench/bench_rollback
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "lay.h"
#include "model/model.h"
#include "model/snake.h"
#include "model/step.h"
#include "net/rollback.h"

namespace {

unsigned Bit_Of(int direction) {
  for (int k = 0; k < 4; k++) {
    if (Held_Key_Directions[k] == direction) return 1u << k;
  }
  return 0;
}

// Lays a player's snake along the path (see GV_Lay_Snake), heading on along it, the
// player's gate open.
void Lay(GV_Model& model, int player, const std::vector<Cell>& path, int head, int length) {
  GV_Snake& snake = model.snakes[player];
  const int direction = GV_Lay_Snake(snake, path, head, length, player + 1);
  snake.Set_Current_Direction(direction);
  model.directions[player] = model.last_directions[player] = direction;
  model.gates_shut[player] = false;
}

const int Head_One = 600;  // player 1: 600 segments from the path's start
const int Head_Two = 903;  // player 2: 300 segments behind a free cell, in the second row

// The game before the first move: player 2's snake heads along the second row with the
// free top row above it, where the blocks and the men stand, out of its way.
std::unique_ptr<GV_Model> Crowded_Game(const std::vector<Cell>& path) {
  auto model = std::make_unique<GV_Model>();
  model->GrimsyVypra.Set_Level(1);
  model->GrimsyVypra.Set_Mode(Mode_Head_To_Head);
  model->GrimsyVypra.Set_Difficulty(9);  // twenty-two blocks, two men
  Lay(*model, 0, path, Head_One, 600);
  Lay(*model, 1, path, Head_Two, 300);
  for (int k = 0; k < GV_Model::Blocks_Count; k++) model->Ob[k].Set_Coords(760 - 20 * k, 20);
  for (int m = 0; m < GV_Model::Men_Count; m++) {
    model->HottMen[m].Set_X(300 + 20 * m);
    model->HottMen[m].Set_Y(20);
    model->HottMen[m].Set_Type(0);
  }
  return model;
}

void BM_Worst_Correction(benchmark::State& state) {
  const std::vector<Cell> path = GV_Winding_Path(true);
  const auto start = Crowded_Game(path);
  // Player 1 follows the path; player 2 really turned up into the top row at the second
  // move and left along it at the third, where this side had it go straight on.
  unsigned local_keys[GV_Rollback::Most_Ahead];
  for (uint32_t m = 0; m < GV_Rollback::Most_Ahead; m++)
    local_keys[m] = Bit_Of(GV_Direction_Between(path[Head_One + m], path[Head_One + m + 1]));
  GV_Rollback engine;
  GV_Correction correction;
  for (auto _ : state) {
    state.PauseTiming();
    engine.Reset(*start, 0);
    for (uint32_t m = 0; m < GV_Rollback::Most_Ahead; m++) engine.Play_Local(m, local_keys[m]);
    engine.Receive_Remote(2, Bit_Of(Dir_Left));
    state.ResumeTiming();
    engine.Receive_Remote(1, Bit_Of(Dir_Up));
    engine.Take_Correction(correction);
    benchmark::DoNotOptimize(correction.cells.data());
  }
  if (correction.depth != static_cast<int>(GV_Rollback::Most_Ahead))
    state.SkipWithError("not a correction of 8 moves");
  state.counters["cells"] = static_cast<double>(correction.cells.size());
  state.counters["snake_two_alive"] = engine.Predicted().snakes[1].Get_Alive();
  state.counters["snake_one_alive"] = engine.Predicted().snakes[0].Get_Alive();
}
BENCHMARK(BM_Worst_Correction)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
