#include "session/settings.h"

#include "session/boards.h"
#include "session/game.h"
#include "session/input.h"
#include "session/replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

const char* const GV_Settings_File = "settings";
GV_Settings GV_Current_Settings;

namespace {

// The text the file held when last read or written; empty until then, which stands for
// the defaults' text (a missing file).
std::string Stored_Text;
// False when the file was there at start but could not be read as a whole settings
// file: the player's own text is then never written over. Main thread, set at load.
bool File_Was_Read = true;
// The last line said about a store that did not happen, so a repeat says nothing more.
std::string Last_Said;
// The bad GV_DEMO_IDLE last said, so the menu's every look at it says it once. Main thread.
std::string Demo_Idle_Said;

// A settings file is a few hundred bytes; anything far larger is not one.
const size_t Largest_File = 64 * 1024;

const char* const Mode_Names[] = {"adventure", "longest", "head-to-head", "instant-head-to-head"};
const char* const Music_Names[] = {"menu", "grass", "snow", "desert", "off"};
const char* const Opponent_Names[] = {"human", "computer"};
// The longest idle time the file may ask for before the demo: a day.
const int Longest_Demo_Idle = 24 * 60 * 60;

// A whole number of seconds from 0 to the longest idle time, or -1.
int Idle_Seconds(const std::string& value) {
  if (value.empty() || value.size() > 5) return -1;
  int seconds = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return -1;
    seconds = seconds * 10 + (c - '0');
  }
  return seconds <= Longest_Demo_Idle ? seconds : -1;
}

// What a warning quotes of a value: all of a short one, the start of a long one and
// "...", so a damaged file cannot flood the terminal.
std::string Excerpt(const std::string& text) {
  const size_t most = 40;
  if (text.size() <= most) return text;
  size_t cut = most;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) cut--;  // not inside a character
  return text.substr(0, cut) + "...";
}

int Index_Of(const char* const* names, int count, const std::string& value) {
  for (int i = 0; i < count; i++) {
    if (value == names[i]) return i;
  }
  return -1;
}

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// A text file holds no NUL and no control characters but tabs and line ends.
bool Is_Text(const std::string& bytes) {
  for (unsigned char c : bytes) {
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
    if (c == 0x7f) return false;
  }
  return true;
}

// The whole file, or false with one warning when it cannot be read as a settings file;
// `missing` tells a file that is not there (no warning) from one that could not be used.
bool Read_File(const char* path, std::string& bytes, FILE* err, bool& missing) {
  const int fd = open(path, O_RDONLY | O_NONBLOCK);
  missing = fd < 0 && errno == ENOENT;
  if (fd < 0) {
    if (!missing) fprintf(err, "%s: cannot be read (%s); the defaults are used\n", path, strerror(errno));
    return false;
  }
  struct stat info;
  bool usable = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<size_t>(info.st_size) <= Largest_File;
  if (!usable) fprintf(err, "%s: not a settings file (a directory, a device or too large); the defaults are used\n", path);
  char buffer[4096];
  for (ssize_t got = 1; usable && got > 0 && bytes.size() <= Largest_File;) {
    got = read(fd, buffer, sizeof buffer);
    if (got > 0) bytes.append(buffer, static_cast<size_t>(got));
    if (got < 0) {
      fprintf(err, "%s: cannot be read (%s); the defaults are used\n", path, strerror(errno));
      usable = false;
    }
  }
  close(fd);
  if (usable && !Is_Text(bytes)) {
    fprintf(err, "%s: not a text file; the defaults are used\n", path);
    usable = false;
  }
  return usable;
}

}  // namespace

std::string GV_Settings::Text() const {
  std::string text =
      "# Grimsy Vypra settings, one \"name = value\" a line; # starts a comment.\n"
      "# The game rewrites this file when a choice changes. Keys take SDL's key names.\n";
  text += "difficulty = " + std::to_string(difficulty) + "\n";
  text += std::string("mode = ") + Mode_Names[mode] + "\n";
  text += std::string("music = ") + Music_Names[music] + "\n";
  text += std::string("opponent = ") + Opponent_Names[opponent] + "\n";
  text += "demo_idle = " + std::to_string(demo_idle) + "\n";
  text += std::string("turn_queue = ") + (turn_queue ? "on" : "off") + "\n";
  text += std::string("screen = ") + (window ? "window" : "fullscreen") + "\n";
  // Only a board chosen is written: the file of a player who plays the open field stays
  // as it was.
  if (!board.empty()) text += "board = " + board + "\n";
  if (!share_url.empty()) text += "share_url = " + share_url + "\n";
  for (int a = 0; a < Action_Count; a++)
    text += std::string(GV_Bindings::Action_Name(a)) + " = " + GV_Bindings::Key_Name(keys.Key(a)) + "\n";
  return text;
}

bool GV_Settings::Take_Line(const std::string& name, const std::string& value, std::string& why) {
  const int action = GV_Bindings::Action_By_Name(name);
  // What the warnings quote: a long damaged line by its start only.
  const std::string shown = Excerpt(value);
  int index = -1;
  if (name == "difficulty") {
    index = value.size() == 1 && value[0] >= '1' && value[0] <= '9' ? value[0] - '0' : -1;
    if (index > 0) difficulty = index;
  } else if (name == "mode") {
    if ((index = Index_Of(Mode_Names, 4, value)) >= 0) mode = index;
  } else if (name == "music") {
    if ((index = Index_Of(Music_Names, 5, value)) >= 0) music = index;
  } else if (name == "opponent") {
    if ((index = Index_Of(Opponent_Names, 2, value)) >= 0) opponent = index;
  } else if (name == "demo_idle") {
    if ((index = Idle_Seconds(value)) >= 0) demo_idle = index;
  } else if (name == "turn_queue") {
    const char* const answers[] = {"off", "on"};
    if ((index = Index_Of(answers, 2, value)) >= 0) turn_queue = index == 1;
  } else if (name == "screen") {
    const char* const screens[] = {"fullscreen", "window"};
    if ((index = Index_Of(screens, 2, value)) >= 0) window = index == 1;
  } else if (name == "board") {
    if (!GV_Is_Board_Name(value)) {
      why = "\"" + shown + "\" is no board's name (letters, digits, _ and - of a file in boards/)";
      return false;
    }
    board = value == GV_Open_Field_Name ? "" : value;
    return true;
  } else if (name == "share_url") {
    // Any address the player's browser opens; one with a space would cut the link where
    // it is pasted. ('#' starts a comment here, so no address brings a fragment of its own.)
    index = !value.empty() && value.find_first_of(" \t") == std::string::npos ? 0 : -1;
    if (index == 0) share_url = value;
  } else if (action >= 0) {
    const int sym = GV_Bindings::Key_By_Name(value);
    if (sym < 0) {
      why = "no key is named \"" + shown + "\"";
      return false;
    }
    const int holder = keys.Bind(action, sym);
    if (holder == action) why = shown + " is kept for " + GV_Bindings::Kept_For(sym);
    if (holder >= 0 && holder != action)
      why = shown + " is already " + GV_Bindings::Action_Name(holder) + "'s key";
    // A released key comes back as the default once every line is read.
    const int kept = keys.Key(action) >= 0 ? keys.Key(action) : GV_Bindings::Default_Key(action);
    if (holder >= 0) why += "; " + name + " stays " + GV_Bindings::Key_Name(kept);
    return holder < 0;
  } else {
    why = "unknown name \"" + Excerpt(name) + "\"";
    return false;
  }
  if (index < 0) why = "\"" + shown + "\" is no value of " + name;
  return index >= 0;
}

namespace {

// One line of the file that holds something: its number, name and value; a line without
// "=" has an empty name and the whole text as its value.
struct Setting_Line {
  int number;
  std::string name;
  std::string value;
  bool has_equals;
};

std::vector<Setting_Line> Split_Lines(const std::string& text) {
  std::vector<Setting_Line> lines;
  size_t start = 0;
  for (int number = 1; start < text.size(); number++) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    const size_t comment = line.find('#');
    if (comment != std::string::npos) line.erase(comment);
    line = Trim(line);
    if (line.empty()) continue;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
      lines.push_back({number, "", line, false});
    } else {
      lines.push_back({number, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), true});
    }
  }
  return lines;
}

}  // namespace

void GV_Settings::Read_Text(const std::string& text, const char* path, FILE* err) {
  const std::vector<Setting_Line> lines = Split_Lines(text);
  // Every action the file binds lets go of its key first: the lines may then hand keys
  // from one action to another in any order.
  int line_of[Action_Count] = {};
  for (const Setting_Line& line : lines) {
    const int action = GV_Bindings::Action_By_Name(line.name);
    if (action >= 0 && GV_Bindings::Key_By_Name(line.value) >= 0) keys.Release(action);
  }
  for (const Setting_Line& line : lines) {
    std::string why = "not \"name = value\"";
    if (line.has_equals && Take_Line(line.name, line.value, why)) {
      const int action = GV_Bindings::Action_By_Name(line.name);
      if (action >= 0) line_of[action] = line.number;
      continue;
    }
    fprintf(err, "%s:%d: %s; the line is skipped\n", path, line.number, why.c_str());
  }
  std::vector<int> lost;
  for (int action = keys.Restore_Unset(); action >= 0; action = keys.Restore_Unset()) lost.push_back(action);
  for (int action : lost) {
    fprintf(err, "%s:%d: that key goes back to an action whose own binding was refused; %s stays %s\n", path,
            line_of[action], GV_Bindings::Action_Name(action), GV_Bindings::Key_Name(keys.Key(action)).c_str());
  }
}

bool GV_Settings::Read(const char* path, FILE* err) {
  std::string bytes;
  bool missing = false;
  if (Read_File(path, bytes, err, missing)) {
    Read_Text(bytes, path, err);
    return true;
  }
  return missing;
}

std::string GV_Settings::Write_Failure(const char* path) const {
  const std::string why = GV_Replace_File(path, Text());
  return why.empty() ? why : "Unable to store the settings in " + std::string(path) + ": " + why + "\n";
}

bool GV_Settings::Write(const char* path, FILE* err) const {
  const std::string failure = Write_Failure(path);
  fputs(failure.c_str(), err);
  return failure.empty();
}

void GV_Settings::Take_Menu_Choices() {
  difficulty = GrimsyVypra.Get_Difficulty();
  mode = GrimsyVypra.Get_Mode();
  music = GV_Program.Get_Music();
  opponent = GrimsyVypra.Get_Opponent();
}

void GV_Settings::Give_Menu_Choices() const {
  // The mode first: the difficulty's preset depends on it.
  GrimsyVypra.Set_Mode(mode);
  GrimsyVypra.Set_Difficulty(difficulty);
  GV_Program.Set_Music(music);
  GrimsyVypra.Set_Opponent(opponent);
}

int GV_Demo_Idle_Seconds(FILE* err) {
  const char* forced = getenv("GV_DEMO_IDLE");
  if (!forced || !*forced) return GV_Current_Settings.demo_idle;
  const int seconds = Idle_Seconds(forced);
  if (seconds >= 0) return seconds;
  if (Demo_Idle_Said != forced) {
    fprintf(err, "GV_DEMO_IDLE: \"%s\" is no number of seconds from 0 to %d; it is set aside\n",
            Excerpt(forced).c_str(), Longest_Demo_Idle);
    Demo_Idle_Said = forced;
  }
  return GV_Current_Settings.demo_idle;
}

void GV_Settings_Load() {
  File_Was_Read = GV_Current_Settings.Read(GV_Settings_File, stderr);
  Last_Said.clear();
  Stored_Text = GV_Current_Settings.Text();
  GV_Keys = GV_Current_Settings.keys;
  GV_Turn_Queue = GV_Current_Settings.turn_queue;
  GV_Choose_Board_Named(GV_Current_Settings.board, stderr);
}

void GV_Settings_Store() {
  if (Stored_Text.empty()) Stored_Text = GV_Settings().Text();
  const std::string text = GV_Current_Settings.Text();
  if (text == Stored_Text) return;
  std::string failure =
      std::string(GV_Settings_File) +
      ": not written over, since the game could not read it at start; the changes last until "
      "the game ends\n";
  if (File_Was_Read) failure = GV_Current_Settings.Write_Failure(GV_Settings_File);
  if (failure.empty()) Stored_Text = text;
  // A store that fails is tried again at the next change, and said once.
  if (!failure.empty() && failure != Last_Said) fputs(failure.c_str(), stderr);
  if (!failure.empty()) Last_Said = failure;
}
