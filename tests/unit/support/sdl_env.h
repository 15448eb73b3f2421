#ifndef GV_TESTS_SDL_ENV_H
#define GV_TESTS_SDL_ENV_H

#include <SDL.h>

#include <string>

// Opens SDL on the dummy drivers with a real 800x600x16 `screen` (once per process)
// and makes the repository root the working directory, so pixmaps/ resolve.
void GV_Test_Open_Screen();

// Pixel of `screen` (or of any surface) as 0xRRGGBB.
Uint32 GV_Test_Pixel(int x, int y);
Uint32 GV_Test_Surface_Pixel(SDL_Surface* surface, int x, int y);

// Fills the whole of `screen` with one colour.
void GV_Test_Fill_Screen(Uint8 r, Uint8 g, Uint8 b);

// A new 24-bit surface of one colour; the caller frees it.
SDL_Surface* GV_Test_Solid_Surface(int w, int h, Uint8 r, Uint8 g, Uint8 b);
// Writes an image file that IMG_Load reads (a BMP, whatever the name says).
void GV_Test_Write_Image(const std::string& path, SDL_Surface* surface);

// Writes pixmaps/NAME.png: a 20x20 sprite of one colour with a pure blue top-left
// pixel, so a test can tell both which picture was drawn and whether it was keyed.
void GV_Test_Write_Sprite(const std::string& name, Uint8 r, Uint8 g, Uint8 b);

// A fresh temporary directory that becomes the working directory for the object's
// lifetime; the previous directory comes back and the folder is removed after.
class GV_Test_Temp_Dir {
 public:
  GV_Test_Temp_Dir();
  ~GV_Test_Temp_Dir();
  const std::string& Path() const { return path; }
  // Writes `bytes` into the file `name` inside the folder.
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;

 private:
  std::string path;
  std::string previous;
};

#endif
