// The four music loops and the four effects of the game, rendered by the synthesiser.
#ifndef GV_ASSETGEN_MUSIC_H
#define GV_ASSETGEN_MUSIC_H

#include <string>
#include <vector>

#include "synth.h"

namespace ag {

struct NamedSound {
  std::string path;  // under the output folder, e.g. "music/gv0.ogg"
  Stereo sound;
};

std::vector<NamedSound> MakeAllSounds();

}  // namespace ag

#endif
