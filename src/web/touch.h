#ifndef GV_WEB_TOUCH_H
#define GV_WEB_TOUCH_H

// The page played with the fingers (touch.cpp): the page's script hands in taps, swipes
// and the buttons under the picture (GV_Page_Touch, exported), which become keys.

// Tells the page's script what its buttons should offer now ("menu", "play", "paused",
// "quit", "over", "ended"), when that changed since the last time. `stage` is the page's
// (GV_Page_Stage), told at the end of every frame: the touches that come between two
// frames are read by it.
void GV_Page_Show_Controls(const char* stage);

#endif
