# The game at home on a Wayland compositor, headless, with no XWayland.
# The picture goes to an EGL surface of its own, which the game takes on a
# GPU's renderer; on the software renderer here it reads the picture back
# into shared memory instead, unless asked (the frame tool's --gl-present),
# and the cases ask, but shm:
#   fullhd, fullhd2, uhd2, uhd15
#             1920x1080 at scale 1 and 2, 3840x2160 at scale 2 and 1.5 (which
#             sway offers with no fractional scale protocol): the game's
#             picture fills the largest 4:3 rectangle, matching the game's own
#             frame within the X11 test's bound (e2e_scaled_screen), the bars
#             black, nothing said on stderr, the picture from its EGL surface
#   shm       as fullhd2, the game left to choose: the software renderer's
#             picture read back into shared memory, and why
#   integer   --integer-scale at 1920x1080, scale 2: the picture exactly
#             twice its size in the middle (the game makes the multiple, not
#             the compositor's filter), black all round
#   sharp     the menu bar's letters at scale 2 as sharp as on X11 at the same
#             1920x1080: the steepest and the mean step between neighbouring
#             pixels across the titles, beside X11's
#   keys      Alt+H, A opens About, whose GL strings are EGL's context's;
#             Return presses its OK (Escape is Cancel, which the game's About
#             leaves open); Left turns the player
#   mouse     menus and About by the pointer at 1920x1080, scale 2: a click
#             on a title opens its list, a click on an item runs it, a click
#             on About's OK closes it (the pointer taken through the output's
#             scale and the picture's to the layer's own pixels)
#   windowmouse
#             --window at scale 2, floating away from the output's corner: a
#             click on View opens it and one on Far View runs it (the pointer
#             in the window's own units, the compositor scaling them)
#   focus     another program's window takes the focus, on another workspace
#             and beside the game: an open menu closes as the activation
#             leaves, the game plays on meanwhile, keys go to the other; an
#             Alt pressed in the game and released in the other (Alt+Tab)
#             opens no menu; swaymsg focus or a click on the game brings it
#             back, and keys and clicks reach it again
#   modeswitch
#             --mode-switch says in one line that Wayland cannot, and plays
#             scaled
#   window, window2
#             --window at scale 1 and 2: the game draws at its window's size
#             (sway tiles it over the output); resized to 800x600 of sway's
#             units, at that size
#   killed    the compositor killed under the game: one line, exit code 1,
#             no process left
#   both      DISPLAY and WAYLAND_DISPLAY both set: the game is on the
#             compositor; with --x11, on the X display
#   forced    --wayland with no compositor: one line, exit code 1
#   x11forced --x11 on the compositor with no X display: one line, exit code 1
#   weston    weston's headless back end has no seat, on which SDL's Wayland
#             driver of Debian 12 crashes: with --wayland, one line says so
#             and the game ends with exit code 1; by default, it is said and
#             the game goes on to X11 (here, none: a second line)
#   mutter    the game plays on mutter's headless back end (no capture there),
#             and its picture from its EGL surface where asked
#   kwin1, kwin2, kwin15
#             on KWin, the one compositor here that offers a fractional
#             scale (wp_fractional_scale_v1): 1920x1080 at scale 1 and 2,
#             3840x2160 at 1.5 (KDE Plasma's 150 %), the picture and the bars
#             as in fullhd
#   sharp15   the menu bar's letters at 1.5 as sharp as on X11 at the same
#             3840x2160, measured as in sharp
#   window15, switched15
#             --window at 1.5, and F11 from the full screen there: the
#             window's picture and bar fill its pixels, not cut off, the
#             bar's letters drawn at the output's pixels, not stretched
#   sharp125, window125
#             sharp15 and window15 at 1.25 (whose units make whole pixels
#             four at a time, not two)
#   pointer15, windowpointer15
#             at 1.5, full screen and in a window, the pointer put on Help's
#             title (the seat's move in the output's pixels, which KWin's
#             fake input takes over 1.5) and clicked opens Help's pop-up
#             under it, not another title's
# Each case runs on a compositor of its own; one that cannot start (sway,
# weston, mutter, kwin not installed, or unable to run here) skips the case,
# and the test skips (77) where every case did.
#   case        compositor  screen
cases=(
  "fullhd      sway    1920x1080"
  "fullhd2     sway    1920x1080@2"
  "uhd2        sway    3840x2160@2"
  "uhd15       sway    3840x2160@1.5"
  "shm         sway    1920x1080@2"
  "integer     sway    1920x1080@2"
  "sharp       sway    1920x1080@2"
  "keys        sway    1920x1080@2"
  "mouse       sway    1920x1080@2"
  "windowmouse sway    1920x1080@2"
  "focus       sway    1920x1080@2"
  "modeswitch  sway    1920x1080"
  "window      sway    1920x1080"
  "window2     sway    1920x1080@2"
  "killed      sway    1920x1080"
  "both        sway    1920x1080"
  "forced      none    -"
  "x11forced   sway    1920x1080"
  "weston      weston  1920x1080"
  "mutter      mutter  1920x1080"
  "kwin1       kwin    1920x1080"
  "kwin2       kwin    1920x1080@2"
  "kwin15      kwin    3840x2160@1.5"
  "sharp15     kwin    3840x2160@1.5"
  "pointer15   kwin    3840x2160@1.5"
  "windowpointer15 kwin 3840x2160@1.5"
  "window15    kwin    3840x2160@1.5"
  "sharp125    kwin    1920x1080@1.25"
  "window125   kwin    1920x1080@1.25"
  "switched15  kwin    3840x2160@1.5"
)
SKIP=77
tools=$(cd "$(dirname "$0")/../../tools/scripts" && pwd)

if [[ -z "${E2E_CASE:-}" ]]; then
  source "$(dirname "$0")/parts.bash"
  keep_part cases || exit 1
  failed=() ran=0
  for row in "${cases[@]}"; do
    read -r name compositor screen <<<"$row"
    echo "--- $name"
    status=0
    if [[ "$compositor" == none ]]; then
      E2E_CASE=$name bash "$0" "$@" || status=$?
    else
      E2E_CASE=$name E2E_SCREEN=$screen "$tools/with-$compositor.sh" "$screen" bash "$0" "$@" ||
        status=$?
    fi
    case $status in
    0) ran=$((ran + 1)) ;;
    "$SKIP") echo "$name: skipped" ;;
    *) failed+=("$name") ;;
    esac
  done
  ((${#failed[@]} == 0)) || { echo "FAIL: ${failed[*]}" >&2; exit 1; }
  ((ran > 0)) || { echo "no Wayland compositor could start: skipped"; exit $SKIP; }
  echo "$ran of ${#cases[@]} cases ran: ok"
  exit 0
fi

# lib.bash's helpers, without its X display: the compositor is the display.
E2E_DISPLAY=wayland source "$(dirname "$0")/lib.bash" "$1" "$2" "${E2E_SCREEN:-}"
build=$(cd "$(dirname "$game")" && pwd)
unset DISPLAY  # no XWayland: the game plays on the compositor itself

workdir=$(mktemp -d)
helpers=()  # the processes a case starts beside the game: its seat, another program
trap 'stop_game; ((${#helpers[@]} == 0)) || kill "${helpers[@]}" 2>/dev/null; rm -rf "$workdir"' EXIT

# The output's pixels and the picture's place on them: the largest 4:3
# rectangle in the middle.
screen_size=${E2E_SCREEN:-0x0}
size=${screen_size%@*}
WIDTH=${size%x*} HEIGHT=${size#*x}
PICTURE_W=$((HEIGHT * 4 / 3)) PICTURE_H=$HEIGHT
LEFT=$(((WIDTH - PICTURE_W) / 2))

# capture FILE: the whole output, at its own pixels.
capture() {
  if [[ -n "${WESTON_PID:-}" ]]; then
    (cd "$workdir" && rm -f wayland-screenshot-*.png && weston-screenshooter >/dev/null 2>&1 &&
      mv wayland-screenshot-*.png "$1")
  elif [[ -n "${KWIN_CAPTURE:-}" ]]; then
    $KWIN_CAPTURE "$1"
  else
    grim "$1"
  fi
}

# The frame tool's own options: the picture through its EGL surface, which
# the software renderer takes only where asked.
tool_options=(--gl-present)

# frame_and_capture [OPTION...]: the game's 60th frame as it reads it back, and
# the output while that frame is on it; the way the picture went in
# $workdir/way.
frame_and_capture() {
  (cd "$run_dir" && exec "$build/quorvax_first_frame" "${tool_options[@]}" --hold 3 \
    "$workdir/frame.ppm" 60 -- "$@" >"$workdir/way" 2>"$workdir/errors") &
  local tool=$!
  poll 20 frame_complete "$workdir/frame.ppm" || fail "no frame saved: $(cat "$workdir/errors")"
  sleep 0.7
  capture "$workdir/shown.png"
  wait "$tool" || fail "the frame tool failed: $(cat "$workdir/errors")"
}

# play_through_egl [OPTION...]: the game, as start_game starts it, its
# picture through its EGL surface (the frame tool, saving no frame); the way
# it went in $workdir/way.
play_through_egl() {
  [[ -n "${KEEP_SCREEN_CHOICES:-}" ]] || forget_screen_choices
  (cd "$run_dir" && exec "$build/quorvax_first_frame" --gl-present "$workdir/unsaved.ppm" \
    1000000000 -- "$@" >"$workdir/way") &
  game_pid=$!
}

# expect_way WAY LABEL: the pictures went that way ("wayland-egl",
# "wayland-shm: why").
expect_way() {
  local said
  said=$(cat "$workdir/way")
  [[ "$said" == "present way: $1"* && "$(wc -l <"$workdir/way")" == 1 ]] ||
    fail "$2: the pictures went \"$said\", not $1"
}

frame_complete() {
  [[ -f "$1" && "$(stat -c %s "$1")" -ge $((640 * 480 * 3)) ]]
}

# brightest FILE GEOMETRY: the brightest channel of that part, 0-255.
brightest() {
  convert "$1" -crop "$2" +repage -format '%[fx:int(255*maxima)]' info:
}

# The bars black, and the picture in its rectangle, scaled back down to
# 640x480 with a linear filter, the game's frame below the menu bar within a
# mean error of 1.5%, as on X11.
check_picture() {
  local shown=$1 name=$2
  [[ "$(identify -format '%wx%h' "$shown")" == "${WIDTH}x$HEIGHT" ]] ||
    fail "$name: the capture is $(identify -format '%wx%h' "$shown"), not the output's ${WIDTH}x$HEIGHT"
  local left right
  left=$(brightest "$shown" "${LEFT}x$HEIGHT+0+0")
  right=$(brightest "$shown" "${LEFT}x$HEIGHT+$((LEFT + PICTURE_W))+0")
  [[ "$left" == 0 && "$right" == 0 ]] || fail "$name: the bars are not black ($left, $right)"
  convert "$shown" -crop "${PICTURE_W}x$PICTURE_H+$LEFT+0" +repage -filter Triangle \
    -resize '640x480!' -crop 640x461+0+19 +repage "$workdir/down.png"
  convert "$workdir/frame.ppm" -crop 640x461+0+19 +repage "$workdir/frame.png"
  local error
  error=$(compare -metric MAE "$workdir/down.png" "$workdir/frame.png" null: 2>&1 |
    sed 's/.*(\(.*\))/\1/' || true)
  awk -v e="$error" 'BEGIN { exit !(e < 0.015) }' ||
    fail "$name: the picture is off the game's frame by $error"
  echo "$name: bars black, the picture in ${PICTURE_W}x$PICTURE_H+$LEFT+0, mean error $error"
}

# steps FILE [LEFT]: across the titles File .. Help of the bar (400
# pixels from 20 into the picture, its rows 8 to 34 at 1920x1080, as many
# more as the output is higher), the steepest step and the mean step
# between horizontal neighbours, 0-1000. The picture's left edge is LEFT's.
steps() {
  local left=${2:-$LEFT}
  convert "$1" -crop "$((400 * HEIGHT / 1080))x$((26 * HEIGHT / 1080))+$((left + 20 * HEIGHT / 1080))+$((8 * HEIGHT / 1080))" \
    +repage -colorspace gray \( +clone -roll +1+0 \) -compose difference -composite \
    -format '%[fx:int(1000*maxima)] %[fx:int(1000*mean)]' info:
}

case_picture() {
  frame_and_capture
  [[ ! -s "$workdir/errors" ]] || fail "$E2E_CASE: stderr says: $(cat "$workdir/errors")"
  expect_way wayland-egl "$E2E_CASE"
  check_picture "$workdir/shown.png" "$E2E_CASE"
}

case_shm() {
  tool_options=()
  frame_and_capture
  [[ ! -s "$workdir/errors" ]] || fail "shm: stderr says: $(cat "$workdir/errors")"
  expect_way "wayland-shm: OpenGL is a software renderer" shm
  check_picture "$workdir/shown.png" shm
}

# Shrunk back by averaging each 2x2 block, the doubled picture is the frame
# itself, as on X11 (e2e_scaled_screen's integer case).
case_integer() {
  frame_and_capture --integer-scale
  check_doubled_picture "$workdir/shown.png" "$workdir/frame.ppm" integer
}

# sharp_beside_x11 LABEL MAX MEAN: the steps across the titles (MAX, MEAN)
# no softer than on an X display of the output's pixels, where the game
# draws the bar at those pixels itself.
sharp_beside_x11() {
  local label=$1 wayland_max=$2 wayland_mean=$3 x11_shot=$workdir/x11.png
  # Taken once the bar shows its titles the same in two captures running.
  export -f steps
  export HEIGHT
  "$tools/with-xvfb.sh" "${WIDTH}x$HEIGHT" bash -c '
    (cd "$1" && exec "$2") & game=$!
    last=
    for _ in $(seq 60); do
      sleep 0.25; import -window root "$3"
      now=$(steps "$3" "$4")
      [[ "${now% *}" -gt 300 && "$now" == "$last" ]] && break
      last=$now
    done
    kill -9 $game' _ "$run_dir" "$game" "$x11_shot" "$LEFT" 2>/dev/null
  read -r x11_max x11_mean <<<"$(steps "$x11_shot")"
  echo "$label: steps across the titles max $wayland_max mean $wayland_mean;" \
    "X11 at ${WIDTH}x$HEIGHT max $x11_max mean $x11_mean (of 1000)"
  ((x11_max > 300)) || fail "$label: no titles found on X11's bar"
  ((wayland_max * 10 >= x11_max * 9 && wayland_mean * 10 >= x11_mean * 9)) ||
    fail "$label: the bar's letters are softer than on X11"
}

case_sharp() {
  frame_and_capture
  sharp_beside_x11 "$E2E_CASE" $(steps "$workdir/shown.png")
}

# about_shown FILE: the About dialog's face beside its OK button, and its
# frame light where the picture is dark.
about_shown() {
  [[ "$(pixel $((LEFT + 200)) 970 "$1")" == 240,240,240 ]]
}

about_appears() {
  capture "$workdir/about.png"
  about_shown "$workdir/about.png"
}

about_gone() {
  capture "$workdir/closed.png"
  ! about_shown "$workdir/closed.png"
}

case_keys() {
  play_through_egl 2>"$workdir/errors"
  sleep 3
  capture "$workdir/before.png"
  ! about_shown "$workdir/before.png" || fail "keys: About shows before it was asked"
  # One keyboard for the whole sequence, its steps far enough apart for the
  # captures between them: each wtype is a keyboard of its own, and the
  # compositor moves the focus away and back as one comes and goes, which
  # closes a menu, as Windows closes one when the activation leaves.
  # The pause first: the game takes the new keyboard with no key held (on
  # one held as it comes, SDL 2.26 looks the key up in a keymap it has not
  # read yet, and crashes).
  wtype -s 500 -P Alt_L -k h -p Alt_L -s 400 -k a -s 4000 -k Return -s 2000 -P Left -s 1500 -p Left &
  local keys=$!
  poll 4 about_appears || fail "keys: Alt+H, A opened no About"
  poll 6 about_gone || fail "keys: Return did not close About"
  wait "$keys"
  sleep 0.5
  capture "$workdir/turned.png"
  local moved
  moved=$(compare -metric AE "$workdir/closed.png" "$workdir/turned.png" null: 2>&1 || true)
  ((moved > 1000)) || fail "keys: Left held, the picture changed in $moved pixels only"
  [[ ! -s "$workdir/errors" ]] || fail "keys: stderr says: $(cat "$workdir/errors")"
  expect_way wayland-egl keys
  echo "keys: About by Alt+H, A and closed by Return (OK); Left turns the player ($moved pixels)"
}

# The seat's pointer and keyboard (quorvax_wayland_seat): the headless
# compositor has neither. One of each for the whole case, there before the
# game starts, as a player's are: a client's keyboard focus comes and goes
# with the seat's keyboard (each wtype is a keyboard of its own).
seat_start() {
  mkfifo "$workdir/seat"
  "$build/quorvax_wayland_seat" <"$workdir/seat" >"$workdir/seat.out" 2>"$workdir/seat.errors" &
  helpers+=($!)
  exec {seat_fd}>"$workdir/seat"
  seat_steps=0
  seat "pause 0"
}

# seat STEP...: the steps of quorvax_wayland_seat, each taken by the
# compositor before the next, and all before this returns.
seat() {
  local step
  for step in "$@"; do
    echo "$step" >&"$seat_fd"
    seat_steps=$((seat_steps + 1))
  done
  poll 10 seat_done || fail "$E2E_CASE: the seat did not take \"$*\": $(cat "$workdir/seat.errors")"
}

seat_done() {
  (($(grep -c '^done ' "$workdir/seat.out" || true) >= seat_steps))
}

# at X Y: the pointer's move to the point X, Y of the game's 640x480 screen,
# shown in the picture's rectangle of the output.
at() {
  echo "move $((LEFT + $1 * PICTURE_H / 480)) $(($2 * PICTURE_H / 480))"
}

# start_commands [OPTION...]: the game as quorvax_commands runs it, which
# reports the commands and keys its window receives (in $workdir/report).
start_commands() {
  forget_screen_choices
  (cd "$run_dir" && exec "$build/quorvax_commands" "$@") >"$workdir/report" 2>"$workdir/errors" &
  game_pid=$!
  poll 20 reported ready || fail "$E2E_CASE: the game did not start: $(cat "$workdir/errors")"
}

# reported LINE: the report has that line.
reported() {
  grep -qx "$1" "$workdir/report"
}

# times_reported LINE: how many times.
times_reported() {
  grep -cx "$1" "$workdir/report" || true
}

# reported_times LINE N: at least N times.
reported_times() {
  (($(times_reported "$1") >= $2))
}

# in_game GEOMETRY CHECK ARG...: CHECK on a capture of the game's picture,
# cut from the output at GEOMETRY (WIDTHxHEIGHT+X+Y) and sampled to the
# game's own pixels, 640 wide: CHECK ARG... FILE.
in_game() {
  local geometry=$1
  shift
  capture "$workdir/output.png"
  convert "$workdir/output.png" -crop "$geometry" +repage -sample 640x "$workdir/game.png"
  "$@" "$workdir/game.png"
}
not() { ! "$@"; }

# commands_reported: the report's commands, in order, by commas.
commands_reported() {
  sed -n 's/^command //p' "$workdir/report" | paste -sd, -
}

# The pointer stays where it clicked, and the compositor draws its arrow
# into the captures, from its tip to the right and down: a title's list is
# looked at this far left of the title's middle (MENU_...), clear of it.
POPUP_FACE=12

# bar_across FILE: the menu bar's face at both ends of the top row. The
# pointer's clicks are taken on the layout last drawn: a case clicks once
# the game shows its bar at the window's size, as a player sees it first.
bar_across() {
  [[ "$(pixel 2 3 "$1")" == "$MENU_BAR" && "$(pixel 637 3 "$1")" == "$MENU_BAR" ]]
}

case_mouse() {
  seat_start
  start_commands
  local picture=${PICTURE_W}x$PICTURE_H+$LEFT+0
  poll 10 in_game "$picture" bar_across || fail "mouse: no menu bar across the picture"
  seat "$(at "$MENU_VIEW" 9)" click
  poll 10 in_game "$picture" popup_shown $((MENU_VIEW - POPUP_FACE)) ||
    fail "mouse: a click on View opened no list"
  seat "$(at 130 "${MENU_ROWS[0]}")" click
  poll 10 reported "command 40009" || fail "mouse: a click on Far View ran nothing"
  poll 10 in_game "$picture" not popup_shown $((MENU_VIEW - POPUP_FACE)) ||
    fail "mouse: View stayed open after its item"
  seat "$(at "$MENU_HELP" 9)" click
  poll 10 in_game "$picture" popup_shown $((MENU_HELP - POPUP_FACE)) ||
    fail "mouse: a click on Help opened no list"
  seat "$(at 180 "${MENU_ROWS[0]}")" click
  poll 10 reported "command 40002" && poll 10 about_appears ||
    fail "mouse: a click on About... opened no About"
  seat "$(at 204 437)" click  # About's OK
  poll 10 reported "about gone" && poll 10 about_gone || fail "mouse: a click on OK left About open"
  [[ "$(commands_reported)" == 40009,40002 ]] || fail "mouse: commands $(commands_reported)"
  kill -0 "$game_pid" || fail "mouse: the game ended: $(cat "$workdir/errors")"
  [[ ! -s "$workdir/errors" ]] || fail "mouse: stderr says: $(cat "$workdir/errors")"
  echo "mouse: View and Far View, Help, About... and its OK by clicks at scale 2: commands $(commands_reported)"
}

# The floating window's place, in the compositor's units, and its size in
# the window's own; at scale 2 the output shows it at twice that.
FLOAT_X=100 FLOAT_Y=20 FLOAT_W=640 FLOAT_H=499

# in_window X Y: the pointer's move to the point X, Y of the floating window.
in_window() {
  echo "move $(((FLOAT_X + $1) * 2)) $(((FLOAT_Y + $2) * 2))"
}

window_floats() {
  capture "$workdir/output.png"
  [[ "$(pixel $((FLOAT_X * 2 + 10)) $((FLOAT_Y * 2 + 6)) "$workdir/output.png")" == "$MENU_BAR" &&
    "$(pixel $((FLOAT_X * 2 - 10)) $((FLOAT_Y * 2 + 6)) "$workdir/output.png")" != "$MENU_BAR" ]]
}

case_windowmouse() {
  seat_start
  start_commands --window
  swaymsg -q "[pid=$game_pid] floating enable, resize set $FLOAT_W $FLOAT_H, move position $FLOAT_X $FLOAT_Y"
  poll 10 window_floats || fail "windowmouse: the window did not float at $FLOAT_X,$FLOAT_Y"
  local window=$((FLOAT_W * 2))x$((FLOAT_H * 2))+$((FLOAT_X * 2))+$((FLOAT_Y * 2))
  seat "$(in_window "$MENU_VIEW" 9)" click
  poll 10 in_game "$window" popup_shown $((MENU_VIEW - POPUP_FACE)) ||
    fail "windowmouse: a click on View opened no list"
  seat "$(in_window 130 "${MENU_ROWS[0]}")" click
  poll 10 reported "command 40009" || fail "windowmouse: a click on Far View ran nothing"
  poll 10 in_game "$window" not popup_shown $((MENU_VIEW - POPUP_FACE)) ||
    fail "windowmouse: View stayed open after its item"
  [[ "$(commands_reported)" == 40009 ]] || fail "windowmouse: commands $(commands_reported)"
  [[ ! -s "$workdir/errors" ]] || fail "windowmouse: stderr says: $(cat "$workdir/errors")"
  echo "windowmouse: View and Far View by clicks in a window at $FLOAT_X,$FLOAT_Y, scale 2"
}

# focused PID: sway's focus is on the window of that process.
focused() {
  swaymsg -q "[pid=$1 con_id=__focused__] nop" 2>/dev/null
}

last_tick() {
  sed -n 's/^ticks //p' "$workdir/report" | tail -n1
}

# no_title_lit FILE: no title of the bar is lit: the bar is not the keys'.
no_title_lit() {
  local title
  for title in "$MENU_FILE" "$MENU_EFFECTS" "$MENU_VIEW" "$MENU_HELP"; do
    [[ "$(pixel $((title - POPUP_FACE)) 3 "$1")" == "$MENU_BAR" ]] || return 1
  done
}

# away_and_back HOW: the focus to the other program's window, then back to
# the game as HOW says (a swaymsg focus, or a click at the point HOW names);
# a key Up pressed while away goes to the other, one pressed back reaches
# the game's window.
ups=0
away_and_back() {
  swaymsg -q "[pid=$other] focus"
  poll 10 focused "$other" || fail "focus: the other window did not get the focus"
  seat "key Up"
  if [[ "$1" == focus ]]; then
    swaymsg -q "[pid=$game_pid] focus"
  else
    seat "$1" click
  fi
  poll 10 focused "$game_pid" || fail "focus: $1 did not bring the game back"
  seat "key Up"
  ups=$((ups + 1))
  poll 10 reported_times "key down 38" "$ups" ||
    fail "focus: back by $1, Up did not reach the game"
}

case_focus() {
  command -v weston-flower >/dev/null || { echo "focus: weston-flower is not installed"; exit $SKIP; }
  seat_start
  start_commands
  local picture=${PICTURE_W}x$PICTURE_H+$LEFT+0
  poll 10 in_game "$picture" bar_across || fail "focus: no menu bar across the picture"
  seat "$(at "$MENU_EFFECTS" 9)" click
  poll 10 in_game "$picture" popup_shown $((MENU_EFFECTS - POPUP_FACE)) ||
    fail "focus: a click on Effects opened no list"
  # The other program on a workspace of its own, as a player goes to another.
  swaymsg -q workspace 2
  weston-flower >/dev/null 2>&1 &
  other=$!
  helpers+=("$other")
  poll 10 focused "$other" || fail "focus: the other window did not get the focus"
  local away_tick
  away_tick=$(last_tick)
  seat "key Up"
  swaymsg -q "[pid=$game_pid] focus"
  poll 10 focused "$game_pid" || fail "focus: swaymsg focus did not bring the game back"
  poll 10 in_game "$picture" not popup_shown $((MENU_EFFECTS - POPUP_FACE)) ||
    fail "focus: Effects stayed open as the activation left"
  ((${away_tick:-0} < $(last_tick))) || fail "focus: the game stood still while away"
  seat "key Up"
  ups=1
  poll 10 reported_times "key down 38" 1 || fail "focus: back, Up did not reach the game"
  # Alt pressed in the game, released in the other: once the game has seen
  # the Alt, and once as fast as the focus moves.
  local seen
  for seen in yes no; do
    seat "keydown Alt_L"
    [[ "$seen" == no ]] || poll 10 reported_times "key sysdown 18" 1 ||
      fail "focus: the Alt did not reach the game"
    swaymsg -q "[pid=$other] focus"
    poll 10 focused "$other" || fail "focus: the other window did not get the focus"
    seat "keyup Alt_L"
    away_and_back focus
    in_game "$picture" no_title_lit || fail "focus: an Alt released in the other window opened the menu"
  done
  # Beside the game on its workspace: sway tiles the two, the game on the
  # left half (its picture 4:3 in the middle of it), and a click brings it
  # back.
  swaymsg -q "[pid=$other] move to workspace 1"
  away_and_back "move $((WIDTH / 4)) $((HEIGHT / 2))"
  local half=$((WIDTH / 2)) tiled
  tiled=${half}x$((half * 3 / 4))+0+$(((HEIGHT - half * 3 / 4) / 2))
  poll 10 in_game "$tiled" bar_across ||
    fail "focus: the game shows no bar across the left half"
  seat "move $((MENU_VIEW * half / 640)) $(((HEIGHT - half * 3 / 4) / 2 + 9 * half / 640))" click
  poll 10 in_game "$tiled" popup_shown $((MENU_VIEW - POPUP_FACE)) ||
    fail "focus: tiled, a click on View opened no list"
  seat "move $((130 * half / 640)) $(((HEIGHT - half * 3 / 4) / 2 + ${MENU_ROWS[0]} * half / 640))" click
  poll 10 reported "command 40009" || fail "focus: tiled, a click on Far View ran nothing"
  [[ "$(times_reported "key down 38")" == "$ups" ]] ||
    fail "focus: $(times_reported "key down 38") Ups reached the game, not the $ups pressed there"
  [[ ! -s "$workdir/errors" ]] || fail "focus: stderr says: $(cat "$workdir/errors")"
  echo "focus: a menu closed as the activation left, the game played on; Alt+Tab opened no menu;" \
    "back by swaymsg focus and by a click; $ups Ups reached it, none of those pressed away"
}

case_modeswitch() {
  frame_and_capture --mode-switch
  local lines
  lines=$(wc -l <"$workdir/errors")
  [[ "$lines" == 1 ]] && grep -q "cannot change the display's mode" "$workdir/errors" ||
    fail "modeswitch: stderr says: $(cat "$workdir/errors")"
  check_picture "$workdir/shown.png" modeswitch
  echo "modeswitch: said \"$(cat "$workdir/errors")\""
}

# menu_bar_spans FILE WIDTH: the menu bar's face at x 5 and at WIDTH-5 of the
# top row, and the output's row beyond it not the bar.
menu_bar_spans() {
  [[ "$(pixel 5 3 "$1")" == "$MENU_BAR" && "$(pixel $(($2 - 5)) 3 "$1")" == "$MENU_BAR" ]] &&
    { (($2 >= WIDTH)) || [[ "$(pixel $(($2 + 20)) 3 "$1")" != "$MENU_BAR" ]]; }
}

# The output's pixels to sway's units: its scale, a whole one here.
unit_pixels() {
  [[ "${E2E_SCREEN:-}" == *@* ]] && echo "${E2E_SCREEN#*@}" || echo 1
}

bar_resized() {
  capture "$workdir/resized.png"
  menu_bar_spans "$workdir/resized.png" $((800 * $(unit_pixels)))
}

case_window() {
  start_game --window 2>"$workdir/errors"
  sleep 3
  capture "$workdir/tiled.png"
  menu_bar_spans "$workdir/tiled.png" "$WIDTH" || fail "$E2E_CASE: the bar does not span the tiled window"
  swaymsg -q '[app_id="Quorvax"] floating enable, resize set 800 600, move position 0 0' ||
    swaymsg -q 'floating enable, resize set 800 600, move position 0 0'
  poll 10 bar_resized ||
    fail "$E2E_CASE: resized to 800x600, the bar is not $((800 * $(unit_pixels))) wide"
  [[ ! -s "$workdir/errors" ]] || fail "$E2E_CASE: stderr says: $(cat "$workdir/errors")"
  echo "$E2E_CASE: tiled over ${WIDTH}x$HEIGHT, then 800x600 units, the game drawing at each size"
}

case_killed() {
  play_through_egl 2>"$workdir/errors"
  sleep 3
  kill -0 "$game_pid" || fail "killed: the game ended before the compositor"
  expect_way wayland-egl killed
  kill -9 "$SWAY_PID"
  wait_for_exit 10
  [[ "$exit_code" == 1 ]] || fail "killed: exit code $exit_code, not 1"
  [[ "$(wc -l <"$workdir/errors")" == 1 ]] || fail "killed: stderr says: $(cat "$workdir/errors")"
  echo "killed: exit code 1, said \"$(cat "$workdir/errors")\""
}

case_both() {
  local wayland=$WAYLAND_DISPLAY
  export run_dir game SWAYSOCK
  # with-xvfb.sh keeps the game off a compositor; here it is named again.
  "$tools/with-xvfb.sh" 1920x1080 env WAYLAND_DISPLAY="$wayland" bash -c '
    # The game started with the options given: whether its window is on the
    # compositor (sway lists its process) and on the X display (a window of
    # its process there).
    # Looked at until one shows it, for 10 s at most, then a moment more.
    shown_on() {
      (cd "$run_dir" && exec "$game" "$@") & local pid=$!
      local on_wayland=no on_x11=no
      for _ in $(seq 50); do
        sleep 0.2
        ! swaymsg -t get_tree | grep -q "\"pid\": $pid," || on_wayland=yes
        [[ -z "$(xdotool search --onlyvisible --pid $pid 2>/dev/null)" ]] || on_x11=yes
        [[ "$on_wayland$on_x11" == nono ]] || break
      done
      sleep 1
      ! swaymsg -t get_tree | grep -q "\"pid\": $pid," || on_wayland=yes
      [[ -z "$(xdotool search --onlyvisible --pid $pid 2>/dev/null)" ]] || on_x11=yes
      kill -9 $pid; wait $pid 2>/dev/null || true
      echo "$on_wayland $on_x11"
    }
    read -r wl x <<<"$(shown_on)"
    [[ "$wl $x" == "yes no" ]] || { echo "FAIL: both set: on the compositor $wl, on X $x" >&2; exit 1; }
    read -r wl x <<<"$(shown_on --x11)"
    [[ "$wl $x" == "no yes" ]] || { echo "FAIL: --x11: on the compositor $wl, on X $x" >&2; exit 1; }
  ' || fail "both: the game on the wrong display"
  echo "both: DISPLAY and WAYLAND_DISPLAY set, the game on the compositor; --x11 on X"
}

case_forced() {
  export WAYLAND_DISPLAY=$workdir/no-compositor
  start_game --wayland 2>"$workdir/errors"
  wait_for_exit 10
  [[ "$exit_code" == 1 ]] || fail "forced: exit code $exit_code, not 1"
  [[ "$(wc -l <"$workdir/errors")" == 1 ]] && grep -q "Wayland compositor" "$workdir/errors" ||
    fail "forced: stderr says: $(cat "$workdir/errors")"
  echo "forced: exit code 1, said \"$(cat "$workdir/errors")\""
}

case_weston() {
  start_game --wayland 2>"$workdir/errors"
  wait_for_exit 10
  [[ "$exit_code" == 1 && "$(wc -l <"$workdir/errors")" == 1 ]] &&
    grep -q "has no seat" "$workdir/errors" ||
    fail "weston: exit code $exit_code, stderr says: $(cat "$workdir/errors")"
  start_game 2>"$workdir/errors"
  wait_for_exit 10
  [[ "$exit_code" == 1 && "$(wc -l <"$workdir/errors")" == 2 ]] &&
    grep -q "trying X11" "$workdir/errors" && grep -q "DISPLAY is not set" "$workdir/errors" ||
    fail "weston: exit code $exit_code, stderr says: $(cat "$workdir/errors")"
  echo "weston: no seat, said: \"$(head -n1 "$workdir/errors")\""
}

case_x11forced() {
  start_game --x11 2>"$workdir/errors"
  wait_for_exit 10
  [[ "$exit_code" == 1 && "$(wc -l <"$workdir/errors")" == 1 ]] &&
    grep -q "DISPLAY is not set" "$workdir/errors" ||
    fail "x11forced: exit code $exit_code, stderr says: $(cat "$workdir/errors")"
  echo "x11forced: exit code 1, said \"$(cat "$workdir/errors")\""
}

case_mutter() {
  start_game 2>"$workdir/errors"
  sleep 4
  kill -0 "$game_pid" || fail "mutter: the game ended: $(cat "$workdir/errors")"
  [[ ! -s "$workdir/errors" ]] || fail "mutter: stderr says: $(cat "$workdir/errors")"
  stop_game
  wait "$game_pid" 2>/dev/null || true  # its end said here, not on the next game's stderr
  play_through_egl 2>"$workdir/errors"
  sleep 4
  kill -0 "$game_pid" || fail "mutter: the game through EGL ended: $(cat "$workdir/errors")"
  [[ ! -s "$workdir/errors" ]] || fail "mutter: through EGL, stderr says: $(cat "$workdir/errors")"
  expect_way wayland-egl mutter
  echo "mutter: the game plays, nothing said, its picture through EGL where asked"
}

# framed_at_scale LABEL: the game's window, captured, at the output's
# scale: its 640x499 units (the screen and the menu bar) are as many times
# more of the output's pixels (960x749 at 1.5), and what it shows fills
# them: the bar (the box of its face's colour) as wide and 19 of its 499
# rows high, the window's picture (the box of all that is not black) as
# large, not cut off, and the titles' steepest step as steep as on a bar
# drawn at the output's pixels (a window drawn at 640 wide and stretched by
# the compositor has softer steps, none of 700 at these scales).
framed_at_scale() {
  local label=$1 shot=$workdir/window.png bar all max width high bar_high
  read -r width high bar_high < <(awk -v s="${E2E_SCREEN#*@}" \
    'BEGIN { printf "%d %d %d\n", 640 * s + 0.5, 499 * s + 0.5, 19 * s + 0.5 }')
  capture "$shot"
  bar=$(convert "$shot" -fill black +opaque "rgb($MENU_BAR)" -format '%@' info:)
  all=$(convert "$shot" -format '%@' info:)
  read -r bar_w bar_h bar_x bar_y <<<"$(tr 'x+' '  ' <<<"$bar")"
  read -r all_w all_h _ <<<"$(tr 'x+' '  ' <<<"$all")"
  ((bar_w == width && bar_h >= bar_high - 1 && bar_h <= bar_high + 1)) ||
    fail "$label: the bar is $bar, not $width wide and $bar_high high"
  ((all_w == width && all_h >= high - 2 && all_h <= high + 1)) ||
    fail "$label: the window shows $all, not ${width}x$high"
  max=$(convert "$shot" -crop "200x$((bar_h - 8))+$((bar_x + 10))+$((bar_y + 4))" +repage \
    -colorspace gray \( +clone -roll +1+0 \) -compose difference -composite \
    -format '%[fx:int(1000*maxima)]' info:)
  ((max >= 700)) || fail "$label: the titles' steepest step is $max of 1000: stretched"
  [[ ! -s "$workdir/errors" ]] || fail "$label: stderr says: $(cat "$workdir/errors")"
  echo "$label: the window shows $all, its bar $bar, the titles' steepest step $max of 1000"
}

case_window15() {
  start_game --window 2>"$workdir/errors"
  sleep 4
  framed_at_scale "$E2E_CASE"
}

# F11 from the full screen: the framed window at the screen's size.
case_switched15() {
  seat_start
  start_game 2>"$workdir/errors"
  sleep 4
  seat "key F11"
  sleep 3
  framed_at_scale switched15
}

# light_at X Y FILE: a pop-up's light face at X, Y of the output's pixels.
light_at() {
  local r g b
  IFS=, read -r r g b <<<"$(pixel "$1" "$2" "$3")"
  ((r >= 246 && g >= 246 && b >= 246))
}

help_opened() {
  capture "$workdir/clicked.png"
  light_at "$help_x" "$below_bar" "$workdir/clicked.png"
}

# clicks_help LEFT TOP PER: the bar's titles drawn from LEFT, TOP of the
# output's pixels, PER of them to one of the bar's 640x480 pixels: the
# pointer put on Help's title (the seat's move in the output's pixels, KWin's
# units the output's pixels over its scale) and clicked opens Help's pop-up
# under it, not Effects'.
clicks_help() {
  local left=$1 top=$2 per=$3 effects_x pointer_y
  read -r help_x below_bar effects_x pointer_y < <(awk -v l="$left" -v t="$top" -v p="$per" \
    -v h="$MENU_HELP" -v e="$MENU_EFFECTS" 'BEGIN {
      printf "%d %d %d %d\n", l + h * p, t + 22 * p, l + e * p, t + 9 * p + 0.5 }')
  seat "move $help_x $pointer_y" "pause 300" "press" "pause 100" "release"
  poll 4 help_opened || fail "$E2E_CASE: a click on Help at $help_x,$pointer_y opened no pop-up under it"
  ! light_at "$effects_x" "$below_bar" "$workdir/clicked.png" ||
    fail "$E2E_CASE: a click on Help opened Effects' pop-up"
  [[ ! -s "$workdir/errors" ]] || fail "$E2E_CASE: stderr says: $(cat "$workdir/errors")"
  echo "$E2E_CASE: a click at $help_x,$pointer_y of the output's pixels opened Help under it"
}

case_pointer15() {
  seat_start
  start_game 2>"$workdir/errors"
  sleep 4
  clicks_help "$LEFT" 0 "$(awk -v h="$HEIGHT" 'BEGIN { print h / 480 }')"
}

# In a window, wherever KWin placed it: its bar's box is where it is.
case_windowpointer15() {
  seat_start
  start_game --window 2>"$workdir/errors"
  sleep 4
  capture "$workdir/window.png"
  local bar
  bar=$(convert "$workdir/window.png" -fill black +opaque "rgb($MENU_BAR)" -format '%@' info:)
  read -r _ _ bar_x bar_y <<<"$(tr 'x+' '  ' <<<"$bar")"
  clicks_help "$bar_x" "$bar_y" "${E2E_SCREEN#*@}"
}

case "$E2E_CASE" in
fullhd | fullhd2 | uhd2 | uhd15 | kwin1 | kwin2 | kwin15) case_picture ;;
sharp15 | sharp125) case_sharp ;;
window2) case_window ;;
window125) case_window15 ;;
*) "case_$E2E_CASE" ;;
esac
