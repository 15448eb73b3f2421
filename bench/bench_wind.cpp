// Winding a ten-minute replay: the game at any move made from the nearest point kept
// (the worst is the move before a point), one move back, and the first play-through that
// keeps the points; with the points' memory. The replay is recorded here first: the
// computer against itself in the instant head-to-head mode at difficulty 9, the longest
// kind of game, played on the model alone for ten minutes of play.
// Winding as the watcher sees it also draws the board at the move reached, on the dummy
// 800x600x16 screen.
// Run from the repository root: build/bench/bench_wind
#include "app/main.h"
#include "gfx/bitmap.h"
#include "gfx/map.h"
#include "model/events.h"
#include "model/model.h"
#include "model/step.h"
#include "session/assets.h"
#include "session/game.h"
#include "session/input.h"
#include "session/move_parts.h"
#include "session/replay.h"
#include "session/replay_file.h"
#include "session/replay_wind.h"
#include "session/steer.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

const Uint32 Ten_Minutes_Ms = 10u * 60u * 1000u;

// One part of a move as the program plays it, recorded.
void Play_Part(GV_Model& model, void (*part)(GV_Model&, GV_Events&), bool computer_first = false) {
  GV_Events events;
  GV_Play_Part(model, part, events, computer_first);
}

// A game of the computer against itself recorded for ten minutes of its moves' time
// (the countdowns not counted), or to its end; its replay as read back from its file.
// Seeds are tried until one game lasts the ten minutes.
GV_Replay Record_Ten_Minutes() {
  const std::string folder =
      std::filesystem::temp_directory_path() / ("gv-bench-wind-" + std::to_string(getpid()));
  GV_Replays_Folder = folder.c_str();
  GV_Replay replay;
  for (unsigned seed = 21; seed < 61; seed++) {
    std::filesystem::remove_all(folder);
    GV_Game_Reset();
    srand(seed);
    GV_Model& model = GV_Program_Model;
    GrimsyVypra.Set_Mode(Mode_Instant_Head_To_Head);
    GrimsyVypra.Set_Difficulty(9);
    for (int p = 0; p < GV_Model::Max_Players; p++) GV_Computer_Steers[p] = true;
    GV_Computer_Seat(9, seed);
    GV_Record_Begin(model);
    GV_Setup_Game(model);
    Play_Part(model, [](GV_Model& m, GV_Events&) { GV_Open_Gates(m); });
    Uint32 played = 0;
    bool over = false;
    while (played < Ten_Minutes_Ms && !over) {
      GV_Events events;
      GV_Play_Part(model, GV_Begin_Move, events, true);
      if (model.level_change_due) {
        Play_Part(model, GV_Change_Level);
        Play_Part(model, GV_Begin_Level);
      }
      GV_Play_Part(model, GV_End_Move, events);
      over = events.Has(Event_Game_Over) || events.Has(Event_Win);
      GV_Record_Move(model);
      played += static_cast<Uint32>(model.GrimsyVypra.Get_Speed());
    }
    const std::string path = GV_Record_End(model, false);
    if (!over && GV_Read_Replay_File(path.c_str(), replay).empty()) break;
  }
  std::filesystem::remove_all(folder);
  return replay;
}

const GV_Replay& Ten_Minutes() {
  static const GV_Replay replay = Record_Ten_Minutes();
  return replay;
}

const GV_Replay_Wind& Wound() {
  static const GV_Replay_Wind wind(Ten_Minutes());
  return wind;
}

// The first play-through, which keeps the points (the watching's start).
void BM_Keep_Points(benchmark::State& state) {
  for (auto _ : state) {
    GV_Replay_Wind wind(Ten_Minutes());
    benchmark::DoNotOptimize(wind.Length());
  }
  state.counters["moves"] = static_cast<double>(Wound().Length());
  state.counters["points_KiB"] = static_cast<double>(Wound().Kept_Bytes()) / 1024.0;
}
BENCHMARK(BM_Keep_Points)->Unit(benchmark::kMillisecond);

// Winding to the move before the last point: the most moves played again from a point.
void BM_Wind_Worst(benchmark::State& state) {
  const GV_Replay_Wind& wind = Wound();
  const long point = wind.Length() / GV_Replay_Wind::Point_Moves * GV_Replay_Wind::Point_Moves;
  auto model = std::make_unique<GV_Model>();
  GV_Replay_Moves moves(Ten_Minutes());
  for (auto _ : state) {
    wind.Wind_To(point - 1, *model, moves);
    benchmark::DoNotOptimize(model->snakes[0].Get_Score());
  }
}
BENCHMARK(BM_Wind_Worst)->Unit(benchmark::kMillisecond);

// One move back from every move of the replay in turn, from its end to its start.
void BM_Step_Back(benchmark::State& state) {
  const GV_Replay_Wind& wind = Wound();
  auto model = std::make_unique<GV_Model>();
  GV_Replay_Moves moves(Ten_Minutes());
  long move = wind.Length();
  for (auto _ : state) {
    if (move == 0) move = wind.Length();
    wind.Wind_To(--move, *model, moves);
    benchmark::DoNotOptimize(model->snakes[0].Get_Score());
  }
}
BENCHMARK(BM_Step_Back)->Unit(benchmark::kMillisecond);

// Winding to the move before the last point as the watching does it: the board drawn
// there, and the keys, check and players' seats made ready to go on.
void BM_Wind_And_Show(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_Init(SDL_INIT_VIDEO);
  screen = SDL_SetVideoMode(800, 600, 16, SDL_SWSURFACE);
  GV_Load_Images();
  Map map(1);
  const GV_Replay_Wind& wind = Wound();
  const long point = wind.Length() / GV_Replay_Wind::Point_Moves * GV_Replay_Wind::Point_Moves;
  GV_Replay_Keys keys(Ten_Minutes(), true);
  GV_Replay_Check check(Ten_Minutes());
  for (auto _ : state) {
    wind.Go_On_At(point - 1, GV_Program_Model, &map, keys, check);
    benchmark::DoNotOptimize(check.Moves());
  }
}
BENCHMARK(BM_Wind_And_Show)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
