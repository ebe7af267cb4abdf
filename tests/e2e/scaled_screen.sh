# The game's 640x480 full screen shown at the desktop's own mode, the
# display's mode never touched:
#   fullhd    a 1920x1080 desktop with no 640x480 mode: the game plays with no
#             box; the root window shows its picture pillarboxed, matching the
#             game's own frame, bars black; real clicks on the scaled menu bar
#             open a menu and toggle an item, open About and close it by OK;
#             a click on a bar opens nothing
#   integer   --integer-scale on 1920x1080: the picture twice its size in the
#             middle, black all round, its pixels whole
#   glblit, glinteger
#             the picture of fullhd and of integer again, the present thread
#             blitting with GL where it otherwise scales on the processor
#             (the tests' OpenGL is a software renderer)
#   noshm     the picture of fullhd on a server without MIT-SHM: scaled on
#             the processor and sent over the connection
#   openbox, fluxbox
#             a 1024x768 desktop that offers 640x480 too: the screen stays
#             1024x768, another window activated comes in front, and the game
#             goes on ticking behind it
#   ways-out  xrandr reads the same before, during and after a run ended by
#             File > Exit, SIGTERM, SIGKILL and the manager's close, and no
#             watcher process is started
#   window    --window: a framed window with a 640x480 client area under the
#             menu bar; resized by the manager, the game draws at the new size
#   nofbo     OpenGL without framebuffer objects: the real mode switch, said
#             in one line on stderr
#   oldgl     OpenGL 2.1 with framebuffer objects, on 1920x1080, the GL present
#             asked for: no thread of its own can blit, and the game's thread
#             shows the same picture
#   oldcpu    the same OpenGL, on the processor: the thread's present needs
#             none, and shows the same picture
#   identity  a 640x480 desktop: the screen shows the game's own frame, bit for bit
#   options   --help, and the options the game refuses
#   case      screen            manager  the server's options
cases=(
  "identity  640x480           -"
  "fullhd    1920x1080         -"
  "integer   1920x1080         -"
  "glblit    1920x1080         -"
  "glinteger 1920x1080         -"
  "noshm     1920x1080         -        -extension MIT-SHM"
  "openbox   1024x768+640x480  openbox"
  "fluxbox   1024x768+640x480  fluxbox"
  "ways-out  1024x768+640x480  openbox"
  "window    1024x768+640x480  openbox"
  "nofbo     1024x768+640x480  -"
  "oldgl     1920x1080         -"
  "oldcpu    1920x1080         -"
  "options   640x480           -"
)

if [[ -z "${E2E_CASE:-}" ]]; then
  source "$(dirname "$0")/parts.bash"
  keep_part cases || exit 1
  failed=()
  for row in "${cases[@]}"; do
    read -r name screen manager options <<<"$row"
    [[ "$manager" == - ]] && manager=
    echo "--- $name"
    E2E_CASE=$name E2E_SCREEN=$screen XVFB_WM=$manager XVFB_OPTIONS=$options bash "$0" "$@" ||
      failed+=("$name")
  done
  ((${#failed[@]} == 0)) || { echo "FAIL: ${failed[*]}" >&2; exit 1; }
  echo "all ${#cases[@]} cases: ok"
  exit 0
fi

source "$(dirname "$0")/lib.bash" "$1" "$2" "$E2E_SCREEN"
build=$(cd "$(dirname "$game")" && pwd)

workdir=$(mktemp -d)
other_pid=
trap 'stop_game; [[ -z "$other_pid" ]] || kill "$other_pid" 2>/dev/null; rm -rf "$workdir"' EXIT

screen_size() {
  xdpyinfo | awk '/dimensions:/ { print $2 }'
}

# The picture's place on the 1920x1080 screen: 1440x1080 in the middle, every
# 640x480 length times 2.25. at X Y: a point of the 640x480 picture there.
LEFT=240 SCALE=2.25
at() {
  awk -v x="$1" -v y="$2" -v l=$LEFT -v s=$SCALE 'BEGIN { printf "%d %d", l + x * s, y * s }'
}

shot() {
  screenshot "$workdir/now.png"
}

scaled_pixel() {
  local x y
  read -r x y <<<"$(at "$1" "$2")"
  pixel "$x" "$y" "$workdir/now.png"
}

popup_open_at() {
  shot
  local r g b
  IFS=, read -r r g b <<<"$(scaled_pixel "$1" 22)"
  ((r >= 246 && g >= 246 && b >= 246))
}

popup_closed_at() {
  ! popup_open_at "$1"
}

# click X Y: a real click at that point of the picture.
click() {
  local x y
  read -r x y <<<"$(at "$1" "$2")"
  xdotool mousemove "$x" "$y" click 1
}

# Far View's check mark at its row's right end, dark on the light face.
# The list ends at x 191 (its border), with the game's dark scene beyond it.
far_view_checked() {
  local x y right bottom
  read -r x y <<<"$(at 166 26)"
  read -r right bottom <<<"$(at 188 39)"
  local darkest
  darkest=$(convert "$workdir/now.png" -crop "$((right - x))x$((bottom - y))+$x+$y" +repage \
    -colorspace gray -format '%[fx:int(255*minima)]' info:)
  ((darkest < 80))
}

# open_menu TITLE_X: opens the pop-up by a click on its title.
open_menu() {
  click "$1" 9
  poll 10 popup_open_at "$1" || fail "the pop-up at x $1 did not open"
}

# choose TITLE_X ITEM_X: the pop-up's first item, by the mouse.
choose() {
  open_menu "$1"
  click "$2" "${MENU_ROWS[0]}"
  poll 10 popup_closed_at "$1" || fail "the pop-up at x $1 stayed open"
}

dialog_shown() {
  shot
  local point
  # Its face: left of the groups, between the groups' right edge (395) and
  # its own (410), and beside OK.
  for point in "5 300" "401 250" "330 435"; do
    [[ "$(scaled_pixel $point)" == 240,240,240 ]] || return 1
  done
}

dialog_gone() {
  shot
  [[ "$(scaled_pixel 330 435)" != 240,240,240 ]]
}

frame_complete() {
  [[ -f "$1" && "$(stat -c %s "$1")" -ge $((640 * 480 * 3)) ]]
}

# The root window with the game's frame on it, against that frame: the
# picture scaled back down to 640x480 with a linear filter matches the frame
# below the menu bar within a mean error of 1.5% (measured: 0.3%), and the
# bars left and right of it are black.
check_picture() {
  frame_on_screen "$workdir/frame.ppm" "$workdir/root.png"
  local bars
  bars=$(convert "$workdir/root.png" \( -clone 0 -crop 240x1080+0+0 \) \
    \( -clone 0 -crop 240x1080+1680+0 \) -delete 0 -append -format '%[fx:int(255*maxima)]' info:)
  [[ "$bars" == 0 ]] || fail "the bars are not black (brightest $bars)"
  convert "$workdir/root.png" -crop 1440x1080+240+0 +repage -filter Triangle -resize '640x480!' \
    -crop 640x461+0+19 +repage "$workdir/down.png"
  convert "$workdir/frame.ppm" -crop 640x461+0+19 +repage "$workdir/frame.png"
  local error
  error=$(compare -metric MAE "$workdir/down.png" "$workdir/frame.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true)
  awk -v e="$error" 'BEGIN { exit !(e < 0.015) }' ||
    fail "the scaled picture is off the game's frame by $error"
  echo "picture: bars black, mean error against the frame $error"
}

# frame_on_screen OUT.ppm ROOT.png [OPTION...]: the game's 60th frame as it
# reads it back, and the root window while that frame is on it; $tool_flags
# go to the frame tool.
tool_flags=
frame_on_screen() {
  local frame=$1 root=$2
  shift 2
  (cd "$run_dir" && exec "$build/quorvax_first_frame" $tool_flags --hold 3 "$frame" 60 -- "$@") &
  local tool=$!
  poll 10 frame_complete "$frame" || fail "no frame saved"
  sleep 0.5
  screenshot "$root"
  wait "$tool" || fail "the frame tool failed"
}

case_identity() {
  frame_on_screen "$workdir/frame.ppm" "$workdir/root.png"
  local differ
  differ=$(compare -metric AE "$workdir/frame.ppm" "$workdir/root.png" null: 2>&1 || true)
  [[ "$differ" == 0 ]] || fail "the screen differs from the game's frame in $differ pixels"
  echo "identity: the root window is the game's frame, bit for bit"
}

menu_bar_over_picture() {
  shot
  [[ "$(scaled_pixel 320 1)" == "$MENU_BAR" && "$(scaled_pixel 600 1)" == "$MENU_BAR" ]]
}

# Scaled twice with nearest texels, the picture shrunk back by averaging each
# 2x2 block is the frame itself (measured: no pixel off).
case_integer() {
  frame_on_screen "$workdir/frame.ppm" "$workdir/root.png" --integer-scale
  check_doubled_picture "$workdir/root.png" "$workdir/frame.ppm" integer
}

case_noshm() {
  ! xdpyinfo | grep -q MIT-SHM || fail "the server has MIT-SHM"
  check_picture
}

case_glblit() {
  tool_flags=--gl-present
  check_picture
}

case_glinteger() {
  tool_flags=--gl-present
  case_integer
}

case_oldgl() {
  export MESA_GL_VERSION_OVERRIDE=2.1
  tool_flags=--gl-present
  check_picture
}

case_oldcpu() {
  export MESA_GL_VERSION_OVERRIDE=2.1
  check_picture
}

case_fullhd() {
  local before during
  before=$(xrandr)
  check_picture
  start_game
  find_window '^Quorvax$' >/dev/null || fail "no window titled Quorvax"
  poll 10 menu_bar_over_picture || fail "no menu bar over the picture's top"
  [[ -z "$(visible_windows "DirectDraw Error")" ]] || fail "a DirectDraw Error box"
  during=$(xrandr)
  [[ "$during" == "$before" ]] || fail "xrandr changed while the game runs"

  # A click on the bar left of the picture, at the menu bar's height: nothing.
  xdotool mousemove 120 20 click 1
  sleep 0.3
  popup_closed_at "$MENU_FILE" || fail "a click on the black bar opened the File menu"

  open_menu "$MENU_VIEW"
  far_view_checked && fail "Far View is checked at the start"
  click 130 "${MENU_ROWS[0]}"
  poll 10 popup_closed_at "$MENU_VIEW" || fail "the View menu stayed open"
  open_menu "$MENU_VIEW"
  far_view_checked || fail "a click on Far View did not check it"
  xdotool key Escape
  poll 10 popup_closed_at "$MENU_VIEW" || fail "Escape left the View menu open"

  choose "$MENU_HELP" 175
  poll 10 dialog_shown || fail "no About dialog over the picture's top-left"
  click 201 435
  poll 10 dialog_gone || fail "OK did not close the About dialog"

  choose "$MENU_FILE" 30
  wait_for_exit 10
  [[ "$exit_code" == 0 ]] || fail "exit code $exit_code"
  [[ "$(xrandr)" == "$before" ]] || fail "xrandr changed after the game"
  echo "fullhd: played at 1920x1080 with no box, menus and About by the mouse: ok"
}

# Under a manager: the screen's size never changes; another window comes in
# front while the game goes on ticking.
case_manager() {
  [[ "$(screen_size)" == 1024x768 ]] || fail "the desktop is $(screen_size)"
  xmessage -title other -geometry 300x100+100+100 "another program" &
  other_pid=$!
  local other
  other=$(find_window '^other$') || fail "no other window"
  sleep 0.3
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$other")"
  # Its inside: the manager may place the frame a few pixels off.
  local area=$((WIDTH - 40))x$((HEIGHT - 40))+$((X + 20))+$((Y + 20))
  screenshot "$workdir/alone.png"
  convert "$workdir/alone.png" -crop "$area" +repage "$workdir/alone_area.png"
  (cd "$run_dir" && exec "$build/quorvax_ticks" 4 >"$workdir/ticks.txt") &
  game_pid=$!
  local window
  window=$(find_window '^Quorvax$') || fail "no window titled Quorvax"
  sleep 1
  [[ "$(screen_size)" == 1024x768 ]] || fail "the screen is $(screen_size) with the game"
  xdotool windowactivate "$other"
  sleep 0.5
  [[ "$(xdotool getactivewindow)" == "$other" ]] || fail "the other window is not active"
  [[ "$(screen_size)" == 1024x768 ]] || fail "the screen is $(screen_size) with the other window"
  # The other window shows whole, as it did alone, over the game's window,
  # which stays on the screen.
  screenshot "$workdir/front.png"
  convert "$workdir/front.png" -crop "$area" +repage "$workdir/front_area.png"
  local differ
  differ=$(compare -metric AE "$workdir/alone_area.png" "$workdir/front_area.png" null: 2>&1 || true)
  [[ "$differ" == 0 ]] || fail "the other window is not in front: $differ pixels differ"
  [[ "$(xwininfo -id "$window" | awk '/Map State/ { print $3 }')" == IsViewable ]] ||
    fail "the game's window went off the screen"
  wait_for_exit 15
  [[ "$exit_code" == 0 ]] || fail "exit code $exit_code"
  local ticks
  ticks=$(sed -n 's/^ticks per second: .* (\([0-9]*\) over.*/\1/p' "$workdir/ticks.txt")
  ((ticks > 0)) || fail "the game did not tick: $(cat "$workdir/ticks.txt")"
  [[ "$(screen_size)" == 1024x768 ]] || fail "the screen is $(screen_size) after the game"
  echo "$E2E_CASE: 1024x768 throughout, the other window in front, $ticks ticks: ok"
}

case_openbox() { case_manager; }
case_fluxbox() { case_manager; }

case_ways-out() {
  local before during after way window
  before=$(xrandr)
  for way in exit term kill close; do
    start_game
    window=$(find_window '^Quorvax$') || fail "$way: no window titled Quorvax"
    sleep 1
    during=$(xrandr)
    [[ -z "$(pgrep -P "$game_pid" || true)" ]] || fail "$way: the game started a process"
    case $way in
    exit)
      LEFT=0 SCALE=1.6 choose "$MENU_FILE" 30
      ;;
    term) kill -TERM "$game_pid" ;;
    kill) kill -KILL "$game_pid" ;;
    close) wmctrl -i -c "$window" ;;
    esac
    wait_for_exit 10
    after=$(xrandr)
    [[ "$during" == "$before" ]] || fail "$way: xrandr changed while the game ran"
    [[ "$after" == "$before" ]] || fail "$way: xrandr changed after the game"
    echo "ways-out $way: exit code $exit_code, xrandr the same before, during and after"
  done
}

# 1024x768: the picture of 640x480 at 1.6 times, from the left edge.
case_window() {
  start_game --window
  local window
  window=$(find_window '^Quorvax$') || fail "no window titled Quorvax"
  poll 10 bash -c "xdotool getwindowgeometry '$window' | grep -q 'Geometry: 640x499'" ||
    fail "the window is $(xdotool getwindowgeometry "$window" | grep Geometry)"
  xprop -id "$window" _NET_FRAME_EXTENTS | grep -q '= [1-9]\|, [1-9]' ||
    fail "the window has no frame: $(xprop -id "$window" _NET_FRAME_EXTENTS)"
  [[ "$(screen_size)" == 1024x768 ]] || fail "the screen is $(screen_size)"
  xdotool windowsize "$window" 1000 700
  poll 10 bash -c "xdotool getwindowgeometry '$window' | grep -q 'Geometry: 1000x700'" ||
    fail "the manager did not resize the window"
  # The grid's middle line runs down the middle of the client area: at 500
  # once the game draws at 1000 wide, at 320 while it drew at 640.
  centre_line_at() {
    import -window "$window" "$workdir/window.png"
    local blue
    blue=$(convert "$workdir/window.png" -crop 7x1+$(($1 - 3))+120 +repage -channel B -separate \
      -format '%[fx:int(255*maxima)]' info:)
    ((blue > 100))
  }
  poll 10 centre_line_at 500 || fail "the game does not draw at the window's new size"
  centre_line_at 320 && fail "the game still draws at 640 wide"
  kill -TERM "$game_pid"
  wait_for_exit 10
  echo "window: framed 640x480 client, resized to 1000x700 and drawn at it: ok"
}

case_nofbo() {
  (cd "$run_dir" && MESA_GL_VERSION_OVERRIDE=2.1 \
    MESA_EXTENSION_OVERRIDE="-GL_ARB_framebuffer_object -GL_EXT_framebuffer_object" \
    exec "$game" 2>"$workdir/errors.txt") &
  game_pid=$!
  poll 10 bash -c '[[ "$(xdpyinfo | awk "/dimensions:/ { print \$2 }")" == 640x480 ]]' ||
    fail "no mode switch: the screen is $(screen_size)"
  sleep 0.5  # in play, not in the middle of its start
  kill -TERM "$game_pid"
  wait_for_exit 10
  poll 5 bash -c '[[ "$(xdpyinfo | awk "/dimensions:/ { print \$2 }")" == 1024x768 ]]' ||
    fail "the desktop's mode is not back: $(screen_size)"
  [[ "$(wc -l <"$workdir/errors.txt")" == 1 ]] || fail "stderr: $(cat "$workdir/errors.txt")"
  grep -q "no framebuffer objects" "$workdir/errors.txt" || fail "stderr: $(cat "$workdir/errors.txt")"
  echo "nofbo: the mode switch instead, said as: $(cat "$workdir/errors.txt")"
}

case_options() {
  #   options                    exit  stream  says
  local rows=(
    "--help                      0     out     --integer-scale"
    "--fullscreen                2     err     unknown option \"--fullscreen\""
    "--display                   2     err     --display needs a monitor's number"
    "--display_x                 2     err     needs a monitor's number from 0 to 63, not \"x\""
    "--window_--mode-switch      2     err     cannot switch the monitor's mode"
  )
  local row options code stream says out err
  for row in "${rows[@]}"; do
    read -r options code stream says <<<"$row"
    read -r -a words <<<"${options//_/ }"
    exit_code=0
    (cd "$run_dir" && exec "$game" "${words[@]}" >"$workdir/out" 2>"$workdir/err") || exit_code=$?
    [[ "$exit_code" == "$code" ]] || fail "${words[*]}: exit code $exit_code"
    if [[ "$stream" == err ]]; then
      [[ "$(wc -l <"$workdir/err")" == 1 && ! -s "$workdir/out" ]] ||
        fail "${words[*]}: not one line on stderr: $(cat "$workdir/out" "$workdir/err")"
    fi
    grep -qF -- "$says" "$workdir/$stream" || fail "${words[*]}: $(cat "$workdir/$stream")"
    echo "options ${words[*]}: exit code $exit_code"
  done
}

"case_$E2E_CASE"
