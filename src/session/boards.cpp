#include "session/boards.h"

#include "gfx/map.h"
#include "model/model.h"

const char* const GV_Boards_Folder = "boards";
const char* const GV_Open_Field_Name = "open_field";

namespace {

const size_t Longest_Board_Name = 64;

// The open field as a read file would give it: its name and the level's theme.
GV_Board_File Open_Field_File() {
  GV_Board_File open;
  open.name = "Open Field";
  return open;
}

// The board chosen for the next game (main thread).
GV_Board_File Chosen = Open_Field_File();

bool Choose(const GV_Board_File& read, FILE* err) {
  if (read.Playable()) {
    Chosen = read;
    return true;
  }
  fprintf(err, "%s; the open field is played\n", read.refusal.c_str());
  Chosen = Open_Field_File();
  return false;
}

}  // namespace

bool GV_Is_Board_Name(const std::string& name) {
  if (name.empty() || name.size() > Longest_Board_Name) return false;
  for (char c : name) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(c >= '0' && c <= '9') && c != '_' && c != '-') return false;
  }
  return true;
}

bool GV_Choose_Board_Named(const std::string& name, FILE* err) {
  if (name.empty() || name == GV_Open_Field_Name) {
    Chosen = Open_Field_File();
    return true;
  }
  return GV_Choose_Board_File(std::string(GV_Boards_Folder) + "/" + name + ".board", err);
}

bool GV_Choose_Board_File(const std::string& path, FILE* err) {
  // A board needs starts for the snakes the game seats; more are welcome.
  return Choose(GV_Read_Board_File(path, Board_Seated_Snakes), err);
}

const GV_Board_File& GV_Chosen_Board() { return Chosen; }

void GV_Lay_Chosen_Board(GV_Model& model, Map& map) {
  model.board = Chosen.board;
  // The themes of a board's file are numbered as the map's: grass 1, snow 2, desert 3.
  map.Lay_Board(Chosen.board, Chosen.theme);
}
