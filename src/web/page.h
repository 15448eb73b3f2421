#ifndef GV_WEB_PAGE_H
#define GV_WEB_PAGE_H

// The game in a browser page. The browser gives the game no threads and no waits of its
// own, so the page's frame callback plays it: the menu takes each key as it comes, a
// move is played when it is due, and after a game Return asks for the next one. The
// holds of play (the countdowns, the level change, the pause and the quit prompt) hold
// the game as on the desktop, yielding to the browser while they wait.

// Once the display is open: the first menu (or the replay of the link the page was
// opened with), and the frame callback installed.
void GV_Page_Start();

// What the page is doing, for the page's script and its tests: "menu", "play",
// "over", "watch" (a shared replay) or "ended".
const char* GV_Page_Stage();

#endif
