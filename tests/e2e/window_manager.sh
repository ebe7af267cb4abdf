# Under a real window manager, on a 1024x768 desktop that also offers
# 640x480: once switched, the game's window covers the screen at 0,0 with no
# frame; its menus open by a click and follow the pointer; when another
# window takes the activation the game is minimised and the desktop has
# 1024x768 again, and when the game gets it back (from the task bar, by
# Alt+Tab) it is full screen at 640x480 again, still running, its world as it
# was; closed by the manager it ends with exit code 0 and the desktop's mode.
# With no manager named in XVFB_WM, the script runs itself under each one.
if [[ -z "${XVFB_WM:-}" ]]; then
  status=0
  for manager in openbox fluxbox xfwm4; do
    echo "--- under $manager"
    XVFB_WM=$manager bash "$0" "$@" || status=1
  done
  exit $status
fi
source "$(dirname "$0")/lib.bash" "$1" "$2" 1024x768+640x480

workdir=$(mktemp -d)
far_view=
other_pid=
trap 'stop_game; [[ -z "$other_pid" ]] || kill "$other_pid" 2>/dev/null; rm -rf "$workdir"' EXIT

# What happens in each step, and the state it must leave:
#   full       640x480, the window mapped at 0,0 in a frame no bigger, focused
#   minimised  1024x768 again within a second, the window unmapped
#   ended      exit code 0, 1024x768
steps=(
  "start              nothing             full"
  "menu-by-click      choose_far_view     full"
  "menu-by-hover      hover_the_menus     full"
  "turn               turn_left           full"
  "box-of-its-own     raise_a_box         full"
  "away-to-other      activate_other      minimised"
  "back-by-task-bar   activate_game       full"
  "away-by-alt-tab    alt_tab             minimised"
  "back-by-alt-tab    alt_tab_back        full"
  "close-by-manager   close_by_manager    ended"
)

mode() {
  xrandr | grep -o 'current [0-9]* x [0-9]*' | tr -d ' ' | sed 's/current//'
}

mode_is() {
  [[ "$(mode)" == "$1" ]]
}

# geometry ID: WIDTHxHEIGHT+X+Y of a window, on the screen.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { printf "%sx%s+%s+%s\n", w, h, x, y }'
}

# frame ID: the manager's frame around the window (its ancestor that is a
# child of the root window), or the window itself when it has none.
frame() {
  local id=$1 parent root
  while :; do
    parent=$(xwininfo -children -id "$id" | awk '/Parent window id:/ { print $4 }')
    root=$(xwininfo -children -id "$id" | awk '/Root window id:/ { print $4 }')
    [[ "$parent" != "$root" ]] || break
    id=$parent
  done
  echo "$id"
}

mapped() {
  xwininfo -id "$window" | grep -q 'Map State: IsViewable'
}

unmapped() {
  ! mapped
}

focused() {
  [[ "$(xdotool getwindowfocus)" == "$((window))" ]]
}

describe() {
  echo "$XVFB_WM $1: mode $(mode), window $(geometry "$window"), frame $(geometry "$(frame "$window")"), $(xwininfo -id "$window" | awk '/Map State/ { print $3 }')"
}

# The bottom rows of the picture: ground and craft, which stand still while
# the player does; the asteroids and the enemy pass above them.
ground() {
  screenshot "$workdir/shot.png"
  convert "$workdir/shot.png" -crop 640x180+0+300 +repage "$1"
}

# differ_by A B: the share of pixels, in percent, that differ between two
# pictures of the same size.
differ_by() {
  local count
  count=$(compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1 || true)
  echo $((count * 100 / (640 * 180)))
}

picture_moves() {
  screenshot "$workdir/a.png"
  sleep 0.3
  screenshot "$workdir/b.png"
  [[ "$(compare -metric AE "$workdir/a.png" "$workdir/b.png" null: 2>&1 || true)" != 0 ]]
}

check_full() {
  poll 10 mode_is 640x480 || fail "$1: the mode is $(mode), not 640x480"
  poll 10 mapped || fail "$1: the window is not shown"
  poll 10 focused || fail "$1: the window has not the focus"
  [[ "$(geometry "$window")" == 640x480+0+0 ]] || fail "$1: the window is at $(geometry "$window")"
  local outer
  outer=$(geometry "$(frame "$window")")
  [[ "$outer" == 640x480+0+0 ]] || fail "$1: the manager's frame is $outer"
  local extents
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | grep -o '= .*' || true)
  [[ -z "$extents" || "$extents" == "= 0, 0, 0, 0" ]] || fail "$1: frame extents $extents"
  kill -0 "$game_pid" 2>/dev/null || fail "$1: the game has ended"
  # From the start view the asteroids and the enemy pass above the picture;
  # the far view has them in sight.
  if [[ -n "$far_view" ]]; then
    poll 10 picture_moves || fail "$1: the game stands still"
  fi
  if [[ -f "$workdir/turned.png" ]]; then
    ground "$workdir/now.png"
    local changed
    changed=$(differ_by "$workdir/turned.png" "$workdir/now.png")
    ((changed < 5)) || fail "$1: the view has changed by $changed % since the turn"
  fi
}

check_minimised() {
  # Within a second of the switch, as a player sees the desktop come back.
  poll 1 mode_is 1024x768 || fail "$1: the mode is $(mode), not 1024x768"
  poll 10 unmapped || fail "$1: the window is still shown"
  kill -0 "$game_pid" 2>/dev/null || fail "$1: the game has ended"
}

check_ended() {
  wait_for_exit 10
  [[ "$exit_code" == 0 ]] || fail "$1: exit code $exit_code"
  poll 1 mode_is 1024x768 || fail "$1: the mode is $(mode), not 1024x768"
}

nothing() { :; }

# View > Far View by two clicks; the pop-up opened again shows its check mark.
choose_far_view() {
  xdotool mousemove "$MENU_VIEW" 9 click 1
  poll 10 shot_shows popup_shown "$MENU_VIEW" || fail "View did not open on a click"
  xdotool mousemove 130 "${MENU_ROWS[0]}" click 1
  poll 10 shot_shows_not popup_shown "$MENU_VIEW" || fail "View stayed open after its item"
  xdotool mousemove "$MENU_VIEW" 9 click 1
  poll 10 shot_shows popup_shown "$MENU_VIEW" || fail "View did not open again"
  poll 10 shot_shows far_view_checked || fail "Far View shows no check mark"
  xdotool mousemove 400 300 click 1  # outside the menu
  poll 10 shot_shows_not popup_shown "$MENU_VIEW" || fail "a click outside left View open"
  far_view=1
}

# A title lights under the pointer; with File open, the pointer on View opens
# View instead; an item lights under the pointer; a click outside closes.
hover_the_menus() {
  xdotool mousemove "$MENU_EFFECTS" 9
  poll 10 shot_shows title_lit "$MENU_EFFECTS" || fail "Effects did not light under the pointer"
  xdotool mousemove "$MENU_FILE" 9 click 1
  poll 10 shot_shows popup_shown "$MENU_FILE" || fail "File did not open on a click"
  xdotool mousemove "$MENU_VIEW" 9
  poll 10 shot_shows popup_shown "$MENU_VIEW" || fail "the pointer on View did not open it"
  poll 10 shot_shows_not popup_shown "$MENU_FILE" || fail "File stayed open beside View"
  xdotool mousemove 130 "${MENU_ROWS[1]}"
  poll 10 shot_shows item_lit 104 "${MENU_ROWS[1]}" || fail "Close View did not light"
  xdotool mousemove 400 300 click 1
  poll 10 shot_shows_not popup_shown "$MENU_VIEW" || fail "a click outside left View open"
}

# Five turns to the left: the ground under the craft turns with the player.
turn_left() {
  ground "$workdir/before.png"
  xdotool key --delay 50 Left Left Left Left Left
  sleep 0.5
  ground "$workdir/turned.png"
  local changed
  changed=$(differ_by "$workdir/before.png" "$workdir/turned.png")
  ((changed >= 20)) || fail "the turn changed only $changed % of the ground"
}

# A box of the game's own over the full-screen game (marble.bmp gone while it
# plays) is drawn in the game's window and takes the keys; after OK the game
# is still full screen and has the focus: the box is no other program.
raise_a_box() {
  mv "$run_dir/marble.bmp" "$workdir/marble.bmp"
  poll 10 shot_shows_box || fail "no box for the missing marble.bmp"
  mv "$workdir/marble.bmp" "$run_dir/marble.bmp"
  xdotool key Return
  poll 10 shot_shows_no_box || fail "the box stayed after Return"
}

# As a task bar does: it asks the manager to activate the window.
activate_other() {
  xdotool windowactivate "$other"
}

activate_game() {
  xdotool windowactivate "$window"
}

# xfwm4 now and then lets an Alt+Tab pass without choosing any window (in
# about one run of ten on a quiet machine, and in most runs on a machine
# whose cores are all busy, a second try as often as the first), either way;
# what the game does is checked once the manager has switched: Alt+Tab
# again, up to five times, only while the last one chose none, nothing
# having changed three seconds on.
#   alt_tab_until CHOSEN: CHOSEN is what tells that the manager switched.
alt_tab_until() {
  local try
  for try in 1 2 3 4 5; do
    xdotool key alt+Tab
    poll 3 "$1" && return
    echo "$XVFB_WM: Alt+Tab $try of 5 chose no window"
  done
}

# Away from the game: it is no longer shown or no longer focused.
alt_tab() {
  alt_tab_until game_left
}
game_left() { unmapped || ! focused; }

# As a player does: Alt+Tab from the other window, once it has the focus;
# pressed while the manager is still handing the focus over, it may cycle
# from the game instead.
alt_tab_back() {
  poll 10 other_focused || fail "the other window did not get the focus"
  alt_tab_until game_chosen
}
game_chosen() { mapped || ! other_focused; }

other_focused() {
  [[ "$(xdotool getwindowfocus)" == "$((other))" ]]
}

close_by_manager() {
  wmctrl -i -c "$window"
}

shot_shows() {
  screenshot "$workdir/check.png"
  "$@" "$workdir/check.png"
}

shot_shows_not() {
  ! shot_shows "$@"
}

title_lit() {
  [[ "$(pixel "$1" 1 "$2")" == "$MENU_TITLE_LIT" ]]
}

# Far View is the first row of View; its check mark stands at the row's
# right end, dark on the light face.
far_view_checked() {
  local darkest
  darkest=$(convert "$1" -crop 24x14+168+26 +repage -colorspace gray -format '%[fx:int(255*minima)]' info:)
  ((darkest < 80))
}

# Another program's window, there before the game starts.
xmessage -title other -geometry 200x60+700+600 "another program" &
other_pid=$!
other=$(find_window '^other$') || fail "no other window"

# The game plays in a folder of its own: a step takes its marble.bmp away.
cp "$run_dir/red.bmp" "$run_dir/marble.bmp" "$workdir/"
mkdir "$workdir/run"
mv "$workdir/red.bmp" "$workdir/marble.bmp" "$workdir/run/"
run_dir=$workdir/run
start_game --mode-switch
window=$(find_window '^Quorvax$') || fail "no window titled Quorvax"

for step in "${steps[@]}"; do
  read -r name action state <<<"$step"
  "$action"
  "check_$state" "$name"
  if [[ "$state" == ended ]]; then
    echo "$XVFB_WM $name: mode $(mode), exit code $exit_code"
  else
    describe "$name"
  fi
done
echo "$XVFB_WM: full screen undecorated, menus by click and hover, away and back, closed: ok"
