// A small synthesiser: a few instruments and drums rendered into a stereo buffer.
#ifndef GV_ASSETGEN_SYNTH_H
#define GV_ASSETGEN_SYNTH_H

#include <string>
#include <vector>

namespace ag {

constexpr int kRate = 22050;  // the game opens its mixer at this rate

// Stereo samples in -1..1. A looping buffer wraps every note tail round to its start, so the
// end flows into the beginning exactly as the middle of the track flows on.
struct Stereo {
  std::vector<float> l, r;
  bool loop = false;
  explicit Stereo(size_t frames = 0, bool looping = false) : l(frames), r(frames), loop(looping) {}
  size_t Frames() const { return l.size(); }
  void Add(long frame, float left, float right);
};

enum class Instrument { kLead, kPluck, kBell, kReed, kBass, kSoftBass, kPad, kKick, kSnare, kHat, kTom, kTek, kShaker };

struct Note {
  double start = 0;     // seconds
  double length = 0;    // seconds the note is held
  double freq = 0;      // Hz; drums take their own pitch when 0
  float volume = 1;
  float pan = 0;        // -1 left .. 1 right
};

void Play(Stereo& out, Instrument ins, const Note& n);
double MidiToHz(double midi);
// A stereo echo that leaves a looping buffer seamless: it runs over the loop twice.
void Echo(Stereo& s, double delay_s, float feedback, float mix);
// Every file's loudest sample stays under this, so Vorbis's small overshoots stay under -1 dBFS.
constexpr double kCeilingDb = -2.0;
// Loudness of the music loops; the effects sit a little above it, to be heard over the music.
constexpr double kMusicRmsDb = -18.0, kEffectRmsDb = -17.0;
// Takes away any DC offset and brings the buffer to the RMS level `rms_db` (dBFS), easing
// its peaks under the ceiling.
void Master(Stereo& s, double rms_db);

}  // namespace ag

#endif
