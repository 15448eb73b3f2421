#include "session/music.h"

#include "platform/audio.h"
#include "session/assets.h"
#include "session/game.h"

#include <mutex>

namespace {

const int Fade_In_Ms = 3000;
const int Fade_Out_Ms = 1000;

// Makes each check and change of the music field and the mixer one step.
std::mutex Music_Lock;

GV_Track* Track(int value) { return value >= 0 && value < Music_Off ? music[value] : nullptr; }

// With the lock held: the level's track, unless the music is off.
void Start_Level_Track(int level) {
  if (GV_Program.Get_Music() == Music_Off) return;
  GV_Program.Set_Music(level);
  // Stopped first, so the track starts now even if the last one is still fading out.
  GV_Audio_Music_Stop();
  GV_Audio_Music_Fade_In(Track(level), Fade_In_Ms);
}

}  // namespace

void GV_Music_Start_Menu() {
  std::lock_guard<std::mutex> lock(Music_Lock);
  // The menu plays what its music row shows: its own tune, unless the settings kept
  // another track or no music at all (the sound device then rests).
  GV_Track* chosen = Track(GV_Program.Get_Music());
  if (chosen) {
    GV_Audio_Music_Fade_In(chosen, Fade_In_Ms);
  } else {
    GV_Audio_Music_Play(nullptr);
  }
}

void GV_Music_Choose(int value) {
  std::lock_guard<std::mutex> lock(Music_Lock);
  GV_Audio_Music_Play(Track(value));
  GV_Program.Set_Music(value);
}

void GV_Music_Start_Level(int level) {
  std::lock_guard<std::mutex> lock(Music_Lock);
  Start_Level_Track(level);
}

void GV_Music_Toggle() {
  std::lock_guard<std::mutex> lock(Music_Lock);
  if (GV_Program.Get_Music() < Music_Off) {
    GV_Audio_Music_Stop();
    GV_Program.Set_Music(Music_Off);
    return;
  }
  GV_Program.Set_Music(GrimsyVypra.Get_Level());
  Start_Level_Track(GrimsyVypra.Get_Level());
}

void GV_Music_Fade_Out() { GV_Audio_Music_Fade_Out(Fade_Out_Ms); }
