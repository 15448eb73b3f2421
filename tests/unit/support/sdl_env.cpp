#include "support/sdl_env.h"

#include "gfx/bitmap.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

void GV_Test_Open_Screen() {
  if (chdir(GV_SOURCE_DIR) != 0) FAIL() << "cannot enter " << GV_SOURCE_DIR;
  if (screen) return;
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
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

void GV_Test_Fill_Screen(Uint8 r, Uint8 g, Uint8 b) {
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, r, g, b));
}

SDL_Surface* GV_Test_Solid_Surface(int w, int h, Uint8 r, Uint8 g, Uint8 b) {
  SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xff0000, 0x00ff00, 0x0000ff, 0);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, r, g, b));
  return surface;
}

void GV_Test_Write_Image(const std::string& path, SDL_Surface* surface) {
  ASSERT_EQ(SDL_SaveBMP(surface, path.c_str()), 0) << SDL_GetError();
}

void GV_Test_Write_Sprite(const std::string& name, Uint8 r, Uint8 g, Uint8 b) {
  SDL_Surface* surface = GV_Test_Solid_Surface(20, 20, r, g, b);
  SDL_Rect corner = {0, 0, 1, 1};
  SDL_FillRect(surface, &corner, SDL_MapRGB(surface->format, 0, 0, 255));
  GV_Test_Write_Image("pixmaps/" + name + ".png", surface);
  SDL_FreeSurface(surface);
}

GV_Test_Temp_Dir::GV_Test_Temp_Dir() {
  char pattern[] = "/tmp/gv-test-XXXXXX";
  path = mkdtemp(pattern);
  previous = std::filesystem::current_path().string();
  std::filesystem::current_path(path);
}

GV_Test_Temp_Dir::~GV_Test_Temp_Dir() {
  std::filesystem::current_path(previous);
  std::error_code ignored;
  std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(path, ignored);
}

void GV_Test_Temp_Dir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path + "/" + name, std::ios::binary);
  out << bytes;
}

std::string GV_Test_Temp_Dir::Read(const std::string& name) const {
  std::ifstream in(path + "/" + name, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}
