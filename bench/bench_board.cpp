// A board's file read from disk and checked: the open field, and two mazes where the
// checks meet the most walls and the wrapped edges (every open cell is walked to from the
// starts). Run from the repository root: build/bench/bench_board (at most 1 ms a board).
#include "model/board_file.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_Read_Board(benchmark::State& state, const char* name) {
  const std::string path = std::string(GV_SOURCE_DIR) + "/boards/" + name;
  for (auto _ : state) {
    const GV_Board_File read = GV_Read_Board_File(path);
    if (!read.Playable()) state.SkipWithError(read.refusal.c_str());
    benchmark::DoNotOptimize(read.board);
  }
}
BENCHMARK_CAPTURE(BM_Read_Board, open_field, "open_field.board")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Read_Board, maze, "maze.board")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Read_Board, wrapped_maze, "wrapped_maze.board")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
