#include "model/tape.h"

#include <cstdlib>

GV_Tape::GV_Tape() : drawn(std::make_shared<std::vector<int>>()) {}

int GV_Tape::Draw() {
  if (place == drawn->size()) drawn->push_back(rand());
  return (*drawn)[place++];
}
