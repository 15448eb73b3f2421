// The load phase: from the display being open to the first menu frame (audio, music
// and effects, every image, the two snakes, the map, the menu drawn and pushed).
// Run from the repository root: build/bench/bench_load
// It first times the load of a fresh process (what a player waits for at start-up),
// then the load that every later game repeats.
#include "app/main.h"
#include "app/menu.h"
#include "gfx/bitmap.h"
#include "gfx/map.h"
#include "model/snake.h"

#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

void Load_To_First_Menu_Frame() {
  GV_Load_Phase();
  GV_Round round;
  GV_New_Round(round);
  GV_Draw_Menu(0);
  benchmark::DoNotOptimize(round.snakes);
}

void BM_Load_Phase_Of_A_Later_Game(benchmark::State& state) {
  for (auto _ : state) Load_To_First_Menu_Frame();
}
BENCHMARK(BM_Load_Phase_Of_A_Later_Game)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO);
  screen = SDL_SetVideoMode(800, 600, 16, SDL_SWSURFACE);
  const auto start = std::chrono::steady_clock::now();
  Load_To_First_Menu_Frame();
  const auto end = std::chrono::steady_clock::now();
  printf("first load of a fresh process: %.1f ms\n", std::chrono::duration<double, std::milli>(end - start).count());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
