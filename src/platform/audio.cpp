#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

struct GV_Track {
  Mix_Music* stream;
};
struct GV_Effect {
  Mix_Chunk* chunk;
};

namespace {

const int Audio_Rate = 22050;
const int Audio_Channels = 2;  // stereo
const int Audio_Chunk = 1024;
const int Effect_Channels = 5;

// True from the first successful open to the close; main thread only.
bool Audio_Is_Open = false;

// Any sound is about to start: the device runs again.
void Wake_Device() {
  if (Audio_Is_Open) SDL_PauseAudio(0);
}

// With no music and no effect playing (the music switched off in the menu) the device
// rests, so a player idling in the menu costs no mixing of silence.
void Rest_Device_If_Silent() {
  if (Audio_Is_Open && !Mix_PlayingMusic() && Mix_Playing(-1) == 0) SDL_PauseAudio(1);
}

// Writes what FILE holds, from its start, to standard error.
void Pass_On_To_Stderr(FILE* file) {
  rewind(file);
  char buffer[4096];
  size_t read;
  while ((read = fread(buffer, 1, sizeof buffer, file)) > 0) fwrite(buffer, 1, read, stderr);
  fflush(stderr);
}

}  // namespace

bool GV_Audio_Open() {
  if (Audio_Is_Open) return true;
  if (Mix_OpenAudio(Audio_Rate, AUDIO_S16MSB, Audio_Channels, Audio_Chunk) < 0) return false;
  Mix_AllocateChannels(Effect_Channels);
  Audio_Is_Open = true;
  return true;
}

bool GV_Audio_Open_Holding_Library_Lines() {
  if (Audio_Is_Open) return true;
  FILE* held = tmpfile();
  const int own_stderr = held ? dup(STDERR_FILENO) : -1;
  if (own_stderr < 0) {
    if (held) fclose(held);
    return GV_Audio_Open();
  }
  fflush(stderr);
  dup2(fileno(held), STDERR_FILENO);
  const bool opened = GV_Audio_Open();
  fflush(stderr);
  dup2(own_stderr, STDERR_FILENO);
  close(own_stderr);
  if (opened) Pass_On_To_Stderr(held);
  fclose(held);
  return opened;
}

bool GV_Audio_Open_Silent() {
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return false;
  return GV_Audio_Open();
}

void GV_Audio_Close() {
  if (!Audio_Is_Open) return;
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Audio_Is_Open = false;
}

GV_Track* GV_Audio_Load_Track(const char* path) {
  Mix_Music* stream = Mix_LoadMUS(path);
  return stream ? new GV_Track{stream} : nullptr;
}

GV_Effect* GV_Audio_Load_Effect(const char* path) {
  // The path itself, not a stream opened here: the browser's SDL numbers its streams
  // from 0, so the first one opened would look like none and that sound would stay mute.
  Mix_Chunk* chunk = Mix_LoadWAV(path);
  return chunk ? new GV_Effect{chunk} : nullptr;
}

void GV_Audio_Free_Track(GV_Track* track) {
  if (!track) return;
  Mix_FreeMusic(track->stream);
  delete track;
}

void GV_Audio_Free_Effect(GV_Effect* effect) {
  if (!effect) return;
  Mix_FreeChunk(effect->chunk);
  delete effect;
}

void GV_Audio_Music_Play(GV_Track* track) {
  Mix_HaltMusic();
  if (!track) {
    Rest_Device_If_Silent();
    return;
  }
  Wake_Device();
  Mix_PlayMusic(track->stream, -1);
}

void GV_Audio_Music_Fade_In(GV_Track* track, int ms) {
  if (!track) return;
  Wake_Device();
  Mix_FadeInMusic(track->stream, -1, ms);
}

void GV_Audio_Music_Fade_Out(int ms) { Mix_FadeOutMusic(ms); }

void GV_Audio_Music_Stop() { Mix_HaltMusic(); }

void GV_Audio_Effect(GV_Effect* effect) {
  if (!effect) return;
  Wake_Device();
  Mix_PlayChannelTimed(-1, effect->chunk, 0, -1);
}
