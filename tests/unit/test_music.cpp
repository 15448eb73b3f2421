// Which tune plays during a game: the level's track from the start of play and after
// each level change, nothing once the player switched the music off, and M in between.
#include "app/main.h"
#include "platform/audio.h"
#include "platform/screen.h"
#include "session/assets.h"
#include "session/game.h"
#include "session/input.h"
#include "session/music.h"
#include "support/keyboard.h"
#include "support/play_fixture.h"
#include "support/sdl_env.h"
#include "support/temp_dir.h"

#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

const int Music_Off = 4;

class Music : public GV_Play_Fixture {
 protected:
  void SetUp() override {
    GV_Play_Fixture::SetUp();
    // The dummy audio driver plays for real, so SDL_mixer tells whether a tune runs.
    GV_Test_Open_Audio(AUDIO_S16MSB);  // the game's own format
    GV_Load_Sounds();
  }
  void TearDown() override {
    GV_Free_Sounds();
    GV_Test_Close_Audio();
    GV_Play_Fixture::TearDown();
  }
  // A fresh game of adventure at `level` with the given tune chosen and playing.
  void Play_With(int level, int choice) {
    GV_Game_Reset();
    GrimsyVypra.Set_Level(level);
    Start_With_One_Man(0, 400, 300);
    GV_Program.Set_Music(choice);
    GV_Audio_Music_Play(choice != Music_Off ? music[choice] : nullptr);
    if (choice != Music_Off) {
      ASSERT_EQ(Mix_PlayingMusic(), 1) << Mix_GetError();
    }
  }
};

// A track just started by the game fades in; the menu's choice plays at once.
bool Level_Track_Starting() { return Mix_PlayingMusic() == 1 && Mix_FadingMusic() == MIX_FADING_IN; }

// Pushes of the screen since the game began loading: nothing is shown before the
// menu, so the first one means the menu is up and takes keys.
std::atomic<int> Pushes{0};
void Count_Push(SDL_Surface*, int, SDL_Rect*) { Pushes++; }

void Wait_For(bool (*condition)()) {
  for (int i = 0; i < 2000 && !condition(); i++) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Presses a key in the running menu and waits until the music setting has moved.
void Press_And_Wait_For_Music(SDLKey sym) {
  static std::atomic<int> before;
  before = GV_Program.Get_Music();
  SDL_Event press = GV_Test_Key_Down(sym);
  SDL_PushEvent(&press);
  Wait_For([] { return GV_Program.Get_Music() != before; });
}

// What the game had set up when it first waited after the menu (the short pause
// before play): taken there, and then the game is ended so that Play_Game returns.
struct Seen_At_Start {
  bool taken = false;
  int music = -1;
  bool playing = false;
  bool level_track_starting = false;
};
Seen_At_Start Seen;

void Look_At_The_Start_Of_Play() {
  // The menu waits on the same clock too. Down and Return reach it together, so the
  // first wait with the Start row chosen is already the one after the menu.
  if (Seen.taken || GV_Program.Get_Menu_Location() != 3) return;
  Seen.taken = true;
  Seen.music = GV_Program.Get_Music();
  Seen.playing = Mix_PlayingMusic() == 1;
  Seen.level_track_starting = Level_Track_Starting();
  Game = false;
}

// A whole Play_Game: the menu (driven by key presses from a second thread, as a player
// would) with the music row moved to each choice, then Start.
TEST_F(Music, PlayBeginsWithTheFirstLevelsTrackWhateverTheMenuPlayed) {
  // Leaving the menu keeps its choices in a settings file in the working folder: a
  // folder of the test's own, so the checkout (where the soak run plays) gets none.
  GV_Test_Temp_Dir dir;
  std::filesystem::create_directory_symlink(GV_SOURCE_DIR "/pixmaps", "pixmaps");
  std::filesystem::create_directory_symlink(GV_SOURCE_DIR "/music", "music");
  for (int choice = 0; choice <= Music_Off; choice++) {
    SCOPED_TRACE(choice);
    GV_Game_Reset();
    GV_Program.Set_Menu_Location(2);  // the music row
    Seen = {};
    GV_Fake_Clock::on_wait = Look_At_The_Start_Of_Play;
    Pushes = 0;
    GV_Screen_Set_Pusher(Count_Push);
    std::thread player([choice] {
      Wait_For([] { return Pushes > 0; });
      // Right steps the music row on to the choice; the menu tune comes round after off.
      for (int presses = 0; presses < 5 && (presses == 0 || GV_Program.Get_Music() != choice); presses++) {
        Press_And_Wait_For_Music(SDLK_RIGHT);
      }
      SDL_Event down_and_start[2] = {GV_Test_Key_Down(SDLK_DOWN), GV_Test_Key_Down(SDLK_RETURN)};
      SDL_PeepEvents(down_and_start, 2, SDL_ADDEVENT, 0);
    });
    Play_Game();
    player.join();
    GV_Screen_Set_Pusher(nullptr);
    GV_Fake_Clock::on_wait = nullptr;
    ASSERT_TRUE(Seen.taken);
    if (choice == Music_Off) {
      EXPECT_EQ(Seen.music, Music_Off);
      EXPECT_FALSE(Seen.playing) << "music switched off stays off";
    } else {
      EXPECT_EQ(Seen.music, 1);
      EXPECT_TRUE(Seen.level_track_starting) << "the first level's track replaces the menu's choice";
    }
  }
}

// A menu opened on choices kept from the last run plays what its music row shows.
TEST_F(Music, TheMenuPlaysWhatItsMusicRowShows) {
  for (int choice : {0, 2, Music_Off}) {
    SCOPED_TRACE(choice);
    Mix_HaltMusic();
    GV_Program.Set_Music(choice);
    GV_Music_Start_Menu();
    EXPECT_EQ(Mix_PlayingMusic() == 1, choice != Music_Off);
  }
}

TEST_F(Music, LevelChangeStartsTheNewLevelsTrackUnlessMusicIsOff) {
  Play_With(1, 1);
  GrimsyVypra.Set_Level_Points(50);
  Tick();
  ASSERT_EQ(GrimsyVypra.Get_Level(), 2);
  EXPECT_EQ(GV_Program.Get_Music(), 2);
  EXPECT_TRUE(Level_Track_Starting());

  Play_With(1, Music_Off);
  GrimsyVypra.Set_Level_Points(50);
  Tick();
  ASSERT_EQ(GrimsyVypra.Get_Level(), 2);
  EXPECT_EQ(GV_Program.Get_Music(), Music_Off);
  EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(Music, MSwitchesTheMusicOffAndBackOnAtTheLevelsTrack) {
  Play_With(3, 3);
  handleKey(GV_Test_Key_Down(SDLK_m).key);
  EXPECT_EQ(GV_Program.Get_Music(), Music_Off);
  EXPECT_FALSE(Mix_PlayingMusic());
  handleKey(GV_Test_Key_Down(SDLK_m).key);
  EXPECT_EQ(GV_Program.Get_Music(), 3);
  EXPECT_TRUE(Level_Track_Starting());
}

}  // namespace
