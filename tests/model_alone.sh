#!/bin/sh
# The model of play is the ground floor of the program: it includes nothing but its own
# headers and the standard library's, and of those nothing that locks, sleeps or reads a
# clock. Lists every include that breaks this and fails; silent when all is well.
# Usage: model_alone.sh REPOSITORY_ROOT
root=${1:-.}
found=$(grep -Hn '^[[:space:]]*#[[:space:]]*include' "$root"/src/model/*.h "$root"/src/model/*.cpp |
  grep -v '#include "model/[a-z_]*\.h"' |
  grep -v '#include <[a-z_]*>' )
timed=$(grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*<\(mutex\|thread\|chrono\|condition_variable\|shared_mutex\|future\|ctime\|unistd\.h\)>' \
  "$root"/src/model/*.h "$root"/src/model/*.cpp)
if [ -n "$found$timed" ]; then
  echo "src/model/ must stand alone; these includes reach out of it:"
  printf '%s\n' "$found" "$timed" | grep -v '^$'
  exit 1
fi
