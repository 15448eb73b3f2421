# Damaged data for the bad-input tests: copies of the committed pictures and sounds
# with files broken in the four ways a player's disk can break them, and checks of what
# the game then prints. Sourced after tests/e2e/lib.sh, which provides WORK and fail.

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

# A working directory as a player has it: the data trees, snaps/ and the number files.
new_run_dir() {
  local dir=$1
  mkdir -p "$dir/snaps"
  cp -al "$TEMPLATE/pixmaps" "$TEMPLATE/music" "$dir/"
  printf '0 HighScore' >"$dir/data"
  printf '0 HighScore' >"$dir/data2"
  printf '0 Snap' >"$dir/data1"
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

# CPU ticks the process has used so far.
cpu_ticks() {
  local fields
  read -r -a fields <"/proc/$1/stat" 2>/dev/null || return 1
  echo $((fields[13] + fields[14]))
}

# Waits until the process has lived a second and then idles (no CPU used over 0.2 s),
# as it does in the menu waiting for a key. Fails if it ends before.
wait_idle() {
  local pid=$1 before after
  sleep 1
  for _ in $(seq 1 50); do
    before=$(cpu_ticks "$pid") || return 1
    sleep 0.2
    after=$(cpu_ticks "$pid") || return 1
    [ "$before" = "$after" ] && return 0
  done
  return 0  # busy, but alive: the caller's checks decide
}

# Lines of the game's error output that are not ours to judge: SDL_image's PNG
# decoder reports its own complaint before ours.
our_lines() {
  grep -v '^libpng error: ' "$1" || true
}

# Fails on lines that only a broken program prints: sanitizer reports and crashes.
expect_no_report() {
  local log=$1
  if grep -E 'ERROR: (Address|Thread|Leak)Sanitizer|runtime error:|WARNING: ThreadSanitizer|Segmentation fault|Aborted' "$log"; then
    fail "a sanitizer or crash report in $(basename "$log")"
  fi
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
