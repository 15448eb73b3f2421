// Fuzzes the reader of the number files: any bytes in "data" or "data1" read as the
// number that strtoll would find there, clamped to int, or leave the value alone when
// there is none; and a number written over them always reads back.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "session/files.h"

namespace {

const int Untouched = 4242;

void Write_File(const char* name, const uint8_t* data, size_t size) {
  FILE* file = fopen(name, "wb");
  if (!file) abort();
  if (size) fwrite(data, 1, size, file);
  fclose(file);
}

// The number at the start of the bytes, as "%i" spells it, clamped to int; false when
// the bytes do not start with one.
bool Expected_Number(const uint8_t* data, size_t size, int& value) {
  const std::string text(reinterpret_cast<const char*>(data), size);  // stops at a zero byte
  const char* start = text.c_str();
  char* end = nullptr;
  const long long read = strtoll(start, &end, 0);
  if (end == start) return false;
  value = read > INT_MAX ? INT_MAX : (read < INT_MIN ? INT_MIN : static_cast<int>(read));
  return true;
}

void Check(bool ok, const char* what) {
  if (ok) return;
  fprintf(stderr, "number files: %s\n", what);
  abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The files live in a folder of their own; the game's names are fixed.
  char folder[] = "/tmp/gv-fuzz-numbers-XXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int want = Untouched;
  const bool has_number = Expected_Number(data, size, want);

  Write_File("data", data, size);
  f = Untouched;
  GV_High_Score(0, 0, 0);
  Check(f == want, "the best score differs from what strtoll reads");
  Check(memchr(str, '\0', sizeof str) != nullptr, "the word after the number is not terminated");

  Write_File("data1", data, size);
  g = Untouched;
  GV_Snap_Count(0, 0);
  Check(g == want, "the counter differs from what strtoll reads");

  // A number stored over whatever was there reads back, whatever is left behind it.
  const int stored = has_number ? want ^ 0x5a5a : -7;
  GV_High_Score(1, stored, 0);
  Check(f == stored, "a stored best score did not read back");
  f = Untouched;
  GV_High_Score(0, 0, 0);
  Check(f == stored, "a stored best score did not read back in a later read");
  GV_Snap_Count(1, stored);
  Check(g == stored, "a stored counter did not read back");
  return 0;
}
