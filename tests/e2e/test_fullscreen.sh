#!/usr/bin/env bash
# The whole screen of an X server larger than the picture and with no window manager to
# carry out full-screen requests: the game covers the screen with the whole picture,
# scaled to fit and centred, at start and after F11 from a window; F11 shows the whole
# picture in an 800x600 window.
source "$(dirname "$0")/lib.sh" "$@"
X_SCREEN=1600x1300x16
# The picture scaled twice fills the screen's width and stands centred in its height.
FULL_AREA=1600x1200+0+50

# Fails unless an X capture shows the whole picture of the game's screenshot REFERENCE,
# on the whole screen (WHERE=full) or in an 800x600 window (WHERE=window), within about
# 10 seconds; WHEN names the moment for the report.
expect_whole_picture() {
  local where=$1 when=$2 area picture="$WORK/picture.bmp"
  for _ in $(seq 1 "$(tries 10 20)"); do
    area=$FULL_AREA
    [ "$where" = window ] && area=$(window_area)
    if [ -n "$area" ]; then
      xshot
      convert "$SHOT_FILE" -crop "$area" +repage -sample 800x600 "bmp3:$picture"
      "$SHOT" match "$picture" "$REFERENCE" 0 0 >/dev/null && return 0
    fi
    sleep 0.2
  done
  fail "the whole picture is not shown $when (last capture: $(basename "${SHOT_FILE:-none}"))"
}

# The game's window as a capture area, or nothing while it is not 800x600.
window_area() {
  local id X Y WIDTH HEIGHT
  id=$(xdotool search --onlyvisible --name "Grimsy Vypra" | tail -n 1)
  eval "$(xdotool getwindowgeometry --shell "$id")"
  [ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] && echo "800x600+$X+$Y"
  return 0
}

start_game
shot
REFERENCE=$SHOT_FILE
expect_whole_picture full "on the whole screen at start"
press F11
expect_whole_picture window "in a window after F11"
press F11
expect_whole_picture full "on the whole screen after F11 from a window"
press Escape
expect_exit 0
echo "fullscreen: ok"
