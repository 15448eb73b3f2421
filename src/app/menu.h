#ifndef GV_APP_MENU_H
#define GV_APP_MENU_H

#include <SDL.h>

// What the menu ends with: a game to start, or the end of the program (the Exit row,
// Escape, or a closed window). A pass that ends nothing stays.
const int Menu_Stay = 0;
const int Menu_Start = 1;
const int Menu_Exit = 2;

// Shows the main menu and runs it until the player starts a game or leaves.
int GV_Menu();
// One pass of the menu over `menu_event`: the key it presses acts once, then the menu is
// drawn again; any other event changes nothing.
int GV_Menu_Pass(const SDL_Event& menu_event);
// Draws the whole menu with the given row highlighted and pushes the screen.
void GV_Draw_Menu(int location);
// Step the music selection forwards or backwards and switch the track at once.
void GV_Music_Up();
void GV_Music_Down();

#endif
