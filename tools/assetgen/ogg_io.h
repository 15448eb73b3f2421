// Ogg Vorbis files through libvorbisenc and libogg.
#ifndef GV_ASSETGEN_OGG_IO_H
#define GV_ASSETGEN_OGG_IO_H

#include <string>

#include "synth.h"

namespace ag {

// Encodes the buffer as 22050 Hz stereo Vorbis at the given quality (-0.1 .. 1); false on failure.
// `serial` names the logical stream; a fixed one keeps the bytes the same on every run.
bool WriteOgg(const std::string& path, const Stereo& s, float quality, int serial);

}  // namespace ag

#endif
