# On a 640x480 screen: Help > About... in the drawn menu bar opens the About
# dialog at the window's top-left over the game (its template asks for the
# client area's top-left, below the menu bar, but there it would reach past
# the screen's bottom, and the Windows build's dialog goes to the screen's
# top under Wine), the world goes on moving
# beside it; Return, a click on OK and a click on its close box each close
# it, and File > Exit then ends with exit code 0.
source "$(dirname "$0")/lib.bash" "$1" "$2" 640x480

# The dialog covers 410x464 px from the top-left corner. Points on its
# bare face (left margin, right margin, beside OK), and one in its caption
# where the menu bar shows while it is closed.
FACE=240,240,240
face_points=("5 300" "395 250" "330 435")
caption_point="200 5"
# The game outside the dialog, right of it and below the menu bar.
beside_dialog=230x455+408+22

workdir=$(mktemp -d)
trap 'stop_game; rm -rf "$workdir"' EXIT

menu_bar_drawn() {
  local shot="$workdir/bar.png"
  screenshot "$shot"
  [[ "$(pixel 320 1 "$shot")" == "$MENU_BAR" ]]
}

shot_shows_popup() {
  screenshot "$workdir/popup.png"
  popup_shown "$1" "$workdir/popup.png"
}

shot_shows_no_popup() {
  ! shot_shows_popup "$@"
}

# choose TITLE_X ITEM_X: opens the pop-up under the title with the mouse and
# clicks its first item. The item is clicked only once the pop-up has been
# seen open, and the next step waits for it to close: the menu takes one
# click a frame, and clicks that come faster merge into one.
choose() {
  xdotool mousemove "$1" 9 click 1
  poll 10 shot_shows_popup "$1" || fail "the pop-up at x $1 did not open"
  xdotool mousemove "$2" "${MENU_ROWS[0]}" click 1
  poll 10 shot_shows_no_popup "$1" || fail "the pop-up at x $1 stayed open"
}

dialog_shown() {
  local point
  for point in "${face_points[@]}"; do
    [[ "$(pixel $point "$1")" == "$FACE" ]] || return 1
  done
}

dialog_gone() {
  local point
  [[ "$(pixel $caption_point "$1")" == "$MENU_BAR" ]] || return 1
  for point in "${face_points[@]}"; do
    [[ "$(pixel $point "$1")" != "$FACE" ]] || return 1
  done
}

shot_shows_dialog() {
  screenshot "$workdir/now.png"
  dialog_shown "$workdir/now.png"
}

shot_without_dialog() {
  screenshot "$workdir/now.png"
  dialog_gone "$workdir/now.png"
}

# The strip beside the dialog in a new screenshot differs from the first
# one, with the dialog still up in both.
world_moved_beside_dialog() {
  screenshot "$workdir/later.png"
  dialog_shown "$workdir/later.png" || fail "the dialog went away by itself"
  convert "$workdir/later.png" -crop "$beside_dialog" +repage "$workdir/later_strip.png"
  local changed
  changed=$(compare -metric AE "$workdir/first_strip.png" "$workdir/later_strip.png" null: 2>&1 || true)
  [[ "$changed" != 0 ]]
}

start_game
window=$(wait_for_window Quorvax) || fail "no window titled Quorvax"
[[ -n "$window" ]] || fail "no window titled Quorvax"

poll 10 menu_bar_drawn || fail "no menu bar at the top of the window"
# From the start view the enemy and the asteroids pass above the picture;
# the far view brings them in, right of the dialog's place too.
choose "$MENU_VIEW" 130

choose "$MENU_HELP" 175
poll 10 shot_shows_dialog || fail "no About dialog at the window's top-left"

cp "$workdir/now.png" "$workdir/first.png"
convert "$workdir/first.png" -crop "$beside_dialog" +repage "$workdir/first_strip.png"
poll 10 world_moved_beside_dialog || fail "the game beside the dialog stood still"

# The ways to close it: the key, and a real click on each of its two buttons.
OK_BUTTON="201 435"
CLOSE_BOX="395 9"
close_by_return() {
  xdotool windowfocus --sync "$window" key Return
}
close_by_ok() {
  xdotool mousemove $OK_BUTTON click 1
}
close_by_close_box() {
  xdotool mousemove $CLOSE_BOX click 1
}
first=1
for way in return ok close_box; do
  if [[ -z "$first" ]]; then
    choose "$MENU_HELP" 175
    poll 10 shot_shows_dialog || fail "no About dialog the next time"
  fi
  first=
  "close_by_$way"
  poll 10 shot_without_dialog || fail "the dialog is still shown after close_by_$way"
  echo "closed by $way"
done

choose "$MENU_FILE" 30
wait_for_exit 10
[[ "$exit_code" == 0 ]] || fail "exit code $exit_code"
echo "Help > About... shows the dialog over the moving game, Return, OK and the close box close it: ok"
