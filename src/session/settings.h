#ifndef GV_SESSION_SETTINGS_H
#define GV_SESSION_SETTINGS_H

#include "session/bindings.h"

#include <cstdio>
#include <string>

// What stays from one run to the next: the menu's last choices, window or full screen
// and the keys, kept in a small text file of `name = value` lines (`#` starts a comment).
class GV_Settings {
 public:
  int difficulty = 1;
  int mode = 0;    // Mode_Adventure
  int music = 0;   // Music_Menu
  int opponent = 0;  // Opponent_Human: who plays player 2 head to head
  // Seconds without a key in the menu before the demo plays; 0 for never.
  int demo_idle = 30;
  // A turn pressed while the coming move's turn is taken is kept for the next move.
  bool turn_queue = false;
  bool window = false;
  // The board played, by its file's name in boards/; empty for the open field.
  std::string board;
  // The page that plays a shared replay (gv --share); empty: the page built beside the
  // game (see GV_Default_Share_Url in app/share.h). Written only when set.
  std::string share_url;
  GV_Bindings keys;

  // Reads the file at `path` over the current values. A missing file changes nothing and
  // says nothing; each line that cannot be used is skipped with one warning line on
  // `err` naming it, and a file that cannot be read at all (a directory, no permission,
  // too large, not text) gives one warning and changes nothing. False only in that last
  // case: the file is there but was not read in full, so it must not be written over.
  bool Read(const char* path, FILE* err);
  // Writes every value to `path` through a temporary file renamed over it, so the file
  // is always whole; a link is followed and the file it points to replaced. A failure
  // (a read-only file, a full disk) leaves the old file and says so in one line on `err`.
  bool Write(const char* path, FILE* err) const;
  // Write without the saying: "" when written, else the line to say.
  std::string Write_Failure(const char* path) const;
  // The file's text for these values.
  std::string Text() const;

  // The menu's choices from the game's settings record, and back.
  void Take_Menu_Choices();
  void Give_Menu_Choices() const;

 private:
  void Read_Text(const std::string& text, const char* path, FILE* err);
  void Release_Bound_Keys(const std::string& text);
  // Takes one `name = value`; false (with `why` filled) when the line is to be skipped.
  bool Take_Line(const std::string& name, const std::string& value, std::string& why);
};

// The settings file's name, in the working folder beside the number files.
extern const char* const GV_Settings_File;
// The settings in use: read at start, changed by the menu and the window switch, all on
// the main thread (the input thread reads only their keys, through GV_Keys).
extern GV_Settings GV_Current_Settings;

// Main thread: the seconds without a key in the menu before the demo plays (0 for
// never): GV_DEMO_IDLE when it holds a whole number up to a day, which wins over the
// file; else the settings' demo_idle, and a value of GV_DEMO_IDLE that is no such
// number is set aside with one line on `err`, said once.
int GV_Demo_Idle_Seconds(FILE* err);
// Main thread: reads the settings file at start and puts its keys in use.
void GV_Settings_Load();
// Main thread: writes GV_Current_Settings to the file when they differ from what it was
// last read or written with, so a player who never changes anything gets no file.
void GV_Settings_Store();

#endif
