#ifndef GV_WEB_KEEP_H
#define GV_WEB_KEEP_H

// The page's files (best scores, settings, replays) live in the game's working folder
// in memory; the browser's storage keeps them between visits.

// The working folder of the page, where the package put the pictures and sounds.
extern const char* const GV_Page_Folder;

// At the page's start: brings back what the browser kept into the working folder, and
// makes it the current folder.
void GV_Keep_Open();

// Hands every file of the working folder to the browser's storage; a storage that is
// full or refused says so in one line of the page, and the game plays on.
void GV_Keep_Now();

#endif
