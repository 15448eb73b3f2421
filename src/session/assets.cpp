#include "session/assets.h"

#include "platform/audio.h"

#include <cstdio>

GV_Track* music[4] = {};
GV_Effect* sfx[4] = {};

namespace {

const char* const Music_Files[4] = {"music/gv0.ogg", "music/gv1.ogg", "music/gv2.ogg", "music/gv3.ogg"};
const char* const Sfx_Files[4] = {"music/sfx0.ogg", "music/sfx1.ogg", "music/sfx2.ogg", "music/sfx3.ogg"};

// Which sounds were named as not loaded (main thread): once a run, though every game
// loads the sounds again.
bool Said_Music[4];
bool Said_Sfx[4];

// A sound missing or damaged is named as a picture is; the game plays on without it.
void Say_Not_Loaded(const char* path, bool& said) {
  if (!said) fprintf(stderr, "Error: Couldn't load %s\n", path);
  said = true;
}

}  // namespace

void GV_Free_Sounds() {
  for (GV_Effect*& effect : sfx) {
    GV_Audio_Free_Effect(effect);
    effect = nullptr;
  }
  for (GV_Track*& track : music) {
    GV_Audio_Free_Track(track);
    track = nullptr;
  }
}

void GV_Load_Sounds() {
  // A new game loads every sound again; the previous game's would otherwise leak.
  GV_Free_Sounds();
  for (int i = 0; i < 4; i++) {
    music[i] = GV_Audio_Load_Track(Music_Files[i]);
    if (!music[i]) Say_Not_Loaded(Music_Files[i], Said_Music[i]);
  }
  for (int i = 0; i < 4; i++) {
    sfx[i] = GV_Audio_Load_Effect(Sfx_Files[i]);
    if (!sfx[i]) Say_Not_Loaded(Sfx_Files[i], Said_Sfx[i]);
  }
}

void GV_Play_Sfx(int n) {
  if (n >= 0 && n < 4) GV_Audio_Effect(sfx[n]);
}
