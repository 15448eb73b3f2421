#include "platform/snap.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

// Writes the picture under a temporary name and renames it when complete, so a file of
// that name is always a whole picture (a full disk leaves none). Without a writable
// snaps/ folder nothing is written, which one line says; the caller's number still
// advances.
void GV_Snap_Save(SDL_Surface* picture, const char* name) {
  char part[80];
  snprintf(part, sizeof part, "%s.part", name);
  SDL_RWops* file = SDL_RWFromFile(part, "wb");
  // SDL names no reason for a file it could not open, and a write the disk refused reads
  // "Error seeking in datastream": the system's own reason is kept where there is one.
  const char* why = file ? nullptr : strerror(errno);
  errno = 0;
  if (file && SDL_SaveBMP_RW(picture, file, 1) != 0) why = errno != 0 ? strerror(errno) : SDL_GetError();
  if (file && !why && rename(part, name) != 0) why = strerror(errno);
  if (!why) return;
  if (file) remove(part);
  fprintf(stderr, "Unable to save the screenshot %s: %s\n", name, why);
}
