#include "frontend/settings.h"

#include "core/game.h"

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

// The whole file, or false with one warning when it cannot be read as a settings file.
bool Read_File(const char* path, std::string& bytes, FILE* err) {
  const int fd = open(path, O_RDONLY | O_NONBLOCK);
  if (fd < 0) {
    if (errno != ENOENT) fprintf(err, "%s: cannot be read (%s); the defaults are used\n", path, strerror(errno));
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

// Writes all of `text` and makes it durable; false on any failure (a full disk).
bool Write_All(const char* path, const std::string& text) {
  FILE* file = fopen(path, "w");
  if (!file) return false;
  bool written = fwrite(text.data(), 1, text.size(), file) == text.size() && fflush(file) == 0;
  written = written && fsync(fileno(file)) == 0;
  return fclose(file) == 0 && written;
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
  text += std::string("screen = ") + (window ? "window" : "fullscreen") + "\n";
  for (int a = 0; a < Action_Count; a++)
    text += std::string(GV_Bindings::Action_Name(a)) + " = " + GV_Bindings::Key_Name(keys.Key(a)) + "\n";
  return text;
}

bool GV_Settings::Take_Line(const std::string& name, const std::string& value, std::string& why) {
  const int action = GV_Bindings::Action_By_Name(name);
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
  } else if (name == "screen") {
    const char* const screens[] = {"fullscreen", "window"};
    if ((index = Index_Of(screens, 2, value)) >= 0) window = index == 1;
  } else if (action >= 0) {
    const int sym = GV_Bindings::Key_By_Name(value);
    if (sym < 0) {
      why = "no key is named \"" + value + "\"";
      return false;
    }
    const int holder = keys.Bind(action, sym);
    if (holder == action) why = value + " is kept for " + GV_Bindings::Kept_For(sym);
    if (holder >= 0 && holder != action) why = value + " is already " + GV_Bindings::Action_Name(holder) + "'s key";
    // A released key comes back as the default once every line is read.
    const int kept = keys.Key(action) >= 0 ? keys.Key(action) : GV_Bindings::Default_Key(action);
    if (holder >= 0) why += "; " + name + " stays " + GV_Bindings::Key_Name(kept);
    return holder < 0;
  } else {
    why = "unknown name \"" + name + "\"";
    return false;
  }
  if (index < 0) why = "\"" + value + "\" is no value of " + name;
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

void GV_Settings::Read(const char* path, FILE* err) {
  std::string bytes;
  if (Read_File(path, bytes, err)) Read_Text(bytes, path, err);
}

bool GV_Settings::Write(const char* path, FILE* err) const {
  const std::string part = std::string(path) + ".part";
  if (Write_All(part.c_str(), Text()) && rename(part.c_str(), path) == 0) return true;
  fprintf(err, "Unable to store the settings in %s: %s\n", path, strerror(errno));
  remove(part.c_str());
  return false;
}

void GV_Settings::Take_Menu_Choices() {
  difficulty = GrimsyVypra.Get_Difficulty();
  mode = GrimsyVypra.Get_Mode();
  music = GrimsyVypra.Get_Music();
  opponent = GrimsyVypra.Get_Opponent();
}

void GV_Settings::Give_Menu_Choices() const {
  // The mode first: the difficulty's preset depends on it.
  GrimsyVypra.Set_Mode(mode);
  GrimsyVypra.Set_Difficulty(difficulty);
  GrimsyVypra.Set_Music(music);
  GrimsyVypra.Set_Opponent(opponent);
}

void GV_Settings_Load() {
  GV_Current_Settings.Read(GV_Settings_File, stderr);
  Stored_Text = GV_Current_Settings.Text();
  GV_Keys = GV_Current_Settings.keys;
}

void GV_Settings_Store() {
  if (Stored_Text.empty()) Stored_Text = GV_Settings().Text();
  const std::string text = GV_Current_Settings.Text();
  if (text == Stored_Text) return;
  // A failed write is said once and tried again at the next change.
  if (GV_Current_Settings.Write(GV_Settings_File, stderr)) Stored_Text = text;
}
