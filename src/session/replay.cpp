#include "session/replay.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "model/events.h"
#include "model/step.h"
#include "session/files.h"
#include "session/game.h"
#include "session/replace.h"

const char* GV_Replays_Folder = "replays";

namespace {

// The game ended with every player's recorded score.
bool Same_Scores(const GV_Model& model, const GV_Replay& replay) {
  for (int p = 0; p < GV_Model::Max_Players; p++) {
    if (model.snakes[p].Get_Score() != replay.scores[p]) return false;
  }
  return true;
}

// Keeps the keys of each part played; the game's replay grows with it. Main thread.
class Recorder : public GV_Keys_Tap {
 public:
  void Begin(const GV_Model& model) {
    GV_Replay fresh;
    fresh.version = GV_Replay_Game_Version;
    fresh.start.emplace(model);
    fresh.music = GV_Program.Get_Music();
    fresh.start->tape = GV_Tape();
    for (GV_Snake& snake : fresh.start->snakes) snake = GV_Snake();
    replay = std::move(fresh);
    for (int p = 0; p < GV_Model::Max_Players; p++) left[p] = model.directions[p];
    replay.stop_part = -1;
    replay.level_cut = -1;
    best_at_start = f;
  }
  void Go_On(const GV_Replay& from, long moves, long parts, const GV_Model& model) {
    replay = from;
    // The moves taken over were played again by this version, and agreed.
    replay.version = GV_Replay_Game_Version;
    replay.keys.erase(std::find_if(replay.keys.begin(), replay.keys.end(),
                                   [parts](const GV_Replay::Keys& taken) { return taken.part >= parts; }),
                      replay.keys.end());
    replay.checkpoints.resize(static_cast<size_t>(moves / Checkpoint_Moves));
    replay.moves = moves;
    replay.parts = parts;
    replay.stop_part = -1;
    if (replay.level_cut >= parts) replay.level_cut = -1;
    for (int p = 0; p < GV_Model::Max_Players; p++) left[p] = model.directions[p];
    best_at_start = f;
  }
  void Before_Part(GV_Model& model) override {
    if (!std::equal(left, left + GV_Model::Max_Players, model.directions)) {
      GV_Replay::Keys taken{replay.parts, {}};
      std::copy(model.directions, model.directions + GV_Model::Max_Players, taken.directions);
      replay.keys.push_back(taken);
    }
    if (!Game && replay.stop_part < 0) replay.stop_part = replay.parts;
    replay.parts++;
  }
  void After_Part(const GV_Model& model) override {
    for (int p = 0; p < GV_Model::Max_Players; p++) left[p] = model.directions[p];
  }
  bool Level_Goes_On(bool going) override {
    if (!going) replay.level_cut = replay.parts;
    return going;
  }
  void Moved(const GV_Model& model) {
    replay.moves++;
    if (replay.moves % Checkpoint_Moves == 0) replay.checkpoints.push_back(GV_Hash_Model(model));
  }
  void End(const GV_Model& model) {
    if (replay.stop_part < 0) replay.stop_part = replay.parts;
    replay.draws = model.tape.Drawn(model.tape.Place());
    for (int p = 0; p < GV_Model::Max_Players; p++) replay.scores[p] = model.snakes[p].Get_Score();
    replay.hash = GV_Hash_Model(model);
  }

  GV_Replay replay;
  int best_at_start = 0;

 private:
  int left[GV_Model::Max_Players] = {0, 0};
};

// The game being recorded, and the last one. Main thread.
Recorder The_Recorder;

// A game's file in the folder and its place in the order the games ended: the date and
// time its name carries, then its number within that second.
struct Kept_Game {
  std::string stamp;
  long number = 0;
  std::string path;

  bool operator<(const Kept_Game& other) const {
    if (stamp != other.stamp) return stamp < other.stamp;
    if (number != other.number) return number < other.number;
    return path < other.path;
  }
};

const char Game_Prefix[] = "game-";
const char Game_Suffix[] = ".replay";
// "YYYYMMDD-HHMMSS", local time.
const size_t Stamp_Size = 15;
// The digits of the number within a second: names of one second then sort in the order
// their games ended, as long as fewer than a thousand end in it.
const int Number_Digits = 3;

bool All_Digits(const std::string& text) {
  return !text.empty() && text.size() <= 9 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads a game's name, "game-STAMP-NUMBER.replay", or as earlier versions named the games
// of one second, "game-STAMP.replay" (the first, number 1) and "game-STAMP-N.replay" for
// the next ones. A "game-" file named otherwise gets no stamp, and so counts as the oldest.
Kept_Game Read_Game_Name(const std::string& name) {
  Kept_Game game;
  const size_t prefix = sizeof Game_Prefix - 1, suffix = sizeof Game_Suffix - 1;
  if (name.size() < prefix + Stamp_Size + suffix ||
      name.compare(name.size() - suffix, suffix, Game_Suffix) != 0)
    return game;
  const std::string stamp = name.substr(prefix, Stamp_Size);
  const std::string rest = name.substr(prefix + Stamp_Size, name.size() - suffix - prefix - Stamp_Size);
  if (!All_Digits(stamp.substr(0, 8)) || stamp[8] != '-' || !All_Digits(stamp.substr(9))) return game;
  if (rest.empty()) {
    game.number = 1;
  } else if (rest[0] == '-' && All_Digits(rest.substr(1))) {
    game.number = std::stol(rest.substr(1));
  } else {
    return game;
  }
  game.stamp = stamp;
  return game;
}

// The games in the folder, oldest first: by the date and time in their names, then by
// their numbers within a second. Files' times are not asked: games of one second may
// share one, and a copied folder changes them all.
std::vector<Kept_Game> Latest_Games() {
  std::vector<Kept_Game> found;
  DIR* folder = opendir(GV_Replays_Folder);
  if (!folder) return {};
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name.rfind(Game_Prefix, 0) != 0) continue;
    Kept_Game game = Read_Game_Name(name);
    game.path = std::string(GV_Replays_Folder) + "/" + name;
    struct stat info;
    if (stat(game.path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) found.push_back(game);
  }
  closedir(folder);
  std::sort(found.begin(), found.end());
  return found;
}

// A name for the latest game that sorts after every game of its second already kept: its
// date and time, and the number after the highest of that second (a pruned game's number
// is never given again, which would put a newer game before older ones).
std::string Fresh_Name() {
  char stamp[32];
  const time_t now = time(nullptr);
  strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", localtime(&now));
  long number = 1;
  for (const Kept_Game& game : Latest_Games())
    if (game.stamp == stamp) number = std::max(number, game.number + 1);
  char name[64];
  snprintf(name, sizeof name, "%s%s-%0*ld%s", Game_Prefix, stamp, Number_Digits, number, Game_Suffix);
  return std::string(GV_Replays_Folder) + "/" + name;
}

}  // namespace

void GV_Record_Begin(const GV_Model& model) {
  The_Recorder.Begin(model);
  GV_Part_Keys = &The_Recorder;
}

void GV_Record_Go_On(const GV_Replay& replay, long moves, long parts, const GV_Model& model) {
  The_Recorder.Go_On(replay, moves, parts, model);
  GV_Part_Keys = &The_Recorder;
}

void GV_Record_Move(const GV_Model& model) {
  if (GV_Part_Keys == &The_Recorder) The_Recorder.Moved(model);
}

std::string GV_Record_End(const GV_Model& model, bool keeps_best) {
  if (GV_Part_Keys != &The_Recorder) return "";
  GV_Part_Keys = nullptr;
  The_Recorder.End(model);
  const int mode = model.GrimsyVypra.Get_Mode();
  const bool best = keeps_best && The_Recorder.replay.scores[0] > The_Recorder.best_at_start;
  return GV_Keep_Replay(The_Recorder.replay, best ? GV_Best_Replay_Name(mode) : nullptr);
}

const GV_Replay& GV_Recorded() { return The_Recorder.replay; }

std::vector<GV_Kept_Game_File> GV_Kept_Games() {
  std::vector<GV_Kept_Game_File> files;
  const std::vector<Kept_Game> games = Latest_Games();
  for (auto game = games.rbegin(); game != games.rend(); ++game) files.push_back({game->path, game->stamp});
  return files;
}

const char* GV_Best_Replay_Name(int mode) {
  return mode == Mode_Longest ? "best-longest.replay" : "best.replay";
}

std::string GV_Keep_Replay(const GV_Replay& replay, const char* best_name) {
  if (mkdir(GV_Replays_Folder, 0777) != 0 && errno != EEXIST) {
    fprintf(stderr, "Unable to keep the game's replay in %s/: %s\n", GV_Replays_Folder, strerror(errno));
    return "";
  }
  const std::string bytes = GV_Encode_Replay(replay);
  const std::string path = Fresh_Name();
  std::string why = GV_Replace_File(path.c_str(), bytes);
  if (why.empty() && best_name)
    why = GV_Replace_File((std::string(GV_Replays_Folder) + "/" + best_name).c_str(), bytes);
  if (!why.empty()) {
    fprintf(stderr, "Unable to keep the game's replay in %s/: %s\n", GV_Replays_Folder, why.c_str());
    return "";
  }
  const std::vector<Kept_Game> games = Latest_Games();
  for (size_t k = 0; k + Replays_Kept < games.size(); k++) remove(games[k].path.c_str());
  return path;
}

void GV_Replay_Keys::Stop() {
  stopped = true;
  if (ends_game) Game = false;
}

void GV_Replay_Keys::Before_Part(GV_Model& model) {
  if (part == replay->stop_part) Stop();
  if (next < replay->keys.size() && replay->keys[next].part == part) {
    for (int p = 0; p < GV_Model::Max_Players; p++) model.directions[p] = replay->keys[next].directions[p];
    next++;
  }
}

void GV_Replay_Keys::After_Part(const GV_Model&) {
  part++;
  if (part >= replay->parts) Stop();
}

void GV_Replay_Start(const GV_Replay& replay, GV_Model& model) {
  model = *replay.start;
  model.tape = GV_Tape(replay.draws);
}

void GV_Replay_Moves::Play_Part(GV_Model& model, void (*part)(GV_Model&, GV_Events&)) {
  keys.Before_Part(model);
  part(model, events);
  keys.After_Part(model);
}

void GV_Replay_Moves::Start(GV_Model& model) {
  events.Clear();
  GV_Replay_Start(*replay, model);
  GV_Setup_Game(model);
  Play_Part(model, [](GV_Model& m, GV_Events&) { GV_Open_Gates(m); });
}

bool GV_Replay_Moves::Next(GV_Model& model) {
  if (Ended()) return false;
  events.Clear();
  Play_Part(model, GV_Begin_Move);
  if (model.level_change_due) {
    Play_Part(model, GV_Change_Level);
    if (keys.Level_Goes_On(true)) Play_Part(model, GV_Begin_Level);
  }
  Play_Part(model, GV_End_Move);
  over = events.Has(Event_Game_Over) || events.Has(Event_Win);
  check.Moved(model);
  return true;
}

bool GV_Replay_Moves::Bubbles_Show() const {
  bool shown = false;
  for (const GV_Event& event : events.list) {
    if (event.kind == Event_Bubble) shown = true;
    if (event.kind == Event_Countdown || event.kind == Event_Level_Complete) shown = false;
  }
  return shown;
}

std::string GV_Replay_Unseen(const GV_Replay& replay, GV_Model& model) {
  GV_Replay_Moves moves(replay);
  moves.Start(model);
  while (moves.Next(model)) {
  }
  return moves.Check().Verdict(model);
}

bool GV_Replay_Check::Moved(const GV_Model& model) {
  if (!apart.empty()) return false;
  moves++;
  const std::string at = "move " + std::to_string(moves);
  if (model.tape.Strayed()) {
    apart = "at " + at + ": it drew a number the recorded game did not";
  } else if (moves > replay->moves) {
    apart = "at " + at + ": the recorded game had ended";
  } else if (moves % Checkpoint_Moves == 0 &&
             replay->checkpoints[static_cast<size_t>(moves / Checkpoint_Moves - 1)] != GV_Hash_Model(model)) {
    apart = "between move " + std::to_string(moves - Checkpoint_Moves + 1) + " and " + at;
  }
  return apart.empty();
}

std::string GV_Replay_Check::Verdict(const GV_Model& model) const {
  const std::string version =
      replay->version == GV_Replay_Game_Version ? "" : " (recorded by version " + replay->version + ")";
  std::string where = apart;
  if (where.empty() && moves < replay->moves)
    where = "at move " + std::to_string(moves) + ": it ended there, the recorded game at move " +
            std::to_string(replay->moves);
  if (where.empty() &&
      (GV_Hash_Model(model) != replay->hash || !Same_Scores(model, *replay)))
    where =
        "after move " + std::to_string(moves / Checkpoint_Moves * Checkpoint_Moves) + ": it ended otherwise";
  if (where.empty()) return "the replay ended as recorded";
  return "the replay went apart from the recorded game " + where + version;
}
