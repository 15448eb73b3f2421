#include "session/files.h"

#include "session/game.h"
#include "session/replace.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <string>

int f = 0;
int g = 0;
thread_local char str[80];

namespace {

int Digit_Value(int c, int base) {
  int digit = 99;
  if (c >= '0' && c <= '9')
    digit = c - '0';
  else if (c >= 'a' && c <= 'f')
    digit = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    digit = c - 'A' + 10;
  return digit < base ? digit : -1;
}

// Reads a number the way "%i" spells it (sign, decimal, 0 octal, 0x hex) and then the
// word after it into `str`. Unlike "%i" a number beyond the int range is clamped, since
// a hand-edited or damaged file must not crash the menu. Returns false when the file
// does not start with a number; the word is then not read.
bool Read_Number(FILE* file, int& value) {
  int c = getc(file);
  while (c != EOF && isspace(c)) c = getc(file);
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    c = getc(file);
  }
  int base = 10;
  bool found = false;
  std::string word;  // characters taken while looking for the number's base
  if (c == '0') {
    found = true;
    base = 8;
    c = getc(file);
    if (c == 'x' || c == 'X') {
      int next = getc(file);
      if (Digit_Value(next, 16) >= 0) {
        base = 16;
      } else {
        word += static_cast<char>(c);  // "0x" with no hex digit is 0 and a word "x..."
      }
      c = next;
    }
  }
  // The magnitude stops growing one past INT_MAX, enough to clamp either sign.
  const long long limit = static_cast<long long>(INT_MAX) + 1;
  long long magnitude = 0;
  for (int digit = Digit_Value(c, base); word.empty() && digit >= 0; digit = Digit_Value(c, base)) {
    found = true;
    magnitude = magnitude * base + digit;
    if (magnitude > limit) magnitude = limit;
    c = getc(file);
  }
  if (!found) return false;
  if (negative)
    value = static_cast<int>(-magnitude);
  else
    value = static_cast<int>(magnitude > INT_MAX ? INT_MAX : magnitude);

  if (word.empty()) {
    while (c != EOF && isspace(c)) c = getc(file);
  }
  while (c != EOF && !isspace(c) && word.size() < sizeof(str) - 1) {
    word += static_cast<char>(c);
    c = getc(file);
  }
  if (!word.empty()) {
    word.copy(str, word.size());
    str[word.size()] = '\0';
  }
  return true;
}

// Stores `value` when asked, as the whole file, then reads the file's number into
// `target`. The file is only read otherwise, so one the player may read but not write
// still shows its number, and a missing one is only made when there is a number to
// store. A number that cannot be stored is reported in one line, and what the file
// holds is still read; a directory in its place or a file without permission leaves
// `target` as it was.
void Number_File(const char* name, const char* label, int write, int value, int& target) {
  if (write == 1) {
    char text[sizeof str + 16];
    snprintf(text, sizeof text, "%i %s", value, label);
    const std::string why = GV_Replace_File(name, text);
    if (!why.empty()) fprintf(stderr, "Unable to store %i in %s: %s\n", value, name, why.c_str());
  }
  std::string why;
  FILE* file = GV_Open_Kept_File(name, why);
  if (!file) return;
  Read_Number(file, target);
  fclose(file);
}

}  // namespace

void GV_High_Score(int write, int value, int mode) {
  Number_File(mode == Mode_Longest ? "data2" : "data", "HighScore", write, value, f);
}

void GV_Snap_Count(int write, int value) { Number_File("data1", "Snap", write, value, g); }
