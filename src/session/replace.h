#ifndef GV_SESSION_REPLACE_H
#define GV_SESSION_REPLACE_H

#include <cstdio>
#include <string>

// Replaces the file at `path` with `text`, whole: the text goes to a temporary file
// beside it (its name and ".part"), is made durable and is renamed over it, so a reader
// finds the old text or the new one, never a mix. A symbolic link is followed and the
// file it ends on is replaced (the link stays a link, and that file keeps its permission
// bits). A file the player may not write, a directory or a device is left as it is.
// Returns "" when the file holds `text`, else why not; the old file then stays and no
// temporary file is left behind.
std::string GV_Replace_File(const char* path, const std::string& text);

// Opens a kept file (a best score, a counter, a replay) for reading without ever
// waiting: a FIFO, a device or a folder in its place is refused at once. Null with the
// reason in `why` (the system's words, or "not a plain file") when it cannot be read.
FILE* GV_Open_Kept_File(const char* path, std::string& why);

#endif
