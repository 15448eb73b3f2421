#ifndef GV_FRONTEND_MENU_H
#define GV_FRONTEND_MENU_H

#include <SDL.h>

// Shows the main menu and runs it until the player starts a game; Exit and Escape end
// the program.
void GV_Menu();
// One pass of the menu over the current key state and the key pressed by `menu_event`;
// returns 1 when Start was chosen.
int GV_Menu_Pass(const SDL_Event& menu_event);
// Draws the whole menu with the given row highlighted and pushes the screen.
void GV_Draw_Menu(int location);
// Step the music selection forwards or backwards and switch the track at once.
void GV_Music_Up();
void GV_Music_Down();

#endif
