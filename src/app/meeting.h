#ifndef GV_APP_MEETING_H
#define GV_APP_MEETING_H

#include "app/options.h"

// How the two computers meet before each game. The host runs its menu as usual while it
// listens; START in a head-to-head mode waits for the joiner (the waiting picture, Escape
// goes back to the menu), then sends the settings and the seed. The joiner connects
// (the connecting picture) and waits for the host's START. A fault (a port in use, no
// host, a busy host, another version, a peer gone) is one line on standard error, and the
// game goes on as a game on this computer alone.

// Takes the command line's network play: true when it asks for it, and the meeting
// (GV_Net_Choose) then comes in the place of the menu.
bool GV_Net_Install(const GV_Options& options);
// The meeting (core/main.h's game chooser): Menu_Start or Menu_Exit.
int GV_Net_Choose();

#endif
