# Shared steps of the end-to-end tests: each runs the real program on a
# virtual display of its own, with the screen size the test needs.
#   source lib.bash GAME RUN_DIR WIDTHxHEIGHT
set -euo pipefail

game=$1
run_dir=$2
screen=$3
tools=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tools/scripts" && pwd)

# Run the calling script again under its own display.
if [[ -z "${E2E_DISPLAY:-}" ]]; then
  E2E_DISPLAY=$screen exec "$tools/with-xvfb.sh" "$screen" bash "$0" "$game" "$run_dir"
fi

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A game left behind by a failed step would outlive its display: whatever
# way the script ends, a game still running is stopped. A script with an
# EXIT trap of its own calls stop_game from it.
game_pid=
stop_game() {
  if [[ -n "$game_pid" ]]; then
    kill -9 "$game_pid" 2>/dev/null || true
  fi
}
trap stop_game EXIT

# The games of a test keep their screen's choices in a config folder of the
# test process's own, never in the player's nor in another case's: a case
# run as a process of its own beside the display's others (a case of
# wayland_screen.sh, say) would otherwise start from what the case before
# it left. The folder is made inside the display's own (with-xvfb.sh),
# which goes with the display. Each game started here starts from none
# unless the test keeps them (KEEP_SCREEN_CHOICES=1).
if [[ "${XDG_CONFIG_HOME:-}" == "${TMPDIR:-/tmp}"/* && -d "$XDG_CONFIG_HOME" ]]; then
  XDG_CONFIG_HOME=$(mktemp -d "$XDG_CONFIG_HOME/case.XXXXXX")
else
  XDG_CONFIG_HOME=$(mktemp -d)
fi
export XDG_CONFIG_HOME
forget_screen_choices() {
  rm -rf "$XDG_CONFIG_HOME/quorvax"
}

# check_doubled_picture SHOWN FRAME LABEL: on a 1920x1080 capture SHOWN,
# the game's FRAME at exactly twice its size in the middle, black all round:
# shrunk back by averaging each 2x2 block, the picture below the menu bar is
# the frame itself, pixel for pixel. Files beside SHOWN hold the steps.
check_doubled_picture() {
  local shown=$1 frame=$2 label=$3 folder around differ
  folder=$(dirname "$shown")
  around=$(convert "$shown" -fill black -draw "rectangle 320,60 1599,1019" \
    -format '%[fx:int(255*maxima)]' info:)
  [[ "$around" == 0 ]] || fail "$label: not black around the picture (brightest $around)"
  convert "$shown" -crop 1280x960+320+60 +repage -filter Box -resize '640x480!' \
    -crop 640x461+0+19 +repage "$folder/down.png"
  convert "$frame" -crop 640x461+0+19 +repage "$folder/frame.png"
  differ=$(compare -metric AE "$folder/down.png" "$folder/frame.png" null: 2>&1 || true)
  [[ "$differ" == 0 ]] || fail "$label: $differ pixels of the doubled picture differ from the frame"
  echo "$label: twice the frame's size in the middle, black all round, every pixel the frame's"
}

# start_game [OPTION]...: runs the game in the background from its run
# folder, with the options given; sets game_pid.
start_game() {
  [[ -n "${KEEP_SCREEN_CHOICES:-}" ]] || forget_screen_choices
  (cd "$run_dir" && exec "$game" "$@") &
  game_pid=$!
}

# visible_windows NAME: prints the ids of the top-level windows titled exactly
# NAME that are mapped. xwininfo, not xdotool: xdotool cannot read a title
# stored as UTF-8, as SDL's message boxes store theirs.
visible_windows() {
  local id
  for id in $(xwininfo -root -children | grep -F " \"$1\": " | awk '{ print $1 }'); do
    if xwininfo -id "$id" | grep -q 'Map State: IsViewable'; then
      echo "$id"
    fi
  done
}

# wait_for_window NAME: prints the id of the first visible window titled
# exactly NAME, waiting up to 10 s for it; fails when none comes.
wait_for_window() {
  local ids
  for _ in $(seq 200); do
    ids=$(visible_windows "$1")
    if [[ -n "$ids" ]]; then
      echo "${ids%%$'\n'*}"
      return
    fi
    sleep 0.05
  done
  return 1
}

# find_window PATTERN: the id of the shown window whose title matches,
# waiting up to 10 s for it. xdotool, not xwininfo's list of the root's
# children: a manager puts the window in a frame of its own.
find_window() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    if [[ -n "$id" ]]; then
      echo "$id"
      return
    fi
    sleep 0.05
  done
  return 1
}

# wait_for_exit SECONDS: waits for the game to end and sets exit_code. It must
# run in this shell, not in $(...): only the shell that started the game can
# wait for it.
wait_for_exit() {
  local limit=$1
  for _ in $(seq $((limit * 20))); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      exit_code=0
      wait "$game_pid" || exit_code=$?
      game_pid=
      return
    fi
    sleep 0.05
  done
  fail "the game did not end within $limit s"
}

# pixel X Y FILE: the colour of one pixel of a screenshot as "r,g,b" (0-255).
pixel() {
  convert "$3" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}

# screenshot FILE: the whole screen.
screenshot() {
  import -window root "$1"
}

# game_screenshot FILE [SCREENSHOT]: the game's 640x480 screen as the game
# drew it, its menu bar and lists over it: the largest 4:3 rectangle in the
# middle of the screen, where the layer shows it scaled, sampled back down to
# 640x480 (the same pixels where the screen is 640x480). From a screenshot of
# the whole screen taken already where one is given.
game_screenshot() {
  local raw width height shown_w shown_h
  raw=$(mktemp --suffix=.png)
  if [[ -n "${2:-}" ]]; then
    cp "$2" "$raw"
  else
    import -window root "$raw"
  fi
  read -r width height < <(identify -format '%w %h\n' "$raw")
  if ((width * 480 > height * 640)); then
    shown_h=$height shown_w=$((height * 640 / 480))
  else
    shown_w=$width shown_h=$((width * 480 / 640))
  fi
  convert "$raw" -crop "${shown_w}x${shown_h}+$(((width - shown_w) / 2))+$(((height - shown_h) / 2))" \
    +repage -sample '640x480!' "$1"
  rm -f "$raw"
}

# game_point X Y: where the point X, Y of the game's 640x480 screen is shown
# on the screen, as "X Y" for xdotool mousemove.
game_point() {
  local width height scale_x1000 left top
  read -r width height < <(xdpyinfo | awk '/dimensions:/ { split($2, s, "x"); print s[1], s[2] }')
  if ((width * 480 > height * 640)); then
    scale_x1000=$((height * 1000 / 480))
  else
    scale_x1000=$((width * 1000 / 640))
  fi
  left=$(((width - 640 * scale_x1000 / 1000) / 2))
  top=$(((height - 480 * scale_x1000 / 1000) / 2))
  echo "$((left + $1 * scale_x1000 / 1000)) $((top + $2 * scale_x1000 / 1000))"
}

# poll SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds; fails
# once SECONDS have passed.
poll() {
  local limit=$1
  shift
  local deadline=$((SECONDS + limit))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# The menu bar drawn at the top of the game's window, 19 px high: the middles
# of its titles File, Effects, View and Help, and the middles of a pop-up's
# first three rows.
MENU_FILE=18 MENU_EFFECTS=66 MENU_VIEW=116 MENU_HELP=159
MENU_ROWS=(32 49 66)
# The window menu's separator line, and the middle of Close below it.
MENU_WINDOW_SEPARATOR=114 MENU_WINDOW_CLOSE=127
MENU_SEPARATOR=156,156,156
MENU_BAR=219,219,219     # the bar where no title is lit
MENU_TITLE_LIT=97,164,244  # a title under the pointer

# popup_shown TITLE_X FILE: the screenshot shows the pop-up of the title at
# TITLE_X: the row just under the bar is its face there, lighter than a
# dialog's.
popup_shown() {
  local r g b
  IFS=, read -r r g b <<<"$(pixel "$1" 22 "$2")"
  ((r >= 246 && g >= 246 && b >= 246))
}

# item_lit X Y FILE: the pop-up's row at X, Y is highlighted, blue on its
# light face.
item_lit() {
  local r g b
  IFS=, read -r r g b <<<"$(pixel "$1" "$2" "$3")"
  ((b - r >= 60))
}

# A message box the layer draws in the game's window, centred in it: down
# a column of the window 60 px right of its middle (right of a short
# caption's text), the box's caption (a run of CAPTION rows) above the
# middle, then its light face. The window covers the screen unless said.
BOX_CAPTION=209,209,209
BOX_FACE=240,240,240

BOX_WINDOW=${BOX_WINDOW:-}  # WIDTHxHEIGHT of the window at 0,0, where it is not the screen's

# box_drawn FILE: the screenshot shows such a box.
box_drawn() {
  local width height
  read -r width height < <(identify -format '%w %h' "$1")
  if [[ -n "$BOX_WINDOW" ]]; then
    width=${BOX_WINDOW%x*} height=${BOX_WINDOW#*x}
  fi
  convert "$1" -crop "1x$((height / 2))+$((width / 2 + 60))+0" +repage -depth 8 txt:- |
    awk -v caption="($BOX_CAPTION)" -v face="($BOX_FACE)" '
      NR > 1 { colour = $2; gsub(/ /, "", colour) }
      NR > 1 && colour == caption { run++; if (run >= 15) seen = 1; next }
      NR > 1 && seen && colour == face { faced++ }
      NR > 1 { run = 0 }
      END { exit !(seen && faced >= 5) }'
}

shot_shows_box() {
  local shot
  shot=$(mktemp --suffix=.png)
  screenshot "$shot"
  local status=0
  box_drawn "$shot" || status=1
  rm -f "$shot"
  return $status
}

shot_shows_no_box() { ! shot_shows_box; }
