// One decision of the computer player: the look at the board and the choice of a move,
// for a snake of 50 and of 600 segments winding over the field with all twenty-two
// blocks and five men in play. Run from the repository root: build/bench/bench_computer
#include "computer/board_view.h"
#include "computer/player.h"
#include "lay.h"
#include "model/man.h"
#include "model/obstacles.h"
#include "model/snake.h"
#include "session/game.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Lays the snake from the bottom row up, so its head ends in open ground with the long
// body behind it.
void Lay_Winding(GV_Snake& snake, int length) {
  const std::vector<Cell> path = GV_Winding_Path(true);
  snake.Set_Current_Direction(GV_Lay_Snake(snake, path, length, length, 1));
}

void Set_The_Field() {
  GrimsyVypra.Set_Mode(Mode_Adventure);
  GrimsyVypra.Set_Difficulty(9);
  GrimsyVypra.Set_Men(5);
  for (int k = 0; k < 22; k++)
    Ob[k].Set_Coords(40 + 30 * (k % 11) / 20 * 20 + 60 * (k % 11), 40 + 200 * (k / 11));
  for (int m = 0; m < 5; m++) {
    HottMen[m].Set_X(100 + 120 * m);
    HottMen[m].Set_Y(60 + 20 * m);
    HottMen[m].Set_Type(m % 4);
  }
}

void BM_Decision(benchmark::State& state) {
  Set_The_Field();
  GV_Snake* snakes = GV_Program_Model.snakes;
  Lay_Winding(snakes[0], static_cast<int>(state.range(0)));
  GV_Computer_Player player(9, 1);
  GV_Board_View view;
  int chosen = 0;
  for (auto _ : state) {
    view.Look(GV_Program_Model, 0);
    chosen = player.Decide(view);
    benchmark::DoNotOptimize(chosen);
  }
  state.counters["room"] = GV_Computer_Player::Check_Move(view, chosen, 9).room;
}

BENCHMARK(BM_Decision)->Arg(50)->Arg(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
