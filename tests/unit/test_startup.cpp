// The program itself: start-up failures and their exit status.
#include "app/main.h"
#include "session/input.h"
#include "support/keyboard.h"
#include "support/sdl_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct Run_Result {
  std::string output;
  int status;
};

// Runs the game binary from the repository root with extra environment settings.
Run_Result GV_Run_Binary(const std::string& environment) {
  const std::string command = "cd '" GV_SOURCE_DIR "' && env " + environment + " timeout 20 '" GV_BINARY "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  Run_Result result{"", -1};
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(Startup, FailuresPrintTheirMessageAndExitWithOne) {
  struct Case {
    const char* environment;
    const char* message_start;
  } cases[] = {
      {"SDL_VIDEODRIVER=no-such-driver SDL_AUDIODRIVER=dummy", "Unable to init SDL: "},
      // No X server on that display and no driver named: no invisible game left running.
      {"-u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:97 SDL_AUDIODRIVER=dummy", "Unable to init SDL: "},
      {"SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/nonexistent/dir/out.raw",
       "Unable to open audio!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment);
    Run_Result result = GV_Run_Binary(c.environment);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output.rfind(c.message_start, 0), 0u) << result.output;
  }
}

}  // namespace

// Started from a folder without its pictures, the game says in one line where it looked
// and how to start it, and opens no window.
TEST(Startup, AFolderWithoutPicturesIsSaidInOneLine) {
  GV_Test_Temp_Dir dir;
  const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 20 '" GV_BINARY "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string said;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) said += buffer;
  const int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(said, "gv: no pictures folder " + dir.Path() +
                      "/pixmaps: start the game from the folder that holds pixmaps/ and music/ (scripts/play does, "
                      "and so does the installed grimsy-vypra)\n");
}

// After a game the program waits for Return; closing the window there ends it, even
// when the quit is the pending event taken before the wait.
// Return pressed after a game starts the next one even when its release was collected
// with it (the key state no longer holds it); a quit wins wherever it is queued.
TEST(Startup, RestartWaitSeesAQuitOrAStartWhereverItIsQueued) {
  GV_Test_Open_Screen();
  GV_Test_Held_Keys none_held;
  const SDL_Event quit = GV_Test_Quit_Event(), other = GV_Test_Wake_Event();
  const SDL_Event enter = GV_Test_Key_Down(SDLK_RETURN), keypad = GV_Test_Key_Down(SDLK_KP_ENTER);
  struct Case {
    const char* name;
    SDL_Event first, second;
    int answer;
  } cases[] = {
      {"quit pending, then another event", quit, other, Restart_Quit},
      {"another event pending, then quit", other, quit, Restart_Quit},
      {"no quit", other, other, Restart_Nothing},
      {"return pending", enter, other, Restart_New_Game},
      {"keypad enter waited for", other, keypad, Restart_New_Game},
      {"return, then quit", enter, quit, Restart_Quit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SDL_Event first = c.first, second = c.second, drain;
    while (SDL_PollEvent(&drain)) {
    }
    SDL_PushEvent(&first);
    SDL_PushEvent(&second);
    EXPECT_EQ(GV_Restart_Wait(), c.answer);
  }
}
