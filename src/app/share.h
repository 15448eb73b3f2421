#ifndef GV_APP_SHARE_H
#define GV_APP_SHARE_H

#include <cstdio>
#include <string>

// A kept game as a link that plays it in the page (gv --share FILE). Main thread,
// before any window opens.

// The page a link opens when the settings name none: the page built beside the game's
// sources (scripts/web puts it in build-web/page), as a file:// address.
std::string GV_Default_Share_Url();

// Prints the link of the replay at `path` to `out`: the page of the settings'
// share_url (or the default) with the replay's bytes. A file that cannot be read or is
// no replay to watch gets one line on `err`. The program's exit status: 0 or 1.
int GV_Share(const char* path, FILE* out, FILE* err);

#endif
