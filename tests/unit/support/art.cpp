/*
 * Makes plain-colour pictures in memory and saves them under the file names the game loads. One
 * function writes a single sprite from start to finish: fill, key corner, save, free. The list and
 * snake writers only loop over it. The snake writer ends by loading the looks, so its files must
 * all be on disk by then.
 */
#include "support/art.h"

#include "gfx/snake_look.h"
#include "model/model.h"
#include "model/snake.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The sprite names in the order of the sprite numbers.
const char* const Snake_Stems[Snake_Sprite_Count] = {
    "body-LR",      "body-LR_F",  "head-U",       "head-D",     "head-L",       "head-R",     "body-RD-UL",
    "body-RD-UL_F", "body-UR-LD", "body-UR-LD_F", "body-LU-DR", "body-LU-DR_F", "body-DL-RU", "body-DL-RU_F",
    "body-UD",      "body-UD_F",  "tail-U",       "tail-D",     "tail-L",       "tail-R",     "dead"};

const char* const Themes[3] = {"grass", "snow", "desert"};
// Indexed by map code, so the order matters: code 3 is fg2 and code 4 is fg1. Level 2 with code 4
// gives "snow_fg1".
const char* const Tile_Stems[5] = {"bg", "border1", "border2", "fg2", "fg1"};

const Uint32 Key_Blue = 0x0000ff;

}  // namespace

SDL_Surface* GV_Test_Solid_Surface(int w, int h, Uint8 r, Uint8 g, Uint8 b) {
  SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xff0000, 0x00ff00, 0x0000ff, 0);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, r, g, b));
  return surface;
}

void GV_Test_Write_Image(const std::string& path, SDL_Surface* surface) {
  std::error_code unknown;
  // With an error code, equivalent returns false when the source folder can't be found, so the
  // check then passes. A failed assertion returns from this function only; the caller carries on
  // and still frees its surface.
  ASSERT_FALSE(std::filesystem::equivalent(std::filesystem::current_path(), GV_SOURCE_DIR, unknown))
      << "a test would overwrite the committed " << path << ": it must work in a temporary folder";
  ASSERT_EQ(SDL_SaveBMP(surface, path.c_str()), 0) << SDL_GetError();
}

void GV_Test_Write_Sprite(const std::string& name, Uint32 rgb, int corner) {
  std::error_code exists;
  std::filesystem::create_directory("pixmaps", exists);
  // Splits 0xRRGGBB by shifts: 0x123456 gives red 0x12, green 0x34 and blue 0x56.
  SDL_Surface* surface = GV_Test_Solid_Surface(20, 20, rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff);
  SDL_Rect key = {0, 0, static_cast<Uint16>(corner), static_cast<Uint16>(corner)};
  if (corner > 0) SDL_FillRect(surface, &key, SDL_MapRGB(surface->format, 0, 0, 255));
  GV_Test_Write_Image("pixmaps/" + name + ".png", surface);
  SDL_FreeSurface(surface);
}

void GV_Test_Write_Sprites(std::initializer_list<GV_Test_Sprite> sprites) {
  for (const GV_Test_Sprite& sprite : sprites) GV_Test_Write_Sprite(sprite.name, sprite.rgb);
}

std::string GV_Test_Tile_Sprite(int level, int code) {
  return std::string(Themes[level - 1]) + "_" + Tile_Stems[code];
}

std::string GV_Test_Snake_Sprite(int player, int sprite) {
  const bool own = player == 2 && sprite != Dead;
  return std::string("vypra_") + Snake_Stems[sprite] + (own ? "2" : "");
}

void GV_Test_Write_Snake_Sprites(Uint32 (*colour)(int player, int sprite), int corner) {
  for (int sprite = 0; sprite < Snake_Sprite_Count; ++sprite) {
    GV_Test_Write_Sprite(GV_Test_Snake_Sprite(1, sprite), colour(1, sprite), corner);
    // Both players' dead face has the same file name, so writing it here would replace player 1's
    // colour with player 2's.
    if (sprite != Dead) GV_Test_Write_Sprite(GV_Test_Snake_Sprite(2, sprite), colour(2, sprite), corner);
  }
  GV_Test_Write_Sprite("blank", Key_Blue, 0);
  // Read as the game reads its sets before play: once, never while a snake is drawn.
  for (int player = 1; player <= GV_Model::Max_Players; player++) GV_Load_Snake_Looks(player);
}
