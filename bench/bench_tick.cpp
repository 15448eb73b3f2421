// One tick's work without its wait: directions, erase, move, eating, men, collisions,
// blinking, the frame and the push of the changed cells, with two snakes, five men
// and twenty-two obstacles on the dummy 800x600x16 screen. Then the game's model alone
// on the same board: one move of it (no screen at all), and a copy of the whole value.
// Run from the repository root: build/bench/bench_tick
#include "gfx/bitmap.h"
#include "gfx/snake_look.h"
#include "gfx/map.h"
#include "lay.h"
#include "model/events.h"
#include "model/man.h"
#include "model/model.h"
#include "model/obstacles.h"
#include "model/snake.h"
#include "model/step.h"
#include "platform/screen.h"
#include "session/assets.h"
#include "session/game.h"
#include "session/input.h"
#include "session/loop.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Lays both snakes of `model` out on the path and gives each the direction along it.
// Player 1 heads into the path's far end; player 2 lies before it.
void Lay_Snakes(GV_Model& model, int length_one, int length_two, int* directions) {
  const std::vector<Cell> path = GV_Winding_Path(false);
  const int head_one = static_cast<int>(path.size()) - 2;
  const int head_two = head_one - length_one - 2;
  directions[0] = GV_Lay_Snake(model.snakes[0], path, head_one, length_one, 1);
  directions[1] = GV_Lay_Snake(model.snakes[1], path, head_two, length_two, 2);
}

// The program model's snakes are laid out on the path; the scene keeps the map and
// their first directions.
struct Scene {
  std::unique_ptr<Map> map;
  int directions[2];
};

std::unique_ptr<Scene> Build_Scene(int length_one, int length_two) {
  auto scene = std::make_unique<Scene>();
  scene->map = std::make_unique<Map>(1);
  scene->map->Reset(1);
  scene->map->Draw(0, 0);
  Lay_Snakes(GV_Program_Model, length_one, length_two, scene->directions);
  return scene;
}

void Open_Game() {
  static bool open = false;
  if (open) return;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_Init(SDL_INIT_VIDEO);
  screen = SDL_SetVideoMode(800, 600, 16, SDL_SWSURFACE);
  GV_Load_Images();
  for (int player = 1; player <= GV_Model::Max_Players; player++) GV_Load_Snake_Looks(player);
  GrimsyVypra.Set_Mode(2);
  GrimsyVypra.Set_Difficulty(9);  // all twenty-two obstacles
  GrimsyVypra.Set_Men(5);
  open = true;
}

// Obstacles and men on the top row, which neither snake reaches during a tick.
void Place_Blocks_And_Men(GV_Model& model = GV_Program_Model) {
  for (int k = 0; k < 22; k++) model.Ob[k].Set_Coords(20 + 20 * k, 20);
  for (int m = 0; m < 5; m++) {
    model.HottMen[m].Set_X(480 + 20 * m);
    model.HottMen[m].Set_Y(20);
    model.HottMen[m].Set_Type(m % 4);
  }
}

// How many rectangles the latest push carried; the push itself still goes to SDL, so
// the tick is timed with it.
int Cells_In_Last_Push = 0;
void Count_And_Push(SDL_Surface* surface, int count, SDL_Rect* rects) {
  Cells_In_Last_Push = count;
  SDL_UpdateRects(surface, count, rects);
}

void BM_Tick(benchmark::State& state) {
  Open_Game();
  GV_Screen_Set_Pusher(Count_And_Push);
  auto scene = Build_Scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  GV_Snake saved[2] = {GV_Program_Model.snakes[0], GV_Program_Model.snakes[1]};
  SDL_Thread* no_thread = nullptr;
  GrimsyVypra.Set_Active(0);
  int pushed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    GV_Program_Model.snakes[0] = saved[0];
    GV_Program_Model.snakes[1] = saved[1];
    for (int p = 0; p < 2; p++) Current_Directions[p] = scene->directions[p];
    Place_Blocks_And_Men();  // every eighth tick the men step: put them back
    state.ResumeTiming();
    GV_Tick(GV_Program_Model, scene->map.get(), no_thread);
    pushed = Cells_In_Last_Push;
  }
  GV_Screen_Set_Pusher(nullptr);
  state.counters["cells_pushed"] = pushed;
  state.counters["alive"] = GV_Program_Model.snakes[0].Get_Alive() + GV_Program_Model.snakes[1].Get_Alive();
}

// Arguments: the length (tail index) of player 1's and player 2's snake. The field has
// 950 cells, so two snakes of 600 cannot lie side by side: 600 goes with 300.
BENCHMARK(BM_Tick)->Args({50, 50})->Args({600, 300})->Unit(benchmark::kMicrosecond);

// The scene of BM_Tick as a model value of its own, with nothing shown: head to head at
// difficulty 9 (all twenty-two blocks), five men, each snake about to take its
// direction along the path, the gates open.
GV_Model Scene_Model(int length_one, int length_two) {
  GV_Model model;
  model.GrimsyVypra.Set_Mode(Mode_Head_To_Head);
  model.GrimsyVypra.Set_Difficulty(9);
  model.GrimsyVypra.Set_Men(5);
  model.GrimsyVypra.Set_Active(0);
  Place_Blocks_And_Men(model);
  Lay_Snakes(model, length_one, length_two, model.directions);
  for (int p = 0; p < 2; p++) model.last_directions[p] = model.directions[p];
  GV_Open_Gates(model);
  return model;
}

// One move of the model: the rules, the pieces of the frame, the end of the move.
void BM_Step(benchmark::State& state) {
  const GV_Model start = Scene_Model(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  GV_Model model = start;
  GV_Events events;
  for (auto _ : state) {
    state.PauseTiming();
    model = start;
    events.Clear();
    state.ResumeTiming();
    GV_Step(model, events);
    benchmark::DoNotOptimize(model);
  }
  state.counters["alive"] = model.snakes[0].Get_Alive() + model.snakes[1].Get_Alive();
  state.counters["events"] = static_cast<double>(events.list.size());
}
BENCHMARK(BM_Step)->Args({50, 50})->Args({600, 300})->Unit(benchmark::kMicrosecond);

// A copy of the whole game into a value that already exists, as a rollback or a replay
// takes one.
void BM_Copy(benchmark::State& state) {
  const GV_Model original = Scene_Model(600, 300);
  GV_Model copy;
  for (auto _ : state) {
    copy = original;
    benchmark::DoNotOptimize(copy);
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = static_cast<double>(sizeof(GV_Model));
}
BENCHMARK(BM_Copy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
