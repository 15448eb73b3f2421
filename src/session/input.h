#ifndef GV_SESSION_INPUT_H
#define GV_SESSION_INPUT_H

#include <SDL.h>

#include "model/board.h"
#include "model/model.h"

#include <atomic>
#include <functional>
#include <mutex>

// Two threads share the game: the main thread (menu, game loop, every frame, every push to
// the window, every collection of events) and the input thread (keys during play: turns,
// pause, quit prompt, music, screenshots). The main thread hands the events it collects
// to the input thread (GV_Input_Events, platform/events.h), and the input thread wakes
// the main thread (GV_Wake_Main, platform/wake.h) when something the main thread waits
// on changed: a banner to push, the end of a hold or of the game, an Escape press. What
// they share, and what guards it:
// - Control_Input, Current_Directions: the input thread takes a turn, the loop applies
//   it, reopens the gates and sets directions at a respawn or death; all of it under
//   GV_Direction_Lock, so a turn never interleaves with an application or a respawn.
// - `screen` and the key state in `keys`: GV_Screen_Lock. The main thread draws frames and
//   collects events (which rewrites the key state) under it; the input thread draws the
//   banners, copies the screen for a screenshot and reads keys under it.
// - Pushes to the window, and the switch between window and whole screen: main thread
//   only; the input thread asks for them (platform/screen.h).
// - The keys of play (GV_Keys): set before the input thread starts, then only read. The
//   directions the pads hold (GV_Pads): atomics, written by the input thread.
// - Game, GV_Quit_Requested and the settings fields both use (pause, update, music,
//   level, snap): atomics, each read and written whole.
// Lock order: GV_Direction_Lock before GV_Screen_Lock. No code takes both today: the input
// thread reads the keys first and lets go of the screen lock before it takes a turn, and
// the loop's respawn sets directions outside its drawing.

// Per player gate: 1 = a direction has been taken for the coming move, or the player's
// input is shut; 0 = the next direction key is accepted. Input thread shuts it, game
// loop opens it.
extern std::atomic<bool> Control_Input[GV_Model::Max_Players];
// Direction the game loop gives each snake at the next move; written by both threads.
extern std::atomic<int> Current_Directions[GV_Model::Max_Players];
// SDL's key-state array (set by the menu); tests point it at an array of their own.
extern Uint8* keys;
// Event buffer of the input thread (the main thread uses its own).
extern SDL_Event event;
// Taking a direction (input thread) and applying it (game loop) never interleave.
extern std::mutex GV_Direction_Lock;

// Set when the window is closed (or the program is asked to end) during play: the
// game ends as after a confirmed quit prompt, and the program then ends cleanly.
extern std::atomic<bool> GV_Quit_Requested;
// How many Escape presses the input thread has taken, as events: the congratulations
// picture ends at the next one, however short the press (the held state may never
// show a quick tap that the input thread collected whole).
extern std::atomic<unsigned> GV_Escape_Presses;

// Which snakes the computer steers; their keys and pads then steer nothing. Written by
// the main thread before play starts, read by the input thread and the game loop.
extern std::atomic<bool> GV_Computer_Steers[GV_Model::Max_Players];

// Takes a turn for the player through the same gate as the keys: only while the gate is
// open, never the current direction nor its reverse; a turn taken shuts the gate until
// the next move. True when the turn was taken. The computer players steer through here.
bool GV_Take_Turn(int player, int code);

// The same gate, for keys held as bits (up, down, left, right): when the player's gate is
// open, the first held key that is neither the current direction nor its reverse becomes
// the next direction and shuts the gate. True when a turn was taken.
bool GV_Take_Held_Turn(int player, unsigned pressed);
// The settings' turn_queue: a turn pressed while the coming move's turn is already taken
// is kept, one, for the move after (never the reverse of the turn taken) instead of
// lost. Set by the settings at start (main thread), read by the input thread.
extern std::atomic<bool> GV_Turn_Queue;
// The game loop, holding GV_Direction_Lock, once a move opened the gates: a turn kept for
// the next move is taken through the opened gate.
void GV_Take_Kept_Turns_Locked();
// Forgets the turns kept (a new game; the caller holds no lock).
void GV_Forget_Kept_Turns();

// The banner a pause or the quit prompt shows now (`paused` or `quit`), or null.
SDL_Surface* GV_Held_Banner();

// Sets the direction the game loop gives a player's snake at the next move (a respawn,
// the codes of a dying snake), and shuts the player's gate if asked, under the direction
// lock, so it never falls between the input thread's reading of a direction and its
// turn. Not with the screen lock held.
void GV_Record_Direction(int player, int code, bool shut_gate = false);

// True while the key is held in `keys`.
bool GV_Key_Held(int sym);
// True if `input_event` is the key's press or the key is held: a press and release that
// the main thread collected together still counts at the press's own event.
bool GV_Key_Pressed(const SDL_Event& input_event, int sym);

// The input thread: turns held direction keys into each player's next direction and
// hands key presses to handleKey, while Game is 1.
int GV_Control_Check(void* unused);
// One pass of the input thread over an event: its command key, then each player's
// direction from the held keys. While a pause or the quit prompt holds the game the
// event is only the hold's answer; it never waits for one.
void GV_Handle_Input_Event(const SDL_Event& input_event);
// Carries out the in-game command keys: pause, quit prompt, music toggle, screenshot. A
// pause or the quit prompt begins a hold: its banner shows, the game holds
// (GV_Program's pause), and the next events answer it.
void handleKey(SDL_KeyboardEvent key);
// Holds asked for from elsewhere than this computer's keys (the other computer's pause,
// its resume, its quit prompt and its No): carried out by the input handler in the
// order of the events, as the player's own keys would be, so they never cross a key
// being handled. A pause or the prompt opens only while nothing holds; a resume lifts
// only a pause, a No only the quit prompt.
enum GV_Hold_Ask { Hold_Ask_Pause, Hold_Ask_Resume, Hold_Ask_Quit_Prompt, Hold_Ask_No };
// Any thread: asks for it through the window's events.
void GV_Ask_Hold(GV_Hold_Ask ask);
// Ends the hold in progress, if any: its banner lifted, what it covered shown again,
// play going on (the input thread stopped, or the page's game ended under it).
void GV_Hold_Lift();
// Takes the next numbered screenshot of `screen` into snaps/ and stores the counter.
void GV_Screenshot();
// While a pause or the quit prompt holds the game, draws its banner again onto
// `screen`: a frame the game loop draws meanwhile (the end of a death countdown or of a
// level change) would otherwise hide it from a player who is waiting on it.
void GV_Redraw_Held_Banner();
// Main thread: waits (collecting events) while a pause or the quit prompt shows its
// banner, then runs `draw` under GV_Screen_Lock. The pictures between the moves (level
// complete, countdown, congratulations) go through here, so they never mix with a
// banner, and the copy a banner keeps of what it covers is still true when it lifts.
// `go_on`, when given, is asked at every wake-up of that wait (a network game hears the
// other computer there); once it says no, nothing is drawn and false returned.
bool GV_Draw_Without_Banner(const std::function<void()>& draw, bool (*go_on)() = nullptr);
// The same drawing for a phase that never sleeps: runs `draw` under GV_Screen_Lock and
// returns true when no banner shows; false (nothing drawn) while one does.
bool GV_Draw_If_No_Banner(const std::function<void()>& draw);
// How often a wait for a banner to go asks the one who listens beside it (ms).
const Uint32 Listen_Every_Ms = 500;
// Starts the input thread and opens the hand-over of events to it; stops it by clearing
// Game, closing the hand-over (which wakes it) and joining it.
SDL_Thread* GV_Input_Start();
void GV_Input_Stop(SDL_Thread*& thread);

#endif
