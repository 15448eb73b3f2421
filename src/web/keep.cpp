#include "web/keep.h"

#include <unistd.h>

const char* const GV_Page_Folder = "/play";

extern "C" {
// The storage's side, in the page's script (keep.js).
void GV_Keep_Restore(const char* folder);
void GV_Keep_Store(const char* folder);
}

void GV_Keep_Open() {
  GV_Keep_Restore(GV_Page_Folder);
  chdir(GV_Page_Folder);
}

void GV_Keep_Now() { GV_Keep_Store(GV_Page_Folder); }
