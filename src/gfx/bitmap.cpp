#include "gfx/bitmap.h"

#include <SDL_image.h>

#include <cstdio>

SDL_Surface* screen = nullptr;

std::recursive_mutex GV_Screen_Lock;

SDL_Surface* GV_Load(const char* path) {
  SDL_Surface* surface = IMG_Load(path);
  if (!surface) fprintf(stderr, "Error: Couldn't load %s\n", path);
  return surface;
}

void GV_Draw(SDL_Surface* surface, short x, short y) {
  if (!surface || !screen) return;
  SDL_Rect destination;
  destination.x = x;
  destination.y = y;
  destination.w = static_cast<Uint16>(surface->w);
  destination.h = static_cast<Uint16>(surface->h);
  SDL_UpperBlit(surface, nullptr, screen, &destination);
}

void GV_Set_Key(SDL_Surface* surface) {
  // Every snake segment is keyed again each frame; a sprite keyed already is left alone.
  // This is the only place that keys a surface, always to the blue of its own format,
  // and no palette changes, so a keyed surface has that key.
  if (!surface || (surface->flags & SDL_SRCCOLORKEY)) return;
  SDL_SetColorKey(surface, SDL_SRCCOLORKEY | SDL_RLEACCEL, SDL_MapRGB(surface->format, 0, 0, 255));
}

void GV_Free(SDL_Surface*& surface) {
  if (surface) SDL_FreeSurface(surface);
  surface = nullptr;
}
