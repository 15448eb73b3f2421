#include "platform/screen.h"

#include "platform/wake.h"

#include "gfx/bitmap.h"

#include <SDL_syswm.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// SDL's push: one rectangle (the whole screen when it is all zero) or a list of cells.
void Screen_SDL_Push(SDL_Surface* surface, int count, SDL_Rect* rects) {
  if (count == 1) {
    SDL_UpdateRect(surface, rects->x, rects->y, rects->w, rects->h);
  } else {
    SDL_UpdateRects(surface, count, rects);
  }
}

// The active push: SDL's own unless a test installed another.
GV_Screen_Pusher Screen_Pusher = Screen_SDL_Push;

// Set by the input thread when it drew a banner; taken by the main thread, which pushes.
std::atomic<bool> Screen_Whole_Push_Asked{false};

// Set by any thread that saw the switch key; taken by the main thread, which switches.
std::atomic<bool> Screen_Switch_Asked{false};

// How long after a push the compatibility layer shows it at an event collection.
const Uint32 Present_Delay_Ms = 20;
// Set by every push (main thread), cleared by the first collection at least
// Present_Delay_Ms later; read by the sleeps (atomics: a sleep of another thread may ask).
std::atomic<bool> Push_Unshown{false};
// When the last push happened.
std::atomic<Uint32> Last_Push_At{0};

// Who hears of a switch: the settings, which remember it.
void (*Switch_Listener)(bool window) = nullptr;

#ifdef SDL_VIDEO_DRIVER_X11
// The X server went away (it ended, or the session closed without a signal first). The
// ordinary end would shut SDL down over the dead connection, which then waits for an
// answer for ever with the processor busy; nothing more can be shown, so the program
// ends here, in one line. The files the game writes are each whole at every moment.
int Display_Lost(Display*) {
  static const char line[] = "The display was lost; the game ends.\n";
  const ssize_t written = write(STDERR_FILENO, line, sizeof line - 1);
  static_cast<void>(written);  // nothing more can be done if even that fails
  _exit(1);
}

// Where the game's X window stood, and how large it was, before the game itself made it
// cover a screen that no window manager looks after; written and read by the main thread.
XWindowChanges Window_Place_Before_Cover = {};
// True while the window covers the screen by the game's own doing; main thread only.
bool Window_Covers_By_Itself = false;

// True when the window manager of DISPLAY announces that it carries out full-screen
// requests. Without one nobody does, and SDL draws for a screen-sized window that the X
// server never gave: the picture is cut to the window.
bool Manager_Does_Full_Screen(Display* display) {
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
  const Atom full = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
  if (supported == None || full == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM, &type,
                         &format, &count, &left, &data) == Success &&
      type == XA_ATOM && format == 32) {
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == full;
  }
  if (data) XFree(data);
  return found;
}

// On an X display without a window manager, does what one would do for the mode just
// set: the window covers the whole screen in full screen, and gets its place and size
// back in a window.
void Fit_Window_Without_Manager(Display* display, Window xwindow, bool window) {
  if (Manager_Does_Full_Screen(display)) return;
  if (!window && !Window_Covers_By_Itself) {
    XWindowAttributes now;
    if (!XGetWindowAttributes(display, xwindow, &now)) return;
    Window_Place_Before_Cover.x = now.x;
    Window_Place_Before_Cover.y = now.y;
    Window_Place_Before_Cover.width = now.width;
    Window_Place_Before_Cover.height = now.height;
    const int number = DefaultScreen(display);
    XMoveResizeWindow(display, xwindow, 0, 0, DisplayWidth(display, number), DisplayHeight(display, number));
    Window_Covers_By_Itself = true;
  } else if (window && Window_Covers_By_Itself) {
    XMoveResizeWindow(display, xwindow, Window_Place_Before_Cover.x, Window_Place_Before_Cover.y,
                      Window_Place_Before_Cover.width, Window_Place_Before_Cover.height);
    Window_Covers_By_Itself = false;
  }
  // SDL learns the new size from the X server's answer: it must have taken it before the
  // next push, or that push is drawn for the old size.
  XSync(display, False);
  SDL_PumpEvents();
}

// After a mode set or a switch on X: the end of the display is heard, and a window
// without a window manager is fitted by the game itself.
void Look_After_X_Window(bool window) {
  char driver[16] = "";
  SDL_VideoDriverName(driver, sizeof driver);
  if (strcmp(driver, "x11") != 0) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const Window xwindow = info.info.x11.window;
  if (!display || !xwindow) return;
  XSetIOErrorHandler(Display_Lost);
  Fit_Window_Without_Manager(display, xwindow, window);
}
#else
void Look_After_X_Window(bool) {}
#endif

// The switch the hard way, for a display that cannot toggle in place: the mode is set
// again and the picture copied back. A mode that cannot be set brings back the old one.
bool Set_Mode_Again(bool window) {
  SDL_Surface* copy = GV_Screen_Copy(nullptr);
  if (!copy) return false;
  SDL_Surface* again = SDL_SetVideoMode(screen->w, screen->h, screen->format->BitsPerPixel, window ? 0 : SDL_FULLSCREEN);
  if (!again) again = SDL_SetVideoMode(copy->w, copy->h, copy->format->BitsPerPixel, window ? SDL_FULLSCREEN : 0);
  if (again) {
    screen = again;
    SDL_BlitSurface(copy, nullptr, screen, nullptr);
  }
  SDL_FreeSurface(copy);
  return again && GV_Screen_Is_Window() == window;
}

}  // namespace

SDL_Surface* GV_Screen_Copy(const SDL_Rect* area) {
  if (!screen) return nullptr;
  SDL_Rect part = {0, 0, static_cast<Uint16>(screen->w), static_cast<Uint16>(screen->h)};
  if (area) part = *area;
  const SDL_PixelFormat* format = screen->format;
  SDL_Surface* copy = SDL_CreateRGBSurface(SDL_SWSURFACE, part.w, part.h, format->BitsPerPixel, format->Rmask,
                                           format->Gmask, format->Bmask, format->Amask);
  if (copy) SDL_BlitSurface(screen, &part, copy, nullptr);
  return copy;
}

namespace {

void Screen_Push(int count, SDL_Rect* rects) {
  if (!screen) return;
  if (Screen_Switch_Asked.exchange(false)) GV_Screen_Switch();
  // A whole push asked for meanwhile covers any rectangles of this one.
  SDL_Rect whole = {0, 0, 0, 0};
  if (Screen_Whole_Push_Asked.exchange(false)) {
    count = 1;
    rects = &whole;
  }
  if (count <= 0) return;
  Screen_Pusher(screen, count, rects);
  Push_Unshown = true;
  Last_Push_At = SDL_GetTicks();
}

}  // namespace

bool GV_Screen_Has_Display() {
  const char* asked = getenv("SDL_VIDEODRIVER");
  if (asked && *asked) return true;
  char name[32] = "";
  SDL_VideoDriverName(name, sizeof name);
  return strcmp(name, "offscreen") != 0;
}

Uint32 GV_Screen_Unshown_For(Uint32 now) {
  if (!Push_Unshown) return GV_Screen_Nothing_Unshown;
  const Uint32 since = now - Last_Push_At;
  return since >= Present_Delay_Ms ? 0 : Present_Delay_Ms - since;
}

void GV_Screen_Collected(Uint32 now) {
  if (Push_Unshown && now - Last_Push_At >= Present_Delay_Ms) Push_Unshown = false;
}

void GV_Screen_Push_Whole() {
  SDL_Rect whole = {0, 0, 0, 0};
  Screen_Push(1, &whole);
}

void GV_Screen_Push_Area(int x, int y, int w, int h) {
  SDL_Rect area;
  area.x = static_cast<Sint16>(x);
  area.y = static_cast<Sint16>(y);
  area.w = static_cast<Uint16>(w);
  area.h = static_cast<Uint16>(h);
  Screen_Push(1, &area);
}

void GV_Screen_Push_Rects(SDL_Rect* rects, int count) { Screen_Push(count, rects); }

void GV_Screen_Ask_Whole_Push() {
  Screen_Whole_Push_Asked = true;
  GV_Wake_Main();
}

void GV_Screen_Carry_Out_Asked_Push() { Screen_Push(0, nullptr); }

SDL_Surface* GV_Screen_Set_Mode(bool window) {
  screen = SDL_SetVideoMode(800, 600, 16, window ? 0 : SDL_FULLSCREEN);
  if (screen) Look_After_X_Window(window);
  return screen;
}

bool GV_Screen_Is_Window() { return screen && !(screen->flags & SDL_FULLSCREEN); }

bool GV_Screen_Switch() {
  if (!screen) return false;
  const bool window = !GV_Screen_Is_Window();
  const bool switched = SDL_WM_ToggleFullScreen(screen) ? GV_Screen_Is_Window() == window : Set_Mode_Again(window);
  Look_After_X_Window(GV_Screen_Is_Window());
  // The whole picture is shown again in the new mode.
  GV_Screen_Push_Whole();
  if (switched && Switch_Listener) Switch_Listener(window);
  return switched;
}

void GV_Screen_Ask_Switch() {
  Screen_Switch_Asked = true;
  GV_Wake_Main();
}

void GV_Screen_Set_Switch_Listener(void (*listener)(bool window)) { Switch_Listener = listener; }

namespace {

// SDL's filter of the events it collects, on the main thread: an expose asks for the
// whole push and goes no further, since nothing else waits for it.
int Take_Expose(const SDL_Event* display_event) {
  if (display_event->type != SDL_VIDEOEXPOSE) return 1;
  GV_Screen_Ask_Whole_Push();
  return 0;
}

}  // namespace

void GV_Screen_Redraw_On_Expose() { SDL_SetEventFilter(Take_Expose); }

void GV_Screen_Set_Pusher(GV_Screen_Pusher pusher) { Screen_Pusher = pusher ? pusher : Screen_SDL_Push; }
