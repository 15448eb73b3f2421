#ifndef GV_APP_REPLAY_LIST_H
#define GV_APP_REPLAY_LIST_H

#include <cstdio>
#include <string>

struct GV_Replay;

// The kept games listed (gv --replays): one line each, the latest first, for choosing
// one to watch. Main thread, before any window opens.

// The line of a kept game: when it ended, its mode, its snakes, the scores, how long it
// lasted (its moves, and their time at the game's speed) and its file's name. `stamp`
// is the date and time its name carries ("YYYYMMDD-HHMMSS", or empty).
std::string GV_Replay_Line(const std::string& name, const std::string& stamp, const GV_Replay& replay);

// Writes the lines of the games kept in the replays folder to `out`; a file that cannot
// be read gets a short line of its own that says why. A folder with no games says so.
void GV_List_Replays(FILE* out);

#endif
