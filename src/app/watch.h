#ifndef GV_APP_WATCH_H
#define GV_APP_WATCH_H

#include <SDL.h>

#include <memory>
#include <string>

#include "session/session.h"

// Watching a kept game (gv --replay FILE): it plays in the window move for move as it was
// shown, with its music and sounds, and ends by telling whether it ended as recorded.
// It can be paused, stepped and wound to any move, shown there at once. Main thread.

// Reads the replay to watch and plays it through once unseen, to wind it; false (with
// one line naming the file and the reason on standard error) when it is refused, or
// when `open_at` (the move it opens paused at; negative: none, it plays from its start)
// is past its end. Called before the window opens.
bool GV_Watch_Load(const char* path, long open_at = -1);
// Reads the replay to watch from the bytes of its file (a link's, in the page), to play
// from its start: "" or why it is refused.
std::string GV_Watch_Load_Bytes(const std::string& bytes);

// The watching of the loaded replay as frames that never sleep, for the desktop's loop
// and the page's frame callback alike: Begin shows its start (or the move it opens at),
// Frame plays what is due (the watcher's keys first) and says when it is next due, and
// Done tells when the watcher left or asked to take the game over. New_Verdict gives,
// once, the line that tells how the game ended, when its end first shows. End lets the
// program's game go; the caller shows what comes next.
class GV_Watching {
 public:
  GV_Watching();
  ~GV_Watching();
  GV_Watching(const GV_Watching&) = delete;
  GV_Watching& operator=(const GV_Watching&) = delete;
  // `takes_over`: T takes the game over (the desktop's watching), or does nothing.
  void Begin(bool takes_over = true);
  Uint32 Frame(Uint32 now);
  bool Done() const;
  std::string New_Verdict();
  // Once done: T asked for the game to be taken over at the move shown (the watcher did
  // not leave); Take_Over plays it to its end and waits on its game-over picture.
  bool Take_Over_Asked() const;
  void Take_Over();
  // Once done: Escape, Enter at the end, or a closed window.
  bool Left_Asked() const;
  void End();

 private:
  struct Showing;
  std::unique_ptr<Showing> showing;
  void Begin_Session(GV_Session::Start start);
  Uint32 Session_Frame(Uint32 now);
  Uint32 Over_Frame();
};

// Plays the loaded replay in the open window. P pauses and resumes, Right held plays
// four times faster; while watching, comma and period step one move back and forward,
// Page Up and Page Down wind ten seconds back and forward, Home and End to the start and
// to the end, 1 to 4 set the speed (half, normal, twice, four times), T takes the game
// over at the move shown (session/take_over.h) and plays it to its end. Escape leaves. At
// its end the game-over picture shows, the line that tells how it ended is printed, and
// it waits for Escape or Enter (F12 takes a screenshot; winding back watches again).
void GV_Watch();

#endif
