/*
 * Turns the kept games into a text table: the listing reads each file in the order GV_Kept_Games
 * gives, and the helpers above it format the columns of its line. A file that fails to read costs
 * only its own line, and the loop goes on to the next.
 */
#include "app/replay_list.h"

#include "model/game.h"
#include "session/replay.h"
#include "session/replay_file.h"

namespace {

// "YYYY-MM-DD HH:MM:SS" from a name's stamp, or dashes where the name carries none.
std::string Date_Of(const std::string& stamp) {
  // Only the length is checked, not the digits. The dashes are 19 characters wide, as a full date
  // is, so the columns after them stay aligned.
  if (stamp.size() != 15) return "----------  ------ ";
  return stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2) + " " + stamp.substr(9, 2) +
         ":" + stamp.substr(11, 2) + ":" + stamp.substr(13, 2);
}

// The mode as the menu names it: the head-to-head modes against the computer are its
// "VS computer" rows.
std::string Mode_Of(const GV_Game& settings) {
  const int mode = settings.Get_Mode();
  if (mode == Mode_Adventure) return "adventure";
  if (mode == Mode_Longest) return "longest";
  const std::string against = settings.Get_Opponent() == Opponent_Computer ? "vs computer" : "head to head";
  return mode == Mode_Instant_Head_To_Head ? "instant " + against : against;
}

// "m:ss" of `ms`.
std::string Minutes_Of(long ms) {
  // Part seconds are dropped and hours are not split off: 125999 gives "2:05", 3600000 gives
  // "60:00".
  const long seconds = ms / 1000;
  char text[32];
  snprintf(text, sizeof text, "%ld:%02ld", seconds / 60, seconds % 60);
  return text;
}

// The file's own name, without its folder.
std::string Name_Of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// `replay.start` is dereferenced unchecked, so pass only a replay that was read successfully.
std::string GV_Replay_Line(const std::string& name, const std::string& stamp, const GV_Replay& replay) {
  const GV_Game& settings = replay.start->GrimsyVypra;
  const int players = settings.Get_Players();
  const std::string scores =
      players == 2 ? std::to_string(replay.scores[0]) + " to " + std::to_string(replay.scores[1])
                   : std::to_string(replay.scores[0]);
  char line[256];
  // Speed is the milliseconds per move, so 400 moves at 150 last 60000 ms, "1:00". A line over 255
  // characters is cut at its end, where the name stands.
  snprintf(line, sizeof line, "%s  %-24s %-9s score %-13s %6ld moves %6s  %s", Date_Of(stamp).c_str(),
           Mode_Of(settings).c_str(), players == 2 ? "2 snakes" : "1 snake", scores.c_str(), replay.moves,
           Minutes_Of(replay.moves * static_cast<long>(settings.Get_Speed())).c_str(), name.c_str());
  return line;
}

void GV_List_Replays(FILE* out) {
  const std::vector<GV_Kept_Game_File> games = GV_Kept_Games();
  if (games.empty()) fprintf(out, "no games kept in %s/\n", GV_Replays_Folder);
  for (const GV_Kept_Game_File& game : games) {
    // Made anew for each file, so nothing from a failed read reaches the next line.
    GV_Replay replay;
    const std::string why = GV_Read_Replay_File(game.path.c_str(), replay);
    const std::string name = Name_Of(game.path);
    if (why.empty()) {
      fprintf(out, "%s\n", GV_Replay_Line(name, game.stamp, replay).c_str());
    } else {
      fprintf(out, "%s  cannot be read: %s  %s\n", Date_Of(game.stamp).c_str(), why.c_str(), name.c_str());
    }
  }
}
