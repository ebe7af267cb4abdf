# Alt+Enter and F11 while the game plays, and the screen's choices kept
# between games, on a 1024x768 desktop that offers 640x480 too, under openbox:
#   scaled    the window carries the game's icon at its seven sizes;
#             Alt+Enter: a framed window with the 640x480 screen under the
#             menu bar, the desktop untouched, no menu lit; resized, then F11:
#             the whole monitor again; F11: the window at the size it had;
#             the game ends by its close box, and the next game starts in
#             that window, where the file says so; the command line wins
#   switched  --mode-switch: Alt+Enter gives the desktop its mode back in a
#             window, Alt+Enter takes 640x480 again, the end gives it back
#   badfile   a file that is not ours: said in one line, the game starts full
#             screen as by default, and the file is put right at its end
#   case      what the rows above say
cases=(scaled switched badfile)

if [[ -z "${E2E_CASE:-}" ]]; then
  failed=()
  for name in "${cases[@]}"; do
    echo "--- $name"
    E2E_CASE=$name XVFB_WM=openbox bash "$0" "$@" || failed+=("$name")
  done
  ((${#failed[@]} == 0)) || { echo "FAIL: ${failed[*]}" >&2; exit 1; }
  echo "all ${#cases[@]} cases: ok"
  exit 0
fi

source "$(dirname "$0")/lib.bash" "$1" "$2" 1024x768+640x480

workdir=$(mktemp -d)
trap 'stop_game; rm -rf "$workdir"' EXIT
choices=$XDG_CONFIG_HOME/quorvax/screen.conf

screen_size() { xrandr | sed -n 's/.*current \([0-9]*\) x \([0-9]*\),.*/\1x\2/p'; }
screen_is() { [[ "$(screen_size)" == "$1" ]]; }
geometry_is() { xdotool getwindowgeometry "$1" | grep -q "Geometry: $2\$"; }
framed() { xprop -id "$1" _NET_FRAME_EXTENTS | grep -q '= [1-9]\|, [1-9]'; }
full_screen() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }

# The game draws at its window's size: the grid's middle line down the
# middle of the client area, and the menu bar along its top with no title lit.
drawn_at() {
  import -window "$1" "$workdir/window.png"
  local blue bar
  blue=$(convert "$workdir/window.png" -crop 7x1+$(($2 / 2 - 3))+120 +repage -channel B -separate \
    -format '%[fx:int(255*maxima)]' info:)
  bar=$(pixel "$MENU_FILE" 9 "$workdir/window.png")
  ((blue > 100)) && [[ "$bar" == "$MENU_BAR" ]]
}

press() {
  xdotool key --clearmodifiers "$1"
}

case_scaled() {
  start_game
  local window
  window=$(find_window '^Quorvax$') || fail "no window titled Quorvax"
  poll 10 full_screen "$window" || fail "the game does not start full screen"
  local sizes
  sizes=$(xprop -len 100000000 -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
  [[ "$sizes" == "Icon (16 x 16) Icon (24 x 24) Icon (32 x 32) Icon (48 x 48) Icon (64 x 64) Icon (128 x 128) Icon (256 x 256) " ]] ||
    fail "the window's icon: ${sizes:-none}"
  press alt+Return
  poll 10 geometry_is "$window" 640x499 ||
    fail "Alt+Enter: the window is $(xdotool getwindowgeometry "$window" | grep Geometry)"
  framed "$window" || fail "Alt+Enter: the window has no frame"
  full_screen "$window" && fail "Alt+Enter: the window is still full screen"
  screen_is 1024x768 || fail "Alt+Enter: the screen is $(screen_size)"
  poll 10 drawn_at "$window" 640 || fail "Alt+Enter: the game does not draw in the window, or a menu is lit"
  grep -qx 'screen = window' "$choices" || fail "Alt+Enter: the file says $(cat "$choices")"
  echo "scaled: Alt+Enter gives a framed 640x480 client under the bar, no menu lit"

  xdotool windowsize "$window" 800 600
  poll 10 geometry_is "$window" 800x600 || fail "the manager did not resize the window"
  press F11
  poll 10 full_screen "$window" || fail "F11: the window is not full screen again"
  poll 10 geometry_is "$window" 1024x768 ||
    fail "F11: the window is $(xdotool getwindowgeometry "$window" | grep Geometry)"
  press F11
  poll 10 geometry_is "$window" 800x600 ||
    fail "F11 again: the window is $(xdotool getwindowgeometry "$window" | grep Geometry)"
  poll 10 drawn_at "$window" 800 || fail "F11 again: the game does not draw at 800 wide"
  echo "scaled: F11 to the whole monitor and back to the window at the size it had"

  wmctrl -i -c "$window"
  wait_for_exit 10
  [[ "$exit_code" == 0 ]] || fail "exit code $exit_code"
  grep -qx 'window-size = 800x600' "$choices" || fail "the file says $(cat "$choices")"

  KEEP_SCREEN_CHOICES=1 start_game
  window=$(find_window '^Quorvax$') || fail "the next game: no window titled Quorvax"
  poll 10 geometry_is "$window" 800x600 ||
    fail "the next game: the window is $(xdotool getwindowgeometry "$window" | grep Geometry)"
  framed "$window" || fail "the next game: the window has no frame"
  poll 10 drawn_at "$window" 800 || fail "the next game does not draw at 800 wide"
  kill -TERM "$game_pid"
  wait_for_exit 10
  echo "scaled: the next game starts in the window as it was left"

  # The command line wins over the file: its full screen with the real mode.
  KEEP_SCREEN_CHOICES=1 start_game --mode-switch
  poll 10 screen_is 640x480 || fail "--mode-switch over the file's window: $(screen_size)"
  kill -TERM "$game_pid"
  wait_for_exit 10
  poll 10 screen_is 1024x768 || fail "the desktop's mode is not back: $(screen_size)"
  echo "scaled: --mode-switch on the command line wins over the file"
}

case_switched() {
  start_game --mode-switch
  local window
  window=$(find_window '^Quorvax$') || fail "no window titled Quorvax"
  poll 10 screen_is 640x480 || fail "the screen is $(screen_size), not 640x480"
  for round in 1 2; do
    press alt+Return
    poll 10 screen_is 1024x768 || fail "Alt+Enter $round: the screen is $(screen_size)"
    poll 10 geometry_is "$window" 640x499 ||
      fail "Alt+Enter $round: the window is $(xdotool getwindowgeometry "$window" | grep Geometry)"
    framed "$window" || fail "Alt+Enter $round: the window has no frame"
    poll 10 drawn_at "$window" 640 || fail "Alt+Enter $round: the game does not draw in the window"
    press alt+Return
    poll 10 screen_is 640x480 || fail "Alt+Enter $round again: the screen is $(screen_size)"
    poll 10 geometry_is "$window" 640x480 ||
      fail "Alt+Enter $round again: the window is $(xdotool getwindowgeometry "$window" | grep Geometry)"
  done
  kill -TERM "$game_pid"
  wait_for_exit 10
  poll 10 screen_is 1024x768 || fail "the desktop's mode is not back: $(screen_size)"
  echo "switched: Alt+Enter gives the desktop its mode back in a window, and takes 640x480 again, twice"
}

case_badfile() {
  mkdir -p "$(dirname "$choices")"
  printf 'screen = window\nwindow-size = huge\n' >"$choices"
  KEEP_SCREEN_CHOICES=1
  (cd "$run_dir" && exec "$game" 2>"$workdir/errors") &
  game_pid=$!
  local window
  window=$(find_window '^Quorvax$') || fail "no window titled Quorvax"
  poll 10 full_screen "$window" || fail "the game does not start full screen"
  [[ "$(wc -l <"$workdir/errors")" == 1 ]] || fail "stderr: $(cat "$workdir/errors")"
  grep -q "screen.conf: line 2: \"huge\" is not a value of window-size" "$workdir/errors" ||
    fail "stderr: $(cat "$workdir/errors")"
  wmctrl -i -c "$window"
  wait_for_exit 10
  [[ "$exit_code" == 0 ]] || fail "exit code $exit_code"
  grep -qx 'screen = full' "$choices" || fail "the file says $(cat "$choices")"
  echo "badfile: said as: $(cat "$workdir/errors")"
}

"case_$E2E_CASE"
