// Fuzzes the reader of a board's file: any bytes are refused with one line that names the
// file, or read as a board whose starts stand on open cells of the playing area; a board
// read is played a few hundred moves on a model alone without a fault.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "model/board_file.h"
#include "model/events.h"
#include "model/model.h"
#include "model/step.h"

namespace {

const int Moves_Played = 300;

void Check(bool ok, const char* what) {
  if (ok) return;
  fprintf(stderr, "board reader: %s\n", what);
  abort();
}

void Play(const GV_Board& board) {
  auto model = std::make_unique<GV_Model>();
  model->board = board;
  model->GrimsyVypra.Set_Mode(Mode_Head_To_Head);
  model->GrimsyVypra.Set_Difficulty(9);
  GV_Setup_Game(*model);
  GV_Events events;
  for (int move = 0; move < Moves_Played; move++) {
    // Each snake turns a quarter every few moves, so the heads go everywhere.
    for (int p = 0; p < GV_Model::Max_Players; p++) GV_Take_Model_Turn(*model, p, (move / 3 + p) % 4);
    events.Clear();
    GV_Step(*model, events);
    for (int k = 0; k < model->Blocks_In_Play(); k++)
      Check(!board.Wall_At(model->Ob[k].Get_X(), model->Ob[k].Get_Y()), "a block stands on a wall");
    if (events.Has(Event_Game_Over)) return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const GV_Board_File read = GV_Read_Board_Text(text, "fuzz.board", 2);
  if (!read.Playable()) {
    Check(read.refusal.rfind("fuzz.board: ", 0) == 0, "a refusal does not name the file");
    Check(read.refusal.find('\n') == std::string::npos, "a refusal takes more than one line");
    return 0;
  }
  Check(read.name.size() <= size_t(GV_Board_File::Name_Longest), "a name too long for the menu");
  for (int s = 0; s < Board_Seated_Snakes; s++)
    Check(read.board.Open(read.board.starts[s].x, read.board.starts[s].y), "a start off the open cells");
  Play(read.board);
  return 0;
}
