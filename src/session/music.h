#ifndef GV_SESSION_MUSIC_H
#define GV_SESSION_MUSIC_H

// Which tune plays when. The settings' `music` says what the player chose: the menu
// tune, a level track, or off. Both threads change it (the menu and the loop on the main
// thread, M on the input thread); each change below is one step under the music lock,
// so a level change and an M pressed at the same moment never leave the field and the
// mixer disagreeing. The music lock is taken last: no other lock is taken under it.

// The load phase: the menu tune fades in.
void GV_Music_Start_Menu();
// The menu's music row: the chosen tune at once, or silence for off.
void GV_Music_Choose(int value);
// Play begins or a new level starts: the track of `level` (1 to 3) fades in in place of
// what played, unless the music is off.
void GV_Music_Start_Level(int level);
// M during play: off, or back on with the current level's track.
void GV_Music_Toggle();
// A level is complete or the game is over: the track fades out over a second.
void GV_Music_Fade_Out();

#endif
