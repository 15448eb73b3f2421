#ifndef GV_MODEL_BOARD_FILE_H
#define GV_MODEL_BOARD_FILE_H

#include <string>

#include "model/board.h"

// A board's file (NAME.board): plain text, a few `name = value` lines and the 25 rows of
// 38 cells of the playing area, `.` open, `#` a wall, `1` to `6` the start of that snake.
// A line that starts with `#` and holds anything but cells is a comment, and so is what
// follows a `#` on a setting's line. Reading checks that the board can be played: a file
// that cannot is refused with one line that names the file, the row and the column (or
// the line of a setting).

// The board's pictures: those of the level (changing with it) or one set for every level.
enum GV_Board_Theme { Theme_Level, Theme_Grass, Theme_Snow, Theme_Desert };

// What reading a board's file gives: the board and how it is shown, or why it is refused.
struct GV_Board_File {
  // Empty when the board can be played; else the one line that says why not.
  std::string refusal;
  // The name the menu shows, at most Name_Longest characters.
  std::string name;
  GV_Board_Theme theme = Theme_Level;
  GV_Board board = GV_Open_Field;

  static const int Name_Longest = 20;
  // A file longer than this is no board: it is refused unread.
  static const int Longest_File = 64 * 1024;
  // A start needs this many open cells ahead of it, so a snake is not put down to die.
  static const int Room_Ahead = 5;

  bool Playable() const { return refusal.empty(); }
};

// Reads and checks the text of a board's file called `file_name` (named in a refusal),
// with starts for the first `snakes` snakes required.
GV_Board_File GV_Read_Board_Text(const std::string& text, const std::string& file_name,
                                 int snakes = Board_Most_Snakes);

// Reads and checks the board's file at `path`.
GV_Board_File GV_Read_Board_File(const std::string& path, int snakes = Board_Most_Snakes);

#endif
