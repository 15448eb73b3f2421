# Damaged data for the bad-input tests: copies of the committed pictures and sounds
# with files broken in the four ways a player's disk can break them, and checks of what
# the game then prints and stores. Sourced after tests/e2e/lib.sh, which provides WORK,
# fail and the game's start.

DAMAGE_KINDS="missing truncated random directory"

# Copies pixmaps/ and music/ once into TEMPLATE; each run hard-links its own copy from
# there, so that damaging a file (always by replacing it) leaves the others untouched.
TEMPLATE=$WORK/template
make_template() {
  mkdir -p "$TEMPLATE"
  cp -r "$GV_SRC/pixmaps" "$GV_SRC/music" "$TEMPLATE/"
}

# Every picture and sound the game loads, relative to the working directory.
asset_files() {
  (cd "$TEMPLATE" && ls pixmaps/*.png music/*.ogg)
}

# A working directory as a player has it, with its own copies of the data trees.
new_run_dir() {
  mkdir -p "$1"
  cp -al "$TEMPLATE/pixmaps" "$TEMPLATE/music" "$1/"
  prepare_work "$1"
}

# Breaks FILE in the way KIND says. The random bytes come from a seed made of the
# file name, so a failure repeats on every machine.
damage() {
  local kind=$1 file=$2 size
  size=$(stat -c %s "$file")
  case $kind in
    missing) rm -f "$file" ;;
    truncated)
      head -c $((size / 2)) "$file" >"$file.part"
      mv -f "$file.part" "$file"
      ;;
    random)
      LC_ALL=C awk -v n="$size" -v seed="$(printf '%s' "$file" | cksum | cut -d' ' -f1)" \
        'BEGIN { srand(seed); for (i = 0; i < n; i++) printf "%c", int(rand() * 256) }' >"$file.part"
      mv -f "$file.part" "$file"
      ;;
    directory)
      rm -f "$file"
      mkdir "$file"
      ;;
    *) fail "unknown damage '$kind'" ;;
  esac
}

# Lines of the game's error output that are not ours to judge: SDL_image's PNG
# decoder reports its own complaint before ours.
our_lines() {
  grep -v '^libpng error: ' "$1" || true
}

# The first word of a number file (empty when it cannot be read).
first_number() {
  awk '{ print $1; exit }' "$1" 2>/dev/null || true
}

# True once the number file FILE starts with NUMBER, false if it still does not after
# about 5 seconds.
wait_number() {
  for _ in $(seq 1 "$(tries 5 5)"); do
    [ "$(first_number "$1")" = "$2" ] && return 0
    sleep 0.05
  done
  return 1
}

# Several games in one test: each plays in its own folder inside the test's work
# folder (which lib.sh removes on exit) on the one X server of the test.
ROOT=$WORK
trap 'WORK=$ROOT; cleanup' EXIT
use_work() {
  WORK=$ROOT/$1
  mkdir -p "$WORK"
  GV_LOG=$WORK/gv.log
  SNAP=0
  [ -e "$WORK/pixmaps" ] || prepare_work
}
