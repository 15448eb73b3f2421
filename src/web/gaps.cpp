// What the browser's SDL leaves out of the interface the game calls, filled in with
// what the page can do.
#include <SDL.h>
#include <SDL_mixer.h>
#include <emscripten.h>
#include <string.h>

extern "C" {
// A picture's pixels are about to change: the screen's cells still to draw from it are
// drawn first (cells.js).
void GV_Screen_Cells_Changing(SDL_Surface* surface);

// Pictures are converted to the screen's format once, so each draw is a plain copy.
SDL_Surface* SDL_DisplayFormat(SDL_Surface* surface) {
  SDL_Surface* shown = SDL_GetVideoSurface();
  if (!shown) return nullptr;
  return SDL_ConvertSurface(surface, shown->format, SDL_SWSURFACE);
}

// Web Audio starts a track at once; the fade-in is heard as a plain start.
int Mix_FadeInMusic(Mix_Music* music, int loops, int) { return Mix_PlayMusic(music, loops); }
}

namespace {

// The names the desktop's SDL gives the keys the game binds or shows, so a settings
// file reads the same on both.
struct Key_Name {
  int sym;
  const char* name;
};
const Key_Name Named_Keys[] = {
    {SDLK_UP, "up"},
    {SDLK_DOWN, "down"},
    {SDLK_LEFT, "left"},
    {SDLK_RIGHT, "right"},
    {SDLK_RETURN, "return"},
    {SDLK_ESCAPE, "escape"},
    {SDLK_SPACE, "space"},
    {SDLK_BACKSPACE, "backspace"},
    {SDLK_TAB, "tab"},
    {SDLK_DELETE, "delete"},
    {SDLK_INSERT, "insert"},
    {SDLK_HOME, "home"},
    {SDLK_END, "end"},
    {SDLK_PAGEUP, "page up"},
    {SDLK_PAGEDOWN, "page down"},
    {SDLK_PAUSE, "pause"},
    {SDLK_F1, "f1"},
    {SDLK_F2, "f2"},
    {SDLK_F3, "f3"},
    {SDLK_F4, "f4"},
    {SDLK_F5, "f5"},
    {SDLK_F6, "f6"},
    {SDLK_F7, "f7"},
    {SDLK_F8, "f8"},
    {SDLK_F9, "f9"},
    {SDLK_F10, "f10"},
    {SDLK_F11, "f11"},
    {SDLK_F12, "f12"},
    {SDLK_KP_0, "[0]"},
    {SDLK_KP_1, "[1]"},
    {SDLK_KP_2, "[2]"},
    {SDLK_KP_3, "[3]"},
    {SDLK_KP_4, "[4]"},
    {SDLK_KP_5, "[5]"},
    {SDLK_KP_6, "[6]"},
    {SDLK_KP_7, "[7]"},
    {SDLK_KP_8, "[8]"},
    {SDLK_KP_9, "[9]"},
    {SDLK_KP_ENTER, "enter"},
    {SDLK_KP_PLUS, "[+]"},
    {SDLK_KP_MINUS, "[-]"},
    {SDLK_LSHIFT, "left shift"},
    {SDLK_RSHIFT, "right shift"},
    {SDLK_LCTRL, "left ctrl"},
    {SDLK_RCTRL, "right ctrl"},
    {SDLK_LALT, "left alt"},
    {SDLK_RALT, "right alt"},
};

}  // namespace

extern "C" {

// Printable keys are named by their character, the others from the table. Only the
// characters the desktop's keyboard has keys for are keys: a capital letter is the
// small one with shift, and there is no key of %, {, |, } or ~. So a settings file's
// "y" is the key Y in both (and refused for steering in both), never a capital that no
// key ever sends.
const char* SDL_GetKeyName(SDL_Keycode sym) {
  static char character[2];
  for (const Key_Name& key : Named_Keys) {
    if (key.sym == sym) return key.name;
  }
  const bool keyless = (sym >= 'A' && sym <= 'Z') || (sym < 127 && strchr("%{|}~", static_cast<int>(sym)));
  if (sym > ' ' && sym < 127 && !keyless) {
    character[0] = static_cast<char>(sym);
    return character;
  }
  return "unknown key";
}

// The browser's SDL keeps no colour key; the keyed colour becomes transparent in the
// picture itself, which the canvas then leaves out when it draws.
int SDL_SetColorKey(SDL_Surface* surface, int flag, Uint32 key) {
  if (!surface || !(flag & SDL_SRCCOLORKEY) || surface->format->BytesPerPixel != 4) return 0;
  const Uint32 colour = surface->format->Rmask | surface->format->Gmask | surface->format->Bmask;
  GV_Screen_Cells_Changing(surface);
  SDL_LockSurface(surface);
  Uint8* row = static_cast<Uint8*>(surface->pixels);
  for (int y = 0; y < surface->h; y++, row += surface->pitch) {
    Uint32* pixel = reinterpret_cast<Uint32*>(row);
    for (int x = 0; x < surface->w; x++) {
      if ((pixel[x] & colour) == (key & colour)) pixel[x] = 0;
    }
  }
  SDL_UnlockSurface(surface);
  surface->flags |= SDL_SRCCOLORKEY;
  return 0;
}
}

extern "C" {

// F11 (or Alt+Return) puts the canvas in full screen as the button under it does, or
// takes it out. The browser's SDL would also lock the pointer and resize the canvas,
// which a page without a mouse game need not ask for. The switch happens in the browser,
// so the screen's own flags stay those of a window.
int SDL_WM_ToggleFullScreen(SDL_Surface*) {
  EM_ASM({
    var quiet = function(promise) {
      if (promise && promise.catch) promise.catch(function(){});
    };
    if (document.fullscreenElement) return quiet(document.exitFullscreen());
    var canvas = Module['canvas'];
    if (canvas.requestFullscreen) quiet(canvas.requestFullscreen());
  });
  return 1;
}

// The page starts no thread (its frame callback plays the game), so there is never one
// to wait for; the browser's SDL would throw.
void SDL_WaitThread(SDL_Thread*, int* status) {
  if (status) *status = 0;
}

// The game hides the pointer over its picture; the browser's SDL would ask to lock the
// pointer instead, which a page refuses without a click.
int SDL_ShowCursor(int toggle) {
  return EM_ASM_INT(
      {
        var style = Module['canvas'].style;
        var shown = style.cursor != 'none';
        if ($0 >= 0) style.cursor = $0 ? 'auto' : 'none';
        return shown ? 1 : 0;
      },
      toggle);
}
}
