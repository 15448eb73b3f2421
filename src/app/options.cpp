/*
 * Turns the words of the command line into the fields of a GV_Options, or into a printed text and
 * a wish to end. Parse walks the words once from left to right and hands an option with rules of
 * its own to a Parse_ helper, which moves the shared index past what it used. The helpers refuse
 * clashes with options already read, while Parse checks --replays, --share and --at after the
 * walk, when their order no longer matters. Each error prints its own line first and then goes
 * through Fail, which ends the reading.
 */
#include "app/options.h"

#include <cstdlib>
#include <cstring>

#include "net/protocol.h"

GV_Options GV_Command_Line;

namespace {

// Fixed text, printed by --help to `out` and after an error to `err`. The port in it is typed by
// hand, so a change of Net_Default_Port does not reach it.
const char* const Usage =
    "Usage: gv [--window | --fullscreen] [--host [PORT] | --join [ADDRESS] [PORT] |\n"
    "          --replay FILE [--at MOVE]] [--replays] [--share FILE]\n"
    "          [--board FILE] [--help] [--version]\n"
    "\n"
    "Options:\n"
    "  --window      play in an 800x600 window\n"
    "  --fullscreen  play on the whole screen (the default)\n"
    "  --host [PORT] play head to head with a player on another computer: choose the\n"
    "                mode and difficulty, START waits for them (port 24512 if none given)\n"
    "  --join [ADDRESS] [PORT]  join the game hosted on the computer at ADDRESS; without\n"
    "                it, the first host on the local network whose START waits for a joiner\n"
    "  --replay FILE watch a kept game (replays/*.replay) as it was played: P pauses,\n"
    "                Right held plays four times faster, Escape leaves (Enter too at its end);\n"
    "                comma and period step a move back and forward, Page Up and Page Down\n"
    "                wind ten seconds, Home and End go to the start and the end, 1 2 3 4\n"
    "                set the speed (half, normal, twice, four times), T takes the game\n"
    "                over (player 1 at the keys, a game of its own); a bar on the panel\n"
    "                shows how far into the game the picture is\n"
    "  --at MOVE     with --replay: open the replay paused at that move (0: its start)\n"
    "  --replays     list the kept games, the latest first (date, mode, snakes, score,\n"
    "                length, file), and end\n"
    "  --board FILE  play on the board of FILE (a .board file) instead of the settings'\n"
    "                board; a file that cannot be played is told and the open field played\n"
    "  --share FILE  print a link that plays the kept game in the page (the settings'\n"
    "                share_url, or build-web/page/index.html beside the sources), and end;\n"
    "                the page plays it with the keys of --replay\n"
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
    "(best scores), data1 (screenshot counter), snaps/snapN.bmp (screenshots),\n"
    "out-of-step.txt (a network game whose two computers disagreed: the last ticks),\n"
    "replays/ (the last 20 games, and best.replay and best-longest.replay behind the\n"
    "best scores).\n";

// The newline belongs to the text, because fputs adds none.
const char* const Version = "Grimsy Vypra 0.7.0\n";

}  // namespace

void GV_Print_Usage(FILE* to) { fputs(Usage, to); }

namespace {

// The port in `text`, or 0 when it is not a whole number from 1 to 65535.
int Port_Of(const char* text) {
  // strtol leaves `end` at the first character it could not use, so "80x" stops at the x and is
  // refused. Empty text leaves `end` on the terminating zero, which looks like a full read, hence
  // the separate test of the first character. A number too large for a long comes back as the
  // largest long and fails the range test.
  char* end = nullptr;
  const long port = strtol(text, &end, 10);
  if (!*text || *end || port < 1 || port > 65535) return 0;
  return static_cast<int>(port);
}

// True when argv[i] exists and reads as a port (a following option is no port).
bool Port_Follows(int argc, const char* const* argv, int i) { return i < argc && Port_Of(argv[i]) > 0; }

}  // namespace

// Sets the state only; Parse has to return right after the call, or it would read on and could
// still print a pending help or version text.
void GV_Options::Fail(FILE* err) {
  GV_Print_Usage(err);
  ends = true;
  status = 2;
}

// On entry argv[i] is --host or --join; on success i rests on the last word used. For example
// "--join 24600" keeps the address empty and sets the port, "--join myhost 24600" takes both
// words, and "--host myhost" fails because a host takes no address.
bool GV_Options::Parse_Net(int argc, const char* const* argv, int& i, FILE* err) {
  // One computer plays one side of one game.
  if (replay_file) {
    fprintf(err, "gv: --replay goes alone with --window or --fullscreen\n");
    return false;
  }
  if (board_file) {
    fprintf(err, "gv: --board goes alone with --window or --fullscreen\n");
    return false;
  }
  // The role is still unset at the first --host or --join, so this refuses a repeated option as
  // well as the two together.
  if (net_role != Net_None) {
    fprintf(err, "gv: --host and --join cannot go together\n");
    return false;
  }
  const bool host = strcmp(argv[i], "--host") == 0;
  net_role = host ? Net_Host : Net_Join;
  net_port = Net_Default_Port;
  // A joiner given no address (nothing, an option, or a port alone: no address is a
  // number) asks the local network where a host is.
  const bool address_follows = i + 1 < argc && argv[i + 1][0] != '-' && !Port_Follows(argc, argv, i + 1);
  if (!host && address_follows) net_address = argv[++i];
  // Looks at the word after the address, if one was taken. A word starting with a dash is left for
  // Parse as the next option, and the default port stays.
  if (i + 1 < argc && argv[i + 1][0] != '-') {
    if (!Port_Follows(argc, argv, i + 1)) {
      fprintf(err, "gv: '%s' is no port (a number from 1 to 65535)\n", argv[i + 1]);
      return false;
    }
    net_port = Port_Of(argv[++i]);
  }
  return true;
}

bool GV_Options::Parse_Board(int argc, const char* const* argv, int& i, FILE* err) {
  // Network play and replays are played on the open field, the board both sides know.
  if (board_file || replay_file || net_role != Net_None) {
    fprintf(err, "gv: --board goes alone with --window or --fullscreen\n");
    return false;
  }
  // The bounds test comes first, so the word is read only when it exists. Two leading dashes mean
  // the next option, not a file; a name with a single dash is accepted.
  if (i + 1 >= argc || !argv[i + 1][0] || (argv[i + 1][0] == '-' && argv[i + 1][1] == '-')) {
    fprintf(err, "gv: --board needs the board's file\n");
    return false;
  }
  board_file = argv[++i];
  return true;
}

bool GV_Options::Parse_Replay(int argc, const char* const* argv, int& i, FILE* err) {
  // A replay is watched on its own: no network game beside it, and one replay at a time.
  if (replay_file || board_file || net_role != Net_None) {
    fprintf(err, "gv: --replay goes alone with --window or --fullscreen\n");
    return false;
  }
  if (i + 1 >= argc || !argv[i + 1][0] || (argv[i + 1][0] == '-' && argv[i + 1][1] == '-')) {
    fprintf(err, "gv: --replay needs the replay file\n");
    return false;
  }
  // Keeps the pointer into argv without copying the text, as for the address and the other files,
  // so argv must outlive this object's use.
  replay_file = argv[++i];
  return true;
}

bool GV_Options::Parse_At(int argc, const char* const* argv, int& i, FILE* err) {
  char* end = nullptr;
  // A missing word becomes empty text and fails the same test as an empty argument.
  const char* text = i + 1 < argc ? argv[i + 1] : "";
  const long move = strtol(text, &end, 10);
  // The sign is tested on the text because "-0" has the value 0 and would pass the test of the
  // number.
  if (!*text || *end || move < 0 || text[0] == '-' || text[0] == '+') {
    fprintf(err, "gv: --at needs a move of the replay, a whole number from 0\n");
    return false;
  }
  replay_at = move;
  i++;
  return true;
}

void GV_Options::Parse(int argc, const char* const* argv, FILE* out, FILE* err) {
  // --help or --version answers only a command line that holds nothing wrong.
  const char* answer = nullptr;
  // The helpers leave i on the last word they used, and the loop's own step then reaches the next
  // option.
  for (int i = 1; i < argc; i++) {
    const char* option = argv[i];
    if (strcmp(option, "--window") == 0) {
      screen_choice = Screen_Window;
    } else if (strcmp(option, "--fullscreen") == 0) {
      screen_choice = Screen_Fullscreen;
    } else if (strcmp(option, "--host") == 0 || strcmp(option, "--join") == 0) {
      if (!Parse_Net(argc, argv, i, err)) {
        Fail(err);
        return;
      }
    } else if (strcmp(option, "--board") == 0) {
      if (!Parse_Board(argc, argv, i, err)) {
        Fail(err);
        return;
      }
    } else if (strcmp(option, "--replay") == 0) {
      if (!Parse_Replay(argc, argv, i, err)) {
        Fail(err);
        return;
      }
    } else if (strcmp(option, "--replays") == 0) {
      lists_replays = true;
    } else if (strcmp(option, "--share") == 0) {
      // A file already stored means a second --share, which is refused.
      if (i + 1 >= argc || !argv[i + 1][0] || share_file) {
        fprintf(err, "gv: --share needs one replay file\n");
        Fail(err);
        return;
      }
      share_file = argv[++i];
    } else if (strcmp(option, "--at") == 0) {
      if (!Parse_At(argc, argv, i, err)) {
        Fail(err);
        return;
      }
    } else if (strcmp(option, "--help") == 0 || strcmp(option, "--version") == 0) {
      // The third character tells "--help" from "--version". The first of them on the line wins
      // and is only remembered here, since a later word may still be wrong.
      if (!answer) answer = option[2] == 'h' ? Usage : Version;
    } else {
      fprintf(err, "gv: unknown option '%s'\n", option);
      Fail(err);
      return;
    }
  }
  // The list is printed instead of any game.
  if (lists_replays && (replay_file || net_role != Net_None)) {
    fprintf(err, "gv: --replays goes alone\n");
    Fail(err);
    return;
  }
  // The link is printed instead of any game.
  if (share_file && (lists_replays || replay_file || net_role != Net_None)) {
    fprintf(err, "gv: --share goes alone\n");
    Fail(err);
    return;
  }
  // A move to open at belongs to a replay to watch.
  if (replay_at >= 0 && !replay_file) {
    // Move 0 counts as given, since -1 marks no --at. Checking here lets --at stand before
    // --replay.
    fprintf(err, "gv: --at goes with --replay FILE\n");
    Fail(err);
    return;
  }
  // The status stays 0, so help and version end as a success, unlike Fail's 2.
  if (answer) {
    fputs(answer, out);
    ends = true;
  }
}
