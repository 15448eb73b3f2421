#ifndef GV_APP_WATCH_H
#define GV_APP_WATCH_H

// Watching a kept game (gv --replay FILE): it plays in the window move for move as it was
// shown, with its music and sounds, and ends by telling whether it ended as recorded.
// Main thread.

// Reads the replay to watch; false (with one line naming the file and the reason on
// standard error) when it is refused. Called before the window opens.
bool GV_Watch_Load(const char* path);

// Plays the loaded replay in the open window: P pauses and resumes, Right held plays
// four times faster, Escape leaves. At its end the game-over picture shows, the line
// that tells how it ended is printed, and it waits for Escape (F12 takes a screenshot).
void GV_Watch();

#endif
