#ifndef GV_SESSION_REPLAY_FILE_H
#define GV_SESSION_REPLAY_FILE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/model.h"
#include "model/tape.h"

// A game kept whole, to be watched again: where it started, the values it drew, the keys
// of its moves and how it ended. Playing `start` with `draws`, giving each part of a move
// its keys, ends in `hash`.
struct GV_Replay {
  // The keys the model took at the start of one part of a move (a move is played in
  // parts, see model/step.h; the parts of the whole game are counted from 0): each
  // snake's direction. Only parts whose keys differ from what the model itself left
  // after the part before are kept.
  struct Keys {
    long part;
    int directions[GV_Model::Max_Players];
  };

  // The game's version that played it.
  std::string version;
  // The model as play began: the settings record, the men, the blocks, the directions;
  // fresh snakes, an empty record of draws. Held apart, as a model made anew draws its
  // men's and blocks' places from rand(): only a copy or a file's start makes one.
  std::optional<GV_Model> start;
  // The music the program played as the game began (Music_Menu to Music_Off): no part
  // of the game, kept with its settings so that a replay of a silent game plays silent.
  int music = Music_Menu;
  std::vector<GV_Kept_Draw> draws;
  std::vector<Keys> keys;
  // Moves played; parts of moves played (the set-up's opening of the gates is part 0);
  // the first part that began after the game was ended from outside (a quit, a closed
  // window), which still played with the rest of its move, or `parts` when none did;
  // the number of parts played when a level change ended short of the next level, as
  // the game was ended during its picture, or -1.
  long moves = 0;
  long parts = 0;
  long stop_part = 0;
  long level_cut = -1;
  // The model's hash after every Checkpoint_Moves moves, then at the end.
  std::vector<uint32_t> checkpoints;
  int scores[GV_Model::Max_Players] = {0, 0};
  uint32_t hash = 0;
};

// The version of the game that writes replays, kept in each.
extern const char* const GV_Replay_Game_Version;
// A checkpoint of the hash is kept after this many moves: a replay that goes apart says
// where within so many moves it did.
const long Checkpoint_Moves = 100;
// A replay file larger than this is refused unread.
const long Replay_Most_Bytes = 1L << 20;

// The replay as the bytes of its file.
std::string GV_Encode_Replay(const GV_Replay& replay);
// Reads a replay from the bytes of its file; "" when it can be played, else why not (the
// replay is then left half read). Its start is a model made anew (see `start`).
std::string GV_Decode_Replay(const std::string& bytes, GV_Replay& replay);
// Reads the replay file at `path`; "" or why it is refused.
std::string GV_Read_Replay_File(const char* path, GV_Replay& replay);

#endif
