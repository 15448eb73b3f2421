#ifndef GV_APP_WATCH_H
#define GV_APP_WATCH_H

// Watching a kept game (gv --replay FILE): it plays in the window move for move as it was
// shown, with its music and sounds, and ends by telling whether it ended as recorded.
// It can be paused, stepped and wound to any move, shown there at once. Main thread.

// Reads the replay to watch and plays it through once unseen, to wind it; false (with
// one line naming the file and the reason on standard error) when it is refused, or
// when `open_at` (the move it opens paused at; negative: none, it plays from its start)
// is past its end. Called before the window opens.
bool GV_Watch_Load(const char* path, long open_at = -1);

// Plays the loaded replay in the open window. P pauses and resumes, Right held plays
// four times faster; while watching, comma and period step one move back and forward,
// Page Up and Page Down wind ten seconds back and forward, Home and End to the start and
// to the end, 1 to 4 set the speed (half, normal, twice, four times), T takes the game
// over at the move shown (session/take_over.h) and plays it to its end. Escape leaves. At
// its end the game-over picture shows, the line that tells how it ended is printed, and
// it waits for Escape or Enter (F12 takes a screenshot; winding back watches again).
void GV_Watch();

#endif
