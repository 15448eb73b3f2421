// The page's program: opens SDL on the page's canvas, brings back the files the
// browser kept, and hands the game to the page's frame callback.
#include "platform/screen.h"
#include "session/files.h"
#include "session/game.h"
#include "session/input.h"
#include "session/settings.h"
#include "web/keep.h"
#include "web/page.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

extern "C" {
// The screen drawn on the canvas cell by cell, only where its picture changed (cells.js).
void GV_Screen_Cells_Start();
// The browser's audio suspended while nothing sounds (sound.js).
void GV_Sound_Rest_When_Silent();

// What the page shows now, as JSON, for the page's script and its tests: the stage, the
// best score the menu read, the menu's choices and row, and player 1's snake (score, heading, how opaque it shows, head,
// body), the men and the blocks.
EMSCRIPTEN_KEEPALIVE const char* GV_Page_Probe() {
  static std::string probe;
  const GV_Snake& snake = GV_Program_Model.snakes[0];
  char part[256];
  snprintf(part, sizeof part,
           "{\"stage\":\"%s\",\"best\":%d,\"difficulty\":%d,\"mode\":%d,\"opponent\":%d,\"row\":%d,\"pause\":%d,\"score\":%d,\"direction\":%d,"
           "\"period\":%d,\"alpha\":%d,\"x\":%d,\"y\":%d,\"men\":[",
           GV_Page_Stage(), f, GrimsyVypra.Get_Difficulty(), GrimsyVypra.Get_Mode(),
           GrimsyVypra.Get_Opponent(), GV_Program.Get_Menu_Location(), GV_Program.Get_Pause(), snake.Get_Score(),
           static_cast<int>(Current_Directions[0]), GrimsyVypra.Get_Speed(),
           snake.Get_Blending() ? snake.Get_Shown_Alpha() : 255, snake.parts[0].x, snake.parts[0].y);
  probe = part;
  for (int m = 0; m < GrimsyVypra.Get_Men(); m++) {
    const GV_Man& man = GV_Program_Model.HottMen[m];
    snprintf(part, sizeof part, "%s[%d,%d]", m ? "," : "", man.Get_X(), man.Get_Y());
    probe += part;
  }
  probe += "],\"blocks\":[";
  for (int b = 0; b < GV_Program_Model.Blocks_In_Play(); b++) {
    const GV_Obstacles& block = GV_Program_Model.Blocks()[b];
    snprintf(part, sizeof part, "%s[%d,%d]", b ? "," : "", block.Get_X(), block.Get_Y());
    probe += part;
  }
  probe += "],\"body\":[";
  for (int k = 1; k <= snake.Get_Length(); k++) {
    snprintf(part, sizeof part, "%s[%d,%d]", k > 1 ? "," : "", snake.parts[k].x, snake.parts[k].y);
    probe += part;
  }
  probe += "]}";
  return probe.c_str();
}
}

int main() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) < 0) {
    printf("Unable to init SDL: %s\n", SDL_GetError());
    return 1;
  }
  GV_Keep_Open();
  GV_Settings_Load();
  GV_Current_Settings.Give_Menu_Choices();
  // The page scales the picture to the browser's window itself: SDL's is a window.
  if (!GV_Screen_Set_Mode(true)) {
    printf("Unable to set 800x600x16 video: %s\n", SDL_GetError());
    return 1;
  }
  GV_Screen_Cells_Start();
  GV_Sound_Rest_When_Silent();
  keys = SDL_GetKeyState(nullptr);
  GV_Page_Start();
  return 0;
}
