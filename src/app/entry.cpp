/*
 * Answers list and share requests without opening a window, and otherwise fills a GV_Run whose
 * hooks tell GV_Entry what to do.
 */
#include "app/main.h"
#include "app/meeting.h"
#include "app/options.h"
#include "app/replay_list.h"
#include "app/share.h"
#include "app/watch.h"

#include <cstdio>

int main(int argc, char** argv) {
  GV_Command_Line.Parse(argc, argv, stdout, stderr);
  if (GV_Command_Line.Ends_Program()) return GV_Command_Line.Exit_Status();
  if (GV_Command_Line.Lists_Replays()) {
    GV_List_Replays(stdout);
    return 0;
  }
  if (GV_Command_Line.Share_File()) return GV_Share(GV_Command_Line.Share_File(), stdout, stderr);
  GV_Run run;
  // A replay that cannot be watched is refused before any window opens.
  if (GV_Command_Line.Replay_File()) {
    if (!GV_Watch_Load(GV_Command_Line.Replay_File(), GV_Command_Line.Replay_At())) return 1;
    run.instead_of_play = GV_Watch;
  }
  // Without this, choose_game stays GV_Menu. A loaded replay wins over it: GV_Entry quits after
  // instead_of_play, before any game is chosen.
  if (GV_Net_Install(GV_Command_Line)) run.choose_game = GV_Net_Choose;
  return GV_Entry(run);
}
