// Fuzzes the replay reader: any bytes are refused with a reason or read as a replay; a
// replay read writes back to bytes that read the same, and plays on a model alone to an
// end (as recorded or not) without a fault, whatever start it asks for.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "model/model.h"
#include "session/replay.h"
#include "session/replay_file.h"

namespace {

// Longer replays are only read: playing them would slow the search.
const long Most_Moves_Played = 3000;

void Check(bool ok, const char* what) {
  if (ok) return;
  fprintf(stderr, "replay reader: %s\n", what);
  abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  GV_Replay replay;
  const std::string why = GV_Decode_Replay(bytes, replay);
  if (!why.empty()) return 0;
  const std::string again = GV_Encode_Replay(replay);
  GV_Replay reread;
  Check(GV_Decode_Replay(again, reread).empty(), "a replay read did not read back");
  Check(GV_Encode_Replay(reread) == again, "a replay read back differs");
  if (replay.moves > Most_Moves_Played) return 0;
  auto model = std::make_unique<GV_Model>(*replay.start);
  const std::string verdict = GV_Replay_Unseen(replay, *model);
  Check(verdict.rfind("the replay ", 0) == 0, "a replay played to no verdict");
  return 0;
}
