#ifndef GV_TESTS_SDL_ENV_H
#define GV_TESTS_SDL_ENV_H

#include <SDL.h>

// Opens SDL on the dummy drivers with a real 800x600x16 `screen` (once per process)
// and makes the repository root the working directory, so pixmaps/ resolve. A fixture
// that holds a GV_Test_Temp_Dir calls it in SetUpTestSuite, before the folder is entered.
void GV_Test_Open_Screen();

// Pixel of `screen` (or of any surface) as 0xRRGGBB.
Uint32 GV_Test_Pixel(int x, int y);
Uint32 GV_Test_Surface_Pixel(SDL_Surface* surface, int x, int y);
// True when the middle row of `picture` shows at (x, y) on the 16-bit screen, each colour
// within 8 of the picture's.
bool GV_Test_Picture_Shows(SDL_Surface* picture, int x, int y);

// The colour 0xRRGGBB as the 16-bit screen shows it, read back as 0xRRGGBB: what
// GV_Test_Pixel returns where that colour was drawn.
Uint32 GV_Test_On_Screen(Uint32 rgb);

// Fills the whole of `screen` with one colour.
void GV_Test_Fill_Screen(Uint8 r, Uint8 g, Uint8 b);

// Opens the audio on the dummy driver with SDL_mixer at the game's rate, 22050 Hz stereo,
// in the given sample format; closing undoes every open the game added since.
void GV_Test_Open_Audio(Uint16 format);
void GV_Test_Close_Audio();

#endif
