/*
 * Turns the program's arguments into a screen choice or a request to end, printing the help,
 * version or error text on the streams the caller passes in.
 */
#include "frontend/options.h"

#include <cstring>

GV_Options GV_Command_Line;

namespace {

const char* const Usage =
    "Usage: gv [--window | --fullscreen] [--help] [--version]\n"
    "\n"
    "Options:\n"
    "  --window      play in an 800x600 window\n"
    "  --fullscreen  play on the whole screen (the default)\n"
    "  --help        show this text and end\n"
    "  --version     show the version and end\n"
    "The last of --window and --fullscreen counts; without either the settings file\n"
    "decides. F11 or Alt+Return switches between the two at any moment.\n"
    "\n"
    "Keys in play: arrow keys steer player 1, W A S D player 2, P pauses, R resumes,\n"
    "Escape asks to quit (Y or N), M turns the music on or off, F12 takes a screenshot.\n"
    "In the menu: Up and Down choose a row, Left and Right change it, Return acts,\n"
    "1 to 9 set the difficulty, Escape quits. Gamepads steer too (D-pad or left stick,\n"
    "Start pauses; in the menu the D-pad, A as Return and B as Escape).\n"
    "\n"
    "Files in the working folder: settings (menu choices, window, keys), data and data2\n"
    "(best scores), data1 (screenshot counter), snaps/snapN.bmp (screenshots).\n";

// Printed with fputs, which adds no line end, so the text carries its own.
const char* const Version = "Grimsy Vypra 0.7.0\n";

}  // namespace

void GV_Print_Usage(FILE* to) { fputs(Usage, to); }

// Reads left to right and returns at the first option that ends the run: "--help --bogus" prints
// the help and leaves status alone, while "--bogus --help" reports the error and sets status to 2.
void GV_Options::Parse(int argc, const char* const* argv, FILE* out, FILE* err) {
  // Index 0 holds the program's name, so without further arguments no field changes.
  for (int i = 1; i < argc; i++) {
    const char* option = argv[i];
    if (strcmp(option, "--window") == 0) {
      // Each choice overwrites the one before: "--window --fullscreen" leaves Screen_Fullscreen.
      screen_choice = Screen_Window;
    } else if (strcmp(option, "--fullscreen") == 0) {
      screen_choice = Screen_Fullscreen;
    } else if (strcmp(option, "--help") == 0) {
      GV_Print_Usage(out);
      ends = true;
      return;
    } else if (strcmp(option, "--version") == 0) {
      fputs(Version, out);
      ends = true;
      return;
    } else {
      fprintf(err, "gv: unknown option '%s'\n", option);
      GV_Print_Usage(err);
      ends = true;
      status = 2;
      return;
    }
  }
}
