#ifndef GV_TESTS_ART_H
#define GV_TESTS_ART_H

#include <SDL.h>

#include <initializer_list>
#include <string>

// Pictures made by the tests: plain colours, so one pixel read back tells which picture
// was drawn where. Files go into pixmaps/ of the working directory, a test's temporary
// folder; writing into the repository's own pictures fails the test instead.

// A new 24-bit surface of one colour; the caller frees it.
SDL_Surface* GV_Test_Solid_Surface(int w, int h, Uint8 r, Uint8 g, Uint8 b);
// Writes an image file that IMG_Load reads (a BMP, whatever the name says).
void GV_Test_Write_Image(const std::string& path, SDL_Surface* surface);

// Writes pixmaps/NAME.png: a 20x20 sprite of the colour 0xRRGGBB whose top-left
// `corner` x `corner` pixels are pure blue, the colour key, so a test can tell both
// which picture was drawn and whether it was keyed. Corner 0 gives a plain square.
void GV_Test_Write_Sprite(const std::string& name, Uint32 rgb, int corner = 1);

struct GV_Test_Sprite {
  const char* name;
  Uint32 rgb;
};
// Writes each sprite of the list as GV_Test_Write_Sprite does, with a one-pixel corner.
void GV_Test_Write_Sprites(std::initializer_list<GV_Test_Sprite> sprites);

// The picture file (no folder, no extension) of a map code, 0 ground, 1 border, 2 score
// panel, 3 and 4 the two decorations, in the theme of level 1, 2 or 3: "snow_fg1".
std::string GV_Test_Tile_Sprite(int level, int code);

// The sprite file (no folder, no extension) of a player's snake, 1 or 2, for a sprite
// number from Body_LR to Dead: player 2's files end in 2, but for the dead face, which
// both players share.
std::string GV_Test_Snake_Sprite(int player, int sprite);
// Writes every picture a snake loads: each sprite of both players in colour(player,
// sprite) with the given corner (the shared dead face in player 1's colour), and the
// blank sprite, pure blue.
void GV_Test_Write_Snake_Sprites(Uint32 (*colour)(int player, int sprite), int corner);

#endif
