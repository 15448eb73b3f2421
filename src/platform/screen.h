#ifndef GV_PLATFORM_SCREEN_H
#define GV_PLATFORM_SCREEN_H

#include <SDL.h>

// The one door to the display: every push of `screen` to the window goes through here.
//
// Only the thread that opened the display (the main thread) pushes. The compatibility
// layer turns a push from any other thread into a note to upload the picture later, and
// a partial push of the main thread that comes first presents the window without that
// upload and forgets the note: a pause banner drawn by the input thread could then stay
// invisible for as long as the pause lasts. So the input thread asks for a push
// (GV_Screen_Ask_Whole_Push) and the main thread carries it out at its next event
// collection or push.

// False when SDL found no display and fell back to drawing off screen, which the player
// did not ask for: the game would run on without a window for anyone to see. A driver
// named in SDL_VIDEODRIVER (the tests' dummy one) is always taken as meant.
bool GV_Screen_Has_Display();

// A copy of `screen`, or of the `area` of it (null: all of it); null without a screen or
// memory. The caller holds GV_Screen_Lock and frees the copy.
SDL_Surface* GV_Screen_Copy(const SDL_Rect* area);

// Pushes the whole of `screen` (main thread; caller holds GV_Screen_Lock).
void GV_Screen_Push_Whole();
// Pushes one rectangle of `screen` (main thread; caller holds GV_Screen_Lock).
void GV_Screen_Push_Area(int x, int y, int w, int h);
// Pushes `count` rectangles in one call (main thread; caller holds GV_Screen_Lock).
void GV_Screen_Push_Rects(SDL_Rect* rects, int count);

// Any thread: asks the main thread to push the whole screen at its next collection of
// events or push; the caller has drawn under GV_Screen_Lock.
void GV_Screen_Ask_Whole_Push();
// Main thread, under GV_Screen_Lock: carries out a push asked for by another thread.
void GV_Screen_Carry_Out_Asked_Push();

// The compatibility layer shows a push only at an event collection at least a few
// milliseconds after it (it gathers quick pushes into one present). A push followed by a
// long sleep (a countdown picture, the game-over picture, a banner) would stay unseen
// until the next push, so the sleeps ask here how long they may last: milliseconds until
// a collection would show the last push, or GV_Screen_Nothing_Unshown when it shows.
const Uint32 GV_Screen_Nothing_Unshown = 0xFFFFFFFFu;
Uint32 GV_Screen_Unshown_For(Uint32 now);
// Main thread, at each event collection: a collection late enough has shown the push.
void GV_Screen_Collected(Uint32 now);

// Main thread, at start: opens the 800x600 picture in a window or on the whole screen,
// sets `screen` and returns it (null when the display refuses; SDL_GetError says why).
SDL_Surface* GV_Screen_Set_Mode(bool window);
// Main thread, under GV_Screen_Lock: switches between an 800x600 window and the whole
// screen, keeps the picture and pushes it whole. A switch the display refuses leaves
// the mode as it was and returns false.
bool GV_Screen_Switch();
// Any thread: asks the main thread to switch at its next collection of events or push.
void GV_Screen_Ask_Switch();
// True while the game shows in a window.
bool GV_Screen_Is_Window();
// Called by the main thread after each switch with the new mode (the settings keep it);
// null for nobody.
void GV_Screen_Set_Switch_Listener(void (*listener)(bool window));

// Main thread, once the window is open: a window uncovered or restored (the display's
// expose) gets the whole of `screen`, which always holds the picture last composed
// (banners included), pushed again at the next collection of events or push, whatever
// shows: the menu, play, a pause, the quit prompt, a countdown, the game over.
void GV_Screen_Redraw_On_Expose();

// The push itself, replaceable like the clock: a test or benchmark installs its own to
// see what is pushed and from which thread; null restores SDL's. A whole-screen
// push is one rectangle of 0 width and height, as SDL spells it.
using GV_Screen_Pusher = void (*)(SDL_Surface* surface, int count, SDL_Rect* rects);
void GV_Screen_Set_Pusher(GV_Screen_Pusher pusher);

#endif
