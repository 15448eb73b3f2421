#ifndef GV_SESSION_BOARDS_H
#define GV_SESSION_BOARDS_H

#include <cstdio>
#include <string>

#include "model/board_file.h"

class GV_Model;
class Map;

// The board the next game of this computer is played on: the open field unless the
// settings (`board = NAME`) or the command line (`--board FILE`) chose another. A board
// that cannot be played is told in one line and the open field is played instead.

// The boards' folder in the working folder, where the shipped boards and a player's own lie.
extern const char* const GV_Boards_Folder;
// The settings' name of the open field, the board of every game unless another is chosen.
extern const char* const GV_Open_Field_Name;

// True when `name` may name a board's file in the boards' folder: letters, digits, `_`
// and `-`, at most 64 of them (never a path).
bool GV_Is_Board_Name(const std::string& name);

// Main thread: chooses the board of the folder's file NAME.board; the open field for
// GV_Open_Field_Name or an empty name. False, with one line on `err`, when the file is
// refused: the open field is chosen then.
bool GV_Choose_Board_Named(const std::string& name, FILE* err);
// Main thread: chooses the board of the file at `path` (a board maker's quick try).
bool GV_Choose_Board_File(const std::string& path, FILE* err);
// The chosen board, as read from its file.
const GV_Board_File& GV_Chosen_Board();

// Main thread: the next game is played on the chosen board, its walls and theme on the map.
void GV_Lay_Chosen_Board(GV_Model& model, Map& map);

#endif
