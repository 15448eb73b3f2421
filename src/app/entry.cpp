#include "app/main.h"
#include "app/meeting.h"
#include "app/options.h"
#include "app/watch.h"

#include <cstdio>

int main(int argc, char** argv) {
  GV_Command_Line.Parse(argc, argv, stdout, stderr);
  if (GV_Command_Line.Ends_Program()) return GV_Command_Line.Exit_Status();
  // A replay that cannot be watched is refused before any window opens.
  if (GV_Command_Line.Replay_File()) {
    if (!GV_Watch_Load(GV_Command_Line.Replay_File())) return 1;
    GV_Instead_Of_Play = GV_Watch;
  }
  GV_Net_Install(GV_Command_Line);
  return GV_Entry();
}
