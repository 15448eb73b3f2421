#include "support/sdl_env.h"

#include "gfx/bitmap.h"
#include "session/replay.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The replays of the games the tests play go to a folder of the process's own, not into
// the repository the tests run in; it goes when the process ends.
void Keep_Replays_Apart() {
  static std::string folder;
  char pattern[] = "/tmp/gv-test-replays-XXXXXX";
  if (!mkdtemp(pattern)) return;
  folder = std::string(pattern) + "/replays";
  GV_Replays_Folder = folder.c_str();
  atexit([] { std::filesystem::remove_all(std::filesystem::path(folder).parent_path()); });
}

}  // namespace

void GV_Test_Open_Screen() {
  if (chdir(GV_SOURCE_DIR) != 0) FAIL() << "cannot enter " << GV_SOURCE_DIR;
  if (screen) return;
  Keep_Replays_Apart();
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // On the fake clock the menu's idle time passes at once: no demo in the tests' menus
  // (the demo's own test plays it directly).
  setenv("GV_DEMO_IDLE", "0", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  screen = SDL_SetVideoMode(800, 600, 16, SDL_SWSURFACE);
  ASSERT_NE(screen, nullptr) << SDL_GetError();
}

Uint32 GV_Test_Surface_Pixel(SDL_Surface* surface, int x, int y) {
  SDL_LockSurface(surface);
  const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
  const int bpp = surface->format->BytesPerPixel;
  Uint32 value = 0;
  switch (bpp) {
    case 1: value = row[x]; break;
    case 2: value = reinterpret_cast<const Uint16*>(row)[x]; break;
    case 3: {
      const Uint8* p = row + x * 3;
      value = SDL_BYTEORDER == SDL_BIG_ENDIAN ? (p[0] << 16 | p[1] << 8 | p[2]) : (p[0] | p[1] << 8 | p[2] << 16);
      break;
    }
    default: value = reinterpret_cast<const Uint32*>(row)[x]; break;
  }
  SDL_UnlockSurface(surface);
  Uint8 r, g, b;
  SDL_GetRGB(value, surface->format, &r, &g, &b);
  return static_cast<Uint32>(r) << 16 | static_cast<Uint32>(g) << 8 | b;
}

Uint32 GV_Test_Pixel(int x, int y) { return GV_Test_Surface_Pixel(screen, x, y); }

Uint32 GV_Test_On_Screen(Uint32 rgb) {
  Uint8 r, g, b;
  SDL_GetRGB(SDL_MapRGB(screen->format, rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff), screen->format, &r, &g,
             &b);
  return static_cast<Uint32>(r) << 16 | static_cast<Uint32>(g) << 8 | b;
}

void GV_Test_Fill_Screen(Uint8 r, Uint8 g, Uint8 b) {
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, r, g, b));
}

void GV_Test_Open_Audio(Uint16 format) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(22050, format, 2, 1024), 0) << Mix_GetError();
}

void GV_Test_Close_Audio() {
  // Every game opens the audio once more; the mixer's thread must be gone at exit.
  while (Mix_QuerySpec(nullptr, nullptr, nullptr) > 0) Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool GV_Test_Picture_Shows(SDL_Surface* picture, int x, int y) {
  for (int dx = picture->w / 8; dx < picture->w; dx += picture->w / 4) {
    const Uint32 shown = GV_Test_Pixel(x + dx, y + picture->h / 2);
    const Uint32 drawn = GV_Test_Surface_Pixel(picture, dx, picture->h / 2);
    for (int shift : {0, 8, 16}) {
      const int difference = static_cast<int>(shown >> shift & 0xff) - static_cast<int>(drawn >> shift & 0xff);
      if (difference > 8 || difference < -8) return false;
    }
  }
  return true;
}
