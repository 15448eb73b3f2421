/*
 * Turns tune tables written as text into finished stereo buffers, and builds four short effects
 * from hand-placed notes. For a song, RenderSong walks the bars named by the order string, parses
 * that bar's chord once, and lets PlayLine, PlayComping and PlayDrums write into one shared buffer
 * at times counted in eighth notes. Echo and then Master run only after the last bar is in place.
 * The effects skip the tables and the echo: each allocates a buffer, calls Play with times in
 * seconds and ends with Master. MakeAllSounds pairs every buffer with its output path.
 */
#include "music.h"

#include <cmath>
#include <cstring>
#include <sstream>

namespace ag {

namespace {

// Four bars of a tune: the melody in eighth notes ("-" holds, "." rests) and one chord per bar.
struct Section {
  // Each string is one bar and should hold eight tokens, since nothing checks the count: a ninth
  // would sound in the next bar. A hold cannot cross a bar line, so a leading "-" is silent.
  const char* melody[4];
  // A root letter, an optional # or b, then the kind that ChordTones understands: nothing, "m",
  // "7", "m7" or "maj7".
  const char* chords[4];
};

// Drum lines in sixteenth notes ('x' hit, 'o' soft hit); `fill` replaces the snare in a section's last bar.
struct Groove {
  // One character per sixteenth, 16 to a bar; a shorter line leaves the rest of the bar silent.
  const char *kick, *snare, *hat, *extra, *fill;
  // The snare's instrument also decides the kick's: with kTek, PlayDrums plays the kick line on a
  // tom.
  Instrument snare_ins, extra_ins;
};

// How the chords are played under the tune.
enum class Comping { kStabs, kOffbeatPluck, kArpeggio, kDrone };

struct Song {
  const char* file;
  double bpm;
  // Letter 'A' is slot 0. Slots left out of the initialiser are null, so the order string may name
  // only sections that are filled in.
  const Section* sections[4];
  const char* order;       // sections by letter, four bars each
  // One bar long and repeated in every bar; the degrees are taken from whichever chord that bar
  // has.
  const char* bass;        // eighth notes: chord degree 1, 5 or 8, "-" hold, "." rest
  Instrument lead, bass_ins;
  Comping comping;
  Groove groove;
  float echo;              // how much space around the sound
};

// ---- Menu: a catchy, bouncy tune in C major.
const Section kMenuA = {{"E5 - G5 - C6 - G5 E5", "D5 - G5 - B5 - A5 G5", "C5 - E5 - A5 - G5 E5", "F5 - A5 G5 F5 - E5 D5"},
                        {"C", "G", "Am", "F"}};
const Section kMenuB = {{"E5 - G5 - C6 - D6 -", "B5 - G5 - D5 - G5 -", "A5 G5 F5 E5 F5 - A5 -", "G5 - - - F5 - D5 -"},
                        {"C", "G", "F", "G"}};
const Section kMenuC = {{"A5 - - C6 B5 - A5 -", "G5 - - B5 G5 - E5 -", "F5 - A5 - C6 - A5 -", "B5 - D6 - G5 - - -"},
                        {"Am", "Em", "F", "G"}};

// ---- Grass: bright and sunny, G major, quick.
const Section kGrassA = {{"D5 G5 B5 G5 D5 G5 B5 D6", "E5 - G5 - C6 - B5 A5", "B5 - D6 B5 G5 - A5 B5", "A5 - F#5 - D5 - . ."},
                         {"G", "C", "G", "D"}};
const Section kGrassB = {{"G5 - E5 G5 B5 - G5 -", "C6 - B5 - A5 - G5 -", "B5 A5 G5 - D5 - G5 -", "A5 - - - F#5 - A5 -"},
                         {"Em", "C", "G", "D"}};
const Section kGrassC = {{"E6 - D6 - C6 - G5 -", "F#5 - A5 - D6 - C6 -", "B5 - F#5 - D5 - F#5 -", "G5 - B5 - E6 - D6 -"},
                         {"C", "D", "Bm", "Em"}};

// ---- Snow: calm and glassy, slow bells over soft chords.
const Section kSnowA = {{"A5 - - - C6 - E6 -", "G5 - - - E5 - - -", "C6 - B5 - A5 - E5 -", "D5 - - - . . B4 -"},
                        {"Fmaj7", "Cmaj7", "Am7", "G"}};
const Section kSnowB = {{"F5 - A5 - C6 - - -", "E6 - - - C6 - A5 -", "A5 - G5 - E5 - C5 -", "B4 - - - G#5 - - -"},
                        {"Dm7", "Am7", "Fmaj7", "E"}};
const Section kSnowC = {{"C6 - - - A5 - F5 -", "D6 - - - B5 - G5 -", "E5 - G5 - B5 - D6 -", "C6 - - - - - - -"},
                        {"Fmaj7", "G", "Em7", "Am"}};

// ---- Desert: a minor, exotic scale (E F G# A B C D) over hand drums.
const Section kDesertA = {{"E5 F5 G#5 - F5 E5 - -", "A5 - G#5 F5 E5 - F5 -", "G#5 - B5 - A5 G#5 F5 E5", "F5 - E5 - D5 - E5 -"},
                          {"E", "F", "E", "Dm"}};
const Section kDesertB = {{"A5 - C6 - B5 A5 G#5 A5", "B5 - D6 - C6 B5 A5 -", "A5 G#5 F5 - E5 F5 G#5 A5", "G#5 - - - E5 - - -"},
                          {"Am", "G", "F", "E"}};
const Section kDesertC = {{"E6 - D6 C6 B5 - A5 -", "F5 - A5 - D6 - C6 B5", "C6 B5 A5 G#5 A5 - F5 -", "E5 - F5 - E5 - - -"},
                          {"Am", "Dm", "F", "E"}};

// The values are positional, in the field order of Song and Groove. Tempo and order fix the
// length: "ABAC" at 100 bpm is 16 bars of eight 0.3 s eighths, or 38.4 s.
const Song kSongs[] = {
    {"music/gv0.ogg", 124, {&kMenuA, &kMenuB, &kMenuC}, "ABAC", "1 . 1 8 5 . 1 5", Instrument::kLead, Instrument::kBass,
     Comping::kStabs,
     {"x...x...x...x...", "....x.......x...", "x.x.x.x.x.x.x.x.", "", "....x.......x.xx", Instrument::kSnare,
      Instrument::kShaker},
     0.18f},
    {"music/gv1.ogg", 136, {&kGrassA, &kGrassB, &kGrassC}, "ABACB", "1 . 5 . 8 . 5 .", Instrument::kPluck,
     Instrument::kBass, Comping::kOffbeatPluck,
     {"x.....x...x.....", "....x.......x...", "o.o.o.o.o.o.o.o.", "..x...x...x...x.", "....x.......xxxx",
      Instrument::kSnare, Instrument::kShaker},
     0.15f},
    {"music/gv2.ogg", 84, {&kSnowA, &kSnowB, &kSnowC}, "ABAC", "1 - - - 5 - - -", Instrument::kBell,
     Instrument::kSoftBass, Comping::kArpeggio,
     {"x.........x.....", "........o.......", "..o...o...o...o.", "", "........o.....o.", Instrument::kTek,
      Instrument::kShaker},
     0.45f},
    {"music/gv3.ogg", 100, {&kDesertA, &kDesertB, &kDesertC}, "ABAC", "1 . . 1 5 . 1 .", Instrument::kReed,
     Instrument::kBass, Comping::kDrone,
     {"x.....x...x.....", "...x....x.x...x.", "", "x.x.x.x.x.x.x.x.", "...x....x.xxx.xx", Instrument::kTek,
      Instrument::kShaker},
     0.25f},
};

// MIDI number of a note name such as "C#5" or "Bb4"; -1 for anything else.
int NoteNumber(const std::string& name) {
  // Semitones above C. The table starts at A, but octave numbers change at C, so B4 is 71 and C5
  // is 72.
  static const int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  // The tokens "-" and "." end here too, which is how PlayLine learns that no note starts on them.
  if (name.empty() || name[0] < 'A' || name[0] > 'G') return -1;
  int n = kSemis[name[0] - 'A'];
  size_t i = 1;
  if (i < name.size() && name[i] == '#') n++, i++;
  else if (i < name.size() && name[i] == 'b') n--, i++;
  // MIDI octave 0 starts at 12, hence the + 1: "C#5" gives 1 + 12 * 6 = 73, and A4 gives 9 + 12 *
  // 5 = 69.
  return n + 12 * (std::atoi(name.c_str() + i) + 1);
}

// Chord tones as MIDI numbers around octave 4: root, third, fifth and (when named) seventh.
std::vector<int> ChordTones(const std::string& chord) {
  // The root takes two characters only with an accidental: "F#m" splits into "F#" and "m", "Bm"
  // into "B" and "m".
  size_t len = chord.size() > 1 && (chord[1] == '#' || chord[1] == 'b') ? 2 : 1;
  int root = NoteNumber(chord.substr(0, len) + "4");
  std::string kind = chord.substr(len);
  // "maj7" starts with an m as well, so it has to be ruled out before the third is lowered.
  bool minor = kind.rfind("m", 0) == 0 && kind.rfind("maj", 0) != 0;
  std::vector<int> tones = {root, root + (minor ? 3 : 4), root + 7};
  // "maj7" must be tested before the bare '7' that it contains. Fmaj7 gives 65, 69, 72, 76; Am7
  // gives 69, 72, 76, 79.
  if (kind.find("maj7") != std::string::npos) tones.push_back(root + 11);
  else if (kind.find('7') != std::string::npos) tones.push_back(root + 10);
  return tones;
}

std::vector<std::string> Tokens(const char* text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

// Plays a line of eighth-note tokens: each note lasts until the next token that is not "-".
template <typename PitchOf>
void PlayLine(Stereo& out, Instrument ins, const std::vector<std::string>& tokens, double bar_start, double eighth,
              float volume, float pan, PitchOf pitch) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    int midi = pitch(tokens[i]);
    // Skips rests, and also holds, whose time was already given to the note before them.
    if (midi < 0) continue;
    // For "E5 - G5" the E5 at index 0 gets end = 2, so two eighths. The search stops with the
    // token list, which keeps notes inside their bar.
    size_t end = i + 1;
    while (end < tokens.size() && tokens[end] == "-") ++end;
    // The factor 0.92 ends a note slightly before the next one, so repeated pitches stay separate.
    Play(out, ins, {bar_start + i * eighth, (end - i) * eighth * 0.92, MidiToHz(midi), volume, pan});
  }
}

// Plays one bar of accompaniment; t is the start of the bar and steps count eighths from 0 to 7.
// The cases index up to chord[2] without a check because ChordTones returns at least three tones.
void PlayComping(Stereo& out, const Song& song, const std::vector<int>& chord, double t, double eighth) {
  switch (song.comping) {
    case Comping::kStabs:
      // The third and sixth eighths of the bar; neighbouring chord tones go to opposite sides.
      for (int step : {2, 5})
        for (size_t k = 0; k < chord.size(); ++k)
          Play(out, Instrument::kPad, {t + step * eighth, eighth * 1.2, MidiToHz(chord[k]), 0.11f, k % 2 ? 0.5f : -0.5f});
      break;
    case Comping::kOffbeatPluck:
      // Steps 1, 3, 5 and 7 fall between the beats. Only the triad is played; a seventh is left
      // out.
      for (int step = 1; step < 8; step += 2)
        for (size_t k = 0; k < 3; ++k)
          Play(out, Instrument::kPluck, {t + step * eighth, eighth, MidiToHz(chord[k]), 0.12f, k == 0 ? -0.4f : 0.4f});
      break;
    case Comping::kArpeggio:
      for (int step = 0; step < 8; ++step) {
        static const int kUpDown[] = {0, 1, 2, 3, 4, 3, 2, 1};
        int k = kUpDown[step];
        // Indexes past the last chord tone become the root an octave up. The triad G runs 67 71 74
        // 79 79 79 74 71, while Fmaj7 runs 65 69 72 76 77 76 72 69.
        int midi = k < int(chord.size()) ? chord[size_t(k)] : chord[0] + 12;
        Play(out, Instrument::kBell, {t + step * eighth, eighth, MidiToHz(midi), 0.09f, step % 2 ? 0.6f : -0.6f});
      }
      // A pad one octave below the bells holds the chord for almost the whole bar.
      for (size_t k = 0; k < chord.size(); ++k)
        Play(out, Instrument::kPad, {t, eighth * 7.5, MidiToHz(chord[k] - 12), 0.08f, k % 2 ? 0.6f : -0.6f});
      break;
    case Comping::kDrone:
      // Root and fifth only: without the third, the drone is the same for major and minor chords.
      Play(out, Instrument::kPad, {t, eighth * 7.8, MidiToHz(chord[0] - 12), 0.14f, -0.3f});
      Play(out, Instrument::kPad, {t, eighth * 7.8, MidiToHz(chord[2] - 12), 0.1f, 0.3f});
      break;
  }
}

void PlayDrums(Stereo& out, const Groove& g, double t, double eighth, bool last_bar) {
  // Sixteen of these fill the same bar as eight eighths, which keeps the drums in step with the
  // tune.
  double sixteenth = eighth / 2;
  // Plays one drum string. Any character but '.' is a hit, and 'o' plays at 55 percent of the
  // volume. The pitch passed is 0, as drum hits carry no note.
  auto line = [&](const char* hits, Instrument ins, float volume, float pan) {
    for (int i = 0; hits[i] && i < 16; ++i)
      if (hits[i] != '.') Play(out, ins, {t + i * sixteenth, sixteenth, 0, hits[i] == 'o' ? volume * 0.55f : volume, pan});
  };
  line(g.kick, g.snare_ins == Instrument::kTek ? Instrument::kTom : Instrument::kKick, 0.9f, 0);
  line(last_bar ? g.fill : g.snare, g.snare_ins, 0.5f, 0.1f);
  line(g.hat, Instrument::kHat, 0.28f, 0.35f);
  line(g.extra, g.extra_ins, 0.22f, -0.35f);
}

Stereo RenderSong(const Song& song) {
  // A beat is a quarter note of 60 / bpm seconds, so an eighth lasts half of that: 0.3 s at 100
  // bpm.
  double eighth = 30.0 / song.bpm;
  size_t bars = std::strlen(song.order) * 4;
  // The length is exactly that of the bars, rounded to a whole frame, with no extra time for a
  // tail.
  Stereo out(size_t(std::lround(bars * 8 * eighth * kRate)), true);
  std::vector<std::string> bass = Tokens(song.bass);
  for (size_t bar = 0; bar < bars; ++bar) {
    // With the order "ABACB", bar 13 reads letter 3, 'C', so section slot 2, and bar % 4 = 1 picks
    // its second bar.
    const Section& sec = *song.sections[song.order[bar / 4] - 'A'];
    // Computed from the bar number instead of summed up, so rounding errors do not build up over
    // the song.
    double t = bar * 8 * eighth;
    std::vector<int> chord = ChordTones(sec.chords[bar % 4]);
    PlayLine(out, song.lead, Tokens(sec.melody[bar % 4]), t, eighth, 0.32f, 0.1f, NoteNumber);
    PlayLine(out, song.bass_ins, bass, t, eighth, 0.42f, 0, [&](const std::string& d) {
      // For a C chord the root is 60 - 24 = 36, so "5" plays 43 and "8" plays 48.
      int root = chord[0] - 24;  // the bass sits two octaves under the chord
      return d == "1" ? root : d == "5" ? root + 7 : d == "8" ? root + 12 : -1;
    });
    PlayComping(out, song, chord, t, eighth);
    PlayDrums(out, song.groove, t, eighth, bar % 4 == 3);
  }
  // The time is three eighths, so it follows the tempo. Echo comes before Master so that the level
  // is set on the sound with its echoes.
  Echo(out, eighth * 3, 0.35f, song.echo);
  Master(out, kMusicRmsDb);
  return out;
}

// ---- Effects: short and plain, each with its own shape.
Stereo Effect(double seconds) { return Stereo(size_t(seconds * kRate)); }

// Fourteen notes of 0.05 s step from 76 down to 47.4 and end at 0.7 s, leaving 0.3 s of the buffer
// for decay.
Stereo Death() {
  Stereo s = Effect(1.0);
  for (int i = 0; i < 14; ++i)  // a falling, buzzing slide
    Play(s, Instrument::kLead, {i * 0.05, 0.05, MidiToHz(76 - i * 2.2), 0.5f, 0});
  Play(s, Instrument::kSnare, {0, 0.1, 0, 0.7f, 0});
  Play(s, Instrument::kKick, {0.02, 0.1, 0, 0.8f, 0});
  Master(s, kEffectRmsDb);
  return s;
}

// The second note starts as the first ends, a fifth higher; the bell doubles it an octave above.
Stereo Eaten() {
  Stereo s = Effect(0.35);
  Play(s, Instrument::kPluck, {0, 0.06, MidiToHz(72), 0.6f, 0});  // a quick rising gulp
  Play(s, Instrument::kPluck, {0.06, 0.1, MidiToHz(79), 0.6f, 0});
  Play(s, Instrument::kBell, {0.06, 0.1, MidiToHz(91), 0.25f, 0});
  Master(s, kEffectRmsDb);
  return s;
}

// Five rising notes end at 0.54 s, just before the closing chord enters at 0.55 s.
Stereo LevelComplete() {
  Stereo s = Effect(2.0);
  const int notes[] = {60, 64, 67, 72, 76};
  for (int i = 0; i < 5; ++i) Play(s, Instrument::kLead, {i * 0.11, 0.1, MidiToHz(notes[i]), 0.4f, 0});
  for (int n : {72, 76, 79, 84}) Play(s, Instrument::kBell, {0.55, 0.8, MidiToHz(n), 0.3f, n % 2 ? 0.3f : -0.3f});
  Play(s, Instrument::kLead, {0.55, 0.7, MidiToHz(84), 0.35f, 0});
  Master(s, kEffectRmsDb);
  return s;
}

// The last note is held from 1.2 to 2.5 s at 64 - 12 = 52, with the bass an octave below it at 40.
Stereo GameOver() {
  Stereo s = Effect(2.8);
  const int notes[] = {67, 66, 65, 64};
  for (int i = 0; i < 4; ++i)  // the sad trombone falls a semitone at a time
    Play(s, Instrument::kReed, {i * 0.4, i == 3 ? 1.3 : 0.34, MidiToHz(notes[i] - 12), 0.5f, 0});
  Play(s, Instrument::kSoftBass, {1.2, 1.3, MidiToHz(40), 0.5f, 0});
  Master(s, kEffectRmsDb);
  return s;
}

}  // namespace

// Renders everything anew on each call and holds all the buffers in memory; songs come first, in
// table order, then the effects.
std::vector<NamedSound> MakeAllSounds() {
  std::vector<NamedSound> out;
  for (const Song& song : kSongs) out.push_back({song.file, RenderSong(song)});
  out.push_back({"music/sfx0.ogg", Death()});
  out.push_back({"music/sfx1.ogg", Eaten()});
  out.push_back({"music/sfx2.ogg", LevelComplete()});
  out.push_back({"music/sfx3.ogg", GameOver()});
  return out;
}

}  // namespace ag
