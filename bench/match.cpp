// The match runner: plays games on the game's model alone (no screen, no sound, no
// clock), with the computer or one of two simple reference players at the controls,
// and prints for each snake its points, moves and men per life, its deaths by cause and
// the longest time without a death.
//   build/bench/gv_match [--games N] [--seed S] [--mode adventure|head-to-head|instant]
//                        [--difficulty D] [--one computer|greedy|random] [--two ...] [--jobs J]
//                        [--board FILE]
// A board's file (boards/*.board) plays every game on that board; the open field without.
// J processes share the games (one a processor unless told); each game stands on its own,
// so the figures are the same whatever J. It opens no display and writes no file.
#include "app/main.h"
#include "computer/board_view.h"
#include "computer/player.h"
#include "model/board.h"
#include "model/board_file.h"
#include "model/events.h"
#include "model/man.h"
#include "model/model.h"
#include "model/obstacles.h"
#include "model/snake.h"
#include "model/step.h"
#include "session/game.h"
#include "session/input.h"
#include "session/steer.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Who steers a snake in the runner.
enum Pilot { Pilot_Computer, Pilot_Greedy, Pilot_Random };
const char* const Pilot_Names[] = {"computer", "greedy", "random"};

// Deaths by cause; the trapped ones had no move left that did not kill at once.
enum Cause { Border, Wall, Obstacle, Own_Body, Other_Snake, Trapped, Cause_Count };
const char* const Cause_Names[] = {"border", "wall", "obstacle", "own body", "other snake", "trapped"};

// A game stops here whatever happens, so a snake that never dies cannot hang the run.
const uint32_t Longest_Game_Ms = 30u * 60u * 1000u;
const uint32_t Ten_Minutes_Ms = 10u * 60u * 1000u;

// The game's own waits, counted in game time as a player would sit through them: the
// countdown ("ready", 3, 2, 1) at the start of play and when the snakes come back
// together, and the level-complete picture before the next level counts down.
const uint32_t Countdown_Ms = 4000;
const uint32_t Level_Banner_Ms = 3000;

int Processors() {
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 1 ? static_cast<int>(online) : 1;
}

struct Options {
  int games = 100;
  unsigned seed = 1;
  int mode = Mode_Adventure;
  int difficulty = 9;
  Pilot pilots[2] = {Pilot_Computer, Pilot_Computer};
  int jobs = Processors();  // processes that share the games; the figures do not depend on it
  GV_Board board = GV_Open_Field;
  std::string board_name = "Open Field";
};

// What one snake did over all games.
struct Tally {
  long points = 0;
  long moves = 0;
  long men = 0;
  long lives = 0;  // lives used: deaths, and the life of a snake still alive at the end
  long deaths[Cause_Count] = {};
  long avoidable = 0;  // into the border, a block or itself while a move into room enough existed
};

struct Run_Tally {
  Tally snakes[2];
  long longest_hunger = 0;  // most moves a live snake made without a meal
  uint32_t longest_without_death = 0;
  int games_past_ten_minutes = 0;
  int games_stopped = 0;
  int games_won = 0;
};

// The random reference player's own generator (the game's draws stay the game's); set
// at each game's start, used by Reference_Move.
uint32_t Runner_Random = 12345;
uint32_t Next_Random() {
  Runner_Random ^= Runner_Random << 13;
  Runner_Random ^= Runner_Random >> 17;
  Runner_Random ^= Runner_Random << 5;
  return Runner_Random;
}

int Distance(int from, int to) {
  return abs(GV_Board_View::Column(from) - GV_Board_View::Column(to)) +
         abs(GV_Board_View::Row(from) - GV_Board_View::Row(to));
}

// The greedy player steps toward the nearest man, avoiding only a move that kills at once;
// the random player takes any such move.
int Reference_Move(const GV_Board_View& view, Pilot pilot) {
  int safe[4];
  int count = 0;
  for (int d = 0; d < 4; d++) {
    if (d != GV_Opposite(view.direction) && !view.Deadly_Next(GV_Board_View::Step(view.head, d)))
      safe[count++] = d;
  }
  if (count == 0) return view.direction;
  if (pilot == Pilot_Random) return safe[Next_Random() % count];
  int best = safe[0];
  int best_distance = INT_MAX;
  for (int i = 0; i < count; i++) {
    const int next = GV_Board_View::Step(view.head, safe[i]);
    for (int m = 0; m < view.men_count; m++) {
      const int distance = Distance(next, view.men[m].cell);
      if (distance < best_distance) {
        best_distance = distance;
        best = safe[i];
      }
    }
  }
  return best;
}

// What a snake's head lies on after the move that killed it.
Cause Cause_Of_Death(const GV_Model& model, int p) {
  const GV_Snake& snake = model.snakes[p];
  const int x = snake.parts[0].x;
  const int y = snake.parts[0].y;
  if (x < Area_Left || x > Area_Right || y < Area_Top || y > Area_Bottom) return Border;
  if (model.board.Wall_At(x, y)) return Wall;
  for (int k = 0; k < model.Blocks_In_Play(); k++) {
    if (model.Ob[k].Get_X() == x && model.Ob[k].Get_Y() == y) return Obstacle;
  }
  for (int k = 1; k < snake.Get_Length(); k++) {
    if (snake.parts[k].x == x && snake.parts[k].y == y && !snake.Get_Blank(k)) return Own_Body;
  }
  // Nothing else there: the other snake's body, or in a game of one the segment the head
  // hit, which the dying snake shed in the same move.
  return model.Players() == 2 ? Other_Snake : Own_Body;
}

// What the pilot of snake p saw before the move: a safe move at all, and one with room.
struct Sight {
  bool any_safe = false;
  bool roomy = false;
};

// The runner's own full look at the board as the pilot found it, whatever the pilot saw.
Sight Look_Before(const GV_Board_View& view, int length_before) {
  Sight sight;
  for (int d = 0; d < 4; d++) {
    if (d == GV_Opposite(view.direction)) continue;
    const GV_Computer_Player::Move_Check check = GV_Computer_Player::Check_Move(view, d, 9);
    sight.any_safe = sight.any_safe || check.safe;
    sight.roomy = sight.roomy || (check.safe && check.room >= length_before + 1);
  }
  return sight;
}

// With GV_MATCH_DEBUG set, the board of a snake that has gone 3000 moves without a meal
// goes to standard error: the men (by type), the blocks, the snakes (A and B the heads).
void Dump(const GV_Model& model, int who) {
  const GV_Snake* snakes = model.snakes;
  char grid[30][41];
  for (int r = 0; r < 30; r++) {
    for (int c = 0; c < 40; c++) grid[r][c] = (r == 0 || c == 0 || c == 39 || r > 25) ? '#' : '.';
    grid[r][40] = 0;
  }
  for (int k = 0; k < model.Blocks_In_Play(); k++)
    grid[model.Ob[k].Get_Y() / 20][model.Ob[k].Get_X() / 20] = 'O';
  for (int p = 0; p < model.Players(); p++)
    for (int k = snakes[p].Get_Length(); k >= 0; k--) {
      const int x = snakes[p].parts[k].x / 20, y = snakes[p].parts[k].y / 20;
      if (x >= 0 && x < 40 && y >= 0 && y < 30) grid[y][x] = k == 0 ? (p ? 'B' : 'A') : (p ? 'b' : 'a');
    }
  for (int m = 0; m < model.Men_In_Play(); m++) {
    const GV_Man& man = model.HottMen[m];
    grid[man.Get_Y() / 20][man.Get_X() / 20] = '0' + man.Get_Type();
  }
  fprintf(stderr, "hungry snake %d len %d alive %d/%d\n", who + 1, snakes[who].Get_Length(),
          snakes[0].Get_Alive(), snakes[1].Get_Alive());
  for (int r = 0; r < 27; r++) fprintf(stderr, "%s\n", grid[r]);
}

void Count_Death(Tally& tally, Cause cause, const Sight& sight) {
  const Cause counted = sight.any_safe ? cause : Trapped;
  tally.deaths[counted]++;
  tally.lives++;
  if (counted != Other_Snake && counted != Trapped && sight.roomy) tally.avoidable++;
}

struct Snake_Watch {
  bool alive = false;
  int score = 0;
  long hungry = 0;
  int length = 0;      // the snake's length when its pilot last decided
  GV_Board_View view;  // a reference pilot's look; the computer keeps its own
};

// The settings of a fresh game, as the program's restart leaves them, in the mode and
// at the difficulty asked for.
GV_Game Fresh_Settings(const Options& options) {
  GV_Game_Reset();
  GrimsyVypra.Set_Mode(options.mode);
  GrimsyVypra.Set_Difficulty(options.difficulty);
  return GrimsyVypra;
}

// The game's start: the five men put anew from the game's seed, then the game's own
// set-up, and the gates open as the first countdown ends.
void Set_Up(GV_Model& model, const Options& options) {
  model.board = options.board;
  GV_Tape draws;
  for (GV_Man& man : model.HottMen) {
    int x = 0;
    int y = 0;
    GV_Random_Cell(model.board, draws, x, y);
    man.Set_X(x);
    man.Set_Y(y);
    man.Set_Type(draws.Draw() % 4);
    man.Set_Ouch(0, 0, 0);
  }
  model.GrimsyVypra = Fresh_Settings(options);
  GV_Setup_Game(model);
  GV_Open_Gates(model);
}

// The game time a move's pictures hold play for: a countdown, or a level's change.
uint32_t Waits_Of(const GV_Events& events) {
  uint32_t ms = 0;
  for (const GV_Event& event : events.list) {
    if (event.kind == Event_Countdown) ms += Countdown_Ms;
    if (event.kind == Event_Level_Complete) ms += Level_Banner_Ms + Countdown_Ms;
  }
  return ms;
}

// The turns of the move about to be played: the reference pilots', then the computer's.
void Take_Turns(GV_Model& model, const Options& options, Snake_Watch* watch) {
  for (int p = 0; p < model.Players(); p++) {
    if (options.pilots[p] == Pilot_Computer || !model.snakes[p].Get_Alive() || model.gates_shut[p]) continue;
    watch[p].view.Look(model, p);
    GV_Take_Model_Turn(model, p, Reference_Move(watch[p].view, options.pilots[p]));
  }
  GV_Computer_Turns(model);
}

// One game, start to end, or to the time limit. Game time starts at the first
// countdown; each move takes the difficulty's period.
void Play_One(const Options& options, int game, Run_Tally& run) {
  // A fresh game value, which draws nothing: its men and blocks are put below. Each
  // game stands on its own, so the figures do not depend on how the games are shared
  // among the jobs.
  GV_Model model;
  srand(options.seed + static_cast<unsigned>(game));
  Runner_Random = options.seed * 2654435761u + static_cast<uint32_t>(game) + 1u;
  Set_Up(model, options);
  const int players = model.Players();
  for (int p = 0; p < 2; p++) GV_Computer_Steers[p] = p < players && options.pilots[p] == Pilot_Computer;
  GV_Computer_Seat(options.difficulty, options.seed * 7919u + static_cast<uint32_t>(game));
  const GV_Snake* snakes = model.snakes;
  GV_Events events;
  uint32_t now = Countdown_Ms;
  uint32_t last_death = now;
  uint32_t longest = 0;
  Snake_Watch watch[2];
  for (int p = 0; p < players; p++) watch[p].alive = true;
  bool won = false;
  bool over = false;
  while (!over && now < Longest_Game_Ms) {
    now += static_cast<uint32_t>(model.GrimsyVypra.Get_Speed());
    Take_Turns(model, options, watch);
    for (int p = 0; p < players; p++) watch[p].length = snakes[p].Get_Length();
    events.Clear();
    GV_Step(model, events);
    now += Waits_Of(events);
    won = events.Has(Event_Win);
    over = events.Has(Event_Game_Over);
    for (int p = 0; p < players; p++) {
      Tally& tally = run.snakes[p];
      if (snakes[p].Get_Score() > watch[p].score) {
        tally.men++;
        watch[p].hungry = 0;
      }
      if (snakes[p].Get_Alive() && ++watch[p].hungry > run.longest_hunger)
        run.longest_hunger = watch[p].hungry;
      if (watch[p].hungry == 3000 && getenv("GV_MATCH_DEBUG")) Dump(model, p);
      if (!snakes[p].Get_Alive()) watch[p].hungry = 0;
      watch[p].score = snakes[p].Get_Score();
      if (snakes[p].Get_Alive()) tally.moves++;
      if (watch[p].alive && !snakes[p].Get_Alive()) {
        const GV_Board_View& seen = options.pilots[p] == Pilot_Computer ? GV_Computer_View(p) : watch[p].view;
        Count_Death(tally, Cause_Of_Death(model, p), Look_Before(seen, watch[p].length));
        if (now - last_death > longest) longest = now - last_death;
        last_death = now;
      }
      watch[p].alive = snakes[p].Get_Alive();
    }
    if (won) break;
  }
  if (now - last_death > longest) longest = now - last_death;
  if (longest > run.longest_without_death) run.longest_without_death = longest;
  if (longest > Ten_Minutes_Ms) run.games_past_ten_minutes++;
  if (!over && !won) run.games_stopped++;
  if (won) run.games_won++;
  for (int p = 0; p < players; p++) {
    run.snakes[p].points += snakes[p].Get_Score();
    if (snakes[p].Get_Alive()) run.snakes[p].lives++;
  }
}

// The processor time of the runner and its jobs, user and system.
double Cpu_Seconds() {
  double total = 0;
  for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    struct rusage use;
    if (getrusage(who, &use) != 0) continue;
    total += use.ru_utime.tv_sec + use.ru_stime.tv_sec + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
  }
  return total;
}

void Print(const Options& options, const Run_Tally& run, double seconds) {
  const char* const modes[] = {"adventure", "longest", "head-to-head", "instant-head-to-head"};
  GV_Game settings;
  settings.Set_Mode(options.mode);
  printf("%d games on %s, mode %s, difficulty %d, seed %u, %d job(s): %.1f s of wall time, "
         "%.1f s of CPU time\n",
         options.games, options.board_name.c_str(), modes[options.mode], options.difficulty, options.seed,
         options.jobs, seconds, Cpu_Seconds());
  for (int p = 0; p < settings.Get_Players(); p++) {
    const Tally& t = run.snakes[p];
    const double lives = t.lives > 0 ? static_cast<double>(t.lives) : 1.0;
    printf("player %d (%s): points per life %.2f, moves per life %.1f, men eaten %ld, lives %ld\n", p + 1,
           Pilot_Names[options.pilots[p]], static_cast<double>(t.points) / lives,
           static_cast<double>(t.moves) / lives, t.men, t.lives);
    printf("  deaths:");
    for (int c = 0; c < Cause_Count; c++)
      printf(" %s %ld%s", Cause_Names[c], t.deaths[c], c + 1 < Cause_Count ? "," : "");
    printf("\n  avoidable deaths (border, wall, block or own body with a move into room for the body): %ld\n",
           t.avoidable);
  }
  printf("most moves of a live snake without a meal: %ld\n", run.longest_hunger);
  printf(
      "longest time without a death: %.1f s; games past ten minutes without one: %d; stopped at %u min: %d; "
      "won: %d\n",
      run.longest_without_death / 1000.0, run.games_past_ten_minutes, Longest_Game_Ms / 60000u,
      run.games_stopped, run.games_won);
}

void Add(Run_Tally& sum, const Run_Tally& part) {
  for (int p = 0; p < 2; p++) {
    Tally& to = sum.snakes[p];
    const Tally& from = part.snakes[p];
    to.points += from.points;
    to.moves += from.moves;
    to.men += from.men;
    to.lives += from.lives;
    to.avoidable += from.avoidable;
    for (int c = 0; c < Cause_Count; c++) to.deaths[c] += from.deaths[c];
  }
  if (part.longest_hunger > sum.longest_hunger) sum.longest_hunger = part.longest_hunger;
  if (part.longest_without_death > sum.longest_without_death)
    sum.longest_without_death = part.longest_without_death;
  sum.games_past_ten_minutes += part.games_past_ten_minutes;
  sum.games_stopped += part.games_stopped;
  sum.games_won += part.games_won;
}

// Job j of J plays games j, j + J, j + 2J, ... in a process of its own and sends its
// tally back through a pipe; one job plays them all here.
Run_Tally Play_All(const Options& options) {
  Run_Tally sum;
  if (options.jobs == 1) {
    for (int game = 0; game < options.games; game++) Play_One(options, game, sum);
    return sum;
  }
  std::vector<int> pipes;
  for (int job = 0; job < options.jobs; job++) {
    int ends[2];
    if (pipe(ends) != 0) exit(1);
    if (fork() == 0) {
      close(ends[0]);
      Run_Tally part;
      for (int game = job; game < options.games; game += options.jobs) Play_One(options, game, part);
      const bool sent = write(ends[1], &part, sizeof part) == static_cast<ssize_t>(sizeof part);
      _exit(sent ? 0 : 1);
    }
    close(ends[1]);
    pipes.push_back(ends[0]);
  }
  for (int end : pipes) {
    Run_Tally part;
    if (read(end, &part, sizeof part) != static_cast<ssize_t>(sizeof part)) exit(1);
    close(end);
    Add(sum, part);
  }
  while (wait(nullptr) > 0) {
  }
  return sum;
}

Pilot Pilot_Named(const char* name) {
  for (int i = 0; i < 3; i++) {
    if (strcmp(name, Pilot_Names[i]) == 0) return static_cast<Pilot>(i);
  }
  fprintf(stderr, "unknown player \"%s\": computer, greedy or random\n", name);
  exit(2);
}

int Mode_Named(const char* name) {
  if (strcmp(name, "adventure") == 0) return Mode_Adventure;
  if (strcmp(name, "head-to-head") == 0) return Mode_Head_To_Head;
  if (strcmp(name, "instant") == 0) return Mode_Instant_Head_To_Head;
  fprintf(stderr, "unknown mode \"%s\": adventure, head-to-head or instant\n", name);
  exit(2);
}

void Take_Board(Options& options, const char* path) {
  const GV_Board_File read = GV_Read_Board_File(path, Board_Seated_Snakes);
  if (!read.Playable()) {
    fprintf(stderr, "%s\n", read.refusal.c_str());
    exit(2);
  }
  options.board = read.board;
  options.board_name = read.name;
}

Options Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const char* value = argv[i + 1];
    if (name == "--games")
      options.games = atoi(value);
    else if (name == "--seed")
      options.seed = static_cast<unsigned>(strtoul(value, nullptr, 10));
    else if (name == "--mode")
      options.mode = Mode_Named(value);
    else if (name == "--difficulty")
      options.difficulty = atoi(value);
    else if (name == "--one")
      options.pilots[0] = Pilot_Named(value);
    else if (name == "--two")
      options.pilots[1] = Pilot_Named(value);
    else if (name == "--jobs")
      options.jobs = atoi(value) < 1 ? 1 : atoi(value);
    else if (name == "--board")
      Take_Board(options, value);
    else {
      fprintf(stderr, "unknown option %s\n", name.c_str());
      exit(2);
    }
  }
  if (options.difficulty < 1 || options.difficulty > 9) options.difficulty = 9;
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = Parse(argc, argv);
  const auto began = std::chrono::steady_clock::now();
  const Run_Tally run = Play_All(options);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
  Print(options, run, took.count());
  return 0;
}
