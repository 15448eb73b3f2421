#ifndef GV_GFX_PICTURES_H
#define GV_GFX_PICTURES_H

#include <SDL.h>

// How long each picture and sound of the game lives:
// - the start: the window icon, handed to the window and freed at once;
// - the run: both players' snake sprites, the men's and the blocks' sprites, every
//   theme's tiles and countdown pictures, all read by the load phase before the first
//   frame and kept, so neither play nor a new game reads a picture from disk
//   (GV_Unload_Run_Assets in core/main frees them at the end);
// - a game: the pictures below (the congratulations picture too) and the sounds
//   (core/assets.h), loaded again by every game's load phase, which frees the previous
//   game's.
//
// The pictures of a game, kept in globals; each is null when its file could not be
// loaded, and drawing a null one does nothing. All are written by the main thread's
// load phase.

extern SDL_Surface* ouch;       // bubble beside an eaten man
extern SDL_Surface* num[10];    // score panel digits 0 to 9
extern SDL_Surface* lives1;     // player 1 lives label
extern SDL_Surface* lives2;     // player 2 lives label
extern SDL_Surface* quit;       // quit prompt banner
extern SDL_Surface* paused;     // pause banner
// pause banner naming no key, for a resume key other than R
extern SDL_Surface* paused_plain;
extern SDL_Surface* defeated;   // level complete banner
extern SDL_Surface* go;         // game over banner
// network play: the wait for the other computer, and for its answer
extern SDL_Surface* waiting;
extern SDL_Surface* connecting;
extern SDL_Surface* win;        // congratulations picture
extern SDL_Surface* menu;       // menu background
extern SDL_Surface* menu_difficulty;
extern SDL_Surface* menu_players;
extern SDL_Surface* menu_music;
extern SDL_Surface* menu_start;
extern SDL_Surface* menu_exit;
extern SDL_Surface* menu_high;
extern SDL_Surface* menu_difficulty_alt;
extern SDL_Surface* menu_players_alt;
extern SDL_Surface* menu_music_alt;
extern SDL_Surface* menu_start_alt;
extern SDL_Surface* menu_exit_alt;
extern SDL_Surface* menu_num[10];  // menu digits 0 to 9
extern SDL_Surface* menu_off;
extern SDL_Surface* menu_adventure;
extern SDL_Surface* menu_longest;
extern SDL_Surface* menu_head_to_head;
extern SDL_Surface* menu_instant_head_to_head;
// The mode row's head-to-head values with the computer as player 2.
extern SDL_Surface* menu_versus_computer;
extern SDL_Surface* menu_instant_versus_computer;
// The "DEMO" mark shown on the score panel while a demo plays.
extern SDL_Surface* demo_mark;
extern SDL_Surface* menu_music_menu;
extern SDL_Surface* menu_music_grass;
extern SDL_Surface* menu_music_snow;
extern SDL_Surface* menu_music_desert;

// Loads every image of the load phase in its fixed order, freeing those of the game before.
void GV_Load_Images();
// Frees the pictures (program end).
void GV_Free_Images();

#endif
