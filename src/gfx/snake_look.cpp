#include "gfx/snake_look.h"

#include <string>

#include "gfx/bitmap.h"
#include "model/model.h"
#include "model/snake.h"

namespace {

// File stems of the sprite set, in the order of GV_Snake_Sprite.
const char* const Sprite_Stems[Snake_Sprite_Count] = {
    "body-LR",      "body-LR_F",  "head-U",       "head-D",     "head-L",       "head-R",     "body-RD-UL",
    "body-RD-UL_F", "body-UR-LD", "body-UR-LD_F", "body-LU-DR", "body-LU-DR_F", "body-DL-RU", "body-DL-RU_F",
    "body-UD",      "body-UD_F",  "tail-U",       "tail-D",     "tail-L",       "tail-R",     "dead"};

// Each player's set is read from disk once and then shared by every snake of that
// player, game after game, so starting a new game costs no memory.
SDL_Surface* Player_Sprites[GV_Model::Max_Players][Snake_Sprite_Count];
bool Player_Loaded[GV_Model::Max_Players];

// The see-through sprite of segments that have not come out yet; one for all snakes.
SDL_Surface* Shared_Blank;
bool Blank_Loaded;

// A 20x20 pure blue sprite, in place of a blank that could not be loaded.
SDL_Surface* Make_Blank() {
  SDL_Surface* made = SDL_CreateRGBSurface(SDL_SWSURFACE, 20, 20, 24, 0xff0000, 0x00ff00, 0x0000ff, 0);
  if (made) SDL_FillRect(made, nullptr, SDL_MapRGB(made->format, 0, 0, 255));
  return made;
}

void Load_Blank() {
  if (Blank_Loaded) return;
  // Without its file the blank is shown as pure blue, which the colour key hides.
  Shared_Blank = GV_Load("pixmaps/blank.png");
  if (!Shared_Blank) Shared_Blank = Make_Blank();
  Blank_Loaded = true;
}

std::string Sprite_File(int sprite, int player) {
  // Both players die with the same face; every other sprite of player 2 has its own file.
  const char* suffix = (player == 2 && sprite != Dead) ? "2" : "";
  return std::string("pixmaps/vypra_") + Sprite_Stems[sprite] + suffix + ".png";
}

// Sprites are blitted every frame, so they are kept in the screen's format; the dead
// face is shown rarely and stays as it was read.
SDL_Surface* Load_Sprite(int sprite, int player) {
  SDL_Surface* loaded = GV_Load(Sprite_File(sprite, player).c_str());
  if (!loaded || sprite == Dead) return loaded;
  SDL_Surface* converted = SDL_DisplayFormat(loaded);
  if (!converted) return loaded;
  SDL_FreeSurface(loaded);
  return converted;
}

// The dead face, one file and one picture for every player; read once.
SDL_Surface* Shared_Dead;
bool Dead_Loaded;

SDL_Surface* Dead_Face() {
  if (!Dead_Loaded) Shared_Dead = Load_Sprite(Dead, 1);
  Dead_Loaded = true;
  return Shared_Dead;
}

void Load_Sprite_Set(int player) {
  if (Player_Loaded[player - 1]) return;
  SDL_Surface** set = Player_Sprites[player - 1];
  for (int sprite = 0; sprite < Snake_Sprite_Count; ++sprite)
    set[sprite] = sprite == Dead ? Dead_Face() : Load_Sprite(sprite, player);
  Player_Loaded[player - 1] = true;
}

// The blending a snake's pieces are shown with, as last given to each player's set.
struct Set_Blend {
  bool blending = false;
  int alpha = SDL_ALPHA_OPAQUE;
};
Set_Blend Shown_Blend[GV_Model::Max_Players];

// Gives the set's pieces (all but the dead face, which never blinks) the snake's blending.
void Blend_Set(int player, bool blending, int alpha) {
  Set_Blend& shown = Shown_Blend[player - 1];
  if (shown.blending == blending && shown.alpha == alpha) return;
  for (int sprite = 0; sprite < Snake_Sprite_Count; ++sprite) {
    SDL_Surface* surface = Player_Sprites[player - 1][sprite];
    if (sprite != Dead && surface) SDL_SetAlpha(surface, blending ? SDL_SRCALPHA : 0, static_cast<Uint8>(alpha));
  }
  shown = {blending, alpha};
}

bool Wears_A_Set(const GV_Snake& snake) { return snake.Get_Sprite_Set() == 1 || snake.Get_Sprite_Set() == 2; }

}  // namespace

SDL_Surface* GV_Blank_Piece_Image() { return Shared_Blank; }

SDL_Surface* GV_Snake_Piece_Image(const GV_Snake& snake, int piece) {
  if (piece == Sprite_Blank) return GV_Blank_Piece_Image();
  if (!Wears_A_Set(snake) || piece < 0 || piece >= Snake_Sprite_Count) return nullptr;
  return Player_Sprites[snake.Get_Sprite_Set() - 1][piece];
}

void GV_Blit_Snake(const GV_Snake& snake) {
  if (Wears_A_Set(snake)) Blend_Set(snake.Get_Sprite_Set(), snake.Get_Blending(), snake.Get_Shown_Alpha());
  for (int k = 0; k <= snake.Get_Length() && k < GV_Snake::Capacity; ++k) {
    if (!snake.parts[k].in_use) continue;
    SDL_Surface* image = GV_Snake_Piece_Image(snake, snake.Shown_Piece(k));
    GV_Set_Key(image);
    GV_Draw(image, static_cast<Sint16>(snake.parts[k].x), static_cast<Sint16>(snake.parts[k].y));
  }
}

void GV_Load_Snake_Looks(int player) {
  Load_Blank();
  if (player == 1 || player == 2) Load_Sprite_Set(player);
}

void GV_Unload_Snake_Sprites() {
  for (int player = 0; player < GV_Model::Max_Players; ++player) {
    Player_Sprites[player][Dead] = nullptr;  // the shared face, freed once below
    for (SDL_Surface*& sprite : Player_Sprites[player]) GV_Free(sprite);
    Player_Loaded[player] = false;
    Shown_Blend[player] = Set_Blend();
  }
  GV_Free(Shared_Dead);
  Dead_Loaded = false;
  GV_Free(Shared_Blank);
  Blank_Loaded = false;
}
