#!/usr/bin/env bash
# A staged install under a prefix of its own, started from its launcher as a player
# would: the installed game runs in the player's folder, a screenshot lands there, and a
# second start repairs a damaged folder without losing the best score or the counter.
source "$(dirname "$0")/lib.sh" "$@"
build=$(dirname "$GV_BIN")
prefix=$WORK/opt/gv
root=$WORK/stage$prefix
DESTDIR=$WORK/stage cmake --install "$build" --prefix "$prefix" >"$WORK/install.log" 2>&1 ||
  fail "cmake --install: $(cat "$WORK/install.log")"

# Every desktop icon is the size its folder says.
app_id=$(basename "$root"/share/applications/*.desktop .desktop)
for size in 32 64 128 256; do
  icon=$root/share/icons/hicolor/${size}x$size/apps/$app_id.png
  [ "$(identify -format %wx%h "$icon" 2>/dev/null)" = "${size}x$size" ] || fail "icon $icon is not $size px"
done

# The launcher hands the player's options to the game.
version=$(HOME=$WORK/version-home "$root/bin/grimsy-vypra" --version 2>/dev/null) || fail "--version through the launcher failed"
[ "$version" = "Grimsy Vypra 0.7.0" ] || fail "--version through the launcher printed '$version'"

# First start, in a fresh player's folder.
start_installed "$root/bin/grimsy-vypra"
xprop -id "$(xdotool search --name "Grimsy Vypra" | tail -n 1)" WM_CLASS | grep -q "\"$app_id\"" ||
  fail "window class is not $app_id"
press Escape
expect_exit 0
grep -q '^GV safely exited$' "$GV_LOG" || fail "no farewell line"
[ "$(cat "$FOLDER/data1")" = "1 Snap" ] || fail "counter file holds '$(cat "$FOLDER/data1")'"
# The second start plays on the same X server.
start_x() { :; }

# Damage every piece the launcher owns and set a best score; XDG_DATA_HOME now names
# the same place explicitly. A real folder in the way is kept aside, not deleted.
printf '4321 HighScore' >"$FOLDER/data"
rm "$FOLDER/pixmaps"
mkdir "$FOLDER/pixmaps"
touch "$FOLDER/pixmaps/mine.png"
ln -sfn "$WORK" "$FOLDER/music"
rm -r "$FOLDER/snaps"
export XDG_DATA_HOME=$HOME/.local/share

start_game
shot
f=$SHOT_FILE
expect_shows "$f" menu_4.png 470 550
expect_shows "$f" menu_3.png 500 550
expect_shows "$f" menu_2.png 530 550
expect_shows "$f" menu_1.png 560 550
press Escape
expect_exit 0
expect_links_to "$root"
ls "$FOLDER"/pixmaps.moved-*/mine.png >/dev/null 2>&1 || fail "the folder in the way of pixmaps is gone"
[ "$(cat "$FOLDER/data")" = "4321 HighScore" ] || fail "best score file holds '$(cat "$FOLDER/data")'"
[ "$(cat "$FOLDER/data1")" = "2 Snap" ] || fail "counter file holds '$(cat "$FOLDER/data1")'"

# A machine whose sound device cannot be opened still gets its game, silent, with one
# notice line in place of the sound library's complaints (ALSA's, about a device it
# does not know).
start_game SDL_AUDIODRIVER=alsa AUDIODEV=gv-no-such-device
press Escape
expect_exit 0
grep -q "plays silently" "$GV_LOG" || fail "no notice of silent play"
others=$(grep -vx -e "No sound device could be opened; the game plays silently." -e "GV safely exited" "$GV_LOG" || true)
[ -z "$others" ] || fail "more than the notice line: $others"
echo "install: ok"
