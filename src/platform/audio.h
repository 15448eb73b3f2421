#ifndef GV_PLATFORM_AUDIO_H
#define GV_PLATFORM_AUDIO_H

// The one door to the sound device and the mixer: opening it, loading and freeing the
// sounds, one music track at a time, and short effects. Which track plays when is the
// game's rule (core/music.h). A null track or effect plays nothing.

// A loaded music stream, and a loaded effect; only this door knows what they hold.
struct GV_Track;
struct GV_Effect;

// Opens the device once for the whole process (22050 Hz, 16 bits, stereo, five effect
// channels); later calls only say whether it is open. False if it cannot be opened.
bool GV_Audio_Open();
// Opens the device as GV_Audio_Open does while what the sound libraries print goes
// aside (ALSA writes eight lines to standard error on a machine without a sound card):
// the lines are passed on if the device opened after all, and dropped if it did not, for
// a caller that then says so in a line of its own. Main thread, before any other thread
// of the game writes to standard error.
bool GV_Audio_Open_Holding_Library_Lines();
// Opens the silent stand-in device in place of a real one that failed to open: the game
// then plays as usual without sound. False if even that cannot be opened.
bool GV_Audio_Open_Silent();
// Stops every sound and closes the device (program end).
void GV_Audio_Close();

// Loads a music stream or an effect from an Ogg Vorbis file; null when it cannot be
// loaded (a missing or damaged file plays nothing). Freeing a null one does nothing.
GV_Track* GV_Audio_Load_Track(const char* path);
GV_Effect* GV_Audio_Load_Effect(const char* path);
void GV_Audio_Free_Track(GV_Track* track);
void GV_Audio_Free_Effect(GV_Effect* effect);

// Starts `track` at full volume at once, looping, in place of what played.
void GV_Audio_Music_Play(GV_Track* track);
// Fades `track` in over `ms`, looping, in place of what played (the mixer first lets a
// fade-out under way finish).
void GV_Audio_Music_Fade_In(GV_Track* track, int ms);
// Fades the playing track out over `ms`.
void GV_Audio_Music_Fade_Out(int ms);
// Stops the playing track at once.
void GV_Audio_Music_Stop();
// Plays `effect` once on the first free channel.
void GV_Audio_Effect(GV_Effect* effect);

#endif
