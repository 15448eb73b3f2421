// Reads the game's own screenshots for the end-to-end tests.
//   gv_shot_check match SNAP.bmp IMAGE.png X Y [keyed]  exit 0 if IMAGE shows at (X, Y)
//   gv_shot_check find SNAP.bmp IMAGE.png [keyed]       prints "X Y" of each 20x20 cell showing IMAGE
// Screenshots may be the game's own 16-bit BMPs or captures of the X screen. Pictures
// are reduced to the game's 16-bit colours and compared colour by colour with a small
// tolerance; with "keyed", pure blue pixels of the image are see-through.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

Uint32 Pixel_At(SDL_Surface* surface, int x, int y) {
  const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
  switch (surface->format->BytesPerPixel) {
    case 2: return reinterpret_cast<const Uint16*>(row)[x];
    case 4: return reinterpret_cast<const Uint32*>(row)[x];
    case 3: return row[x * 3] | row[x * 3 + 1] << 8 | row[x * 3 + 2] << 16;
    default: return row[x];
  }
}

// Share of the image's compared pixels that differ from the screenshot at (x, y).
double Mismatch(SDL_Surface* shot, SDL_Surface* image, SDL_Surface* original, int x, int y, bool keyed) {
  int compared = 0, different = 0;
  for (int j = 0; j < image->h; j++) {
    for (int i = 0; i < image->w; i++) {
      if (x + i >= shot->w || y + j >= shot->h) continue;
      if (keyed) {
        Uint8 r, g, b;
        SDL_GetRGB(Pixel_At(original, i, j), original->format, &r, &g, &b);
        if (r == 0 && g == 0 && b == 255) continue;
      }
      compared++;
      Uint8 r1, g1, b1, r2, g2, b2;
      SDL_GetRGB(Pixel_At(shot, x + i, y + j), shot->format, &r1, &g1, &b1);
      SDL_GetRGB(Pixel_At(image, i, j), image->format, &r2, &g2, &b2);
      if (abs(r1 - r2) > 8 || abs(g1 - g2) > 8 || abs(b1 - b2) > 8) different++;
    }
  }
  return compared ? static_cast<double>(different) / compared : 1.0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: %s match|find SNAP.bmp IMAGE.png [X Y] [keyed]\n", argv[0]);
    return 2;
  }
  const bool find = strcmp(argv[1], "find") == 0;
  const bool keyed = strcmp(argv[argc - 1], "keyed") == 0;
  SDL_Surface* shot = SDL_LoadBMP(argv[2]);
  SDL_Surface* original = IMG_Load(argv[3]);
  if (!shot || !original) {
    fprintf(stderr, "cannot read %s or %s\n", argv[2], argv[3]);
    return 2;
  }
  SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, original->w, original->h, 16, 0xf800, 0x07e0, 0x001f, 0);
  SDL_BlitSurface(original, nullptr, image, nullptr);
  SDL_LockSurface(original);
  SDL_LockSurface(shot);
  if (!find) {
    const double mismatch = Mismatch(shot, image, original, atoi(argv[4]), atoi(argv[5]), keyed);
    printf("mismatch %.3f\n", mismatch);
    return mismatch <= 0.02 ? 0 : 1;
  }
  int found = 0;
  for (int y = 0; y + image->h <= shot->h; y += 20) {
    for (int x = 0; x + image->w <= shot->w; x += 20) {
      if (Mismatch(shot, image, original, x, y, keyed) <= 0.02) {
        printf("%d %d\n", x, y);
        found++;
      }
    }
  }
  return found ? 0 : 1;
}
