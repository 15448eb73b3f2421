/*
 * Parses the command line, then exits or hands control to GV_Entry.
 */
#include "core/main.h"
#include "frontend/options.h"
#include "net/meeting.h"

#include <cstdio>

int main(int argc, char** argv) {
  GV_Command_Line.Parse(argc, argv, stdout, stderr);
  // Returns before GV_Net_Install has run.
  if (GV_Command_Line.Ends_Program()) return GV_Command_Line.Exit_Status();
  GV_Net_Install(GV_Command_Line);
  return GV_Entry();
}
