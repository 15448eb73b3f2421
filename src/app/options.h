#ifndef GV_APP_OPTIONS_H
#define GV_APP_OPTIONS_H

#include <cstdio>

// What the command line asks for. `--window` and `--fullscreen` may both be given: the
// last one counts, as a later option overrides an earlier one in most programs (a
// launcher or alias can then add its own default in front of the player's choice).
class GV_Options {
 public:
  // No choice of window or full screen on the command line: the settings file decides.
  static const int Screen_Unset = -1;
  static const int Screen_Fullscreen = 0;
  static const int Screen_Window = 1;

  // Reads the arguments (argv[0] is the program). --help and --version print to `out`
  // when nothing else on the line is wrong; an unknown option or stray word (wherever
  // it stands), a bad port, or --host with --join prints one line naming it
  // and the usage to `err`.
  void Parse(int argc, const char* const* argv, FILE* out, FILE* err);
  // True when the program is to end at once with Exit_Status (help, version, a bad option).
  bool Ends_Program() const { return ends; }
  int Exit_Status() const { return status; }
  int Screen() const { return screen_choice; }

  // Network play: none, host a game (--host [PORT]) or join one (--join [ADDRESS] [PORT]).
  static const int Net_None = 0;
  static const int Net_Host = 1;
  static const int Net_Join = 2;
  int Net_Role() const { return net_role; }
  // The host's address for a joiner (empty: the joiner asks the local network); the port
  // to listen on, connect to or ask on.
  const char* Net_Address() const { return net_address; }
  int Net_Port() const { return net_port; }
  // The replay to watch (--replay FILE), or null to play.
  const char* Replay_File() const { return replay_file; }
  // The kept games are to be listed (--replays), and the program to end.
  bool Lists_Replays() const { return lists_replays; }
  // The replay to print the link of (--share FILE), or null.
  const char* Share_File() const { return share_file; }
  // The move the replay opens paused at (--at MOVE), or -1: it plays from its start.
  long Replay_At() const { return replay_at; }
  // The board's file to play on (--board FILE), over the settings' board; or null.
  const char* Board_File() const { return board_file; }

 private:
  bool ends = false;
  int status = 0;
  int screen_choice = Screen_Unset;
  int net_role = Net_None;
  const char* net_address = "";
  int net_port = 0;
  const char* replay_file = nullptr;
  long replay_at = -1;
  bool lists_replays = false;
  const char* board_file = nullptr;
  const char* share_file = nullptr;

  // Reads --host or --join and what follows them from argv[i]; advances i past it.
  // False (with the line said on `err`) when a port is wrong.
  bool Parse_Net(int argc, const char* const* argv, int& i, FILE* err);
  // Reads --replay and its file from argv[i]; advances i past it. False (with the line
  // said on `err`) without a file, or beside network play or another replay.
  bool Parse_Replay(int argc, const char* const* argv, int& i, FILE* err);
  // Reads --at and its move from argv[i]; advances i past it. False (with the line said
  // on `err`) when the move is no whole number from 0.
  bool Parse_At(int argc, const char* const* argv, int& i, FILE* err);
  // Reads --board and its file from argv[i]; advances i past it. False (with the line
  // said on `err`) without a file, or beside network play or a replay, which play the
  // open field.
  bool Parse_Board(int argc, const char* const* argv, int& i, FILE* err);
  // Ends the program with the usage and status 2 (a command line that cannot be played).
  void Fail(FILE* err);
};

// The usage: options, keys and the files the game writes.
void GV_Print_Usage(FILE* to);

// The command line's choice for this run; set once by main() before GV_Entry.
extern GV_Options GV_Command_Line;

#endif
